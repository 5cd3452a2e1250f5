// Grows every example tile assembly system shipped in examples/ to its
// terminal assembly and compares that assembly, location by location, with
// the one the construction is meant to build, computed here from the
// mathematics of the construction. All examples are directed, so each one is
// grown under several random seeds and must end the same way every time.
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<int32_t, int32_t, int32_t>;  // x, y, z
using Assembly = std::map<Key, std::string>;        // location -> tile type name

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExamplePath(const std::string& fileName) { return std::string(QOR_EXAMPLES_DIR) + "/" + fileName; }

std::string KeyText(const Key& k) {
    return "(" + std::to_string(std::get<0>(k)) + "," + std::to_string(std::get<1>(k)) + "," +
           std::to_string(std::get<2>(k)) + ")";
}

// Every tile of the space, by location.
Assembly TilesOf(QorTileSpace& space) {
    Assembly tiles;
    const Location lo = space.MinCorner(), hi = space.MaxCorner();
    for (int32_t z = lo.z; z <= hi.z; ++z)
        for (int32_t y = lo.y; y <= hi.y; ++y)
            for (int32_t x = lo.x; x <= hi.x; ++x)
                if (const QorTileType* t = space.TileAt(Location(x, y, z))) tiles[{x, y, z}] = t->name;
    return tiles;
}

// Up to ten differing locations, one per line; empty when the assemblies agree.
std::string Differences(const Assembly& expected, const Assembly& actual) {
    std::string report;
    int shown = 0;
    auto note = [&](const Key& k, const std::string& want, const std::string& got) {
        if (shown++ < 10) report += KeyText(k) + ": expected '" + want + "', found '" + got + "'\n";
    };
    for (const auto& [k, name] : expected) {
        auto it = actual.find(k);
        if (it == actual.end())
            note(k, name, "<no tile>");
        else if (it->second != name)
            note(k, name, it->second);
    }
    for (const auto& [k, name] : actual)
        if (!expected.count(k)) note(k, "<no tile>", name);
    if (shown > 10) report += "... " + std::to_string(shown - 10) + " more\n";
    return report;
}

// --- The intended terminal assemblies -------------------------------------

// Corner at the origin, arms of 32 tiles along +x and +y holding 1, and the
// 32 x 32 square between them. The rule tile at (x, y) reads the value below
// it and the value to its left, so the value of every cell is the binomial
// coefficient C(x + y, x) mod 2, the entry of Pascal's triangle mod 2 whose
// edges are the arms.
constexpr int kSierpinskiArm = 32;

int PascalParity(int x, int y) {
    static const auto table = [] {
        std::vector<std::vector<uint64_t>> c(2 * kSierpinskiArm + 1);
        for (size_t n = 0; n < c.size(); ++n) {
            c[n].assign(n + 1, 1);
            for (size_t k = 1; k < n; ++k) c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
        }
        return c;
    }();
    return int(table[size_t(x + y)][size_t(x)] & 1);
}

Assembly SierpinskiExpected() {
    Assembly a;
    a[{0, 0, 0}] = "corner";
    char name[32];
    for (int i = 1; i <= kSierpinskiArm; ++i) {
        std::snprintf(name, sizeof name, "bottom%02d", i);
        a[{i, 0, 0}] = name;
        std::snprintf(name, sizeof name, "left%02d", i);
        a[{0, i, 0}] = name;
    }
    for (int x = 1; x <= kSierpinskiArm; ++x)
        for (int y = 1; y <= kSierpinskiArm; ++y) {
            std::snprintf(name, sizeof name, "xor_s%d_w%d", PascalParity(x, y - 1), PascalParity(x - 1, y));
            a[{x, y, 0}] = name;
        }
    return a;
}

// The Sierpinski towers: the corner at the origin, arms of 8 tiles along +x
// and +y, and the 8 x 8 square between them in the plane z = 0, which holds
// Pascal's triangle mod 2 as the two-dimensional example does; every cell
// that holds 1 carries a tower of four tiles, tower1 at z = 1 to tower4 at
// z = 4.
constexpr int kTowerArm = 8;
constexpr int kTowerHeight = 4;

