// The step history: how changes are grouped, overwritten and moved inside a
// step record (checked against a plain list model, also for records large
// enough to be indexed and for records in the middle of the history), gap
// records and truncation, and the forward and backward steps of the tile
// space with their replay of recorded steps.
#include "StepHistory.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Fields = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

Fields F(const QorCellChange& c) { return {c.x, c.y, c.z, c.oldValue, c.newValue}; }
QorCellChange C(int32_t x, int32_t y, int32_t oldValue, int32_t newValue, int32_t z = 0) {
    return QorCellChange{x, y, z, oldValue, newValue};
}

// Every change of a record in list order.
std::vector<Fields> Changes(const QorStepHistory& history, uint32_t step) {
    std::vector<Fields> all;
    for (size_t i = 0; i < history.ChangeCount(step); ++i) all.push_back(F(*history.ChangeAt(step, i)));
    return all;
}
std::vector<Fields> Group(const QorStepHistory& history, uint32_t step, int group) {
    std::vector<Fields> changes;
    for (size_t i = 0; i < history.GroupCount(step, group); ++i)
        changes.push_back(F(*history.GroupChangeAt(step, i, group)));
    return changes;
}

// A step record as a plain list per group, written by the recording rule
// directly: a later change of a location keeps the earlier change's old
// value; it overwrites the earlier change when both new values are tile
// positions or they are equal, otherwise the earlier change leaves its group
// and the merged change goes to the end of the group of its new value; a
// location back at its old value has no change.
struct ModelRecord {
    std::array<std::vector<QorCellChange>, 4> groups;
    int32_t temperature = -1;

    static int GroupOf(int32_t value) {
        if (value >= 0) return 0;
        if (value == -3) return 1;
        if (value == -2) return 2;
        if (value == -1) return 3;
        return -1;
    }
    void Record(const QorCellChange& c) {
        int target = GroupOf(c.newValue);
        if (target < 0) return;
        for (auto& group : groups) {
            for (size_t i = 0; i < group.size(); ++i) {
                const QorCellChange& e = group[i];
                if (e.x != c.x || e.y != c.y || e.z != c.z) continue;
                QorCellChange merged = c;
                merged.oldValue = e.oldValue;
                if (merged.oldValue == merged.newValue) {
                    group.erase(group.begin() + std::ptrdiff_t(i));
                    return;
                }
                if ((e.newValue >= 0 && c.newValue >= 0) || e.newValue == c.newValue) {
                    group[i] = merged;
                    return;
                }
                group.erase(group.begin() + std::ptrdiff_t(i));
                groups[target].push_back(merged);
                return;
            }
        }
        groups[target].push_back(c);
    }
};

void ExpectMatchesModel(const QorStepHistory& history, const std::vector<ModelRecord>& model) {
    ASSERT_EQ(history.RecordCount(), model.size());
    for (uint32_t step = 0; step < model.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        std::vector<Fields> expected;
        for (int g = 0; g < 4; ++g) {
            std::vector<Fields> group;
            for (const QorCellChange& c : model[step].groups[g]) group.push_back(F(c));
            ASSERT_EQ(Group(history, step, g), group) << "group " << g;
            expected.insert(expected.end(), group.begin(), group.end());
        }
        ASSERT_EQ(Changes(history, step), expected);
        ASSERT_EQ(history.Temperature(step), model[step].temperature);
    }
}

TEST(QorStepHistoryRecord, ChangesAreKeptInFourGroupsByNewValue) {
    QorStepHistory history;
    history.EnsureRecord(0, 2);
    const QorCellChange sequence[] = {
        C(1, 0, EmptyCell, FrontierCell), C(2, 0, EmptyCell, 4),        C(3, 0, FrontierCell, DeadCell),
        C(4, 0, FrontierCell, EmptyCell), C(5, 0, FrontierCell, 0),     C(6, 0, DeadCell, FrontierCell),
        C(7, 0, EmptyCell, -4),           C(8, 0, DeadCell, EmptyCell), C(9, 0, EmptyCell, 1, 3),
    };
    for (const QorCellChange& c : sequence) history.RecordChange(0, c);

    EXPECT_EQ(Group(history, 0, TileGroup),
              (std::vector<Fields>{F(sequence[1]), F(sequence[4]), F(sequence[8])}));
    EXPECT_EQ(Group(history, 0, DeadGroup), (std::vector<Fields>{F(sequence[2])}));
    EXPECT_EQ(Group(history, 0, FrontierGroup), (std::vector<Fields>{F(sequence[0]), F(sequence[5])}));
    EXPECT_EQ(Group(history, 0, EmptyGroup), (std::vector<Fields>{F(sequence[3]), F(sequence[7])}));
    EXPECT_EQ(history.ChangeCount(0), 8u) << "a new value below DeadCell is not recorded";
    EXPECT_EQ(Changes(history, 0),
              (std::vector<Fields>{F(sequence[1]), F(sequence[4]), F(sequence[8]), F(sequence[2]), F(sequence[0]),
                                   F(sequence[5]), F(sequence[3]), F(sequence[7])}));
}

