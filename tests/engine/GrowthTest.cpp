// The attachment rule and the growth step: which tile types fit a location,
// how one of several is chosen (and how many random numbers that costs), the
// single-tile and maximize modes, the stop conditions with their messages,
// and the temperature program advancing when growth stalls.
#include "AssemblyText.h"
#include "AtamGrowth.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct GlueSide {
    Direction side;
    int strength;
    std::string label;
};

QorTileType MakeTile(const std::string& name, const std::vector<GlueSide>& glues, int concentration = 1) {
    QorTileType t;
    t.name = name;
    t.label = name;
    t.concentration = concentration;
    for (const GlueSide& g : glues) {
        t.glues[g.side].strength = g.strength;
        t.glues[g.side].label = g.label;
    }
    return t;
}

Location At(int x, int y) { return Location(x, y, 0); }

class GrowthTest : public ::testing::Test {
protected:
    void AddTypes(const std::vector<QorTileType>& types) {
        for (const QorTileType& t : types) ASSERT_TRUE(space.TileSet().AddTileType(t, true));
    }
    // Loads a seed through the assembly reader with the random generator
    // seeded to `seed`; the twin generator starts from the same seed.
    void LoadSeed(const std::string& body, uint32_t seed = 7) {
        env.random.SeedRandom(seed, false);
        ReadAssemblyText(space, "set.tds\n" + body);
        twin.SeedRandom(seed, false);
        env.sink.Clear();
        env.prompts.boxes.clear();
    }
    // Back to the seed with the generator (and the twin) seeded afresh.
    void Restart(uint32_t seed) {
        env.random.SeedRandom(seed, false);
        space.ResetSpace(true);
        twin.SeedRandom(seed, false);
        env.sink.Clear();
    }
    std::string NameAt(int x, int y) {
        const QorTileType* t = space.TileAt(At(x, y));
        return t ? t->name : std::string();
    }
    std::vector<std::string> FitNames(const Location& at) {
        std::vector<std::string> names;
        if (const QorFitList* list = space.FittingTileTypes(at))
            for (int32_t p : *list) names.push_back(space.TileSet().TileTypeAt(size_t(p)).name);
        return names;
    }
    // One attachment at the location by the abstract-TAM model.
    bool AttachAt(const Location& at) { return atam.AttachAt(space, at); }
    // The engine drew exactly as many numbers as the twin: their next outputs agree.
    void ExpectInStepWithTwin() {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(env.random.Next32(), twin.Next32()) << "output " << i;
    }

    QorTestEnvironment env;
    QorTileSpace space{QorDimension::Two};
    QorSfmtRandom twin;
    QorAtamGrowth atam;
};