Assembly SierpinskiTowersExpected() {
    Assembly a;
    a[{0, 0, 0}] = "corner";
    for (int i = 1; i <= kTowerArm; ++i) {
        a[{i, 0, 0}] = "bottom" + std::to_string(i);
        a[{0, i, 0}] = "left" + std::to_string(i);
    }
    for (int x = 1; x <= kTowerArm; ++x)
        for (int y = 1; y <= kTowerArm; ++y) {
            a[{x, y, 0}] = "xor_s" + std::to_string(PascalParity(x, y - 1)) + "_w" + std::to_string(PascalParity(x - 1, y));
            if (PascalParity(x, y))
                for (int z = 1; z <= kTowerHeight; ++z) a[{x, y, z}] = "tower" + std::to_string(z);
        }
    return a;
}

// Rows 0 to 2^5 - 1, each seven cells wide: a boundary cell at x = 0, the
// bits of the row index at x = 1 (most significant) to x = 5, and a boundary
// cell at x = 6. Row 0 is the seed. Odd rows grow from east to west: they add
// one and pass north, for every bit, whether all lower bits of their value are
// ones. Even rows grow from west to east and flip exactly those bits, which
// adds one again. The odd row whose value is all ones ends the growth.
constexpr int kCounterBits = 5;

int Bit(int value, int position) { return (value >> position) & 1; }
int LowBitsAllOnes(int value, int count) {
    const int mask = (1 << count) - 1;
    return (value & mask) == mask ? 1 : 0;
}

Assembly CounterExpected() {
    Assembly a;
    const int rows = 1 << kCounterBits, right = kCounterBits + 1;
    char name[48];
    for (int y = 0; y < rows; ++y) {
        const int below = y - 1;
        for (int x = 1; x <= kCounterBits; ++x) {
            const int p = kCounterBits - x;  // bit position held in column x
            if (y == 0)
                std::snprintf(name, sizeof name, "seed_zero");
            else if (y % 2 == 1)
                std::snprintf(name, sizeof name, "odd_in%d_carry%d_ones%d", Bit(below, p), LowBitsAllOnes(below, p),
                              LowBitsAllOnes(y, p));
            else
                std::snprintf(name, sizeof name, "even_in%d_flip%d", Bit(below, p), LowBitsAllOnes(below, p));
            a[{x, y, 0}] = name;
        }
        if (y == 0) {
            a[{0, y, 0}] = "seed_left";
            a[{right, y, 0}] = "seed_right";
        } else if (y % 2 == 1) {
            a[{0, y, 0}] = y == rows - 1 ? "odd_end_halt" : "odd_end_continue";
            a[{right, y, 0}] = "odd_start";
        } else {
            a[{0, y, 0}] = "even_start";
            a[{right, y, 0}] = "even_end";
        }
    }
    return a;
}

// A solid 5 x 5 x 5 block in [0, 4]^3: the origin; a row of four tiles
// along +x from it (z = 0, y = 0); a column of four tiles along +y from every
// tile of that row (the floor z = 0); and a pillar of four tiles along +z from
// every floor tile. Every tile binds with one strength-2 glue.
constexpr int kCubeSide = 5;

Assembly CubeExpected() {
    Assembly a;
    for (int x = 0; x < kCubeSide; ++x)
        for (int y = 0; y < kCubeSide; ++y)
            for (int z = 0; z < kCubeSide; ++z) {
                std::string name;
                if (z > 0)
                    name = "zpil" + std::to_string(z);
                else if (y > 0)
                    name = "ycol" + std::to_string(y);
                else if (x > 0)
                    name = "xarm" + std::to_string(x);
                else
                    name = "origin";
                a[{x, y, z}] = name;
            }
    return a;
}

// At tau 2: the row of eight tiles on y = 0. At tau 1: a cap on every row tile.
constexpr int kRowLength = 8;

