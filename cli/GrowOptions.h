// The command line of Qor_grow.
#pragma once
#include "GrowRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The growth itself (--steps, --seed, --maximize, --concentrations on|off,
// the reports, --max-memory: unset means DefaultMemoryBudget()) is a run's
// (QorRunOptions); the rest is the tool's.
struct QorGrowOptions : QorRunOptions {
    std::string system;               // SYSTEM.tdp
    std::string tileSet;              // --tileset, empty: the one the .tdp names
    bool debug = false;
    std::string out;                  // --out
    std::string picture;              // --picture
    int z = 0;                        // --z
    int size = 1024;                  // --size
    bool labels = false;              // --labels: tile labels in SVG pictures
    bool glueMarks = false;           // --glue-marks: strength marks in pictures
    bool check = false;
    bool lint = false;                // --lint: check the tile set and seed instead of growing
    bool json = false;
    bool quiet = false;
    bool help = false;
    uint32_t runs = 0;                // --runs N: a batch of N runs (0: one run)
    unsigned jobs = 0;                // --jobs J: threads of a batch (0: one per processor)
    bool lenient = false;             // --lenient: grow what could be read of files with problems
    bool terminals = false;           // --terminals: find every terminal assembly instead of growing one
    std::optional<uint64_t> maxStates;  // --max-states N: the search's bound on assemblies visited
    std::string outDir;               // --out-dir DIR: each terminal assembly as a .tdp file there
    bool pictures = false;            // --pictures: and a PNG picture of each beside it
};

// Parses argv; false with a one-line reason in `error` for an unknown option,
// a missing or bad value, or a missing or extra SYSTEM.tdp.
bool ParseGrowOptions(const std::vector<std::string>& args, QorGrowOptions& options, std::string& error);

// The usage text printed by --help.
std::string GrowUsage();