TEST(QorStepHistoryRecord, SameLocationIsOverwrittenOrMoved) {
    struct Case {
        const char* what;
        QorCellChange first, second;
        // The record of [A, first, B] after second: B stays last of its group.
        std::vector<Fields> expected;
    };
    const QorCellChange a = C(0, 9, EmptyCell, 2);        // group 0
    const QorCellChange b = C(0, 8, FrontierCell, DeadCell);  // group 1
    const Case cases[] = {
        {"two tile positions overwrite in place, keeping the old value", C(5, 5, FrontierCell, 1), C(5, 5, 1, 3),
         {F(a), F(C(5, 5, FrontierCell, 3)), F(b)}},
        {"equal markers overwrite in place, keeping the old value", C(5, 5, EmptyCell, FrontierCell),
         C(5, 5, DeadCell, FrontierCell), {F(a), F(b), F(C(5, 5, EmptyCell, FrontierCell))}},
        {"frontier to dead moves to the dead group", C(5, 5, EmptyCell, FrontierCell), C(5, 5, FrontierCell, DeadCell),
         {F(a), F(b), F(C(5, 5, EmptyCell, DeadCell))}},
        {"a tile placed and removed again leaves no change", C(5, 5, EmptyCell, 1), C(5, 5, 1, EmptyCell),
         {F(a), F(b)}},
        {"frontier, dead and frontier again leaves no change", C(5, 5, FrontierCell, DeadCell),
         C(5, 5, DeadCell, FrontierCell), {F(a), F(b)}},
        {"empty to tile enters the tile group at its end", C(5, 5, FrontierCell, EmptyCell), C(5, 5, EmptyCell, 0),
         {F(a), F(C(5, 5, FrontierCell, 0)), F(b)}},
        {"a different z is a different location", C(5, 5, EmptyCell, 1, 1), C(5, 5, EmptyCell, 3),
         {F(a), F(C(5, 5, EmptyCell, 1, 1)), F(C(5, 5, EmptyCell, 3)), F(b)}},
        {"an unrecordable value leaves the earlier change", C(5, 5, EmptyCell, 1), C(5, 5, 1, -7),
         {F(a), F(C(5, 5, EmptyCell, 1)), F(b)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorStepHistory history;
        history.EnsureRecord(0, 2);
        history.RecordChange(0, a);
        history.RecordChange(0, c.first);
        history.RecordChange(0, b);
        history.RecordChange(0, c.second);
        EXPECT_EQ(Changes(history, 0), c.expected);
    }
}

// The order does not depend on whether the record was read (and so sealed)
// between two changes.
TEST(QorStepHistoryRecord, ReadingBetweenChangesDoesNotAlterTheRecord) {
    QorStepHistory history;
    history.EnsureRecord(0, 2);
    history.RecordChange(0, C(1, 1, EmptyCell, FrontierCell));
    history.RecordChange(0, C(2, 2, EmptyCell, 0));
    ASSERT_EQ(history.ChangeCount(0), 2u);
    history.RecordChange(0, C(1, 1, FrontierCell, DeadCell));
    ASSERT_EQ(history.GroupCount(0, DeadGroup), 1u);
    history.RecordChange(0, C(2, 2, 0, 1));
    history.RecordChange(0, C(3, 3, EmptyCell, FrontierCell));
    EXPECT_EQ(Changes(history, 0), (std::vector<Fields>{F(C(2, 2, EmptyCell, 1)), F(C(1, 1, EmptyCell, DeadCell)),
                                                         F(C(3, 3, EmptyCell, FrontierCell))}));
}

TEST(QorStepHistoryRecord, QueriesOutsideTheRecordsGiveNothing) {
    QorStepHistory history;
    EXPECT_EQ(history.ChangeCount(0), 0u);
    EXPECT_FALSE(history.ChangeAt(0, 0).has_value());
    EXPECT_EQ(history.Temperature(0), -1);
    history.RecordChange(0, C(1, 1, EmptyCell, 0));  // no record: ignored
    EXPECT_EQ(history.RecordCount(), 0u);

    history.EnsureRecord(0, 2);
    history.RecordChange(0, C(1, 1, EmptyCell, 0));
    history.RecordChange(1, C(1, 2, EmptyCell, 0));  // step 1 has no record
    EXPECT_EQ(history.RecordCount(), 1u);
    EXPECT_EQ(history.ChangeCount(0), 1u);
    EXPECT_FALSE(history.ChangeAt(0, 1).has_value());
    EXPECT_EQ(history.GroupCount(0, 4), 0u);
    EXPECT_EQ(history.GroupCount(0, -1), 0u);
    EXPECT_FALSE(history.GroupChangeAt(0, 0, DeadGroup).has_value());
    EXPECT_FALSE(history.GroupChangeAt(0, 1, TileGroup).has_value());
    EXPECT_FALSE(history.GroupChangeAt(3, 0, TileGroup).has_value());
}

TEST(QorStepHistoryRecord, EnsureRecordFillsTheGapWithEmptyRecords) {
    QorStepHistory history;
    history.EnsureRecord(0, 2);
    history.RecordChange(0, C(0, 0, EmptyCell, 0));
    history.EnsureRecord(3, 5);
    ASSERT_EQ(history.RecordCount(), 4u);
    EXPECT_EQ(history.Temperature(0), 2);
    EXPECT_EQ(history.Temperature(1), -1);
    EXPECT_EQ(history.Temperature(2), -1);
    EXPECT_EQ(history.Temperature(3), 5);
    EXPECT_EQ(history.ChangeCount(0), 1u);
    for (uint32_t step = 1; step <= 3; ++step) EXPECT_EQ(history.ChangeCount(step), 0u);

    history.EnsureRecord(2, 7);  // has a record: unchanged
    history.EnsureRecord(3, 7);
    EXPECT_EQ(history.Temperature(2), -1);
    EXPECT_EQ(history.Temperature(3), 5);
    EXPECT_EQ(history.RecordCount(), 4u);
}

// Writing to a record while the records after it are still empty must not
// disturb either of them.
TEST(QorStepHistoryRecord, RecordingBeforeEmptyLaterRecords) {
    QorStepHistory history;
    history.EnsureRecord(3, 2);
    history.RecordChange(1, C(1, 1, EmptyCell, 0));
    ASSERT_EQ(history.ChangeCount(1), 1u);
    history.RecordChange(3, C(3, 3, EmptyCell, 1));
    history.RecordChange(2, C(2, 2, EmptyCell, FrontierCell));
    history.RecordChange(0, C(0, 0, EmptyCell, DeadCell));

    EXPECT_EQ(Changes(history, 0), (std::vector<Fields>{F(C(0, 0, EmptyCell, DeadCell))}));
    EXPECT_EQ(Changes(history, 1), (std::vector<Fields>{F(C(1, 1, EmptyCell, 0))}));
    EXPECT_EQ(Changes(history, 2), (std::vector<Fields>{F(C(2, 2, EmptyCell, FrontierCell))}));
    EXPECT_EQ(Changes(history, 3), (std::vector<Fields>{F(C(3, 3, EmptyCell, 1))}));
}

TEST(QorStepHistoryRecord, TruncateResetAndResize) {
    QorStepHistory history;
    history.EnsureRecord(3, 2);
    for (uint32_t step = 0; step <= 3; ++step) {
        history.RecordChange(step, C(int32_t(step), 0, EmptyCell, 0));
        history.RecordChange(step, C(int32_t(step), 1, EmptyCell, FrontierCell));
    }
    history.RecordChange(1, C(1, 2, EmptyCell, DeadCell));  // an open record in the middle
    history.TruncateAfter(1);
    ASSERT_EQ(history.RecordCount(), 2u);
    EXPECT_EQ(Changes(history, 1), (std::vector<Fields>{F(C(1, 0, EmptyCell, 0)), F(C(1, 2, EmptyCell, DeadCell)),
                                                         F(C(1, 1, EmptyCell, FrontierCell))}));
    history.TruncateAfter(5);
    EXPECT_EQ(history.RecordCount(), 2u);

    // A record made again after truncation starts empty.
    history.EnsureRecord(2, 3);
    EXPECT_EQ(history.ChangeCount(2), 0u);
    history.RecordChange(2, C(9, 9, EmptyCell, 0));
    EXPECT_EQ(Changes(history, 2), (std::vector<Fields>{F(C(9, 9, EmptyCell, 0))}));

    history.ResetRecord(1, 6);
    EXPECT_EQ(history.ChangeCount(1), 0u);
    EXPECT_EQ(history.Temperature(1), 6);
    EXPECT_EQ(Changes(history, 0), (std::vector<Fields>{F(C(0, 0, EmptyCell, 0)), F(C(0, 1, EmptyCell, FrontierCell))}));
    EXPECT_EQ(Changes(history, 2), (std::vector<Fields>{F(C(9, 9, EmptyCell, 0))}));

    history.Resize(5);
    ASSERT_EQ(history.RecordCount(), 5u);
    EXPECT_EQ(history.Temperature(4), -1);
    EXPECT_EQ(history.ChangeCount(4), 0u);
    history.Resize(1);
    ASSERT_EQ(history.RecordCount(), 1u);
    EXPECT_EQ(history.ChangeCount(0), 2u);
    history.Clear();
    EXPECT_EQ(history.RecordCount(), 0u);
    EXPECT_EQ(history.ChangeCount(0), 0u);
}

// Many changes over a pool of locations larger than a record's index
// threshold, into records at the end and in the middle of the history, with
// reads and truncations in between, all checked against the list model.
// Drives a history and the list model with the same random changes (most to
// the last record, a third to any record, with truncations now and then) and
// compares them. Locations lie in a side x side square; z is 0 or 1 from
// operation zFrom on (before it every change lies in the plane z = 0).
// Returns the largest tile group a record had.
size_t CompareWithModel(uint32_t seed, int side, int zFrom, size_t& biggestRecord) {
    std::mt19937 draw(seed);
    auto below = [&](int n) { return int(draw() % unsigned(n)); };
    const int32_t values[] = {-4, DeadCell, FrontierCell, EmptyCell, 0, 1, 2, 7};

    QorStepHistory history;
    std::vector<ModelRecord> model;
    auto ensure = [&](uint32_t step, int32_t temperature) {
        history.EnsureRecord(step, temperature);
        if (step >= model.size()) {
            model.resize(step + 1);
            model[step].temperature = temperature;
        }
    };
    ensure(4, 2);
    size_t biggestTileGroup = 0;
    biggestRecord = 0;
    for (int op = 0; op < 6000; ++op) {
        uint32_t step = below(3) == 0 ? uint32_t(below(int(model.size()))) : uint32_t(model.size() - 1);
        const int32_t z = op >= zFrom ? below(2) : 0;
        QorCellChange c = C(below(side) - side / 2, below(side) - side / 2, values[below(8)], values[below(8)], z);
        history.RecordChange(step, c);
        model[step].Record(c);
        if (op % 97 == 0) {
            ExpectMatchesModel(history, model);
            if (::testing::Test::HasFatalFailure()) return biggestTileGroup;
        }
        size_t live = 0;
        for (const auto& g : model[step].groups) live += g.size();
        biggestRecord = std::max(biggestRecord, live);
        biggestTileGroup = std::max(biggestTileGroup, model[step].groups[TileGroup].size());
        if (op % 1013 == 500) {
            uint32_t keep = uint32_t(below(int(model.size())));
            history.TruncateAfter(keep);
            model.resize(keep + 1);
            ensure(keep + 2 + uint32_t(below(3)), 3);
        }
    }
    ExpectMatchesModel(history, model);
    return biggestTileGroup;
}

TEST(QorStepHistoryRecord, AgreesWithTheListModelForLargeAndMiddleRecords) {
    struct Case {
        const char* what;
        int side, zFrom;
        size_t minRecord, minTileGroup;
    };
    const Case cases[] = {
        {"records past the location index threshold, in two layers", 12, 0, 100, 0},
        // The history keeps z apart once a change leaves the plane; records
        // whose groups start past 254 keep their starts apart too.
        {"planar records first, then a second layer", 12, 3000, 100, 0},
        {"groups too large for a byte of start", 40, 2000, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t biggestRecord = 0;
        const size_t biggestTileGroup = CompareWithModel(20240601, c.side, c.zFrom, biggestRecord);
        if (HasFatalFailure()) return;
        EXPECT_GT(biggestRecord, c.minRecord) << "records must outgrow the location index threshold";
        EXPECT_GE(biggestTileGroup, c.minTileGroup);
    }
}

// --- The tile space's history operations -------------------------------------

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

struct State {
    std::map<Key, int32_t> values;
    std::map<Key, uint32_t> steps;
    std::vector<Location> frontier, dead;
    int32_t tiles = 0;
};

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

void ExpectSameState(const State& actual, const State& expected, bool compareSteps) {
    EXPECT_EQ(actual.values, expected.values);
    if (compareSteps) {
        EXPECT_EQ(actual.steps, expected.steps);
    }
    EXPECT_EQ(actual.frontier, expected.frontier);
    EXPECT_EQ(actual.dead, expected.dead);
    EXPECT_EQ(actual.tiles, expected.tiles);
}

// True when both generators would give the same next outputs (checked on
// copies, so neither stream moves).
bool SameStream(const QorSfmtRandom& a, const QorSfmtRandom& b) {
    QorSfmtRandom x = a, y = b;
    for (int i = 0; i < 8; ++i)
        if (x.Next32() != y.Next32()) return false;
    return true;
}

void LoadRow(QorTestEnvironment& env, QorTileSpace& space, uint32_t seed) {
    space.TileSet().LoadTileTypes(kRow);
    env.random.SeedRandom(seed, false);
    space.ParseAssembly("row.tds\nTemperature=2\nS 0 0\n");
}

TEST(QorTileSpaceHistory, SteppingBackAndForwardReplaysWithoutRandomDraws) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    LoadRow(env, space, 10);

    std::vector<State> states{Capture(space)};
    QorSfmtRandom atStart = env.random;
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_FALSE(space.IsReplay());
        states.push_back(Capture(space));
    }
    ASSERT_EQ(space.CurrentStep(), 5u);
    const QorSfmtRandom afterCompute = env.random;
    EXPECT_FALSE(SameStream(afterCompute, atStart)) << "computed steps draw random numbers";
    size_t deadMarks = 0;
    for (uint32_t step = 1; step <= 5; ++step) deadMarks += space.GroupCount(step, DeadGroup);
    ASSERT_GT(deadMarks, 0u) << "the fixture's run should mark a location dead";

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
        ExpectSameState(Capture(space), states[size_t(k)], true);
    }
    EXPECT_TRUE(SameStream(env.random, afterCompute)) << "replaying and undoing draw nothing";
    EXPECT_TRUE(env.spaceMutex.try_lock());
    env.spaceMutex.unlock();

    // The next step is computed again, and with the random stream untouched
    // it is the step an uninterrupted run makes.
    ASSERT_TRUE(space.AdvanceOneStep());
    EXPECT_FALSE(space.IsReplay());
    const State resumed = Capture(space);

    QorTileSpace straight(2);
    LoadRow(env, straight, 10);
    for (int k = 1; k <= 6; ++k) ASSERT_TRUE(straight.AdvanceOneStep());
    ExpectSameState(resumed, Capture(straight), true);
}

