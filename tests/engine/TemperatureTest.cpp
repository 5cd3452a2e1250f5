// Temperature changes: the step they make, melting (pass by pass, never the
// seed), the frontier rebuilt when the temperature drops, the binding test,
// the tau-stability warning, and the fit cache following every change of the
// temperature (including resets, replays and undos).
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GlueSide {
    Direction side;
    int strength;
    std::string label;
};

QorTileType MakeTile(const std::string& name, const std::vector<GlueSide>& glues) {
    QorTileType t;
    t.name = name;
    t.label = name;
    for (const GlueSide& g : glues) {
        t.glues[g.side].strength = g.strength;
        t.glues[g.side].label = g.label;
    }
    return t;
}

Location At(int x, int y) { return Location(x, y, 0); }

class TemperatureTest : public ::testing::Test {
protected:
    void AddTypes(const std::vector<QorTileType>& types) {
        for (const QorTileType& t : types) ASSERT_TRUE(space.TileSet().AddTileType(t, true));
    }
    void LoadSeed(const std::string& body) {
        env.random.SeedRandom(3, false);
        ReadAssemblyText(space, "set.tds\n" + body);
        env.sink.Clear();
        env.prompts.boxes.clear();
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
    const QorTileType& Type(const std::string& name) { return space.TileSet().TileTypeByName(name); }

    QorTestEnvironment env;
    QorTileSpace space{QorDimension::Two};
};

TEST_F(TemperatureTest, TemperaturesBelowOneAreRefusedSilently) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    space.FittingTileTypes(At(2, 0));
    env.sink.Clear();
    const size_t cached = space.TileSet().FitCache().size();
    ASSERT_GT(cached, 0u);

    for (int refused : {0, -1, -50}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(space.ChangeTemperature(refused));
        EXPECT_EQ(space.Temperature(), 2);
        EXPECT_EQ(space.CurrentStep(), 1u);
        EXPECT_EQ(space.History().RecordCount(), 2u);
        EXPECT_EQ(space.TileSet().FitCache().size(), cached);
        EXPECT_EQ(space.TileCount(), 2);
        EXPECT_TRUE(env.sink.posts.empty());
    }
}

TEST_F(TemperatureTest, AtStepZeroTheChangeMakesNoStep) {
    AddTypes({MakeTile("S", {{East, 2, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");

    ASSERT_TRUE(space.ChangeTemperature(3));
    EXPECT_EQ(space.Temperature(), 3);
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_EQ(space.History().RecordCount(), 1u);
    EXPECT_EQ(space.History().Temperature(0), 2);  // the seed's record keeps its temperature
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"Temperature value (tau) set to 3\n",
                                        "The temperature change from 2 to 3 caused 0 tiles to melt off of the assembly\n"}));
    for (const auto& post : env.sink.posts) {
        EXPECT_TRUE(post.append);
        EXPECT_FALSE(post.raise);
    }

    // Lowering melts nothing and says only the new value.
    env.sink.Clear();
    ASSERT_TRUE(space.ChangeTemperature(1));
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"Temperature value (tau) set to 1\n"}));
}

TEST_F(TemperatureTest, RaisingMeltsALooseChainPassByPassAndUndoRestoresIt) {
    // At tau 1 the seed S grows a chain A1 A2 A3 to the east and W to the
    // west: four steps, whatever the random order. At tau 2 the inner chain
    // tiles are held only by their two strength-1 neighbours, so the chain
    // comes loose from its end: W and A3, then A2, then A1. S is the seed.
    AddTypes({MakeTile("S", {{East, 1, "a"}, {West, 1, "b"}}), MakeTile("A1", {{West, 1, "a"}, {East, 1, "c"}}),
              MakeTile("A2", {{West, 1, "c"}, {East, 1, "d"}}), MakeTile("A3", {{West, 1, "d"}}),
              MakeTile("W", {{East, 1, "b"}})});
    LoadSeed("Temperature=1\nS 0 0\n");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_FALSE(space.AdvanceOneStep());
    ASSERT_EQ(space.CurrentStep(), 4u);
    ASSERT_EQ(space.TileCount(), 5);
    env.sink.Clear();

    ASSERT_TRUE(space.ChangeTemperature(2));
    EXPECT_EQ(space.CurrentStep(), 5u);
    EXPECT_EQ(space.History().RecordCount(), 6u);
    EXPECT_EQ(space.History().Temperature(5), 2);
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_EQ(NameAt(0, 0), "S");
    EXPECT_EQ(space.GroupCount(5, EmptyGroup), 4u);
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Debug),
              (std::vector<std::string>{"In step 5, 2 tiles melted off the assembly\n",
                                        "In step 5, 1 tiles melted off the assembly\n",
                                        "In step 5, 1 tiles melted off the assembly\n"}));
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"Temperature value (tau) set to 2\n",
                                        "The temperature change from 1 to 2 caused 4 tiles to melt off of the assembly\n"}));

    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_EQ(space.CurrentStep(), 4u);
    EXPECT_EQ(space.TileCount(), 5);
    EXPECT_EQ(NameAt(-1, 0), "W");
    EXPECT_EQ(NameAt(1, 0), "A1");
    EXPECT_EQ(NameAt(2, 0), "A2");
    EXPECT_EQ(NameAt(3, 0), "A3");
}

