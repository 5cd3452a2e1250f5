// The terminal assembly search: on a table of small systems its assemblies
// are exactly those a plain enumeration of every attachment order ends in;
// the directed examples have one terminal assembly, whose hash is every
// run's; runs of a nondeterministic system find no hash the search did not;
// a bound, a cancel or a temperature program leaves the answer incomplete.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "AssemblySystem.h"
#include "FileAccess.h"
#include "GrowRun.h"
#include "SeedRuns.h"
#include "TerminalSearch.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

namespace {

// One .tds block; glues as side letter (N E S W U D), strength and label:
// "E2x N1a" is an East glue 2:x and a North glue 1:a.
std::string Tile(const std::string& name, const std::string& glues) {
    static const std::map<char, std::string> kSide = {{'N', "NORTH"}, {'E', "EAST"}, {'S', "SOUTH"},
                                                      {'W', "WEST"},  {'U', "UP"},   {'D', "DOWN"}};
    std::string text = "TILENAME " + name + "\nLABEL " + name + "\n";
    std::istringstream in(glues);
    std::string glue;
    while (in >> glue) {
        const size_t labelStart = glue.find_first_not_of("0123456789", 1);
        text += kSide.at(glue[0]) + "BIND " + glue.substr(1, labelStart - 1) + "\n";
        text += kSide.at(glue[0]) + "LABEL " + glue.substr(labelStart) + "\n";
    }
    return text + "CREATE\n\n";
}

std::unique_ptr<QorTileSpace> Load(const std::string& tileSet, const std::string& system) {
    QorMemoryFiles files;
    files.Put("set.tds", tileSet);
    files.Put("system.tdp", "set.tds\n" + system);
    QorAssemblySystem loaded;
    const QorSystemSwap swap = loaded.Load({"system.tdp", ""}, files);
    EXPECT_TRUE(swap.installed) << "the fixture does not load";
    if (!swap.installed) return nullptr;
    return loaded.Install(std::unique_ptr<QorTileSpace>());
}

// An assembly as (z, y, x, tile type name), sorted.
using Tiles = std::vector<std::tuple<int, int, int, std::string>>;

Tiles Named(const QorTileSpace& space, const QorFoundAssembly& a) {
    Tiles tiles;
    for (const QorSearchTile& t : a.tiles)
        tiles.emplace_back(t.at.z, t.at.y, t.at.x, space.TileSet().TileTypeAt(size_t(t.type)).name);
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

// Every terminal assembly, by trying every attachment at every empty
// location next to a tile from every producible assembly, from the tile
// types' own glues: a neighbour's glue counts with its strength when its
// label equals the type's glue label on that side.
std::set<Tiles> BruteForce(const QorTileSpace& space, size_t* producible = nullptr) {
    const QorTileTypeSet& set = space.TileSet();
    const int sides = IsThreeD(space.Dimension()) ? 6 : 4;
    std::map<std::tuple<int, int, int>, int> start;
    space.Cells().ForEachNonEmpty([&](const Location& l, int32_t v, uint32_t) {
        if (v >= 0) start[{l.x, l.y, l.z}] = v;
    });
    std::set<std::map<std::tuple<int, int, int>, int>> seen;
    std::set<Tiles> terminals;
    std::function<void(const std::map<std::tuple<int, int, int>, int>&)> visit = [&](const auto& a) {
        if (!seen.insert(a).second) return;
        bool any = false;
        std::set<std::tuple<int, int, int>> tried;
        for (const auto& [at, unused] : a)
            for (int d = 0; d < sides; ++d) {
                const auto& o = kDirectionOffset[size_t(d)];
                const std::tuple<int, int, int> l{std::get<0>(at) + o.dx, std::get<1>(at) + o.dy, std::get<2>(at) + o.dz};
                if (a.count(l) || !tried.insert(l).second) continue;
                for (size_t t = 0; t < set.TileTypeCount(); ++t) {
                    int sum = 0;
                    for (int e = 0; e < sides; ++e) {
                        const auto& p = kDirectionOffset[size_t(e)];
                        auto n = a.find({std::get<0>(l) + p.dx, std::get<1>(l) + p.dy, std::get<2>(l) + p.dz});
                        if (n == a.end()) continue;
                        const Glue& mine = set.TileTypeAt(t).glues[size_t(e)];
                        const Glue& theirs = set.TileTypeAt(size_t(n->second)).glues[size_t(kOppositeDirection[size_t(e)])];
                        if (theirs.strength > 0 && mine.label == theirs.label) sum += theirs.strength;
                    }
                    if (sum >= space.Temperature()) {
                        any = true;
                        auto next = a;
                        next[l] = int(t);
                        visit(next);
                    }
                }
            }
        if (any) return;
        Tiles tiles;
        for (const auto& [at, t] : a)
            tiles.emplace_back(std::get<2>(at), std::get<1>(at), std::get<0>(at), set.TileTypeAt(size_t(t)).name);
        std::sort(tiles.begin(), tiles.end());
        terminals.insert(tiles);
    };
    visit(start);
    if (producible) *producible = seen.size();
    return terminals;
}

struct Case {
    const char* name;
    std::string tileSet;
    std::string system;  // the .tdp lines after the tile set line
    size_t terminals;    // how many there are, as the fixture was made
};

const Case kCases[] = {
    // S holds H and V with strength 2; F needs both (1 + 1).
    {"directed", Tile("S", "E2h N2v") + Tile("H", "W2h N1a") + Tile("V", "S2v E1b") + Tile("F", "S1a W1b"),
     "Temperature=2\nS 0 0\n", 1},
    {"two_way_choice", Tile("S", "E2x") + Tile("A", "W2x") + Tile("B", "W2x"), "Temperature=2\nS 0 0\n", 2},
    // At (1,1) G binds to H alone and F to V alone: while only H is there,
    // G is the one type that fits, yet F is reachable in other orders.
    {"competition_in_some_orders",
     Tile("S", "E2h N2v") + Tile("H", "W2h N2g") + Tile("V", "S2v E2f") + Tile("G", "S2g") + Tile("F", "W2f"),
     "Temperature=2\nS 0 0\n", 2},
    // The same with F's holder to the east: (1,1), where G alone fits for
    // now, comes first in location order, before (2,1), which enables F.
    {"competition_after_the_next_location",
     Tile("S", "E2h") + Tile("H", "W2h N2g E2k") + Tile("K", "W2k N2v") + Tile("V", "S2v W2f") + Tile("G", "S2g") +
         Tile("F", "E2f"),
     "Temperature=2\nS 0 0\n", 2},
    // Two arms race for (1,1); the east arm's tile there grows on north, so
    // the losing arm's branch is blocked and the terminals differ in size.
    {"blocking_by_geometry",
     Tile("S", "E2a N2b") + Tile("A1", "W2a N2c") + Tile("A2", "S2c N2e") + Tile("A3", "S2e") +
         Tile("B1", "S2b E2d") + Tile("B2", "W2d"),
     "Temperature=2\nS 0 0\n", 2},
    // Independent choices at two seeds multiply.
    {"several_seeds", Tile("S", "E2x") + Tile("A", "W2x") + Tile("B", "W2x"), "Temperature=2\nS 0 0\nS 5 3\n", 4},
    // At temperature 1 two types compete at each of two places beside the seed.
    {"temperature_one", Tile("S", "E1a N1b") + Tile("P", "W1a") + Tile("Q", "W1a") + Tile("R", "S1b") + Tile("U", "S1b"),
     "Temperature=1\nS 0 0\n", 4},
    // Three dimensions: (1,0,1) is taken from below or from the west.
    {"three_dimensions",
     Tile("S", "U2a E2b") + Tile("A", "D2a E2c") + Tile("B", "W2b U2d") + Tile("C", "W2c") + Tile("E", "D2d"),
     "Temperature=2\nS 0 0 0\n", 2},
};

class TerminalSearchCases : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalSearchCases, FindsExactlyWhatEveryAttachmentOrderEndsIn) {
    const Case& c = GetParam();
    QorTestEnvironment env;
    std::unique_ptr<QorTileSpace> space = Load(c.tileSet, c.system);
    ASSERT_TRUE(space);
    const std::set<Tiles> expected = BruteForce(*space);
    ASSERT_EQ(expected.size(), c.terminals) << "the fixture is not what the case says";

