// The step history: how changes are grouped, overwritten and moved inside a
// step record (checked against a plain list model, also for records large
// enough to be indexed, for records in the middle of the history and for
// records off the plane), gap records and truncation.
#include "HistoryTestSupport.h"
#include "StepHistory.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace qor_history_test;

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

// Temperatures set, reset, extended and cut in any order and anywhere in
// the history (in runs of equal ones, split and joined again) read back as
// a plain list of one temperature a record gives them.
TEST(QorStepHistoryTest, TemperaturesAnywhereReadBackAsAPlainList) {
    QorStepHistory history;
    std::vector<int32_t> model;  // temperature of each record
    std::mt19937 random(7);
    auto below = [&](size_t n) { return size_t(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        const int32_t t = int32_t(below(3)) + 1;  // few values, so that runs join
        const uint32_t step = uint32_t(below(model.size() + 4));
        switch (below(6)) {
        case 0:  // a record at or past the end, with gaps before it
            if (step >= model.size()) {
                model.resize(step, -1);
                model.push_back(t);
            }
            history.EnsureRecord(step, t);
            break;
        case 1:
        case 2:
            if (step < model.size()) model[step] = t;
            history.SetTemperature(step, t);
            break;
        case 3:
            if (step < model.size()) model[step] = t;
            history.ResetRecord(step, t);
            break;
        case 4:
            if (step + 1 < model.size()) model.resize(step + 1);
            history.TruncateAfter(step);
            break;
        default:
            model.resize(step, -1);
            history.Resize(step);
            break;
        }
        ASSERT_EQ(history.RecordCount(), model.size()) << "round " << round;
        for (uint32_t s = 0; s < model.size() + 2; ++s)
            ASSERT_EQ(history.Temperature(s), s < model.size() ? model[s] : -1) << "round " << round << " step " << s;
    }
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

// A reader that copied the records up to a step hears of every later change
// to one of them, and of nothing else.
TEST(QorStepHistoryRecord, RewritesCountChangesToRecordsAReaderCopied) {
    struct Case {
        const char* what;
        std::function<void(QorStepHistory&)> act;
        bool rewrite;
    };
    const Case cases[] = {
        {"a new step after the copied ones",
         [](QorStepHistory& h) {
             h.EnsureRecord(6, 2);
             h.RecordChange(6, C(9, 9, EmptyCell, 0));
         },
         false},
        {"a change to the last copied step", [](QorStepHistory& h) { h.RecordChange(5, C(9, 9, EmptyCell, 0)); },
         true},
        {"a change to the seed", [](QorStepHistory& h) { h.RecordChange(0, C(9, 9, EmptyCell, 0)); }, true},
        {"a copied record reset", [](QorStepHistory& h) { h.ResetRecord(2, 3); }, true},
        {"a new temperature only", [](QorStepHistory& h) { h.SetTemperature(2, 3); }, false},
        {"copied records cut off", [](QorStepHistory& h) { h.TruncateAfter(3); }, true},
        {"records after the copied ones cut off",
         [](QorStepHistory& h) {
             h.EnsureRecord(8, 2);
             h.TruncateAfter(6);
         },
         false},
        {"everything cleared", [](QorStepHistory& h) { h.Clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorStepHistory history;
        history.EnsureRecord(5, 2);
        for (uint32_t step = 0; step <= 5; ++step) history.RecordChange(step, C(int32_t(step), 0, EmptyCell, 0));
        const uint64_t unread = history.Rewrites();
        history.RecordChange(0, C(7, 7, EmptyCell, 1));
        EXPECT_EQ(history.Rewrites(), unread) << "nothing is copied yet";

        history.NoteCopiedUpTo(5);
        const uint64_t copied = history.Rewrites();
        c.act(history);
        EXPECT_EQ(history.Rewrites() != copied, c.rewrite);
    }

    // Once copied records are cut off, the steps that replace them are new.
    QorStepHistory history;
    history.EnsureRecord(5, 2);
    history.NoteCopiedUpTo(5);
    history.TruncateAfter(2);
    const uint64_t cut = history.Rewrites();
    history.EnsureRecord(3, 2);
    history.RecordChange(3, C(1, 1, EmptyCell, 0));
    EXPECT_EQ(history.Rewrites(), cut);
}

}  // namespace
