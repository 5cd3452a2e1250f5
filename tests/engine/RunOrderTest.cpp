// Pins the exact run of fixed-seed growths: which location each step picks,
// which tile type goes there, and every cell change the step records, in
// record order. A run is summed up as a hash of its whole step history, so
// that any change of the order in which locations and tile types are chosen
// shows up here. If such a change is deliberate, the new hashes go into the
// table together with the change, and its commit says why.
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExamplePath(const std::string& fileName) { return std::string(QOR_EXAMPLES_DIR) + "/" + fileName; }

// FNV-1a over 32-bit words.
class RunHash {
public:
    void Add(int64_t word) {
        for (int i = 0; i < 4; ++i) {
            hash_ ^= uint64_t(word >> (8 * i)) & 0xff;
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The hash of every record from step 0 to the current step: its temperature
// and each change (location, old value, new value) in record order; then
// the step and tile count reached.
uint64_t HistoryHash(const QorTileSpace& space) {
    RunHash hash;
    for (uint32_t step = 0; step <= space.CurrentStep(); ++step) {
        hash.Add(step);
        hash.Add(space.History().Temperature(step));
        for (size_t i = 0; i < space.ChangeCount(step); ++i) {
            const std::optional<QorCellChange> c = space.ChangeAt(step, i);
            for (int32_t word : {c->x, c->y, c->z, c->oldValue, c->newValue}) hash.Add(word);
        }
    }
    hash.Add(space.CurrentStep());
    hash.Add(space.TileCount());
    return hash.Value();
}

// The boundless Sierpinski system of the benchmarks: a corner seed, two arms
// that never end and the four XOR rule tiles.
const char kUnboundedSierpinski[] =
    "TILENAME seed\nNORTHBIND 2\nEASTBIND 2\nNORTHLABEL arm\nEASTLABEL base\nCREATE\n\n"
    "TILENAME arm\nNORTHBIND 2\nEASTBIND 1\nSOUTHBIND 2\nNORTHLABEL arm\nEASTLABEL 1\nSOUTHLABEL arm\nCREATE\n\n"
    "TILENAME base\nNORTHBIND 1\nEASTBIND 2\nWESTBIND 2\nNORTHLABEL 1\nEASTLABEL base\nWESTLABEL base\nCREATE\n\n"
    "TILENAME rule00\nNORTHBIND 1\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL 0\nEASTLABEL 0\nSOUTHLABEL 0\nWESTLABEL 0\nCREATE\n\n"
    "TILENAME rule01\nNORTHBIND 1\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL 1\nEASTLABEL 1\nSOUTHLABEL 0\nWESTLABEL 1\nCREATE\n\n"
    "TILENAME rule10\nNORTHBIND 1\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL 1\nEASTLABEL 1\nSOUTHLABEL 1\nWESTLABEL 0\nCREATE\n\n"
    "TILENAME rule11\nNORTHBIND 1\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL 0\nEASTLABEL 0\nSOUTHLABEL 1\nWESTLABEL 1\nCREATE\n";

struct RunCase {
    const char* name;
    const char* stem;  // an example in examples/, or null for the boundless Sierpinski system
    int dimension;
    uint32_t seed;
    bool maximize;
    bool concentrations;
    int stepCap;       // steps at most (the boundless system never ends)
    uint32_t steps;    // the step the run ends at
    uint64_t hash;
};

const RunCase kRuns[] = {
    {"sierpinski", "sierpinski", 2, 1, false, false, 100000, 1088, 0xa2d2cea3b7a1cc27ull},
    {"sierpinski_seed7", "sierpinski", 2, 7, false, false, 100000, 1088, 0xdf191fd740897cfbull},
    {"sierpinski_maximize", "sierpinski", 2, 3, true, false, 100000, 64, 0x8bd357c373d7389full},
    {"counter", "counter", 2, 1, false, false, 100000, 217, 0xf08562d51adcd543ull},
    {"cube3d", "cube3d", 3, 1, false, false, 100000, 124, 0x7c7df9a7960b50b2ull},
    {"cube3d_maximize", "cube3d", 3, 5, true, false, 100000, 12, 0x65e2cd85257592daull},
    {"tempprogram", "tempprogram", 2, 1, false, false, 100000, 16, 0x8c875de4c450a21cull},
    {"staircase", "staircase", 2, 1, false, false, 3000, 3000, 0x2493a4b8c376c52cull},
    {"boundless_sierpinski", nullptr, 2, 1, false, false, 20000, 20000, 0x0c2fd86e3ca57dfeull},
    {"boundless_sierpinski_concentrations", nullptr, 2, 2, false, true, 5000, 5000, 0x957b6705e5409d78ull},
};

TEST(RunOrder, FixedSeedRunsRecordTheSameHistoryAsBefore) {
    for (const RunCase& run : kRuns) {
        SCOPED_TRACE(run.name);
        QorTestEnvironment env;
        const QorDimension dimension = DimensionOf(run.dimension == 3);
        env.settings.dimension = dimension;
        env.settings.maximize = run.maximize;
        env.settings.concentrations = run.concentrations;
        QorTileSpace space(dimension);
        std::string assembly;
        if (run.stem) {
            env.settings.tileSetFile = ExamplePath(std::string(run.stem) + ".tds");
            ReadTileSetText(space.TileSet(), ReadText(env.settings.tileSetFile));
            assembly = ReadText(ExamplePath(std::string(run.stem) + ".tdp"));
        } else {
            ReadTileSetText(space.TileSet(), kUnboundedSierpinski);
            assembly = "unbounded.tds\nTemperature=2\nseed 0 0\n";
        }
        ASSERT_GT(space.TileSet().TileTypeCount(), 0u);
        env.random.SeedRandom(run.seed, false);
        ReadAssemblyText(space, assembly);
        for (int i = 0; i < run.stepCap && space.AdvanceOneStep(); ++i) {
        }
        const uint64_t hash = HistoryHash(space);
        EXPECT_EQ(space.CurrentStep(), run.steps);
        EXPECT_EQ(hash, run.hash) << "the run order changed; the new pin would be {\"" << run.name << "\", ..., "
                                  << space.CurrentStep() << ", 0x" << std::hex << hash << "ull}";
    }
}

}  // namespace