    const QorTerminalResult result = FindTerminalAssemblies(*space);
    ASSERT_TRUE(result.refusal.empty()) << result.refusal;
    EXPECT_TRUE(result.complete);
    std::set<Tiles> found;
    for (const QorFoundAssembly& a : result.assemblies) EXPECT_TRUE(found.insert(Named(*space, a)).second) << "twice";
    EXPECT_EQ(found, expected);

    // Every pair differs first at a location where the two hold different tiles.
    const size_t n = result.assemblies.size();
    EXPECT_EQ(result.differences.size(), n * (n - 1) / 2);
    for (const QorAssemblyDifference& d : result.differences) {
        ASSERT_LT(d.first, d.second);
        EXPECT_NE(d.firstType, d.secondType);
        for (auto [index, type] : {std::pair{d.first, d.firstType}, std::pair{d.second, d.secondType}}) {
            int32_t held = -1;
            for (const QorSearchTile& t : result.assemblies[index].tiles)
                if (t.at == d.at) held = t.type;
            EXPECT_EQ(held, type);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, TerminalSearchCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Sierpinski square of side n between two arms, as in the examples, with a
// rival of the rule tile for inputs (1, 1) that shows 1 instead of 0.
std::string SierpinskiWithRival(int n) {
    std::string text = Tile("C", "N2l1 E2b1");
    for (int i = 1; i <= n; ++i) {
        const std::string at = std::to_string(i), next = std::to_string(i + 1);
        text += Tile("b" + at, "W2b" + at + " N1v1" + (i < n ? " E2b" + next : ""));
        text += Tile("l" + at, "S2l" + at + " E1v1" + (i < n ? " N2l" + next : ""));
    }
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 2; ++w) {
            const std::string x = std::to_string(s ^ w);
            text += Tile("r" + std::to_string(s) + std::to_string(w),
                         "S1v" + std::to_string(s) + " W1v" + std::to_string(w) + " N1v" + x + " E1v" + x);
        }
    return text + Tile("rival", "S1v1 W1v1 N1v1 E1v1");
}

TEST(TerminalSearch, NearlyDirectedSystemIsSearchedExactlyWithoutEveryOrder) {
    // Looking a few locations out cannot tell that a rule tile is not held
    // from beyond; the closure over the region can, so the search does not
    // go through every producible assembly.
    QorTestEnvironment env;
    std::unique_ptr<QorTileSpace> space = Load(SierpinskiWithRival(3), "Temperature=2\nC 0 0\n");
    ASSERT_TRUE(space);
    size_t producible = 0;
    const std::set<Tiles> expected = BruteForce(*space, &producible);
    const QorTerminalResult result = FindTerminalAssemblies(*space);
    ASSERT_TRUE(result.complete);
    std::set<Tiles> found;
    for (const QorFoundAssembly& a : result.assemblies) found.insert(Named(*space, a));
    EXPECT_EQ(found, expected);
    EXPECT_GT(expected.size(), 2u);
    EXPECT_LT(result.states, producible) << expected.size() << " terminal assemblies";
}

TEST(TerminalSearch, FirstDifferenceIsTheEarliestInGrowthOrder) {
    // The choice at (1,0) comes before the one at (3,0) in growth order:
    // assemblies that differ at both are told apart at (1,0).
    QorTestEnvironment env;
    std::unique_ptr<QorTileSpace> space = Load(
        Tile("S", "E2x") + Tile("A", "W2x E2y") + Tile("B", "W2x E2y") + Tile("M", "W2y E2z") + Tile("C", "W2z") +
            Tile("D", "W2z"),
        "Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space);
    const QorTerminalResult result = FindTerminalAssemblies(*space);
    ASSERT_EQ(result.assemblies.size(), 4u);
    for (const QorAssemblyDifference& d : result.differences) {
        auto typeAt = [&](size_t i, int x) {
            for (const QorSearchTile& t : result.assemblies[i].tiles)
                if (t.at == Location(x, 0, 0)) return t.type;
            return -1;
        };
        const bool differAtOne = typeAt(d.first, 1) != typeAt(d.second, 1);
        EXPECT_EQ(d.at, Location(differAtOne ? 1 : 3, 0, 0));
    }
}

// The directed examples: one terminal assembly, whose hash every run has.
TEST(TerminalSearch, DirectedExamplesHaveOneTerminalAssemblyWithTheRunsHash) {
    for (const char* name : {"sierpinski", "counter", "cube3d", "sierpinski3d"}) {
        SCOPED_TRACE(name);
        QorGrowInputs inputs{std::make_shared<QorReadOnceFiles>(),
                             {std::string(QOR_EXAMPLES_DIR) + "/" + name + ".tdp", ""}, ""};
        QorAssemblySystem system;
        ASSERT_TRUE(system.Load(inputs.request, *inputs.files).installed);
        const QorTerminalResult result = FindTerminalAssemblies(system.Space());
        ASSERT_TRUE(result.complete);
        ASSERT_EQ(result.assemblies.size(), 1u);
        // A directed system costs about one assembly sequence, not a search
        // over orders.
        EXPECT_LE(result.states, 2 * result.assemblies[0].tiles.size());
        for (const QorRunResult& run : GrowRuns(inputs, QorRunOptions(), {1, 2, 3, 4}, 2)) {
            ASSERT_TRUE(run.terminal);
            EXPECT_EQ(run.hash, result.assemblies[0].hash);
        }
    }
}

TEST(TerminalSearch, RunsFindNoAssemblyTheSearchMissed) {
    // A two-way choice west of the seed, and a race for (1,1) whose east
    // winner is followed by a three-way choice: 2 x 4 terminal assemblies.
    const std::string tileSet = Tile("S", "E2a N2b W2w") + Tile("A1", "W2a N2c") + Tile("A2", "S2c N2e") +
                                Tile("A3", "S2e") + Tile("B1", "S2b E2d") + Tile("B2", "W2d") + Tile("P", "E2w") +
                                Tile("Q", "E2w") + Tile("R", "S2e") + Tile("T", "S2e");
    QorTestEnvironment env;
    std::unique_ptr<QorTileSpace> space = Load(tileSet, "Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space);
    const QorTerminalResult result = FindTerminalAssemblies(*space);
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(result.assemblies.size(), BruteForce(*space).size());
    std::set<uint64_t> hashes;
    for (const QorFoundAssembly& a : result.assemblies) hashes.insert(a.hash);

    auto files = std::make_shared<QorMemoryFiles>();
    files->Put("set.tds", tileSet);
    files->Put("system.tdp", "set.tds\nTemperature=2\nS 0 0\n");
    std::vector<uint32_t> seeds;
    for (uint32_t s = 1; s <= 200; ++s) seeds.push_back(s);
    std::set<uint64_t> met;
    for (const QorRunResult& run : GrowRuns({files, {"system.tdp", ""}, "set.tds"}, QorRunOptions(), seeds, 2)) {
        ASSERT_TRUE(run.terminal);
        EXPECT_TRUE(hashes.count(run.hash)) << "seed " << run.seed << " ended in an assembly the search did not find";
        met.insert(run.hash);
    }
    EXPECT_GT(met.size(), 1u) << "the runs should meet several of them";
}

TEST(TerminalSearch, BoundsAndRefusalLeaveItIncomplete) {
    QorTestEnvironment env;
    // Seven independent two-way choices: 128 terminal assemblies.
    std::string system = "Temperature=2\n";
    for (int i = 0; i < 7; ++i) system += "S " + std::to_string(3 * i) + " 0\n";
    std::unique_ptr<QorTileSpace> space = Load(Tile("S", "N2x") + Tile("A", "S2x") + Tile("B", "S2x"), system);
    ASSERT_TRUE(space);
    ASSERT_EQ(FindTerminalAssemblies(*space).assemblies.size(), 128u);

    QorTerminalLimits few;
    few.maxStates = 20;
    const QorTerminalResult bounded = FindTerminalAssemblies(*space, few);
    EXPECT_FALSE(bounded.complete);
    EXPECT_EQ(bounded.stop, QorSearchStop::MaxStates);
    EXPECT_STREQ(SearchStopName(bounded.stop), "max states");
    EXPECT_LE(bounded.states, 20u);
    EXPECT_LT(bounded.assemblies.size(), 128u);

    QorTerminalLimits tight;
    tight.maxMemory = 1;  // any process holds more: the budget stops it at its first look
    const QorTerminalResult overBudget = FindTerminalAssemblies(*space, tight);
    EXPECT_FALSE(overBudget.complete);
    EXPECT_EQ(overBudget.stop, QorSearchStop::MemoryBudget);
    EXPECT_LT(overBudget.assemblies.size(), 128u);

    std::atomic<bool> cancel{false};
    QorTerminalLimits cancelled;
    cancelled.cancel = &cancel;
    uint64_t reported = 0;
    cancelled.progressEvery = 10;
    cancelled.progress = [&](uint64_t states) {
        reported = states;
        cancel = true;
    };
    const QorTerminalResult stopped = FindTerminalAssemblies(*space, cancelled);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.stop, QorSearchStop::Cancelled);
    EXPECT_EQ(reported, 10u);

    std::unique_ptr<QorTileSpace> program = Load(Tile("S", "E2x") + Tile("A", "W1x"), "Temperature=2;1\nS 0 0\n");
    ASSERT_TRUE(program);
    const QorTerminalResult refused = FindTerminalAssemblies(*program);
    EXPECT_FALSE(refused.complete);
    EXPECT_NE(refused.refusal.find("temperature program (2;1)"), std::string::npos) << refused.refusal;
    EXPECT_TRUE(refused.assemblies.empty());
}

TEST(TerminalSearch, AssemblySpaceHoldsTheAssemblyAndHashesAlike) {
    QorTestEnvironment env;
    std::unique_ptr<QorTileSpace> space =
        Load(Tile("S", "U2a E2b") + Tile("A", "D2a E2c") + Tile("B", "W2b U2d") + Tile("C", "W2c") + Tile("E", "D2d"),
             "Temperature=2\nS 0 0 0\n");
    ASSERT_TRUE(space);
    const QorTerminalResult result = FindTerminalAssemblies(*space);
    ASSERT_EQ(result.assemblies.size(), 2u);
    for (const QorFoundAssembly& a : result.assemblies) {
        QorAssemblySystem holder(TerminalAssemblySpace(*space, a));
        EXPECT_EQ(holder.Space().TileCount(), int32_t(a.tiles.size()));
        EXPECT_EQ(holder.Hash(), a.hash);
        EXPECT_EQ(holder.Space().Temperature(), 2);
    }
}

}  // namespace
