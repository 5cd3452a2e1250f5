// Memory running out in the middle of a growth step: the step is taken back
// whole, growth stops with a message naming the limit, and the assembly, its
// frontier and dead sets, its tile count and its history are exactly as
// after the last step made. The failure is made by this test binary's own
// global operator new, which passes every allocation through to malloc
// except the one a test arms it to refuse.
#include "AssemblyText.h"
#include "StepHistory.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {
// Allocations still to pass before one is refused; negative: refuse none.
std::atomic<long> allocationsBeforeFailure{-1};

void* Allocate(std::size_t size) {
    if (allocationsBeforeFailure.load() >= 0 && allocationsBeforeFailure.fetch_sub(1) == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, so that everything the deletes above free came from
// malloc (the engine takes its memory reserve with new (std::nothrow)).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Everything a step may change, in comparable form.
struct Snapshot {
    std::vector<std::string> cells;
    std::vector<Location> frontier, dead;
    int32_t tiles = 0;
    uint32_t step = 0;
    int32_t temperature = 0;
    size_t records = 0;
    std::vector<std::string> history;

    static Snapshot Of(const QorTileSpace& space) {
        Snapshot s;
        // Values only: a cell the step had changed is written back as an undo
        // writes it, with the number of the step taken back.
        space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
            s.cells.push_back(LocationText(at, true) + "=" + std::to_string(value));
        });
        s.frontier.assign(space.Frontier().begin(), space.Frontier().end());
        s.dead.assign(space.Dead().begin(), space.Dead().end());
        s.tiles = space.TileCount();
        s.step = space.CurrentStep();
        s.temperature = space.Temperature();
        s.records = space.History().RecordCount();
        for (uint32_t r = 0; r < s.records; ++r)
            for (size_t i = 0; i < space.ChangeCount(r); ++i) {
                const QorCellChange c = *space.ChangeAt(r, i);
                s.history.push_back(std::to_string(r) + ":" + LocationText(c.At(), true) + ":" +
                                    std::to_string(c.oldValue) + ">" + std::to_string(c.newValue));
            }
        return s;
    }
};

// S opens two locations: A fits east of it, nothing fits north; A goes on
// east, and so on. A step may first mark the north location dead, then look
// up a neighbourhood never seen, attach, record and open new frontier, so
// allocations happen at many points of a step.
const char kTiles[] =
    "TILENAME S\nEASTBIND 2\nEASTLABEL a\nNORTHBIND 2\nNORTHLABEL none\nCREATE\n\n"
    "TILENAME A\nWESTBIND 2\nWESTLABEL a\nEASTBIND 2\nEASTLABEL a\nNORTHBIND 2\nNORTHLABEL none\nCREATE\n\n";

// A space of the row system after its first `steps` steps.
void GrowRow(QorTileSpace& space, unsigned steps) {
    ReadTileSetText(space.TileSet(), kTiles);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS 0 0\n");
    for (unsigned i = 0; i < steps; ++i) ASSERT_TRUE(space.AdvanceOneStep());
}

// The number of steps after which the next step needs a new block of the
// history's pool (its memory grows with that step and not before).
unsigned StepsBeforeThePoolGrows(bool maximize) {
    QorTestEnvironment env;
    env.settings.maximize = maximize;
    QorTileSpace space(QorDimension::Two);
    GrowRow(space, 3);
    const size_t bytes = space.History().MemoryBytes();
    unsigned steps = 3;
    while (space.History().MemoryBytes() == bytes && steps < 100000) {
        if (!space.AdvanceOneStep()) return 0;
        ++steps;
    }
    return steps - 1;
}

TEST(MemoryExhaustion, AStepCutShortIsTakenBackWholeAndGrowthStopsWithAMessage) {
    int failuresSeen = 0;
    for (bool maximize : {false, true}) {
        // After a few steps, and right before the step whose record needs a
        // new block of the history's pool (sealing it is then the step's
        // largest allocation).
        const unsigned nearBlock = StepsBeforeThePoolGrows(maximize);
        ASSERT_GT(nearBlock, 3u);
        for (unsigned stepsBefore : {3u, nearBlock}) {
            // Refuse the first, second, ... allocation of a step, until a
            // step makes fewer allocations than that.
            for (long k = 0;; ++k) {
                SCOPED_TRACE(std::string(maximize ? "maximize, " : "single tile, ") + "after step " +
                             std::to_string(stepsBefore) + ", allocation " + std::to_string(k));
                QorTestEnvironment env;
                env.settings.maximize = maximize;
                QorTileSpace space(QorDimension::Two);
                GrowRow(space, stepsBefore);
                if (HasFatalFailure()) return;
                const Snapshot before = Snapshot::Of(space);
                env.sink.Clear();

                allocationsBeforeFailure = k;
                const bool stepped = space.AdvanceOneStep();
                const bool refused = allocationsBeforeFailure.exchange(-1) < 0;
                if (!refused) {
                    EXPECT_TRUE(stepped);
                    break;
                }
                ++failuresSeen;
                EXPECT_FALSE(stepped);
                EXPECT_EQ(space.LastStopReason(), QorStopReason::MemoryExhausted);
                const Snapshot after = Snapshot::Of(space);
                EXPECT_EQ(after.cells, before.cells);
                EXPECT_EQ(after.frontier, before.frontier);
                EXPECT_EQ(after.dead, before.dead);
                EXPECT_EQ(after.tiles, before.tiles);
                EXPECT_EQ(after.step, before.step);
                EXPECT_EQ(after.temperature, before.temperature);
                EXPECT_EQ(after.records, before.records);
                EXPECT_EQ(after.history, before.history);
                const std::string message = "Growth stopped: memory is exhausted. Step " +
                                            std::to_string(stepsBefore + 1) +
                                            " was taken back; the assembly is kept as it was after step " +
                                            std::to_string(stepsBefore) + ".\n";
                EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, message), 1);
                ASSERT_EQ(env.prompts.boxes.size(), 1u);
                EXPECT_EQ(env.prompts.boxes[0].caption, "Memory exhausted");

                // With memory back, growth goes on from there.
                ASSERT_TRUE(space.AdvanceOneStep());
                EXPECT_EQ(space.CurrentStep(), stepsBefore + 1);
                EXPECT_EQ(space.LastStopReason(), QorStopReason::None);
                EXPECT_EQ(space.TileCount(), before.tiles + 1);
            }
        }
    }
    EXPECT_GT(failuresSeen, 4) << "the steps made too few allocations to test anything";
}