TEST_F(GrowthTest, OnlyTileTypesWithTheSameFacingGlueReachingTauFit) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("Match", {{West, 2, "a"}}),
              MakeTile("MatchPlus", {{West, 2, "a"}, {North, 1, "z"}}), MakeTile("OtherLabel", {{West, 2, "b"}}),
              MakeTile("Weaker", {{West, 1, "a"}}), MakeTile("WrongSide", {{East, 2, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");

    EXPECT_EQ(FitNames(At(1, 0)), (std::vector<std::string>{"Match", "MatchPlus"}));
    // Asked again, the cached list is the same.
    EXPECT_EQ(FitNames(At(1, 0)), (std::vector<std::string>{"Match", "MatchPlus"}));
    EXPECT_EQ(space.FittingTileTypes(At(5, 5)), nullptr);
    EXPECT_EQ(space.FittingTileTypes(At(-1, 0)), nullptr);
}

TEST_F(GrowthTest, FirstConditionReportIsSentOncePerNeighbourhoodAndTemperature) {
    // Two copies of the same neighbourhood at (1,0) and (1,5): a strength-2
    // glue from the west and one from the north.
    AddTypes({MakeTile("W", {{East, 2, "a"}}), MakeTile("N", {{South, 2, "b"}}),
              MakeTile("Both", {{West, 2, "a"}, {North, 2, "b"}}), MakeTile("WestOnly", {{West, 2, "a"}})});
    LoadSeed("Temperature=2\nW 0 0\nN 1 1\nW 0 5\nN 1 6\n");
    env.settings.report1stCondLD = true;

    EXPECT_EQ(FitNames(At(1, 0)), (std::vector<std::string>{"Both", "WestOnly"}));
    EXPECT_EQ(FitNames(At(1, 5)), (std::vector<std::string>{"Both", "WestOnly"}));
    ASSERT_EQ(env.sink.posts.size(), 1u);
    EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Output);
    EXPECT_EQ(env.sink.posts[0].text,
              "Tile type 'Both' can bind with strength 4 (greater than tau = 2), detected at step 0\n");
    EXPECT_TRUE(env.sink.posts[0].append);

    // A new temperature empties the cache, so the neighbourhood is judged anew.
    ASSERT_TRUE(space.ChangeTemperature(3));
    env.sink.Clear();
    EXPECT_EQ(FitNames(At(1, 5)), (std::vector<std::string>{"Both"}));
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{
                  "Tile type 'Both' can bind with strength 4 (greater than tau = 3), detected at step 0\n"}));

    // Without the report the same lists come out silently.
    env.settings.report1stCondLD = false;
    ASSERT_TRUE(space.ChangeTemperature(2));
    env.sink.Clear();
    EXPECT_EQ(FitNames(At(1, 0)), (std::vector<std::string>{"Both", "WestOnly"}));
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST_F(GrowthTest, OneFittingTileTypeDrawsNothing) {
    // Two frontier locations, each with exactly one fitting tile type: the
    // step draws the location and nothing else.
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 2, "b"}}), MakeTile("A", {{West, 2, "a"}}),
              MakeTile("B", {{South, 2, "b"}})});
    LoadSeed("Temperature=2\nS 0 0\n", 11);
    env.settings.reportNondeterminism = true;

    ASSERT_EQ(space.Frontier().Size(), 2u);
    const bool eastFirst = twin.RandomBelow(2) == 0;  // (1,0) precedes (0,1) in set order
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), eastFirst ? "A" : "");
    EXPECT_EQ(NameAt(0, 1), eastFirst ? "" : "B");

    // One location left with one tile type: no draw at all.
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), "A");
    EXPECT_EQ(NameAt(0, 1), "B");
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Nondeterminism"), 0);
    ExpectInStepWithTwin();
}

TEST_F(GrowthTest, SeveralFittingTileTypesDrawOncePerAttachmentPlusOncePerStep) {
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 2, "b"}}), MakeTile("A1", {{West, 2, "a"}}),
              MakeTile("A2", {{West, 2, "a"}}), MakeTile("A3", {{West, 2, "a"}}), MakeTile("B1", {{South, 2, "b"}}),
              MakeTile("B2", {{South, 2, "b"}})});
    const std::vector<std::string> eastNames{"A1", "A2", "A3"}, northNames{"B1", "B2"};
    LoadSeed("Temperature=2\nS 0 0\n");

    std::map<bool, int> firstLocation;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        const bool eastFirst = twin.RandomBelow(2) == 0;
        ++firstLocation[eastFirst];
        const std::string first = eastFirst ? eastNames[size_t(twin.RandomBelow(3))]
                                            : northNames[size_t(twin.RandomBelow(2))];
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(space.TileCount(), 2);
        EXPECT_EQ(eastFirst ? NameAt(1, 0) : NameAt(0, 1), first);

        // A frontier of one location costs no draw for the step, only the
        // attachment's.
        const std::string second = eastFirst ? northNames[size_t(twin.RandomBelow(2))]
                                             : eastNames[size_t(twin.RandomBelow(3))];
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(eastFirst ? NameAt(0, 1) : NameAt(1, 0), second);
        ExpectInStepWithTwin();
    }
    // Both locations came first for some seed, so both paths were checked.
    EXPECT_GT(firstLocation[true], 0);
    EXPECT_GT(firstLocation[false], 0);
}

TEST_F(GrowthTest, MaximizeDrawsForTheStepAndForEveryAttachmentInSetOrder) {
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 2, "b"}}), MakeTile("A1", {{West, 2, "a"}}),
              MakeTile("A2", {{West, 2, "a"}}), MakeTile("A3", {{West, 2, "a"}}), MakeTile("B1", {{South, 2, "b"}}),
              MakeTile("B2", {{South, 2, "b"}})});
    env.settings.maximize = true;
    LoadSeed("Temperature=2\nS 0 0\n");

    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        twin.RandomBelow(2);
        const std::string east = std::vector<std::string>{"A1", "A2", "A3"}[size_t(twin.RandomBelow(3))];
        const std::string north = std::vector<std::string>{"B1", "B2"}[size_t(twin.RandomBelow(2))];
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(space.CurrentStep(), 1u);
        EXPECT_EQ(NameAt(1, 0), east);
        EXPECT_EQ(NameAt(0, 1), north);
        ExpectInStepWithTwin();
    }
}

