// Pins the exact course of fixed-seed runs: a hash over every step's recorded
// changes (location, old and new value, in record order) and temperatures.
// Any change of data structures or speed-ups must leave these hashes as they
// are: the same seed gives the same assembly, step by step.
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as stored, without line-end translation. A file that cannot be
// opened yields an empty string, not an error.
std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(QOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// 64-bit FNV-1a over the eight bytes of each value, lowest first. Taking the bytes by shifting
// keeps the result independent of the machine's byte order.
struct Fnv {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= uint64_t(v >> (8 * i)) & 0xff;
            value *= 0x100000001b3ull;
        }
    }
};

struct RunSummary {
    uint64_t hash;
    uint32_t steps;
    int32_t tiles;
};

RunSummary GrowAndHash(const std::string& stem, uint32_t seed, bool maximize) {
    QorTestEnvironment env;
    env.settings.maximize = maximize;
    env.settings.tileSetFile = std::string(QOR_EXAMPLES_DIR) + "/" + stem + ".tds";
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), ReadExample(stem + ".tds"));
    // Seeded just before the assembly is read, so random draws from here on follow from the seed
    // alone.
    env.random.SeedRandom(seed, false);
    ReadAssemblyText(space, ReadExample(stem + ".tdp"));
    for (int i = 0; i < 100000 && space.AdvanceOneStep(); ++i) {
    }
    Fnv fnv;
    // Step 0 is included, so changes recorded there count too. The order of the Add calls feeds
    // the hash; reordering them invalidates the pinned values.
    for (uint32_t step = 0; step <= space.CurrentStep(); ++step) {
        fnv.Add(step);
        fnv.Add(space.History().Temperature(step));
        for (size_t i = 0; i < space.ChangeCount(step); ++i) {
            const QorCellChange c = *space.ChangeAt(step, i);
            fnv.Add(c.x), fnv.Add(c.y), fnv.Add(c.z), fnv.Add(c.oldValue), fnv.Add(c.newValue);
        }
    }
    return RunSummary{fnv.value, space.CurrentStep(), space.TileCount()};
}

TEST(Determinism, FixedSeedRunsRecordTheSameStepsAsEver) {
    struct Case {
        const char* stem;
        uint32_t seed;
        bool maximize;
        uint64_t hash;
        uint32_t steps;
        int32_t tiles;
    };
    // Without maximize, sierpinski adds one tile a step to its single seed tile: 1088 + 1 = 1089.
    // With it, a step can place several: the same 1089 tiles take 64 steps, 17 a step on average.
    const Case cases[] = {
        {"sierpinski", 1, false, 0x34218255337cae22ull, 1088, 1089},
        {"sierpinski", 20261215, false, 0x6a9ca2803da1e74aull, 1088, 1089},
        {"counter", 7, false, 0x6a8f851ba7f33b22ull, 217, 224},
        {"sierpinski", 3, true, 0xadd7f9998c94bd9eull, 64, 1089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " seed " + std::to_string(c.seed) + (c.maximize ? " maximize" : ""));
        RunSummary run = GrowAndHash(c.stem, c.seed, c.maximize);
        EXPECT_EQ(run.hash, c.hash);
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(run.tiles, c.tiles);
    }
}

// Each call builds its own environment and space, so no state carries over between runs. The hash
// covers placement order, so two seeds can differ here even when their final assemblies are equal.
TEST(Determinism, TheSameSeedGivesTheSameRunTwice) {
    EXPECT_EQ(GrowAndHash("sierpinski", 42, false).hash, GrowAndHash("sierpinski", 42, false).hash);
    EXPECT_NE(GrowAndHash("sierpinski", 42, false).hash, GrowAndHash("sierpinski", 43, false).hash)
        << "different seeds should grow the triangle in different orders";
}

}  // namespace
