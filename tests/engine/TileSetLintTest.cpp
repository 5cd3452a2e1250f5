// The tile set linter: each kind of finding on a tiny system that shows it
// and on one that does not; glues matched by label and strength as growth
// matches them; temperature programs; three dimensions; the seed's weakest
// cut; and the shipped examples, which lint as examples/README.md explains.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "AssemblySystem.h"
#include "FileAccess.h"
#include "TestEnvironment.h"
#include "TileSetLint.h"
#include "TileSpace.h"

namespace {

// One .tds block. Glues are side letter (N E S W U D), strength and label:
// "E2x N1a" is an East glue 2:x and a North glue 1:a.
std::string Tile(const std::string& name, const std::string& glues) {
    std::string text = "TILENAME " + name + "\n";
    std::istringstream in(glues);
    std::string glue;
    while (in >> glue) {
        const std::string sides = "NESWUD";
        static const char* kSide[] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};
        const char* side = kSide[sides.find(glue[0])];
        size_t labelStart = glue.find_first_not_of("0123456789", 1);
        text += std::string(side) + "BIND " + glue.substr(1, labelStart - 1) + "\n";
        text += std::string(side) + "LABEL " + glue.substr(labelStart) + "\n";
    }
    return text + "CREATE\n\n";
}

// Loads the system as every front end does (the dimension follows the tile
// set) and lints it.
QorLintReport Lint(const std::string& tileSet, const std::string& system) {
    QorMemoryFiles files;
    files.Put("/t/set.tds", tileSet);
    files.Put("/t/set.tdp", "set.tds\n" + system);
    QorLoadedSystem loaded = QorAssemblySystem::Read({"/t/set.tdp", ""}, files);
    EXPECT_TRUE(loaded.Ok()) << loaded.Failure().Text();
    if (!loaded.space) return {};
    return LintSystem(*loaded.space);
}

// Each finding as "kind: tile types", in the report's order.
std::vector<std::string> Summary(const QorLintReport& report) {
    std::vector<std::string> lines;
    for (const QorLintFinding& f : report.findings) {
        std::string line = std::string(LintKindName(f.kind)) + ":";
        for (const std::string& name : f.TileTypes()) line += " " + name;
        lines.push_back(line);
    }
    return lines;
}

struct Case {
    const char* name;
    std::string tileSet;
    std::string system;  // the .tdp lines after the tile set line
    std::vector<std::string> expected;
};

// S at (0,0) holds H and V with strength 2; F needs both of them (1 + 1).
const std::string kSquare = Tile("S", "E2h N2v") + Tile("H", "W2h N1a") + Tile("V", "S2v E1b") + Tile("F", "S1a W1b");
// A seed of two rows: A-B-E below, C-D above, the rows held together by
// C's strength-1 bond to A alone. Every tile is held with at least 2.
const std::string kTwoRows = Tile("A", "E2p N1q") + Tile("B", "W2p E2t") + Tile("E", "W2t") + Tile("C", "S1q E2s") +
                             Tile("D", "W2s");
const std::string kTwoRowsSeed = "Temperature=2\nA 0 0\nB 1 0\nE 2 0\nC 0 1\nD 1 1\n";

