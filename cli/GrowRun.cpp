#include "GrowRun.h"

#include "ChangeWalk.h"
#include "ConsoleEnvironment.h"
#include "EnvironmentScope.h"
#include "SystemFiles.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace {

// FNV-1a, 64 bits.
void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
}

}  // namespace

uint64_t AssemblyHash(const QorTileSpace& space) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const QorPlacedTile& tile : TilesNow(space, QorBox::Everything())) {
        const int32_t at[3] = {tile.at.x, tile.at.y, tile.at.z};
        Mix(hash, at, sizeof at);
        const std::string& name = space.TileSet().TileTypeAt(unsigned(tile.position)).name;
        Mix(hash, name.data(), name.size() + 1);  // with its end, so that names cannot run together
    }
    return hash;
}

std::string HashText(uint64_t hash) { return Format("%016llx", (unsigned long long)hash); }

QorRunResult GrowOneRun(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t seed) {
    QorConsoleSink sink;
    QorConsolePrompts prompts;
    QorPlainSettings settings;
    QorSfmtRandom random;
    QorSignaturePictureLoader pictures;
    std::mutex spaceMutex;
    sink.enabled = false;
    prompts.quiet = true;
    settings.tileSetFile = inputs.tileSetPath;
    settings.reportNondeterminism = options.reportNondeterminism;
    settings.report1stCondLD = options.reportLD;
    settings.maximize = options.maximize;
    const QorEnvironment environment{.messages = &sink,
                                     .prompts = &prompts,
                                     .settings = &settings,
                                     .random = &random,
                                     .pictures = &pictures,
                                     .spaceMutex = &spaceMutex};
    QorThreadEnvironmentScope scope(environment);

    // Set up as a single run does: the tile set goes into the space, the
    // dimension follows it, concentrations are on when one is above 1
    // unless the options say otherwise.
    auto space = std::make_unique<QorTileSpace>(2);
    space->TileSet().LoadTileTypes(inputs.tileSetText);
    if (TileSetIsThreeDimensional(space->TileSet())) space->SetDimension(3);
    bool concentrations = false;
    for (unsigned i = 0; i < space->TileSet().TileTypeCount(); ++i)
        if (space->TileSet().TileTypeAt(i).concentration > 1) concentrations = true;
    settings.concentrations = options.concentrations.value_or(concentrations);
    random.SeedRandom(seed, false);
    space->ParseAssembly(inputs.assemblyText);

    QorRunResult result;
    result.seed = seed;
    const auto start = std::chrono::steady_clock::now();
    uint64_t steps = 0;
    while (!options.steps || steps < *options.steps) {
        if (!space->AdvanceOneStep()) {
            // A limit is no end of growth: the assembly is not known to be terminal.
            result.limited = IsGrowthLimit(space->LastStopReason());
            result.terminal = !result.limited;
            break;
        }
        ++steps;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.steps = space->CurrentStep();
    result.tiles = space->TileCount();
    result.frontier = space->Frontier().Size();
    result.hash = AssemblyHash(*space);
    return result;
}