TEST_F(TemperatureTest, MeltingCountsOnlyTilesReallyRemovedAndEndsWhenAPassRemovesNone) {
    // L is loose at tau 2 and melts. The tile at (-1,0) is loose too, but its
    // tile type has left the set, so it cannot be removed: the next pass
    // removes nothing and melting ends.
    AddTypes({MakeTile("S", {{East, 1, "a"}, {West, 1, "b"}}), MakeTile("L", {{West, 1, "a"}}),
              MakeTile("Gone", {{East, 1, "b"}})});
    LoadSeed("Temperature=1\nS 0 0\n");
    ASSERT_TRUE(space.AddTile(At(1, 0), Type("L")));
    ASSERT_TRUE(space.AddTile(At(-1, 0), Type("Gone")));
    ASSERT_TRUE(space.TileSet().RemoveTileType(size_t(space.TileSet().IndexOfName("Gone"))));
    env.sink.Clear();

    ASSERT_TRUE(space.ChangeTemperature(2));
    EXPECT_EQ(NameAt(1, 0), "");
    EXPECT_NE(space.TileAt(At(-1, 0)), nullptr);
    EXPECT_EQ(space.TileCount(), 2);
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Debug),
              (std::vector<std::string>{"In step 0, 1 tiles melted off the assembly\n",
                                        "In step 0, 0 tiles melted off the assembly\n"}));
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output,
                             "The temperature change from 1 to 2 caused 1 tiles to melt off of the assembly\n"),
              1);
}

TEST_F(TemperatureTest, SeedTilesNeverMelt) {
    // Two seed tiles held together by strength 1 only, and a hand-placed
    // tile just as loosely bound.
    AddTypes({MakeTile("P", {{East, 1, "p"}}), MakeTile("Q", {{West, 1, "p"}, {East, 1, "q"}}),
              MakeTile("R", {{West, 1, "q"}})});
    LoadSeed("Temperature=1\nP 0 0\nQ 1 0\n");
    ASSERT_TRUE(space.AddTile(At(2, 0), Type("R")));

    ASSERT_TRUE(space.ChangeTemperature(5));
    EXPECT_EQ(NameAt(0, 0), "P");
    EXPECT_EQ(NameAt(1, 0), "Q");
    EXPECT_EQ(NameAt(2, 0), "");
    EXPECT_EQ(space.TileCount(), 2);
}

TEST_F(TemperatureTest, LoweringAtTheSeedRebuildsTheFrontierInTheSeedRecord) {
    // At tau 2 the seed's single strength-1 glue makes no frontier; at tau 1
    // its neighbour is one, at once and without a new step.
    AddTypes({MakeTile("S", {{East, 1, "a"}}), MakeTile("A", {{West, 1, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space.Frontier().Empty());
    ASSERT_TRUE(space.ChangeTemperature(1));
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_EQ(space.Frontier().Size(), 1u);
    EXPECT_TRUE(space.Frontier().Contains(At(1, 0)));
    EXPECT_EQ(space.GetCellValue(At(1, 0)), FrontierCell);
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), "A");
}

TEST_F(TemperatureTest, LoweringTurnsDeadAndEmptyLocationsNextToWeakGluesIntoFrontier) {
    // At tau 2, (1,0) sits between two strength-1 glues: a frontier location
    // that nothing fits, so the first step kills it. (0,1) has one
    // strength-1 glue and stays empty.
    AddTypes({MakeTile("S1", {{East, 1, "a"}, {North, 1, "c"}}), MakeTile("S2", {{South, 1, "b"}})});
    LoadSeed("Temperature=2\nS1 0 0\nS2 1 1\n");
    ASSERT_FALSE(space.AdvanceOneStep());
    ASSERT_EQ(space.CurrentStep(), 1u);
    ASSERT_TRUE(space.IsDead(At(1, 0)));
    ASSERT_FALSE(space.IsFrontierOrDead(At(0, 1)));
    env.sink.Clear();

    ASSERT_TRUE(space.ChangeTemperature(1));
    EXPECT_EQ(space.CurrentStep(), 2u);
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.Frontier().Size(), 2u);
    EXPECT_TRUE(space.Frontier().Contains(At(1, 0)));
    EXPECT_TRUE(space.Frontier().Contains(At(0, 1)));
    EXPECT_EQ(space.GetCellValue(At(1, 0)), FrontierCell);
    // The new frontier is recorded in the temperature change's own step.
    EXPECT_EQ(space.GroupCount(2, FrontierGroup), 2u);
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output),
              (std::vector<std::string>{"Temperature value (tau) set to 1\n"}));
}

