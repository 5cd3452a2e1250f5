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

QorGrowServices::QorGrowServices(const QorGrowOptions& options, const std::string& tileSetPath) {
    settings.tileSetFile = tileSetPath;
    settings.reportNondeterminism = options.reportNondeterminism;
    settings.report1stCondLD = options.reportLD;
    settings.maximize = options.maximize;
}

QorEnvironment QorGrowServices::Environment() {
    return QorEnvironment{.messages = &sink,
                          .prompts = &prompts,
                          .settings = &settings,
                          .random = &random,
                          .pictures = &pictures,
                          .spaceMutex = &spaceMutex};
}

bool UsesConcentrations(const QorTileTypeSet& tileSet, const QorGrowOptions& options) {
    if (options.concentrations) return *options.concentrations;
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i)
        if (tileSet.TileTypeAt(i).concentration > 1) return true;
    return false;
}

QorRunResult GrowOneRun(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t seed) {
    QorGrowServices services(options, inputs.tileSetPath);
    services.sink.enabled = false;
    services.prompts.quiet = true;
    // The thread's scope keeps a pointer to the environment: it must live as
    // long as the scope.
    const QorEnvironment environment = services.Environment();
    QorThreadEnvironmentScope scope(environment);

    // Set up as a single run does: the tile set goes into the space, the
    // dimension follows it, concentrations are on when one is above 1
    // unless the options say otherwise.
    auto space = std::make_unique<QorTileSpace>(2);
    space->TileSet().LoadTileTypes(inputs.tileSetText);
    if (TileSetIsThreeDimensional(space->TileSet())) space->SetDimension(3);
    services.settings.concentrations = UsesConcentrations(space->TileSet(), options);
    services.random.SeedRandom(seed, false);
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
