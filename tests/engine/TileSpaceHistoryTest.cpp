// The tile space's history operations: the forward and backward steps with
// their replay of recorded steps, hand changes after stepping back, the
// temperature of a recorded step, and what the history says was placed.
#include "AssemblyText.h"
#include "HistoryTestSupport.h"
#include "StepHistory.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace qor_history_test;

// S starts a row to the east; A and B extend it (a random choice between
// them); B also opens a location to its north that nothing fits, which the
// growth step marks dead.
const char kRow[] =
    "TILENAME S\nEASTBIND 2\nEASTLABEL a\nCREATE\n\n"
    "TILENAME A\nWESTBIND 2\nEASTBIND 2\nWESTLABEL a\nEASTLABEL a\nCREATE\n\n"
    "TILENAME B\nWESTBIND 2\nEASTBIND 2\nNORTHBIND 2\nWESTLABEL a\nEASTLABEL a\nNORTHLABEL z\nCREATE\n\n"
    "TILENAME P\nCREATE\n\n"
    "TILENAME Q\nCREATE\n";

using Key = std::tuple<int32_t, int32_t, int32_t>;

// A copy of everything these tests compare about a space. The maps are keyed by coordinates, so
// the order in which the cells are visited does not matter, while the two vectors keep the order
// of the frontier and dead lists.
struct State {
    std::map<Key, int32_t> values;
    std::map<Key, uint32_t> steps;
    std::vector<Location> frontier, dead;
    int32_t tiles = 0;
};

// Copies the cells and lists out by value, so a captured State stays as it was while the space
// steps on, is undone or replays.
State Capture(const QorTileSpace& space) {
    State s;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t step) {
        s.values[Key(at.x, at.y, at.z)] = value;
        s.steps[Key(at.x, at.y, at.z)] = step;
    });
    s.frontier.assign(space.Frontier().begin(), space.Frontier().end());
    s.dead.assign(space.Dead().begin(), space.Dead().end());
    s.tiles = space.TileCount();
    return s;
}

// Callers pass compareSteps as false after an undo, where only values, lists and tile count are
// compared, and true where the step number stored with each cell must match as well.
void ExpectSameState(const State& actual, const State& expected, bool compareSteps) {
    EXPECT_EQ(actual.values, expected.values);
    if (compareSteps) {
        EXPECT_EQ(actual.steps, expected.steps);
    }
    // Vector equality depends on order: a frontier holding the right locations in another order
    // fails here too.
    EXPECT_EQ(actual.frontier, expected.frontier);
    EXPECT_EQ(actual.dead, expected.dead);
    EXPECT_EQ(actual.tiles, expected.tiles);
}

// True when both generators would give the same next outputs (checked on
// copies, so neither stream moves).
bool SameStream(const QorSfmtRandom& a, const QorSfmtRandom& b) {
    QorSfmtRandom x = a, y = b;
    // Eight equal 32-bit outputs in a row are taken as proof of the same stream position; two
    // different positions agreeing that long by chance is practically impossible.
    for (int i = 0; i < 8; ++i)
        if (x.Next32() != y.Next32()) return false;
    return true;
}

// The tile set is read before the assembly text because the line "S 0 0" refers to a tile type by
// name. Reseeding here means that two spaces loaded with the same seed start from the same random
// stream, even when they share one environment.
void LoadRow(QorTestEnvironment& env, QorTileSpace& space, uint32_t seed) {
    ReadTileSetText(space.TileSet(), kRow);
    env.random.SeedRandom(seed, false);
    ReadAssemblyText(space, "row.tds\nTemperature=2\nS 0 0\n");
}

