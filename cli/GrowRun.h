// One growth of a tile assembly system from texts already read, on the
// calling thread with an environment of its own: what a batch of runs does
// once per seed, on several threads at a time.
#pragma once
#include "ConsoleEnvironment.h"
#include "Environment.h"
#include "GrowOptions.h"
#include "PlainSettings.h"
#include "SfmtRandom.h"

#include <cstdint>
#include <mutex>
#include <string>

class QorTileSpace;
class QorTileTypeSet;

// What one growth lends the engine (messages, questions, settings, random
// numbers, pictures, the space mutex), with the settings the options give.
struct QorGrowServices {
    QorGrowServices(const QorGrowOptions& options, const std::string& tileSetPath);
    QorEnvironment Environment();

    QorConsoleSink sink;
    QorConsolePrompts prompts;
    QorPlainSettings settings;
    QorSfmtRandom random;
    QorSignaturePictureLoader pictures;
    QorSpaceMutex spaceMutex;
};

// Concentrations take part when the options say so, or else when some tile
// type's concentration is above 1.
bool UsesConcentrations(const QorTileTypeSet& tileSet, const QorGrowOptions& options);

// The system's files, read once for every run.
struct QorGrowInputs {
    std::string assemblyText;
    std::string tileSetText;
    std::string tileSetPath;
};

// What a run ended with.
struct QorRunResult {
    uint32_t seed = 0;
    uint32_t steps = 0;
    int32_t tiles = 0;
    size_t frontier = 0;
    double seconds = 0;
    bool terminal = false;  // nothing more could attach (not stopped by --steps or a limit)
    bool limited = false;   // a limit of the engine stopped growth (see StopReason.h)
    uint64_t hash = 0;      // AssemblyHash of the assembly the run ended with
};

// Grows the system with the random generator seeded with `seed`, as far as
// options.steps allows, with the options' growth settings; messages and
// questions of the engine are kept quiet.
QorRunResult GrowOneRun(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t seed);

// A hash of the tiles the assembly holds now: their locations and tile type
// names, in location order, so that equal assemblies hash alike whatever
// order they grew in.
uint64_t AssemblyHash(const QorTileSpace& space);

// The hash as 16 hexadecimal digits.
std::string HashText(uint64_t hash);
