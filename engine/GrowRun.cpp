#include "GrowRun.h"

#include "EnvironmentScope.h"
#include "MemoryBudget.h"
#include "SystemFiles.h"
#include "SystemLoader.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <new>

QorRunServices::QorRunServices(const QorRunOptions& options, const std::string& tileSetPath) {
    settings.tileSetFile = tileSetPath;
    settings.reportNondeterminism = options.reportNondeterminism;
    settings.report1stCondLD = options.reportLD;
    settings.maximize = options.maximize;
}

QorEnvironment QorRunServices::Environment() {
    return QorEnvironment{.messages = messages,
                          .prompts = questions,
                          .settings = &settings,
                          .random = &random,
                          .pictures = &pictures,
                          .spaceMutex = &spaceMutex};
}

bool UsesConcentrations(const QorTileTypeSet& tileSet, const QorRunOptions& options) {
    if (options.concentrations) return *options.concentrations;
    return ConcentrationsCalledFor(tileSet);
}

void SetUpRun(QorTileSpace& space, QorRunServices& services, const QorRunOptions& options) {
    services.settings.concentrations = UsesConcentrations(space.TileSet(), options);
    // A fresh seed is then taken as if it had been given, so that the seed
    // a run names repeats it.
    if (!options.seed) services.random.SeedRandom(0, true);
    services.random.SeedRandom(options.seed ? *options.seed : services.random.CurrentSeed(), false);
}

QorGrowthEnd GrowSpace(QorAssemblySystem& system, const QorRunOptions& options,
                       const std::function<void(uint64_t)>& tick) {
    const uint64_t budget = options.maxMemory.value_or(0);
    return system.Grow(options.steps, [&](uint64_t steps) {
        if (tick && steps > 0 && (steps & 0x3FF) == 0) tick(steps);
        return !(budget && (options.maximize || (steps & 0x3FF) == 0) && ResidentBytes() >= budget);
    });
}

namespace {

// The run itself; throws std::bad_alloc when memory runs out outside a
// growth step, with `result` holding what was known by then.
void GrowRunInto(const QorGrowInputs& inputs, const QorRunOptions& options, QorRunResult& result) {
    // No messages and no questions: a run is quiet.
    QorRunServices services(options, inputs.tileSetPath);
    // The thread's scope keeps a pointer to the environment: it must live as
    // long as the scope.
    const QorEnvironment environment = services.Environment();
    QorThreadEnvironmentScope scope(environment);

    // Loaded and set up as a single run is, from the files read once.
    QorAssemblySystem system;
    if (!system.Load(inputs.request, *inputs.files, true).installed) {
        // Not expected: the files were read once and loaded before.
        result.limited = true;
        result.limit = "load failed";
        result.hashKnown = false;
        return;
    }
    QorTileSpace* space = &system.Space();
    QorRunOptions runOptions = options;
    runOptions.seed = result.seed;
    SetUpRun(*space, services, runOptions);
    const QorGrowthEnd end = GrowSpace(system, options);
    result.terminal = end.terminal;
    result.limited = end.Limited();
    if (result.limited) result.limit = end.LimitName();
    result.steps = space->CurrentStep();
    result.tiles = space->TileCount();
    result.frontier = space->Frontier().Size();
    result.hash = system.Hash();
}

}  // namespace

QorRunResult GrowOneRun(const QorGrowInputs& inputs, const QorRunOptions& options, uint32_t seed) {
    QorRunResult result;
    result.seed = seed;
    const auto start = std::chrono::steady_clock::now();
    try {
        GrowRunInto(inputs, options, result);
    } catch (const std::bad_alloc&) {
        // Outside a growth step (which takes itself back): the run ends here,
        // and what it grew was given back with its space.
        result.terminal = false;
        result.limited = true;
        result.limit = StopReasonName(QorStopReason::MemoryExhausted);
        result.hashKnown = false;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