TEST(QorTileSpaceHistory, SteppingBackAndForwardReplaysWithoutRandomDraws) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    LoadRow(env, space, 10);

    // states[k] holds the space after step k, with the loaded seed at index 0, so the undo and
    // replay loops can index it by step number.
    std::vector<State> states{Capture(space)};
    QorSfmtRandom atStart = env.random;
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_FALSE(space.IsReplay());
        states.push_back(Capture(space));
    }
    ASSERT_EQ(space.CurrentStep(), 5u);
    const QorSfmtRandom afterCompute = env.random;
    // Guards the later stream comparison: if computed steps drew nothing, an unchanged generator
    // after the replay would prove nothing.
    EXPECT_FALSE(SameStream(afterCompute, atStart)) << "computed steps draw random numbers";
    size_t deadMarks = 0;
    // Counts the dead marks in steps 1 to 5. Without at least one, the run would not show that
    // undo and replay handle the dead list.
    for (uint32_t step = 1; step <= 5; ++step) deadMarks += space.GroupCount(step, DeadGroup);
    ASSERT_GT(deadMarks, 0u) << "the fixture's run should mark a location dead";

    // Undoing step k must land on states[k - 1]: the first pass undoes step 5 and compares with
    // the state after step 4, the last returns to the loaded seed.
    for (int k = 5; k >= 1; --k) {
        ASSERT_TRUE(space.UndoOneStep());
        EXPECT_TRUE(space.IsReplay());
        EXPECT_EQ(space.CurrentStep(), uint32_t(k - 1));
        SCOPED_TRACE("undone to step " + std::to_string(k - 1));
        ExpectSameState(Capture(space), states[size_t(k - 1)], false);
    }
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_TRUE(space.IsReplay());
        EXPECT_EQ(space.CurrentStep(), uint32_t(k));
        SCOPED_TRACE("replayed step " + std::to_string(k));
        // Replay is held to more than undo: the step numbers stored with the cells must match
        // those of the first run too.
        ExpectSameState(Capture(space), states[size_t(k)], true);
    }
    EXPECT_TRUE(SameStream(env.random, afterCompute)) << "replaying and undoing draw nothing";
    // The lock can be taken when the steps before have left the mutex free. It is released at once
    // because the test goes on using the same environment.
    EXPECT_TRUE(env.spaceMutex.try_lock());
    env.spaceMutex.unlock();

    // The next step is computed again, and with the random stream untouched
    // it is the step an uninterrupted run makes.
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_FALSE(space.IsReplay());
    const State resumed = Capture(space);

    // The reference run shares env, so loading it reseeds the generator to 10. It therefore has to
    // come after the stream check and after the resumed step. Its six steps stand against five
    // computed, undone and replayed steps plus one new one.
    QorTileSpace straight(QorDimension::Two);
    LoadRow(env, straight, 10);
    for (int k = 1; k <= 6; ++k) ASSERT_TRUE(straight.AdvanceOneStep());
    ExpectSameState(resumed, Capture(straight), true);
}

TEST(QorTileSpaceHistory, UndoAtStepZeroChangesNothing) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    LoadRow(env, space, 3);
    const State before = Capture(space);
    const size_t changes = space.ChangeCount(0);
    // Drops whatever loading posted, so the final check sees just what the refused undo posts.
    env.sink.Clear();

    EXPECT_FALSE(space.UndoOneStep());
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_FALSE(space.IsReplay());
    EXPECT_EQ(space.Temperature(), 2);
    EXPECT_EQ(space.ChangeCount(0), changes);
    ExpectSameState(Capture(space), before, true);
    EXPECT_TRUE(env.sink.posts.empty());
}

// The records hold temperature 2 for steps 0 and 1, and 1 for steps 2 and 3. Undoing step 2 is the
// telling case: the space must take the temperature of step 1, where it arrives, and not that of
// the step it leaves.
TEST(QorTileSpaceHistory, StepBackOverATemperatureChangeRestoresTheRecordedTemperature) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    LoadRow(env, space, 5);
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.ChangeTemperature(1));  // becomes step 2, recorded at 1
    ASSERT_EQ(space.CurrentStep(), 2u);
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(space.History().Temperature(1), 2);
    ASSERT_EQ(space.History().Temperature(3), 1);

    // Back at steps 2, 1, 0: the temperature in force there.
    const int32_t afterUndo[] = {1, 2, 2};
    for (int32_t expected : afterUndo) {
        ASSERT_TRUE(space.UndoOneStep());
        EXPECT_EQ(space.Temperature(), expected) << "at step " << space.CurrentStep();
    }
    const int32_t afterReplay[] = {2, 1, 1};  // replaying steps 1, 2, 3
    for (int32_t expected : afterReplay) {
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_TRUE(space.IsReplay());
        EXPECT_EQ(space.Temperature(), expected) << "at step " << space.CurrentStep();
    }
}