TEST_F(TemperatureTest, AChangeAfterSteppingBackDropsTheLaterRecords) {
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}, {East, 2, "a"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_EQ(space.CurrentStep(), 1u);

    ASSERT_TRUE(space.ChangeTemperature(1));
    EXPECT_EQ(space.CurrentStep(), 2u);
    EXPECT_EQ(space.History().RecordCount(), 3u);
    EXPECT_EQ(space.History().Temperature(2), 1);
    // The tile that step 2 had placed is not in the new step 2.
    EXPECT_EQ(space.GroupCount(2, TileGroup), 0u);
    EXPECT_EQ(NameAt(2, 0), "");
}

TEST_F(TemperatureTest, BindingNeedsMatchingGluesReachingTau) {
    // Neighbours of (1,0): X to the west shows (2,a), Y to the north shows
    // (1,m), Z to the east shows (1,k).
    AddTypes({MakeTile("X", {{East, 2, "a"}}), MakeTile("Y", {{South, 1, "m"}}), MakeTile("Z", {{West, 1, "k"}}),
              MakeTile("Wa", {{West, 2, "a"}}), MakeTile("Wb", {{West, 2, "b"}}), MakeTile("W1a", {{West, 1, "a"}}),
              MakeTile("NmEk", {{North, 1, "m"}, {East, 1, "k"}}), MakeTile("Nm", {{North, 1, "m"}})});
    LoadSeed("Temperature=2\nX 0 0\nY 1 1\nZ 2 0\n");

    const struct {
        const char* type;
        bool bound;
    } cases[] = {{"Wa", true}, {"Wb", false}, {"W1a", false}, {"NmEk", true}, {"Nm", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(space.IsBoundAt(Type(c.type), At(1, 0)), c.bound);
    }
}

TEST_F(TemperatureTest, SeedTauStabilityWarning) {
    AddTypes({MakeTile("P", {{East, 1, "p"}}), MakeTile("Q", {{West, 1, "p"}}), MakeTile("P2", {{East, 2, "x"}}),
              MakeTile("Q2", {{West, 2, "y"}}), MakeTile("Lone", {})});
    const struct {
        const char* name;
        const char* body;
        bool warned;
    } cases[] = {
        {"one tile", "Temperature=2\nLone 0 0\n", false},
        {"strength 1 at tau 2", "Temperature=2\nP 0 0\nQ 1 0\n", true},
        {"strength 1 at tau 1", "Temperature=1\nP 0 0\nQ 1 0\n", false},
        {"strength 2, labels differ", "Temperature=2\nP2 0 0\nQ2 1 0\n", false},
        {"two tiles apart", "Temperature=1\nLone 0 0\nLone 5 5\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.sink.Clear();
        ReadAssemblyText(space, std::string("set.tds\n") + c.body);
        EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Warning:  this seed assembly is not tau-stable!\n"),
                  c.warned ? 1 : 0);
        EXPECT_EQ(space.IsSeedTauStable(), !c.warned);
    }
}

TEST_F(TemperatureTest, ResetMatchesTileTypesAtTheProgramsFirstTemperature) {
    AddTypes({MakeTile("S", {{East, 1, "c"}}), MakeTile("B", {{West, 1, "c"}})});
    LoadSeed("Temperature=2;1\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());  // nothing grows at 2: the program moves to 1
    ASSERT_EQ(space.Temperature(), 1);
    ASSERT_EQ(FitNames(At(1, 0)), std::vector<std::string>{"B"});

    space.ResetSpace(true);
    EXPECT_EQ(space.Temperature(), 2);
    EXPECT_EQ(space.ProgramPosition(), 0u);
    EXPECT_TRUE(FitNames(At(1, 0)).empty());
}

TEST_F(TemperatureTest, ReplayingOrUndoingAcrossATemperatureChangeMatchesAtTheRecordedTemperature) {
    // Step 1 places A (tau 2); step 2 lowers tau to 1; step 3 raises it to 2.
    // B fits (2,0) at tau 1 only.
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}, {East, 1, "c"}}),
              MakeTile("B", {{West, 1, "c"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.ChangeTemperature(1));
    ASSERT_TRUE(space.ChangeTemperature(2));
    ASSERT_EQ(space.CurrentStep(), 3u);
    EXPECT_TRUE(FitNames(At(2, 0)).empty());

    // Back at step 2 its temperature, 1, is in force again; back at step 1, 2.
    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_EQ(space.Temperature(), 1);
    EXPECT_EQ(FitNames(At(2, 0)), std::vector<std::string>{"B"});
    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_EQ(space.Temperature(), 2);
    EXPECT_TRUE(FitNames(At(2, 0)).empty());

    // Replaying step 2 brings back 1, step 3 brings back 2.
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_TRUE(space.IsReplay());
    EXPECT_EQ(space.Temperature(), 1);
    EXPECT_EQ(FitNames(At(2, 0)), std::vector<std::string>{"B"});
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(space.Temperature(), 2);
    EXPECT_TRUE(FitNames(At(2, 0)).empty());
}

// Growth after a temperature program raises tau must not reuse what fitted a
// neighbourhood before: a tile held there by one strength-1 bond attached at
// tau 1 and must not attach again at tau 2.
TEST_F(TemperatureTest, AfterTheProgramRaisesTauATileHeldByOneWeakBondNoLongerAttaches) {
    // The seeds S (west) and T (north) both turn a strength-1 glue to (1,0);
    // A matches only S's. At tau 1, A attaches there. Then the frontier is
    // empty, the program raises tau to 2 and A melts off, leaving (1,0) with
    // the same neighbourhood, still frontier (two strength-1 sides), where
    // nothing binds with strength 2.
    AddTypes({MakeTile("S", {{East, 1, "a"}}), MakeTile("T", {{South, 1, "m"}}), MakeTile("A", {{West, 1, "a"}})});
    LoadSeed("Temperature=1;2\nS 0 0\nT 1 1\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(NameAt(1, 0), "A");
    ASSERT_TRUE(space.AdvanceOneStep());  // the frontier is empty: the switch
    ASSERT_EQ(space.Temperature(), 2);
    ASSERT_EQ(NameAt(1, 0), "");
    ASSERT_TRUE(space.Frontier().Contains(At(1, 0)));

    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(NameAt(1, 0), "");
    EXPECT_TRUE(space.IsDead(At(1, 0)));
    EXPECT_EQ(space.TileCount(), 2);
}

// A step back brings the temperature in force at the step it reaches, the
// one that step's frontier was made with, however the temperature changed:
// the temperature seen when growth first reached that step.
TEST_F(TemperatureTest, AStepBackBringsTheTemperatureOfTheStepItReaches) {
    // S A C grow east at tau 2 and stop; B caps A from the north at tau 1 only.
    AddTypes({MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}, {East, 2, "b"}, {North, 1, "n"}}),
              MakeTile("C", {{West, 2, "b"}}), MakeTile("B", {{South, 1, "n"}})});
    const struct {
        const char* name;
        const char* temperatureLine;
        int stepsBefore;  // growth steps before the change by hand
        int changeTo;     // the change by hand (0: none, the program's own changes)
        int stepsAfter;   // growth steps after it
    } cases[] = {
        {"raised by hand (A and C melt)", "Temperature=2", 2, 3, 0},
        {"lowered by hand", "Temperature=2", 2, 1, 1},
        {"raised by hand at the seed", "Temperature=1", 0, 2, 2},
        {"switched by the program", "Temperature=2;1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSeed(std::string(c.temperatureLine) + "\nS 0 0\n");
        std::vector<int32_t> seen{space.Temperature()};  // seen[step]
        for (int i = 0; i < c.stepsBefore; ++i) {
            ASSERT_TRUE(space.AdvanceOneStep());
            seen.push_back(space.Temperature());
        }
        if (c.changeTo != 0) {
            ASSERT_TRUE(space.ChangeTemperature(c.changeTo));
            if (space.CurrentStep() == 0) seen[0] = space.Temperature();
            else seen.push_back(space.Temperature());
        }
        for (int i = 0; i < c.stepsAfter; ++i) {
            ASSERT_TRUE(space.AdvanceOneStep());
            seen.push_back(space.Temperature());
        }
        if (c.changeTo == 0) {
            while (space.AdvanceOneStep()) seen.push_back(space.Temperature());
            ASSERT_EQ(seen, (std::vector<int32_t>{2, 2, 2, 1, 1}));
        }
        ASSERT_EQ(space.CurrentStep() + 1, seen.size());

        for (uint32_t step = space.CurrentStep(); step > 0; --step) {
            ASSERT_TRUE(space.UndoOneStep());
            EXPECT_EQ(space.Temperature(), seen[step - 1]) << "back at step " << step - 1;
        }
        for (uint32_t step = 1; step < seen.size(); ++step) {
            ASSERT_TRUE(space.AdvanceOneStep());
            EXPECT_EQ(space.Temperature(), seen[step]) << "forward at step " << step;
        }
    }
}