TEST(QorTileSpaceHistory, UndoAtStepZeroChangesNothing) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    LoadRow(env, space, 3);
    const State before = Capture(space);
    const size_t changes = space.ChangeCount(0);
    env.sink.Clear();

    EXPECT_FALSE(space.UndoOneStep());
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_FALSE(space.IsReplay());
    EXPECT_EQ(space.Temperature(), 2);
    EXPECT_EQ(space.ChangeCount(0), changes);
    ExpectSameState(Capture(space), before, true);
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST(QorTileSpaceHistory, StepBackOverATemperatureChangeRestoresTheRecordedTemperature) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    LoadRow(env, space, 5);
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.ChangeTemperature(1));  // becomes step 2, recorded at 1
    ASSERT_EQ(space.CurrentStep(), 2u);
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(space.History().Temperature(1), 2);
    ASSERT_EQ(space.History().Temperature(3), 1);

    const int32_t afterUndo[] = {1, 1, 2};  // undoing steps 3, 2, 1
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

TEST(QorTileSpaceHistory, FailedSingleTileStepThatMarkedDeadKeepsItsNumber) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    space.TileSet().LoadTileTypes("TILENAME D\nNORTHBIND 2\nNORTHLABEL z\nCREATE\n");
    space.ParseAssembly("d.tds\nTemperature=2\nD 0 0\n");
    ASSERT_EQ(std::vector<Location>(space.Frontier().begin(), space.Frontier().end()),
              std::vector<Location>{Location(0, 1, 0)});

    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 1u);
    EXPECT_EQ(Changes(space.History(), 1), (std::vector<Fields>{F(C(0, 1, FrontierCell, DeadCell))}));
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.IsDead(Location(0, 1, 0)));
    EXPECT_EQ(space.GetCellStep(Location(0, 1, 0)), 1u);

    // Nothing left to try: the step is not kept.
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.CurrentStep(), 1u);
    EXPECT_FALSE(space.History().HasRecord(2));

    ASSERT_TRUE(space.UndoOneStep());
    EXPECT_TRUE(space.Frontier().Contains(Location(0, 1, 0)));
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);
}