Assembly RowExpected() {
    Assembly a;
    a[{0, 0, 0}] = "row_start";
    for (int i = 1; i < kRowLength; ++i) a[{i, 0, 0}] = "row" + std::to_string(i);
    return a;
}

Assembly TempProgramExpected() {
    Assembly a = RowExpected();
    for (int i = 0; i < kRowLength; ++i) a[{i, 1, 0}] = "cap";
    return a;
}

// --- Growing an example --------------------------------------------------

struct Growth {
    Assembly terminal;
    std::vector<Key> order;  // where each growth step placed its tile
    // The assembly as it was when the temperature changed, with the new temperature.
    std::vector<std::pair<int32_t, Assembly>> beforeTemperatureChange;
    bool stepCapHit = false;
};

// Opens the example as the application opens a .tdp file: the tile set named
// at the head of the file is made the current tile set file and loaded, then
// the assembly is read; then the space is stepped until no step can be made.
Growth GrowExample(QorTestEnvironment& env, QorTileSpace& space, const std::string& stem, uint32_t seed,
                   int stepCap) {
    Growth growth;
    const std::string assembly = ReadText(ExamplePath(stem + ".tdp"));
    const size_t tds = assembly.find(".tds");
    EXPECT_NE(tds, std::string::npos) << stem << ".tdp names no tile set";
    if (tds == std::string::npos) return growth;
    const std::string tileSetName = assembly.substr(0, tds + 4);
    EXPECT_EQ(tileSetName, stem + ".tds");
    env.settings.tileSetFile = ExamplePath(tileSetName);
    const std::string tileSet = ReadText(env.settings.tileSetFile);
    EXPECT_FALSE(tileSet.empty()) << env.settings.tileSetFile;
    ReadTileSetText(space.TileSet(), tileSet);
    env.random.SeedRandom(seed, false);
    ReadAssemblyText(space, assembly);

    int steps = 0;
    for (;;) {
        if (steps == stepCap) {
            growth.stepCapHit = true;
            break;
        }
        const int32_t temperature = space.Temperature();
        const Assembly before = space.TemperatureProgram().size() > 1 ? TilesOf(space) : Assembly();
        if (!space.AdvanceOneStep()) break;
        ++steps;
        if (space.Temperature() != temperature) growth.beforeTemperatureChange.push_back({space.Temperature(), before});
        const uint32_t step = space.CurrentStep();
        for (size_t i = 0; i < space.GroupCount(step, TileGroup); ++i) {
            const std::optional<QorCellChange> placed = space.GroupChangeAt(step, i, TileGroup);
            growth.order.push_back({placed->x, placed->y, placed->z});
        }
    }
    growth.terminal = TilesOf(space);
    return growth;
}

struct Example {
    std::string stem;
    QorDimension dimension;
    std::function<Assembly()> expected;
    int32_t finalTemperature;
};

const std::vector<Example>& Examples() {
    static const std::vector<Example> examples = {
        {"sierpinski", QorDimension::Two, SierpinskiExpected, 2},
        {"counter", QorDimension::Two, CounterExpected, 2},
        {"cube3d", QorDimension::Three, CubeExpected, 2},
        {"sierpinski3d", QorDimension::Three, SierpinskiTowersExpected, 2},
        {"tempprogram", QorDimension::Two, TempProgramExpected, 1},
    };
    return examples;
}

const Example& ExampleNamed(const std::string& stem) {
    for (const Example& e : Examples())
        if (e.stem == stem) return e;
    throw std::invalid_argument(stem);
}

// One example in a fresh environment and a space of the example's dimension;
// the dimension mode is set before the space is made, as the application does.
struct ExampleRun {
    explicit ExampleRun(const Example& example) : space(DimensionMode(env, example.dimension)) {}
    static QorDimension DimensionMode(QorTestEnvironment& e, QorDimension dimension) {
        e.settings.dimension = dimension;
        return dimension;
    }
    QorTestEnvironment env;
    QorTileSpace space;
};

class ExamplesTest : public ::testing::TestWithParam<std::tuple<std::string, uint32_t>> {};