// Nothing carries a South glue z, so the one frontier location, north of D, cannot be filled. The
// step returns false, yet it has changed a cell, and that change needs a step number to be undone
// under.
TEST(QorTileSpaceHistory, FailedSingleTileStepThatMarkedDeadKeepsItsNumber) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), "TILENAME D\nNORTHBIND 2\nNORTHLABEL z\nCREATE\n");
    ReadAssemblyText(space, "d.tds\nTemperature=2\nD 0 0\n");
    ASSERT_EQ(std::vector<Location>(space.Frontier().begin(), space.Frontier().end()),
              std::vector<Location>{Location(0, 1, 0)});

    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 1u);
    // The record holds a single change, from frontier to dead, with no tile placed.
    EXPECT_EQ(Changes(space.History(), 1), (std::vector<Fields>{F(C(0, 1, FrontierCell, DeadCell))}));
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.IsDead(Location(0, 1, 0)));
    EXPECT_EQ(space.GetCellStep(Location(0, 1, 0)), 1u);

    // Nothing left to try: the step is not kept.
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 1u);
    EXPECT_FALSE(space.History().HasRecord(2));

    // Undo succeeds for a step whose advance returned false, because what counts is that a record
    // exists. The location moves from the dead list back to the frontier.
    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_TRUE(space.Frontier().Contains(Location(0, 1, 0)));
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);
}

TEST(QorTileSpaceHistory, RecordingGoesToTheCurrentStepsRecord) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kRow);
    ReadAssemblyText(space, "row.tds\nTemperature=3\n");
    ASSERT_EQ(space.History().RecordCount(), 0u);

    // The assembly text places no tile, so there is no record yet. This call makes the one for
    // step 0, with the temperature then in force and no changes.
    space.EnsureStepRecord();
    ASSERT_EQ(space.History().RecordCount(), 1u);
    EXPECT_EQ(space.History().Temperature(0), 3);
    EXPECT_EQ(space.ChangeCount(0), 0u);

    space.RecordChange(C(4, 4, EmptyCell, FrontierCell));
    space.RecordChange(C(4, 5, EmptyCell, 1));
    // Changes are listed by group, tiles before frontier, and not in the order they were recorded:
    // (4,4) was recorded first but comes second.
    EXPECT_EQ(Changes(space.History(), 0),
              (std::vector<Fields>{F(C(4, 5, EmptyCell, 1)), F(C(4, 4, EmptyCell, FrontierCell))}));
    EXPECT_EQ(space.GroupCount(0, FrontierGroup), 1u);
    // GroupChangeAt counts within one group, while ChangeAt counts through the whole step. The
    // frontier change is thus index 0 of its group but index 1 overall, after the single tile.
    EXPECT_EQ(F(*space.GroupChangeAt(0, 0, TileGroup)), F(C(4, 5, EmptyCell, 1)));
    EXPECT_EQ(F(*space.ChangeAt(0, 1)), F(C(4, 4, EmptyCell, FrontierCell)));
}