TEST(QorTileSpaceHistory, RecordingGoesToTheCurrentStepsRecord) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    space.TileSet().LoadTileTypes(kRow);
    space.ParseAssembly("row.tds\nTemperature=3\n");
    ASSERT_EQ(space.History().RecordCount(), 0u);

    space.EnsureStepRecord();
    ASSERT_EQ(space.History().RecordCount(), 1u);
    EXPECT_EQ(space.History().Temperature(0), 3);
    EXPECT_EQ(space.ChangeCount(0), 0u);

    space.RecordChange(C(4, 4, EmptyCell, FrontierCell));
    space.RecordChange(C(4, 5, EmptyCell, 1));
    EXPECT_EQ(Changes(space.History(), 0),
              (std::vector<Fields>{F(C(4, 5, EmptyCell, 1)), F(C(4, 4, EmptyCell, FrontierCell))}));
    EXPECT_EQ(space.GroupCount(0, FrontierGroup), 1u);
    EXPECT_EQ(F(*space.GroupChangeAt(0, 0, TileGroup)), F(C(4, 5, EmptyCell, 1)));
    EXPECT_EQ(F(*space.ChangeAt(0, 1)), F(C(4, 4, EmptyCell, FrontierCell)));
}

TEST(QorTileSpaceHistory, HandChangesAfterSteppingBackDiscardTheLaterSteps) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    LoadRow(env, space, 11);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_EQ(space.History().RecordCount(), 4u);

    space.TruncateHistory();
    EXPECT_EQ(space.History().RecordCount(), 2u);
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.AdvanceOneStep());  // step 1 still replays
    EXPECT_TRUE(space.IsReplay());

    ASSERT_TRUE(space.AddTile(Location(9, 9, 0), space.TileSet().TileTypeByName("P")));
    EXPECT_EQ(space.History().RecordCount(), 2u);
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
    QorTileSpace space(2);
    space.TileSet().LoadTileTypes(kRow);
    space.ParseAssembly("row.tds\nTemperature=2\nS 0 0\n");
    const int32_t s = space.TileSet().IndexOfName("S");
    const int32_t a = space.TileSet().IndexOfName("A");

    ASSERT_TRUE(space.AddTile(Location(1, 0, 0), space.TileSet().TileTypeByName("A")));
    ASSERT_TRUE(space.AddTile(Location(-4, 6, 0), space.TileSet().TileTypeByName("Q")));
    EXPECT_EQ(Group(space.History(), 0, TileGroup),
              (std::vector<Fields>{F(C(0, 0, EmptyCell, s)), F(C(1, 0, EmptyCell, a)),
                                   F(C(-4, 6, EmptyCell, space.TileSet().IndexOfName("Q")))}));
    ASSERT_TRUE(space.RemoveTile(Location(1, 0, 0)));

    EXPECT_EQ(Group(space.History(), 0, TileGroup),
              (std::vector<Fields>{F(C(0, 0, EmptyCell, s)), F(C(-4, 6, EmptyCell, space.TileSet().IndexOfName("Q")))}));
    EXPECT_EQ(Group(space.History(), 0, FrontierGroup), (std::vector<Fields>{F(C(1, 0, EmptyCell, FrontierCell))}));
    // (2, 0) was made frontier by A and emptied again: no change is left.
    EXPECT_EQ(Group(space.History(), 0, EmptyGroup), std::vector<Fields>{});

    space.SeedFromStepZero();
    ASSERT_EQ(space.SeedList().size(), 2u);
    EXPECT_EQ(space.SeedList()[0].name, "S");
    EXPECT_EQ(space.SeedList()[1].name, "Q");
    EXPECT_EQ(space.SeedList()[1].at, Location(-4, 6, 0));
}