// The frontier and dead marks of a space, with the cells behind them.
struct Marks {
    std::vector<Location> frontier, dead;
    int32_t tiles;
    friend bool operator==(const Marks&, const Marks&) = default;
};
Marks MarksOf(const QorTileSpace& space) {
    return Marks{{space.Frontier().begin(), space.Frontier().end()}, {space.Dead().begin(), space.Dead().end()},
                 space.TileCount()};
}

// Lowering the temperature rebuilds the frontier; undoing that step must
// bring back the frontier and dead marks as they were, and replaying it the
// rebuilt ones.
TEST_F(TemperatureTest, UndoingALoweringRestoresTheMarksItCleared) {
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 1, "up"}}), MakeTile("A", {{West, 2, "a"}, {East, 2, "nothing"}})});
    LoadSeed("Temperature=2\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());  // A at (1,0)
    ASSERT_FALSE(space.AdvanceOneStep()); // (2,0) fits nothing: marked dead
    ASSERT_EQ(space.Dead().Size(), 1u);
    const uint32_t step = space.CurrentStep();
    const Marks before = MarksOf(space);

    ASSERT_TRUE(space.ChangeTemperature(1));
    ASSERT_EQ(space.CurrentStep(), step + 1);
    const Marks after = MarksOf(space);
    EXPECT_TRUE(after.dead.empty());
    EXPECT_EQ(after.frontier, (std::vector<Location>{At(2, 0), At(0, 1)}));

    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_EQ(MarksOf(space), before);
    EXPECT_EQ(space.GetCellValue(At(2, 0)), DeadCell);
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_EQ(MarksOf(space), after);
}