TEST(QorTileSpaceHistory, HandChangesAfterSteppingBackDiscardTheLaterSteps) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    LoadRow(env, space, 11);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    // Undoing keeps the records: step 0 and three computed steps make four, although the space now
    // stands at step 1.
    ASSERT_EQ(space.History().RecordCount(), 4u);

    // Drops the records after the current step, here 2 and 3, and keeps 0 and 1. Otherwise a later
    // advance would replay steps recorded before the hand change.
    space.TruncateHistory();
    EXPECT_EQ(space.History().RecordCount(), 2u);
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.AdvanceOneStep());  // step 1 still replays
    EXPECT_TRUE(space.IsReplay());

    // The hand change joins the record of the current step instead of opening a new one, so the
    // count stays at two. P has no glues and does not depend on its neighbours.
    ASSERT_TRUE(space.AddTile(Location(9, 9, 0), space.TileSet().TileTypeByName("P")));
    EXPECT_EQ(space.History().RecordCount(), 2u);
    // The tile added last is the last entry of the tile group. Step 1 has placed a tile of its own
    // before it, so the count is not zero and the subtraction cannot wrap.
    const std::optional<QorCellChange> last = space.GroupChangeAt(1, space.GroupCount(1, TileGroup) - 1, TileGroup);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(F(*last), F(C(9, 9, EmptyCell, space.TileSet().IndexOfName("P"))));

    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_FALSE(space.IsReplay()) << "step 2 had been discarded and is computed";
    EXPECT_EQ(space.CurrentStep(), 2u);
}

// Adding a tile by hand at step 0 and removing it again leaves no placement
// in step 0's record, so the seed rebuilt from it does not hold the tile.
TEST(QorTileSpaceHistory, TileAddedAndRemovedAtStepZeroLeavesNoPlacement) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kRow);
    ReadAssemblyText(space, "row.tds\nTemperature=2\nS 0 0\n");
    const int32_t s = space.TileSet().IndexOfName("S");
    const int32_t a = space.TileSet().IndexOfName("A");

    ASSERT_TRUE(space.AddTile(Location(1, 0, 0), space.TileSet().TileTypeByName("A")));
    ASSERT_TRUE(space.AddTile(Location(-4, 6, 0), space.TileSet().TileTypeByName("Q")));
    // The old value of A's change is empty, although S had already made (1,0) a frontier location:
    // a record holds one net change per location, measured from the start of the step.
    EXPECT_EQ(Group(space.History(), 0, TileGroup),
              (std::vector<Fields>{F(C(0, 0, EmptyCell, s)), F(C(1, 0, EmptyCell, a)),
                                   F(C(-4, 6, EmptyCell, space.TileSet().IndexOfName("Q")))}));
    ASSERT_TRUE(space.RemoveTile(Location(1, 0, 0)));

    EXPECT_EQ(Group(space.History(), 0, TileGroup),
              (std::vector<Fields>{F(C(0, 0, EmptyCell, s)), F(C(-4, 6, EmptyCell, space.TileSet().IndexOfName("Q")))}));
    // With A gone, S's East glue still faces (1,0), so the net change there is now from empty to
    // frontier.
    EXPECT_EQ(Group(space.History(), 0, FrontierGroup), (std::vector<Fields>{F(C(1, 0, EmptyCell, FrontierCell))}));
    // (2, 0) was made frontier by A and emptied again: no change is left.
    EXPECT_EQ(Group(space.History(), 0, EmptyGroup), std::vector<Fields>{});

    // The seed list is rebuilt from the tile placements in step 0's record, so a leftover
    // placement of A would show up here as a third seed tile.
    space.SeedFromStepZero();
    ASSERT_EQ(space.SeedList().size(), 2u);
    EXPECT_EQ(space.SeedList()[0].name, "S");
    EXPECT_EQ(space.SeedList()[1].name, "Q");
    EXPECT_EQ(space.SeedList()[1].at, Location(-4, 6, 0));
}