TEST_P(ExamplesTest, GrowsToTheIntendedTerminalAssembly) {
    const Example& example = ExampleNamed(std::get<0>(GetParam()));
    const uint32_t seed = std::get<1>(GetParam());
    ExampleRun run(example);
    const Assembly expected = example.expected();
    const Growth growth = GrowExample(run.env, run.space, example.stem, seed, 20 * int(expected.size()) + 100);

    ASSERT_FALSE(growth.stepCapHit) << "growth did not stop";
    EXPECT_EQ(Differences(expected, growth.terminal), "");
    EXPECT_EQ(run.space.TileCount(), int32_t(expected.size()));
    EXPECT_TRUE(run.space.Frontier().Empty());
    EXPECT_TRUE(run.space.Dead().Empty()) << "a location next to the assembly was offered no tile";
    EXPECT_EQ(run.space.Temperature(), example.finalTemperature);
    // A terminal assembly: asking again changes nothing.
    EXPECT_FALSE(run.space.AdvanceOneStep());
    EXPECT_EQ(run.space.TileCount(), int32_t(expected.size()));

    EXPECT_TRUE(run.env.prompts.boxes.empty()) << run.env.prompts.boxes.front().caption;
    EXPECT_EQ(run.env.sink.Count(QorPostedMessage::Output, "Load of assembly failed"), 0);
    EXPECT_EQ(run.env.sink.Count(QorPostedMessage::Output, "not tau-stable"), 0);
    EXPECT_EQ(run.env.sink.Count(QorPostedMessage::Editor, ""), 0) << "the tile set did not load cleanly";
    EXPECT_GE(run.env.sink.Count(QorPostedMessage::Output, "No more tiles can be added:  the frontier is empty!\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(AllExamples, ExamplesTest,
                         ::testing::Combine(::testing::Values("sierpinski", "counter", "cube3d", "sierpinski3d", "tempprogram"),
                                            ::testing::Values(1u, 2u, 3u, 99u)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_seed" + std::to_string(std::get<1>(info.param));
                         });

// The checks above only show directedness if the seeds really grew the
// assembly in different orders; in these the frontier is wide.
TEST(ExamplesGrowthOrder, DiffersBetweenSeedsWhileTheResultDoesNot) {
    for (const std::string stem : {"sierpinski", "cube3d", "sierpinski3d"}) {
        const Example& example = ExampleNamed(stem);
        ExampleRun first(example);
        const Growth a = GrowExample(first.env, first.space, stem, 1, 100000);
        ExampleRun second(example);
        const Growth b = GrowExample(second.env, second.space, stem, 2, 100000);
        EXPECT_NE(a.order, b.order) << stem;
        EXPECT_EQ(a.terminal, b.terminal) << stem;
    }
}

TEST(ExamplesTempProgram, GrowsTheRowAtTauTwoAndTheCapsOnlyAfterSwitchingToTauOne) {
    ExampleRun run(ExampleNamed("tempprogram"));
    const Growth growth = GrowExample(run.env, run.space, "tempprogram", 7, 1000);
    ASSERT_FALSE(growth.stepCapHit);

    // One switch, from 2 to 1, made when the tau-2 row was complete and no cap was there.
    ASSERT_EQ(growth.beforeTemperatureChange.size(), 1u);
    EXPECT_EQ(growth.beforeTemperatureChange[0].first, 1);
    EXPECT_EQ(Differences(RowExpected(), growth.beforeTemperatureChange[0].second), "");

    EXPECT_EQ(run.env.sink.Count(QorPostedMessage::Output, "Switching to next temperature value\n"), 1);
    EXPECT_EQ(run.env.sink.Count(QorPostedMessage::Output, "Temperature value (tau) set to 1\n"), 1);
    EXPECT_EQ(run.space.Temperature(), 1);
    EXPECT_EQ(run.space.TemperatureProgram(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(run.space.ProgramPosition(), 1u);
}

// The value a cell carries is its tile's label.
TEST(ExamplesValues, SierpinskiCellsHoldPascalsTriangleModTwo) {
    ExampleRun run(ExampleNamed("sierpinski"));
    ASSERT_FALSE(GrowExample(run.env, run.space, "sierpinski", 3, 100000).stepCapHit);
    for (int x = 1; x <= kSierpinskiArm; ++x)
        for (int y = 1; y <= kSierpinskiArm; ++y) {
            const QorTileType* t = run.space.TileAt(Location(x, y, 0));
            ASSERT_NE(t, nullptr) << x << "," << y;
            EXPECT_EQ(t->label, std::to_string(PascalParity(x, y))) << x << "," << y;
        }
}

TEST(ExamplesValues, EveryCounterRowHoldsItsIndexInBinary) {
    ExampleRun run(ExampleNamed("counter"));
    ASSERT_FALSE(GrowExample(run.env, run.space, "counter", 3, 100000).stepCapHit);
    const int rows = 1 << kCounterBits;
    for (int y = 0; y < rows; ++y) {
        int value = 0;
        for (int x = 1; x <= kCounterBits; ++x) {
            const QorTileType* t = run.space.TileAt(Location(x, y, 0));
            ASSERT_NE(t, nullptr) << x << "," << y;
            ASSERT_TRUE(t->label == "0" || t->label == "1") << t->name;
            value = 2 * value + (t->label == "1");
        }
        EXPECT_EQ(value, y);
    }
    EXPECT_EQ(run.space.TileAt(Location(1, rows, 0)), nullptr) << "the counter went past overflow";
}

// The staircase never ends: after 2k steps it holds the seed, `east` at
// (i, i - 1) and `north` at (i, i) for i = 1 to k, and nothing else, with
// exactly one frontier location at every step, whatever the seed.
TEST(ExamplesStaircase, ClimbsOneEastOneNorthWithOneFrontierLocation) {
    const int pairs = 500;
    for (uint32_t seed : {1u, 9u}) {
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        const Growth growth = GrowExample(env, space, "staircase", seed, 2 * pairs);
        ASSERT_TRUE(growth.stepCapHit) << "the staircase stopped";
        Assembly expected;
        expected[{0, 0, 0}] = "start";
        for (int i = 1; i <= pairs; ++i) {
            expected[{i, i - 1, 0}] = "east";
            expected[{i, i, 0}] = "north";
        }
        EXPECT_EQ(Differences(expected, growth.terminal), "");
        EXPECT_EQ(space.Frontier().Size(), 1u);
        EXPECT_TRUE(space.Frontier().Contains(Location(pairs + 1, pairs, 0)));
        EXPECT_TRUE(env.prompts.boxes.empty());
    }
}

// The two values of a cell are painted in two different colours, and every
// cell of one value in the same colour.
TEST(ExamplesColours, OneCellsAndZeroCellsAreDistinguishable) {
    for (const std::string stem : {"sierpinski", "counter"}) {
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ReadTileSetText(space.TileSet(), ReadText(ExamplePath(stem + ".tds")));
        std::map<std::string, std::set<std::tuple<int, int, int>>> coloursByValue;
        for (unsigned p = 0; p < space.TileSet().TileTypeCount(); ++p) {
            const QorTileType& t = space.TileSet().TileTypeAt(p);
            const bool interior = t.name.rfind("xor_", 0) == 0 || t.name.rfind("odd_in", 0) == 0 ||
                                  t.name.rfind("even_in", 0) == 0 || t.name == "seed_zero";
            if (!interior) continue;
            ASSERT_TRUE(t.tileColour.IsSet()) << t.name;
            coloursByValue[t.label].insert({t.tileColour.red, t.tileColour.green, t.tileColour.blue});
        }
        ASSERT_EQ(coloursByValue.size(), 2u) << stem;
        EXPECT_EQ(coloursByValue["0"].size(), 1u) << stem;
        EXPECT_EQ(coloursByValue["1"].size(), 1u) << stem;
        EXPECT_NE(coloursByValue["0"], coloursByValue["1"]) << stem;
    }
}

}  // namespace
