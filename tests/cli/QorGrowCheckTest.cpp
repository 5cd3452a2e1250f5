// Qor_grow run as a program: the local determinism check (--check) with its
// reports and exit status, and the limits of the engine that stop growth
// (exit status 3, the assembly grown so far kept).
#include "GrowHarness.h"

#include <algorithm>

namespace {

// --- Local determinism check -------------------------------------------------

TEST_F(QorGrowTest, CheckReportsEachViolationAndSetsTheExitStatus) {
    struct Case {
        const char* name;
        std::string tileSet;
        std::string seedLines;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines;  // each must appear in standard output
    };
    const std::string square = "Temperature=2\nS 0 0\n";
    const std::vector<Case> cases = {
        {"directed",
         kSquare,
         square,
         {},
         0,
         {"Local determinism: the assembly sequence is locally deterministic, so the system is directed\n"}},
        {"directed grown several tiles a step",
         kSquare,
         square,
         {"--maximize"},
         0,
         {"Local determinism: the assembly sequence is locally deterministic, so the system is directed\n"}},
        {"strength above tau",
         kOverStrength,
         "Temperature=2\nL 0 0\nR 2 0\n",
         {},
         1,
         {"Condition 1 violated at (1,0): tile type 'M' binds through its input sides with strength 3, not tau = 2\n",
          "Local determinism: 1 violation(s)\n"}},
        // Two glues of 2000000000 sum past the 32-bit range: exact, not negative.
        {"strengths summed past 32 bits",
         Tile("L", "E2000000000x") + Tile("R", "W2000000000y") + Tile("M", "W2000000000x E2000000000y"),
         "Temperature=2147483647\nL 0 0\nR 2 0\n",
         {},
         1,
         {"Condition 1 violated at (1,0): tile type 'M' binds through its input sides with strength 4000000000, not "
          "tau = 2147483647\n"}},
        // A condition that cannot be analysed is no violation.
        {"stopped by the step limit",
         kSquare,
         square,
         {"--steps", "2"},
         0,
         {"Condition 3 not analysed: growth was stopped by --steps, so the assembly is not known to be terminal\n",
          "Local determinism: conditions 1 and 2 hold; not analysed whether the system is directed\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--check", "--seed", "1", System("sys", c.tileSet, c.seedLines)});
        Outcome run = Grow(args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        for (const std::string& line : c.lines) EXPECT_TRUE(Contains(run.out, line)) << run.out;
        EXPECT_TRUE(std::regex_match(run.Summary(), kSummaryLine)) << run.Summary();
    }
}

TEST_F(QorGrowTest, CheckNamesBothTileTypesThatFitTheSamePlace) {
    std::string system = System("two", TwoFit(), "Temperature=2\nS 0 0\n");
    std::set<std::string> placed;
    for (const char* seed : {"1", "2", "3", "4"}) {
        Outcome run = Grow({"--check", "--seed", seed, system});
        EXPECT_EQ(run.status, 1);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m,
                                      std::regex("Condition 2 violated at \\(1,0\\): tile type '([AB])' could bind "
                                                 "instead of '([AB])' with strength 2")))
            << run.out;
        EXPECT_NE(m[1], m[2]);
        placed.insert(m[2]);
    }
    EXPECT_EQ(placed.size(), 2u) << "the seeds should have placed each of A and B";
}

TEST_F(QorGrowTest, ExampleSystemsRunAndSierpinskiChecksOut) {
    Outcome run = Grow({"--check", "--seed", "1", QOR_EXAMPLES_DIR "/sierpinski.tdp"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.Field("frontier"), "0");
    EXPECT_GT(std::stoi("0" + run.Field("tiles")), 100);
    EXPECT_EQ(run.err, "");
}

// --- Limits that stop growth -------------------------------------------------

// A limit stops the run with one line naming it on standard error and exit
// status 3, after the summary and the --out file, which holds everything
// grown; --json names it too.
TEST_F(QorGrowTest, LimitsStopWithStatusThreeAndKeepWhatGrew) {
    // A row of 32767 tiles, each opening the location above it.
    std::string row = "Temperature=2\n";
    for (int x = 0; x < 32767; ++x) row += "R " + std::to_string(x) + " 0\n";
    struct Case {
        const char* name;
        std::string tileSet, seedLines;
        std::string limit;  // as it is named
        int tiles;          // the assembly kept
    };
    const Case cases[] = {
        {"coordinate limit", Tile("start", "E1r") + Tile("ray", "W1r E1r"), "Temperature=1\nstart 2147483645 0\n",
         "coordinate limit", 3},
        {"frontier limit", Tile("R", "N2n") + Tile("U", "S2n"), row, "frontier limit", 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string system = System("limit", c.tileSet, c.seedLines);
        const std::string out = (dir / "grown.tdp").string();
        Outcome run = Grow({"--quiet", "--seed", "1", "--out", out, system});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(std::regex_match(run.Summary(), kSummaryLine)) << run.out;
        EXPECT_EQ(run.Field("tiles"), std::to_string(c.tiles));
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_TRUE(Contains(run.err, "Qor_grow: growth stopped by the " + c.limit)) << run.err;
        EXPECT_TRUE(Contains(run.err, "the assembly grown so far is kept")) << run.err;
        std::ifstream saved(out);
        std::string line;
        int tileLines = 0;
        while (std::getline(saved, line)) tileLines += std::count(line.begin(), line.end(), ' ') == 3;
        EXPECT_EQ(tileLines, c.tiles);

        Outcome json = Grow({"--json", "--seed", "1", system});
        EXPECT_EQ(json.status, 3);
        std::map<std::string, std::string> fields;
        ASSERT_TRUE(ParseFlatJson(json.Summary(), fields)) << json.Summary();
        EXPECT_EQ(fields["limit"], c.limit);
    }
}

}  // namespace