TEST(QorTileSpaceHistory, TileTypesNotPlacedListsTheUnusedOnes) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), 
        "TILENAME S\nEASTBIND 2\nEASTLABEL a\nCREATE\n\n"
        "TILENAME C\nCREATE\n\n"
        "TILENAME A\nWESTBIND 2\nWESTLABEL a\nCREATE\n\n"
        "TILENAME D\nCREATE\n");
    ReadAssemblyText(space, "n.tds\nTemperature=2\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());  // A is the only tile type that fits
    ASSERT_EQ(space.TileAt(Location(1, 0, 0))->name, "A");

    auto names = [](const QorTileTypeSet& set) {
        std::vector<std::string> list;
        for (unsigned p = 0; p < set.TileTypeCount(); ++p) list.push_back(set.TileTypeAt(p).name);
        return list;
    };
    // The output set starts with a type of its own, to show that unused types are appended and
    // that existing entries stay.
    QorTileTypeSet upToSeed;
    QorTileType x;
    x.name = "X";
    upToSeed.AddTileType(x, false);
    // The result is the size of the output set, not the number added: X was there already and C, A
    // and D are new, which gives 4.
    EXPECT_EQ(space.TileTypesNotPlaced(0, upToSeed), 4u);
    EXPECT_EQ(names(upToSeed), (std::vector<std::string>{"X", "C", "A", "D"}));

    QorTileTypeSet upToStep1;
    EXPECT_EQ(space.TileTypesNotPlaced(1, upToStep1), 2u);
    EXPECT_EQ(names(upToStep1), (std::vector<std::string>{"C", "D"}));

    QorTileTypeSet beyond;
    // A step past the end of the history counts as the last one: S and A are placed, C and D
    // remain.
    EXPECT_EQ(space.TileTypesNotPlaced(40, beyond), 2u);
}

}  // namespace

// In single-tile mode a step can mark a location dead and then, by placing a
// tile next to it, make it frontier again. Undoing that step must leave it a
// frontier location, as it was before the step.
TEST(QorTileSpaceHistory, UndoRestoresALocationThatWentDeadAndBackWithinTheStep) {
    // Above "left" is a glue that no tile type matches, so (1,1) can only die; "top" fits at
    // (2,1). Which of the two locations a step tries first is random.
    const char tiles[] =
        "TILENAME left\nNORTHBIND 2\nNORTHLABEL nothing\nEASTBIND 2\nEASTLABEL s\nCREATE\n\n"
        "TILENAME right\nNORTHBIND 2\nNORTHLABEL live\nWESTBIND 2\nWESTLABEL s\nCREATE\n\n"
        "TILENAME top\nSOUTHBIND 2\nSOUTHLABEL live\nCREATE\n";
    int revived = 0;
    // Many seeds are tried, each with a fresh environment and space, because just the runs that
    // try (1,1) first reach the case under test.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ReadTileSetText(space.TileSet(), tiles);
        env.random.SeedRandom(seed, false);
        ReadAssemblyText(space, "d.tds\nTemperature=2\nleft 1 0\nright 2 0\n");
        ASSERT_EQ(space.Frontier().Size(), 2u);
        env.sink.Clear();
        ASSERT_TRUE(space.AdvanceOneStep());
        // The debug message tells that a location died during this step. Runs without it placed
        // "top" straight away and are skipped.
        if (env.sink.Count(QorPostedMessage::Debug, "being removed from frontier") == 0) continue;
        // (1,1) was tried first, died, and came back when "top" went to (2,1).
        ++revived;
        ASSERT_EQ(space.GetCellValue(Location(1, 1, 0)), FrontierCell);
        // The location's value is the same before and after the step, so undo must not bring back
        // the dead state it had in between.
        ASSERT_TRUE(space.UndoOneStep());
        EXPECT_EQ(space.GetCellValue(Location(1, 1, 0)), FrontierCell);
        EXPECT_EQ(space.GetCellValue(Location(2, 1, 0)), FrontierCell);
        EXPECT_EQ(space.Frontier().Size(), 2u);
        EXPECT_TRUE(space.Dead().Empty());
        EXPECT_EQ(space.TileCount(), 2);
    }
    // Keeps the test from passing with every seed skipped, for instance if the wording of the
    // debug message changes.
    EXPECT_GT(revived, 0) << "no seed tried the dead location first";
}