TEST(QorTileSpaceHistory, TileTypesNotPlacedListsTheUnusedOnes) {
    QorTestEnvironment env;
    QorTileSpace space(2);
    space.TileSet().LoadTileTypes(
        "TILENAME S\nEASTBIND 2\nEASTLABEL a\nCREATE\n\n"
        "TILENAME C\nCREATE\n\n"
        "TILENAME A\nWESTBIND 2\nWESTLABEL a\nCREATE\n\n"
        "TILENAME D\nCREATE\n");
    space.ParseAssembly("n.tds\nTemperature=2\nS 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());  // A is the only tile type that fits
    ASSERT_EQ(space.TileAt(Location(1, 0, 0))->name, "A");

    auto names = [](const QorTileTypeSet& set) {
        std::vector<std::string> list;
        for (unsigned p = 0; p < set.TileTypeCount(); ++p) list.push_back(set.TileTypeAt(p).name);
        return list;
    };
    QorTileTypeSet upToSeed;
    QorTileType x;
    x.name = "X";
    upToSeed.AddTileType(x, false);
    EXPECT_EQ(space.TileTypesNotPlaced(0, upToSeed), 4u);
    EXPECT_EQ(names(upToSeed), (std::vector<std::string>{"X", "C", "A", "D"}));

    QorTileTypeSet upToStep1;
    EXPECT_EQ(space.TileTypesNotPlaced(1, upToStep1), 2u);
    EXPECT_EQ(names(upToStep1), (std::vector<std::string>{"C", "D"}));

    QorTileTypeSet beyond;
    EXPECT_EQ(space.TileTypesNotPlaced(40, beyond), 2u);
}

}  // namespace

