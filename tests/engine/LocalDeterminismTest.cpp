// The local determinism analysis of a grown assembly: which condition each
// small system breaks, where, and with which tile types; sides that later
// tiles bound to are left out of condition 2; a step limit leaves the
// assembly not known to be terminal; histories that are not one assembly
// sequence at one temperature are not analysed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssemblyText.h"
#include "LocalDeterminism.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

namespace {

// One .tds block. Glues are written as side letter, strength and label,
// separated by blanks: "E2x N1a" is an East glue 2:x and a North glue 1:a.
std::string Tile(const std::string& name, const std::string& glues) {
    std::string text = "TILENAME " + name + "\nLABEL " + name + "\n";
    std::istringstream in(glues);
    std::string glue;
    while (in >> glue) {
        const char* side = glue[0] == 'N' ? "NORTH" : glue[0] == 'E' ? "EAST" : glue[0] == 'S' ? "SOUTH" : "WEST";
        size_t labelStart = glue.find_first_not_of("0123456789", 1);
        text += std::string(side) + "BIND " + glue.substr(1, labelStart - 1) + "\n";
        text += std::string(side) + "LABEL " + glue.substr(labelStart) + "\n";
    }
    return text + "CREATE\n\n";
}

struct ExpectedViolation {
    int condition;
    Location at;
    std::string tileType;
    std::string otherType;
    int strength;
};

struct Case {
    const char* name;
    std::string tileSet;
    std::string seed;  // the .tdp lines after the tile set line
    int stepLimit;     // -1: grow until no step can be made
    bool claimEnded;   // tell the analysis that growth ended, whatever stopped it
    std::vector<ExpectedViolation> expected;
};

// S at (0,0) holds H and V with strength 2; F needs both of them (1 + 1).
const std::string kSquare = Tile("S", "E2h N2v") + Tile("H", "W2h N1a") + Tile("V", "S2v E1b") + Tile("F", "S1a W1b");
// A chain S-H-G.
const std::string kChain = Tile("S", "E2h") + Tile("H", "W2h E2k") + Tile("G", "W2k");
// The chain bends round below H: S-H-G-D-P. X would fit at H's place with 1
// through the South side, where P shows its glue without binding H, and 2
// through the East side; but G binds to H there, so East is an output side
// and X falls short of tau.
const std::string kHookWithDecoy = Tile("S", "E2h") + Tile("H", "W2h E2k") + Tile("G", "W2k S2d") +
                                   Tile("D", "N2d W2e") + Tile("P", "E2e N1m") + Tile("X", "S1m E2k");

std::vector<Case> Cases() {
    return {
        {"DirectedSquareWithCooperativeCorner", kSquare, "Temperature=2\nS 0 0\n", -1, false, {}},
        {"TileTypeReachingTauOnlyThroughAnOutputSideIsNoViolation",
         kHookWithDecoy,
         "Temperature=2\nS 0 0\n",
         -1,
         false,
         {}},
        // M sits between two seed tiles and binds with 2 + 1 at tau 2.
        {"StrengthAboveTauBreaksConditionOne",
         Tile("L", "E2x") + Tile("R", "W1y") + Tile("M", "W2x E1y"),
         "Temperature=2\nL 0 0\nR 2 0\n",
         -1,
         false,
         {{1, Location(1, 0, 0), "M", "", 3}}},
        // A is always at (1,0) before U arrives above it along S-A-G-T-U; U
        // does not bind A, but its South glue would hold B there with 2.
        {"TileTypeFittingThroughALaterNonOutputSideBreaksConditionTwo",
         Tile("S", "E2x") + Tile("A", "W2x E2e") + Tile("G", "W2e N2g") + Tile("T", "S2g W2t") + Tile("U", "E2t S2q") +
             Tile("B", "N2q"),
         "Temperature=2\nS 0 0\n",
         -1,
         false,
         {{2, Location(1, 0, 0), "A", "B", 2}}},
        // Condition 3 is then not analysed, which is no violation.
        {"StepLimitLeavesTheAssemblyNotKnownToBeTerminal", kChain, "Temperature=2\nS 0 0\n", 1, false, {}},
        // Told that growth ended after H, the analysis finds G can still attach.
        {"AssemblyThatCanStillGrowBreaksConditionThree",
         kChain,
         "Temperature=2\nS 0 0\n",
         1,
         true,
         {{3, Location(2, 0, 0), "", "G", 2}}},
    };
}

// Loads the system with a fixed seed and grows it; true when growth ended
// because no step could be made.
bool Grow(QorTestEnvironment& env, QorTileSpace& space, const std::string& tileSet, const std::string& seed,
          int stepLimit, uint32_t randomSeed = 5) {
    env.random.SeedRandom(randomSeed, false);
    ReadTileSetText(space.TileSet(), tileSet);
    ReadAssemblyText(space, "set.tds\n" + seed);
    for (int steps = 0; stepLimit < 0 || steps < stepLimit; ++steps)
        if (!space.AdvanceOneStep()) return true;
    return false;
}

class LocalDeterminismCases : public ::testing::TestWithParam<Case> {};

TEST_P(LocalDeterminismCases, ReportsEachViolationWithConditionLocationAndNames) {
    const Case& c = GetParam();
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    const bool ended = Grow(env, space, c.tileSet, c.seed, c.stepLimit);
    ASSERT_EQ(ended, c.stepLimit < 0) << "the fixture should stop the way the case says";

    const QorLDReport report = AnalyseLocalDeterminism(space, ended || c.claimEnded);
    ASSERT_TRUE(report.applicable) << report.reason;
    EXPECT_EQ(report.terminalKnown, ended || c.claimEnded);
    EXPECT_EQ(report.LocallyDeterministic(), c.expected.empty() && report.terminalKnown);
    ASSERT_EQ(report.violations.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const QorLDViolation& v = report.violations[i];
        const ExpectedViolation& e = c.expected[i];
        SCOPED_TRACE(v.text);
        EXPECT_EQ(v.condition, e.condition);
        EXPECT_EQ(v.at, e.at);
        EXPECT_EQ(v.tileType, e.tileType);
        EXPECT_EQ(v.otherType, e.otherType);
        EXPECT_EQ(v.strength, e.strength);
        // The line a person reads names the same condition, place and tile types.
        ASSERT_FALSE(v.text.empty());
        EXPECT_EQ(v.text.back(), '\n');
        EXPECT_NE(v.text.find("Condition " + std::to_string(e.condition)), std::string::npos);
        if (!e.at.AnyUnset()) {
            EXPECT_NE(v.text.find(LocationText(e.at, false)), std::string::npos);
        }
        if (!e.tileType.empty()) {
            EXPECT_NE(v.text.find("'" + e.tileType + "'"), std::string::npos);
        }
        if (!e.otherType.empty()) {
            EXPECT_NE(v.text.find("'" + e.otherType + "'"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallSystems, LocalDeterminismCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Two tile types fit the same place: whichever the seed puts there, the
// other one is reported against it.
TEST(LocalDeterminism, EitherOfTwoFittingTileTypesIsReportedAgainstTheOther) {
    const std::string tileSet = Tile("S", "E2x") + Tile("A", "W2x") + Tile("B", "W2x");
    std::vector<std::string> placed;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ASSERT_TRUE(Grow(env, space, tileSet, "Temperature=2\nS 0 0\n", -1, seed));
        const QorTileType* there = space.TileAt(Location(1, 0, 0));
        ASSERT_NE(there, nullptr);
        const std::string other = there->name == "A" ? "B" : "A";

        const QorLDReport report = AnalyseLocalDeterminism(space, true);
        ASSERT_EQ(report.violations.size(), 1u) << "seed " << seed;
        const QorLDViolation& v = report.violations[0];
        EXPECT_EQ(v.condition, 2);
        EXPECT_EQ(v.at, Location(1, 0, 0));
        EXPECT_EQ(v.tileType, there->name);
        EXPECT_EQ(v.otherType, other);
        EXPECT_EQ(v.strength, 2);
        placed.push_back(there->name);
    }
    // The seeds between them placed both, so both directions were checked.
    EXPECT_NE(std::find(placed.begin(), placed.end(), "A"), placed.end());
    EXPECT_NE(std::find(placed.begin(), placed.end(), "B"), placed.end());
}

// Sierpinski: cooperative binding everywhere, grown in a different order by
// each seed, and locally deterministic in every one.
TEST(LocalDeterminism, SierpinskiExampleIsLocallyDeterministicForEverySeed) {
    std::string tileSet;
    ASSERT_TRUE(std::getline(std::ifstream(QOR_EXAMPLES_DIR "/sierpinski.tds"), tileSet, '\0'));
    std::string system;
    ASSERT_TRUE(std::getline(std::ifstream(QOR_EXAMPLES_DIR "/sierpinski.tdp"), system, '\0'));
    const std::string seedLines = system.substr(system.find('\n') + 1);
    for (uint32_t seed : {1u, 77u}) {
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ASSERT_TRUE(Grow(env, space, tileSet, seedLines, -1, seed));
        ASSERT_GT(space.TileCount(), 100);
        const QorLDReport report = AnalyseLocalDeterminism(space, true);
        EXPECT_TRUE(report.LocallyDeterministic())
            << "seed " << seed << ": " << (report.violations.empty() ? report.reason : report.violations[0].text);
    }
}

// Maximize mode attaches several tiles per step; the order they were added
// in within the step is still an assembly sequence.
TEST(LocalDeterminism, ManyTilesPerStepAreOrderedAsTheyAttached) {
    QorTestEnvironment env;
    env.settings.maximize = true;
    QorTileSpace space(QorDimension::Two);
    ASSERT_TRUE(Grow(env, space, kSquare, "Temperature=2\nS 0 0\n", -1));
    ASSERT_EQ(space.TileCount(), 4);
    ASSERT_LT(space.CurrentStep(), 4u) << "H and V should have come in one step";
    EXPECT_TRUE(AnalyseLocalDeterminism(space, true).LocallyDeterministic());
}

TEST(LocalDeterminism, HistoriesThatAreNotOneSequenceAtOneTemperatureAreNotAnalysed) {
    {
        // The program drops to tau 1 when the tau-2 row stalls.
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ASSERT_TRUE(Grow(env, space, Tile("S", "E2h") + Tile("H", "W2h N1c") + Tile("C", "S1c"),
                         "Temperature=2;1\nS 0 0\n", -1));
        ASSERT_EQ(space.Temperature(), 1);
        const QorLDReport report = AnalyseLocalDeterminism(space, true);
        EXPECT_FALSE(report.applicable);
        EXPECT_FALSE(report.LocallyDeterministic());
        EXPECT_NE(report.reason.find("temperature changed"), std::string::npos) << report.reason;
    }
    {
        // H, placed at step 1, taken off at step 2.
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ASSERT_TRUE(Grow(env, space, kChain, "Temperature=2\nS 0 0\n", -1));
        ASSERT_EQ(space.CurrentStep(), 2u);
        ASSERT_TRUE(space.RemoveTile(Location(1, 0, 0)));
        const QorLDReport report = AnalyseLocalDeterminism(space, true);
        EXPECT_FALSE(report.applicable);
        EXPECT_NE(report.reason.find("removed"), std::string::npos) << report.reason;
    }
}

}  // namespace