TEST_F(GrowthTest, NondeterminismIsReportedWithTheCandidatesUnlessConcentrationsChoose) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A1", {{West, 2, "a"}}), MakeTile("A2", {{West, 2, "a"}}),
              MakeTile("A3", {{West, 2, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    env.settings.reportNondeterminism = true;

    ASSERT_TRUE(AttachAt(At(1, 0)));
    ASSERT_EQ(env.sink.posts.size(), 1u);
    const QorPostedMessage& post = env.sink.posts[0];
    EXPECT_EQ(post.pane, QorPostedMessage::Output);
    EXPECT_EQ(post.text, "Nondeterminism detected:  3 possible tiletypes fit into location (1,0): 'A1', 'A2', 'A3'\n");
    EXPECT_TRUE(post.append);
    EXPECT_FALSE(post.raise);

    env.settings.concentrations = true;
    Restart(3);
    ASSERT_TRUE(AttachAt(At(1, 0)));
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Nondeterminism"), 0);

    env.settings.concentrations = false;
    env.settings.reportNondeterminism = false;
    Restart(3);
    ASSERT_TRUE(AttachAt(At(1, 0)));
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Nondeterminism"), 0);
}

TEST_F(GrowthTest, ConcentrationChoiceNeverPicksAZeroConcentrationType) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("One", {{West, 2, "a"}}, 1),
              MakeTile("Zero", {{West, 2, "a"}}, 0), MakeTile("Three", {{West, 2, "a"}}, 3)});
    env.settings.concentrations = true;
    LoadSeed("Temperature=2\nS 0 0\n");

    std::map<std::string, int> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        // The single frontier location costs no draw; the choice draws below
        // the total concentration 4 and takes the first type whose running
        // sum exceeds it.
        const std::string expected = twin.RandomBelow(4) < 1 ? "One" : "Three";
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(NameAt(1, 0), expected);
        ++chosen[NameAt(1, 0)];
        ExpectInStepWithTwin();
    }
    EXPECT_EQ(chosen["Zero"], 0);
    EXPECT_GT(chosen["One"], 0);
    EXPECT_GT(chosen["Three"], 0);
}

TEST_F(GrowthTest, ConcentrationsAllZeroAddNothingAndTheLocationDies) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("Z1", {{West, 2, "a"}}, 0),
              MakeTile("Z2", {{West, 2, "a"}}, 0)});
    env.settings.concentrations = true;
    LoadSeed("Temperature=2\nS 0 0\n");

    twin.RandomBelow(0);  // the total is 0: one unbounded draw, which no type can exceed
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_TRUE(space.IsDead(At(1, 0)));
    ExpectInStepWithTwin();
}

TEST_F(GrowthTest, SingleTileModeMovesOnPastTheNextLocationAfterAFailure) {
    // Three frontier locations in set order (0,1), (2,1), (4,1); nothing fits
    // the first, one tile type fits the other two. After the first is marked
    // dead the walk goes on at index i + 1 of the shrunk frontier.
    AddTypes({MakeTile("X", {{North, 2, "x"}}), MakeTile("Y", {{North, 2, "y"}}), MakeTile("P", {{South, 2, "y"}})});
    LoadSeed("Temperature=2\nX 0 0\nY 2 0\nY 4 0\n");
    const std::map<int, Location> expected{{0, At(4, 1)}, {1, At(2, 1)}, {2, At(4, 1)}};

    std::map<int, int> seen;
    for (uint32_t seed = 1; seed <= 30 && seen.size() < 3; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        const int r = twin.RandomBelow(3);
        ++seen[r];
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(space.TileCount(), 4);
        const Location want = expected.at(r);
        EXPECT_EQ(NameAt(want.x, want.y), "P");
        EXPECT_EQ(space.IsDead(At(0, 1)), r == 0);
        if (r == 0) {
            EXPECT_EQ(env.sink.Texts(QorPostedMessage::Debug),
                      (std::vector<std::string>{"Location (0,1) being removed from frontier - no fitting tile type\n"}));
        }
        ExpectInStepWithTwin();
    }
    EXPECT_EQ(seen.size(), 3u);
}