// In single-tile mode a step can mark a location dead and then, by placing a
// tile next to it, make it frontier again. Undoing that step must leave it a
// frontier location, as it was before the step.
TEST(QorTileSpaceHistory, UndoRestoresALocationThatWentDeadAndBackWithinTheStep) {
    const char tiles[] =
        "TILENAME left\nNORTHBIND 2\nNORTHLABEL nothing\nEASTBIND 2\nEASTLABEL s\nCREATE\n\n"
        "TILENAME right\nNORTHBIND 2\nNORTHLABEL live\nWESTBIND 2\nWESTLABEL s\nCREATE\n\n"
        "TILENAME top\nSOUTHBIND 2\nSOUTHLABEL live\nCREATE\n";
    int revived = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        QorTestEnvironment env;
        QorTileSpace space(2);
        space.TileSet().LoadTileTypes(tiles);
        env.random.SeedRandom(seed, false);
        space.ParseAssembly("d.tds\nTemperature=2\nleft 1 0\nright 2 0\n");
        ASSERT_EQ(space.Frontier().Size(), 2u);
        env.sink.Clear();
        ASSERT_TRUE(space.AdvanceOneStep());
        if (env.sink.Count(QorPostedMessage::Debug, "being removed from frontier") == 0) continue;
        // (1,1) was tried first, died, and came back when "top" went to (2,1).
        ++revived;
        ASSERT_EQ(space.GetCellValue(Location(1, 1, 0)), FrontierCell);
        ASSERT_TRUE(space.UndoOneStep());
        EXPECT_EQ(space.GetCellValue(Location(1, 1, 0)), FrontierCell);
        EXPECT_EQ(space.GetCellValue(Location(2, 1, 0)), FrontierCell);
        EXPECT_EQ(space.Frontier().Size(), 2u);
        EXPECT_TRUE(space.Dead().Empty());
        EXPECT_EQ(space.TileCount(), 2);
    }
    EXPECT_GT(revived, 0) << "no seed tried the dead location first";
}