std::vector<Case> Cases() {
    return {
        // Can a tile type attach?
        {"CooperativeCornerAttaches", kSquare, "Temperature=2\nS 0 0\n", {}},
        {"ChainAttachesThroughEarlierTiles",
         Tile("S", "E2a") + Tile("A", "W2a E2b") + Tile("B", "W2b"),
         "Temperature=2\nS 0 0\n",
         {}},
        {"OneMatchableGlueBelowTemperature",
         Tile("S", "E2a") + Tile("A", "W2a N1b") + Tile("B", "S1b"),
         "Temperature=2\nS 0 0\n",
         {"never-attaches: B"}},
        {"PairOnlyEachOtherCouldStart",
         Tile("S", "E2a") + Tile("A", "W2a") + Tile("X", "E2x") + Tile("Y", "W2x"),
         "Temperature=2\nS 0 0\n",
         {"never-attaches: X", "never-attaches: Y"}},
        {"LowestTemperatureOfTheProgramCounts",
         Tile("S", "N1c") + Tile("C", "S1c"),
         "Temperature=2;1\nS 0 0\n",
         {}},
        {"WithoutTheProgramTheSameTileNeverAttaches",
         Tile("S", "N1c") + Tile("C", "S1c"),
         "Temperature=2\nS 0 0\n",
         {"never-attaches: C"}},
        {"ThreeDimensionsBindUpAndDown", Tile("S", "U2u") + Tile("T", "D2u"), "Temperature=2\nS 0 0 0\n", {}},
        {"ThreeDimensionsUnmatchedUpGlue",
         Tile("S", "U2u") + Tile("T", "D2w"),
         "Temperature=2\nS 0 0 0\n",
         {"never-attaches: T", "unmatched-glue: S", "unmatched-glue: T"}},
        // Glues that nothing binds, and labels with several strengths.
        {"GlueNoOppositeSideCarries",
         Tile("S", "E2a") + Tile("A", "W2a E1z"),
         "Temperature=2\nS 0 0\n",
         {"unmatched-glue: A"}},
        {"ZeroStrengthGlueIsNoGlue", Tile("S", "E2a N0q") + Tile("A", "W2a"), "Temperature=2\nS 0 0\n", {}},
        {"SameLabelOtherStrengthDoesNotBind",
         Tile("S", "E2a") + Tile("A", "W2a") + Tile("B", "W1a"),
         "Temperature=2\nS 0 0\n",
         {"never-attaches: B", "unmatched-glue: B", "mixed-strengths: B S A"}},
        // Duplicates.
        {"SameGlueOnEverySide",
         Tile("S", "E2a") + Tile("A", "W2a") + Tile("B", "W2a"),
         "Temperature=2\nS 0 0\n",
         {"duplicate-tile-types: A B"}},
        {"LabelOfAZeroStrengthSideTellsApart",
         Tile("S", "E2a") + Tile("A", "W2a") + Tile("B", "W2a N0p"),
         "Temperature=2\nS 0 0\n",
         {}},
        // Glues above the temperature.
        {"GlueStrongerThanTemperature",
         Tile("S", "E3a") + Tile("A", "W3a"),
         "Temperature=2\nS 0 0\n",
         {"glue-above-temperature: S A"}},
        {"GlueNotAboveTheProgramsHighest",
         Tile("S", "E3a") + Tile("A", "W3a"),
         "Temperature=2;3\nS 0 0\n",
         {}},
        // The seed.
        {"SeedHeldTogether", Tile("L", "E2x") + Tile("R", "W2x"), "Temperature=2\nL 0 0\nR 1 0\n", {}},
        {"SeedTileHeldByTooLittle",
         Tile("L", "E2x") + Tile("M", "W2x E1y") + Tile("R", "W1y"),
         "Temperature=2\nL 0 0\nM 1 0\nR 2 0\n",
         {"unstable-seed: R"}},
        {"SeedInTwoPieces", Tile("L", "E2x") + Tile("R", "W2x"), "Temperature=2\nL 0 0\nR 1 0\nL 5 0\nR 6 0\n",
         {"unstable-seed: L R"}},
        {"SeedRowsCutApartThoughEveryTileIsHeld", kTwoRows, kTwoRowsSeed, {"unstable-seed: C D"}},
    };
}

class TileSetLintCases : public ::testing::TestWithParam<Case> {};