// When growth fails and the temperature program moves on, the failed step
// becomes the temperature change and keeps the dead marks it made: undoing it
// gives back the frontier the step started from, also for the very first step.
TEST_F(TemperatureTest, AProgramSwitchAfterAFailedStepIsUndoneWithItsDeadMarks) {
    AddTypes({MakeTile("S", {{East, 2, "a"}, {North, 1, "up"}}), MakeTile("A", {{West, 2, "a"}, {East, 2, "nothing"}}),
              MakeTile("D", {{West, 2, "dead end"}})});
    for (bool firstStep : {false, true}) {
        SCOPED_TRACE(firstStep ? "switch at the first step" : "switch at a later step");
        // A seed that already holds A fails at its first step.
        LoadSeed(firstStep ? "Temperature=2;1\nS 0 0\nA 1 0\n" : "Temperature=2;1\nS 0 0\n");
        if (!firstStep) {
            ASSERT_TRUE(space.AdvanceOneStep());
        }
        const uint32_t step = space.CurrentStep();
        const Marks before = MarksOf(space);
        ASSERT_EQ(before.frontier, std::vector<Location>{At(2, 0)});

        ASSERT_TRUE(space.AdvanceOneStep());  // (2,0) dies, the program switches to 1
        EXPECT_EQ(space.Temperature(), 1);
        EXPECT_EQ(space.CurrentStep(), step + 1) << "the switch takes the failed step's number";
        EXPECT_EQ(space.History().Temperature(step + 1), 1);
        const Marks after = MarksOf(space);
        EXPECT_EQ(after.frontier, (std::vector<Location>{At(2, 0), At(0, 1)}));

        ASSERT_TRUE(space.UndoOneStep());
        EXPECT_EQ(MarksOf(space), before);
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(MarksOf(space), after);
        EXPECT_EQ(space.Temperature(), 1);
    }
}

}  // namespace
