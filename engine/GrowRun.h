// One growth of a tile assembly system from texts already read, on the
// calling thread with an environment of its own: what a batch of runs does
// once per seed, on several threads at a time, for Qor_grow and for the
// Python module alike.
#pragma once
#include "AssemblySystem.h"
#include "Environment.h"
#include "PlainSettings.h"
#include "SfmtRandom.h"
#include "SignaturePictures.h"
#include "StopReason.h"
#include "SystemLoader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QorTileSpace;
class QorTileTypeSet;

// How a run grows: what Qor_grow's options and the Python module's
// arguments say about growth itself.
struct QorRunOptions {
    std::optional<uint64_t> steps;       // at most this many steps (none: until growth ends)
    std::optional<uint32_t> seed;        // the random generator's seed (none: a fresh one)
    bool maximize = false;               // as many tile additions as possible per step
    std::optional<bool> concentrations;  // none: as the tile set calls for (ConcentrationsCalledFor)
    bool reportNondeterminism = false;
    bool reportLD = false;
    std::optional<uint64_t> maxMemory;   // the memory budget in bytes (0 or none: no budget)
};

// What one growth lends the engine (settings, random numbers, pictures, the
// space mutex, and the messages and questions the caller gives, none by
// default: a run is quiet), with the settings the options give.
struct QorRunServices {
    QorRunServices(const QorRunOptions& options, const std::string& tileSetPath);
    QorRunServices(const QorRunServices&) = delete;
    QorRunServices& operator=(const QorRunServices&) = delete;
    QorEnvironment Environment();

    QorMessageSink* messages = nullptr;
    QorPrompts* questions = nullptr;
    QorPlainSettings settings;
    QorSfmtRandom random;
    QorSignaturePictureLoader pictures;
    QorSpaceMutex spaceMutex;
};

// Concentrations take part when the options say so, or else when some tile
// type's concentration is above 1.
bool UsesConcentrations(const QorTileTypeSet& tileSet, const QorRunOptions& options);

// The system of every run: what to load, and the files, read once for all runs.
struct QorGrowInputs {
    std::shared_ptr<QorFileAccess> files;
    QorSystemRequest request;
    std::string tileSetPath;  // the tile set file the first load found
};

// Sets a loaded space up for a run: concentrations as the options say (else
// as the tile set calls for), the random generator seeded with options.seed
// or afresh.
void SetUpRun(QorTileSpace& space, QorRunServices& services, const QorRunOptions& options);

// Grows until no step can be made, options.steps steps were made, or the
// process holds *options.maxMemory bytes (checked every 1024 steps, and
// after every step with maximize); `tick` is called every 1024 steps.
QorGrowthEnd GrowSpace(QorAssemblySystem& system, const QorRunOptions& options,
                       const std::function<void(uint64_t steps)>& tick = {});

// What a run ended with.
struct QorRunResult {
    uint32_t seed = 0;
    uint32_t steps = 0;
    int32_t tiles = 0;
    size_t frontier = 0;
    double seconds = 0;
    bool terminal = false;  // nothing more could attach (not stopped by a step count or a limit)
    bool limited = false;   // a limit stopped growth (see QorGrowthEnd), or memory ran out in the run
    const char* limit = "";  // its name, when limited
    uint64_t hash = 0;      // the hash of the assembly the run ended with
    bool hashKnown = true;  // false when memory ran out before the run was hashed
};

// Grows the system with the random generator seeded with `seed`, as far as
// options.steps and the memory budget allow, with the options' growth
// settings; messages and questions of the engine are kept quiet. Memory that
// runs out anywhere in the run ends it as limited ("memory exhausted").
QorRunResult GrowOneRun(const QorGrowInputs& inputs, const QorRunOptions& options, uint32_t seed);