class GrowthModeTest : public GrowthTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GrowthModeTest, AStepWithNothingFittingMarksEveryLocationDeadAndStops) {
    env.settings.maximize = GetParam();
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 2, "b"}})});
    LoadSeed("Temperature=2\nS 0 0\n");

    EXPECT_FALSE(space.AdvanceOneStep());
    // The failed step keeps its number: its record holds the two deaths.
    EXPECT_EQ(space.CurrentStep(), 1u);
    EXPECT_EQ(space.GroupCount(1, DeadGroup), 2u);
    EXPECT_EQ(space.ChangeCount(1), 2u);
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.IsDead(At(1, 0)));
    EXPECT_TRUE(space.IsDead(At(0, 1)));
    EXPECT_EQ(space.TileCount(), 1);

    const auto output = env.sink.Texts(QorPostedMessage::Output);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], "Stopping execution -> Unable to add tiles to any of the 2 frontier locations\n");
    for (const auto& post : env.sink.posts)
        if (post.pane == QorPostedMessage::Output) {
            EXPECT_TRUE(post.append);
            EXPECT_TRUE(post.raise);
        }
    const auto debug = env.sink.Texts(QorPostedMessage::Debug);
    ASSERT_EQ(debug.size(), 4u);
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Debug, "being removed from frontier"), 2);
    // The dead locations are listed after the stop message, in set order.
    EXPECT_EQ(debug[2], "  No fitting tile type for frontier location (1,0,0)\n");
    EXPECT_EQ(debug[3], "  No fitting tile type for frontier location (0,1,0)\n");

    // With the frontier empty the next step stops at once and keeps no step.
    env.sink.Clear();
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 1u);
    ASSERT_EQ(env.sink.posts.size(), 1u);
    EXPECT_EQ(env.sink.posts[0].text, "No more tiles can be added:  the frontier is empty!\n");
    EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Output);
    EXPECT_TRUE(env.sink.posts[0].append);
    EXPECT_TRUE(env.sink.posts[0].raise);
}

INSTANTIATE_TEST_SUITE_P(SingleAndMaximize, GrowthModeTest, ::testing::Values(false, true));

TEST_F(GrowthTest, SingleTileModeAddsOneTileAndMaximizeFillsTheStartingFrontier) {
    // Frontier at the start: (1,0) and (1,1). Nothing fits (1,1) until A
    // stands at (1,0); A in turn opens (2,0), which only a later step tries.
    AddTypes({MakeTile("S0", {{East, 2, "a"}}), MakeTile("S1", {{East, 2, "b"}}),
              MakeTile("A", {{West, 2, "a"}, {East, 2, "a"}, {North, 2, "c"}}),
              MakeTile("C", {{West, 2, "q"}, {South, 2, "c"}})});

    env.settings.maximize = true;
    LoadSeed("Temperature=2\nS0 0 0\nS1 0 1\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), "A");
    EXPECT_EQ(NameAt(1, 1), "C");
    EXPECT_EQ(space.TileCount(), 4);
    EXPECT_TRUE(space.Frontier().Contains(At(2, 0)));
    EXPECT_TRUE(space.Dead().Empty());

    env.settings.maximize = false;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(space.TileCount(), 3);
        EXPECT_EQ(NameAt(1, 0), "A");
        EXPECT_EQ(NameAt(1, 1), "");
    }
}

TEST_F(GrowthTest, EmptyFrontierMovesTheTemperatureProgramOnWhileItHasValues) {
    AddTypes({MakeTile("E", {})});
    LoadSeed("Temperature=2;1\nE 0 0\n");
    ASSERT_EQ(space.ProgramPosition(), 0u);

    EXPECT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(space.Temperature(), 1);
    EXPECT_EQ(space.ProgramPosition(), 1u);
    ASSERT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"No more tiles can be added:  the frontier is empty!\n",
                                        "Switching to next temperature value\n", "Temperature value (tau) set to 1\n"}));
    EXPECT_TRUE(env.sink.posts[1].append);
    EXPECT_TRUE(env.sink.posts[1].raise);

    // The program is at its last value: the next stall ends the run.
    env.sink.Clear();
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.Temperature(), 1);
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"No more tiles can be added:  the frontier is empty!\n"}));
}