// Sealing a record can run out of memory too: when the pool needs a new
// block, when a record in the middle of the history is gathered into a
// buffer before it goes back into the pool, and when a record's groups are
// too large for the header and keep their starts in a table. A seal cut
// short changes nothing: the record stays open and the next read seals it
// whole, beside the untouched records before and after it.
TEST(MemoryExhaustion, ASealCutShortIsRetriedWhole) {
    struct Case {
        const char* what;
        int32_t before;  // changes sealed into record 0 first
        bool middle;     // record 2 holds a change: record 1 is inserted before it
        int32_t tiles;   // tile changes of record 1 (and one frontier change)
        int32_t zFrom;   // the tile changes from this one on lie at z = 1
    };
    // The pool's first block holds 4096 changes.
    const Case cases[] = {
        {"a record in the middle whose groups start past a byte", 0, true, 300, 1},
        {"the pool needs a new block while appending", 4090, false, 20, 20},
        {"the first change off the plane comes as the pool needs a block", 4090, false, 20, 3},
        {"the pool needs a new block while inserting", 4090, true, 20, 20},
    };
    for (const Case& c : cases) {
        int failuresSeen = 0;
        for (long k = 0;; ++k) {
            SCOPED_TRACE(std::string(c.what) + ", allocation " + std::to_string(k));
            QorStepHistory history;
            history.EnsureRecord(2, 2);
            for (int32_t i = 0; i < c.before; ++i) history.RecordChange(0, QorCellChange{i, 0, 0, EmptyCell, 0});
            ASSERT_EQ(history.ChangeCount(0), size_t(c.before));
            if (c.middle) history.RecordChange(2, QorCellChange{50, 50, 0, FrontierCell, 0});
            ASSERT_EQ(history.ChangeCount(2), c.middle ? 1u : 0u);
            for (int32_t i = 0; i < c.tiles; ++i)
                history.RecordChange(1, QorCellChange{i, 1, i >= c.zFrom ? 1 : 0, EmptyCell, 1});
            history.RecordChange(1, QorCellChange{0, 2, 0, EmptyCell, FrontierCell});

            allocationsBeforeFailure = k;
            bool threw = false;
            try {
                history.Seal();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            if (allocationsBeforeFailure.exchange(-1) >= 0) {
                EXPECT_FALSE(threw);
                break;
            }
            ++failuresSeen;
            EXPECT_TRUE(threw);
            ASSERT_EQ(history.ChangeCount(1), size_t(c.tiles) + 1);
            EXPECT_EQ(history.GroupCount(1, TileGroup), size_t(c.tiles));
            EXPECT_EQ(history.GroupCount(1, FrontierGroup), 1u);
            for (int32_t i = 0; i < c.tiles; ++i) {
                const std::optional<QorCellChange> t = history.GroupChangeAt(1, size_t(i), TileGroup);
                ASSERT_TRUE(t.has_value());
                ASSERT_EQ(std::make_tuple(t->x, t->y, t->z), std::make_tuple(i, 1, i >= c.zFrom ? 1 : 0));
            }
            ASSERT_EQ(history.ChangeCount(0), size_t(c.before));
            for (int32_t i = 0; i < c.before; i += 97) {
                const std::optional<QorCellChange> t = history.ChangeAt(0, size_t(i));
                ASSERT_TRUE(t.has_value());
                ASSERT_EQ(std::make_tuple(t->x, t->y, t->z), std::make_tuple(i, 0, 0));
            }
            ASSERT_EQ(history.ChangeCount(2), c.middle ? 1u : 0u);
            if (c.middle) {
                EXPECT_EQ(history.ChangeAt(2, 0)->x, 50);
            }
        }
        EXPECT_GT(failuresSeen, 0) << c.what << ": the seal made no allocation to refuse";
    }
}

}  // namespace
