// Memory running out in the middle of a growth step: the step is taken back
// whole, growth stops with a message naming the limit, and the assembly, its
// frontier and dead sets, its tile count and its history are exactly as
// after the last step made. The failure is made by this test binary's own
// global operator new, which passes every allocation through to malloc
// except the one a test arms it to refuse.
#include "StepHistory.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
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

TEST(MemoryExhaustion, AStepCutShortIsTakenBackWholeAndGrowthStopsWithAMessage) {
    int failuresSeen = 0;
    for (bool maximize : {false, true}) {
        // Refuse the first, second, ... allocation of a step, until a step
        // makes fewer allocations than that.
        for (long k = 0;; ++k) {
            SCOPED_TRACE(std::string(maximize ? "maximize, " : "single tile, ") + "allocation " + std::to_string(k));
            QorTestEnvironment env;
            env.settings.maximize = maximize;
            QorTileSpace space(2);
            space.TileSet().LoadTileTypes(kTiles);
            space.ParseAssembly("t.tds\nTemperature=2\nS 0 0\n");
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(space.AdvanceOneStep());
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
            EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Growth stopped: memory is exhausted. Step 4 was "
                                                               "taken back; the assembly is kept as it was after "
                                                               "step 3.\n"),
                      1);
            ASSERT_EQ(env.prompts.boxes.size(), 1u);
            EXPECT_EQ(env.prompts.boxes[0].caption, "Memory exhausted");

            // With memory back, growth goes on from there.
            ASSERT_TRUE(space.AdvanceOneStep());
            EXPECT_EQ(space.CurrentStep(), 4u);
            EXPECT_EQ(space.LastStopReason(), QorStopReason::None);
            EXPECT_EQ(space.TileCount(), before.tiles + 1);
        }
    }
    EXPECT_GT(failuresSeen, 2) << "the steps made too few allocations to test anything";
}

// Sealing a record can run out of memory too: a record in the middle of the
// history is gathered into a buffer before it goes back into the pool, and a
// record whose groups are large keeps their starts in a table. A seal cut
// short changes nothing: the record stays open and the next read seals it
// whole, next to the untouched record after it.
TEST(MemoryExhaustion, ASealCutShortIsRetriedWhole) {
    int failuresSeen = 0;
    for (long k = 0;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        QorStepHistory history;
        history.EnsureRecord(2, 2);
        history.RecordChange(2, QorCellChange{50, 50, 0, FrontierCell, 0});
        ASSERT_EQ(history.ChangeCount(2), 1u);
        for (int32_t i = 0; i < 300; ++i) history.RecordChange(1, QorCellChange{i, 0, i % 2, EmptyCell, 1});
        history.RecordChange(1, QorCellChange{0, 1, 0, EmptyCell, FrontierCell});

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
        ASSERT_EQ(history.ChangeCount(1), 301u);
        EXPECT_EQ(history.GroupCount(1, TileGroup), 300u);
        EXPECT_EQ(history.GroupCount(1, FrontierGroup), 1u);
        for (size_t i : {size_t(0), size_t(1), size_t(299)}) {
            const std::optional<QorCellChange> c = history.GroupChangeAt(1, i, TileGroup);
            ASSERT_TRUE(c.has_value());
            EXPECT_EQ(c->x, int32_t(i));
            EXPECT_EQ(c->z, int32_t(i % 2));
        }
        ASSERT_EQ(history.ChangeCount(2), 1u);
        EXPECT_EQ(history.ChangeAt(2, 0)->x, 50);
    }
    EXPECT_GE(failuresSeen, 3) << "the seal made too few allocations to test anything";
}

}  // namespace