TEST_F(GrowthTest, ProgramSwitchAfterGrowthTakesTheNumberOfTheStepThatFailed) {
    // At tau 2 only A attaches; its strength-1 east glue opens (2,0) at tau 1.
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}, {East, 1, "c"}}),
              MakeTile("B", {{West, 1, "c"}})});
    LoadSeed("Temperature=2;1\nS 0 0\n");

    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), "A");
    EXPECT_TRUE(space.Frontier().Empty());

    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 2u);
    EXPECT_EQ(space.Temperature(), 1);
    EXPECT_EQ(space.History().RecordCount(), 3u);
    EXPECT_EQ(space.History().Temperature(2), 1);
    ASSERT_EQ(space.GroupCount(2, FrontierGroup), 1u);
    EXPECT_EQ(space.GroupChangeAt(2, 0, FrontierGroup)->At(), At(2, 0));
    EXPECT_TRUE(space.Frontier().Contains(At(2, 0)));

    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 3u);
    EXPECT_EQ(NameAt(2, 0), "B");
}

class FrontierLimitTest : public GrowthTest {
protected:
    // Builds a frontier of exactly `target` locations: a row of R tiles along
    // y = 0 opens two locations per tile (above and below), and T at the end
    // of the row opens one. Every location fits one tile type (U above, D
    // below). A growth step after every few hand-placed tiles keeps each step
    // record short, so the row costs little to build.
    void BuildFrontier(size_t target) {
        AddTypes({MakeTile("R", {{North, 2, "n"}, {South, 2, "s"}}), MakeTile("U", {{South, 2, "n"}}),
                  MakeTile("D", {{North, 2, "s"}}), MakeTile("T", {{North, 2, "n"}})});
        const QorTileType& r = space.TileSet().TileTypeByName("R");
        int x = 0;
        while (space.Frontier().Size() + 2 <= target) {
            ASSERT_TRUE(space.AddTile(At(x, 0), r));
            if (++x % 15 == 0) {
                ASSERT_TRUE(space.AdvanceOneStep());
            }
        }
        if (space.Frontier().Size() < target) {
            ASSERT_TRUE(space.AddTile(At(x, 0), space.TileSet().TileTypeByName("T")));
        }
        ASSERT_EQ(space.Frontier().Size(), target);
        env.random.SeedRandom(5, false);
        twin.SeedRandom(5, false);
        env.sink.Clear();
    }
};

TEST_F(FrontierLimitTest, BelowTheLimitTheStepRuns) {
    BuildFrontier(32766);
    const int before = space.TileCount();
    twin.RandomBelow(32766);

    EXPECT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(space.TileCount(), before + 1);
    EXPECT_TRUE(env.prompts.boxes.empty());
    ExpectInStepWithTwin();
}

TEST_F(FrontierLimitTest, AtTheLimitNothingIsTriedButTheProgramStillAdvances) {
    BuildFrontier(32767);
    space.SetTemperatureProgram({2, 1}, 0);
    const int before = space.TileCount();

    EXPECT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(env.prompts.boxes.size(), 1u);
    EXPECT_EQ(env.prompts.boxes[0].caption, "Frontier space exceeded limit");
    EXPECT_EQ(env.prompts.boxes[0].text, "The frontier space is too large to be processed!");
    EXPECT_EQ(space.TileCount(), before);
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "No more tiles"), 0);
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Stopping execution"), 0);
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Switching to next temperature value\n"), 1);
    EXPECT_EQ(space.Temperature(), 1);
    ExpectInStepWithTwin();  // no draw was made

    EXPECT_EQ(space.LastStopReason(), QorStopReason::None);

    // Without a further temperature the limit ends the step.
    env.prompts.boxes.clear();
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(env.prompts.boxes.size(), 1u);
    EXPECT_EQ(space.LastStopReason(), QorStopReason::FrontierLimit);
    EXPECT_EQ(space.TileCount(), before) << "nothing grown is lost";
}

}  // namespace