TEST_P(TileSetLintCases, FindsWhatTheSystemShows) {
    const Case& c = GetParam();
    QorTestEnvironment env;
    EXPECT_EQ(Summary(Lint(c.tileSet, c.system)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SmallSystems, TileSetLintCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileSetLint, FindingsNameTileTypesSidesGluesAndTheTemperature) {
    QorTestEnvironment env;
    QorLintReport report = Lint(Tile("S", "E2a") + Tile("A", "W2a N1b E1z") + Tile("B", "S1b"),
                                "Temperature=2\nS 0 0\n");
    ASSERT_EQ(report.findings.size(), 2u);
    const QorLintFinding& never = report.findings[0];
    EXPECT_EQ(never.message,
              "Tile type 'B' can never attach at temperature 2: no combination of its glues that can be matched "
              "reaches 2.");
    const QorLintFinding& unmatched = report.findings[1];
    EXPECT_EQ(unmatched.kind, QorLintKind::UnmatchedGlue);
    EXPECT_EQ(unmatched.message,
              "Glue 'z' (strength 1) on the East side of tile type 'A' can never bind: no tile type has it on its "
              "West side.");
    ASSERT_EQ(unmatched.sites.size(), 1u);
    EXPECT_EQ(unmatched.sites[0].side, East);
    EXPECT_EQ(unmatched.sites[0].glue, "z");
    EXPECT_EQ(unmatched.sites[0].strength, 1);
    EXPECT_TRUE(report.notes.empty());
}

TEST(TileSetLint, SeedCutAndStrongGlueMessagesSayWhereAndHowMuch) {
    QorTestEnvironment env;
    QorLintReport report = Lint(kTwoRows, kTwoRowsSeed);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].message,
              "The seed is not stable at temperature 2: seed tiles 'C' at (0,1) and 'D' at (1,1) are held to the "
              "rest of the seed with total strength 1.");
    // The two tiles, then the one bond cut: C's South glue.
    const std::vector<QorLintSite>& sites = report.findings[0].sites;
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[1].at, Location(1, 1, 0));
    EXPECT_EQ(std::make_tuple(sites[2].tileType, sites[2].side, sites[2].glue, sites[2].strength),
              std::make_tuple(std::string("C"), int(South), std::string("q"), 1));

    report = Lint(Tile("S", "E3a") + Tile("A", "W3a"), "Temperature=2\nS 0 0\n");
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_TRUE(report.findings[0].warning);
    EXPECT_EQ(report.findings[0].message,
              "Glue 'a' has strength 3, above the temperature 2: one such bond attaches a tile alone ('S' East, "
              "'A' West); a warning, since this is sometimes meant.");
}

TEST(TileSetLint, NotesSayWhatWasCheckedAtWhichTemperature) {
    QorTestEnvironment env;
    QorLintReport report = Lint(Tile("S", "N1c") + Tile("C", "S1c"), "Temperature=2;1\nS 0 0\n");
    EXPECT_EQ(report.attachTemperature, 1);
    EXPECT_EQ(report.highestTemperature, 2);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("attachment was checked at 1"), std::string::npos) << report.notes[0];

    // Without a seed nothing attaches, which says nothing of the tile set.
    QorTileSpace space(QorDimension::Two);
    report = LintTileSet(space.TileSet(), QorDimension::Two, {}, 2, {});
    EXPECT_TRUE(report.Clean());
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("no seed tile"), std::string::npos);
}

// Past the limit of seed tiles whose every cut is searched, single tiles and
// connected pieces are still checked, and a note names the limit.
TEST(TileSetLint, SeedAboveTheCutLimitIsCheckedPieceByPiece) {
    QorTestEnvironment env;
    std::string seed = "Temperature=2\n";
    const int west = int(kLintSeedCutLimit) / 2, length = int(kLintSeedCutLimit) + 2;
    for (int x = 0; x < length; ++x)
        if (x != west) seed += "A " + std::to_string(x) + " 0\n";
    QorLintReport report = Lint(Tile("A", "E2r W2r"), seed);
    EXPECT_EQ(Summary(report), std::vector<std::string>{"unstable-seed: A"});
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find(std::to_string(kLintSeedCutLimit)), std::string::npos) << report.notes[0];
    // The part named is the smaller one: the tiles west of the gap.
    EXPECT_EQ(report.findings[0].sites.size(), size_t(west));
}

// Every shipped example, read from its files as Qor_grow reads it, lints
// clean; the temperature program's is noted.
TEST(TileSetLint, ExamplesLintClean) {
    const std::vector<std::pair<std::string, size_t>> examples = {
        {"sierpinski", 0}, {"counter", 0}, {"cube3d", 0}, {"sierpinski3d", 0}, {"tempprogram", 1}, {"staircase", 0},
    };
    for (const auto& [stem, notes] : examples) {
        SCOPED_TRACE(stem);
        QorTestEnvironment env;
        QorDiskFiles files;
        QorLoadedSystem loaded =
            QorAssemblySystem::Read({std::string(QOR_EXAMPLES_DIR) + "/" + stem + ".tdp", ""}, files);
        ASSERT_TRUE(loaded.Ok() && loaded.space) << loaded.Failure().Text();
        const QorLintReport report = LintSystem(*loaded.space);
        EXPECT_EQ(Summary(report), std::vector<std::string>{});
        EXPECT_EQ(report.notes.size(), notes);
    }
}

}  // namespace
