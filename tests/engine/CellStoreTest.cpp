// The paged cell store: reads of cells never written, writes anywhere in the
// coordinate range (page corners, negative coordinates, both ends of the
// range), pages allocated only for what is written, and the walk in
// location order across pages.
#include "CellStore.h"
#include "Direction.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Cell {
    Location at;
    int32_t value;
    uint32_t step;
    friend bool operator==(const Cell& a, const Cell& b) {
        return a.at == b.at && a.value == b.value && a.step == b.step;
    }
};

std::vector<Cell> Walk(const QorCellStore& store) {
    std::vector<Cell> cells;
    store.ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t step) { cells.push_back({at, value, step}); });
    return cells;
}

TEST(QorCellStoreTest, CellsNeverWrittenReadEmptyAtStepZeroWithoutAllocating) {
    for (int dimension : {2, 3}) {
        QorCellStore store(dimension);
        for (Location at : {Location(0, 0, 0), Location(-1, -1, 0), Location(kMaxCoordinate, kMinCoordinate, 0)}) {
            EXPECT_EQ(store.Value(at), EmptyCell);
            EXPECT_EQ(store.Step(at), 0u);
        }
        EXPECT_EQ(store.PageCount(), 0u);
        EXPECT_TRUE(Walk(store).empty());
    }
}

TEST(QorCellStoreTest, WritesAnywhereReadBackAndTouchOnlyTheirPages) {
    const int32_t top = kMaxCoordinate, bottom = kMinCoordinate;
    ASSERT_EQ(QorCellStore(2).CellsPerPage(), 32u * 32u);
    ASSERT_EQ(QorCellStore(3).CellsPerPage(), 16u * 16u * 16u);
    struct Case {
        int dimension;
        std::vector<Location> cells;
        size_t pages;
    };
    const Case cases[] = {
        // One page: the four corners of the page at the origin.
        {2, {{0, 0, 0}, {31, 0, 0}, {0, 31, 0}, {31, 31, 0}}, 1},
        // Either side of every page boundary around the origin.
        {2, {{-1, 0, 0}, {0, -1, 0}, {-1, -1, 0}, {32, 0, 0}, {0, 32, 0}}, 5},
        {2, {{-32, -32, 0}, {-33, -32, 0}}, 2},
        // The ends of the coordinate range.
        {2, {{top, top, 0}, {bottom, bottom, 0}, {top, bottom, 0}, {bottom, top, 0}}, 4},
        {3, {{0, 0, 0}, {15, 15, 15}, {0, 0, 16}, {0, 0, -1}, {-16, 0, 0}}, 4},
        {3, {{top, bottom, top}, {bottom, top, bottom}}, 2},
    };
    for (const Case& c : cases) {
        QorCellStore store(c.dimension);
        for (size_t i = 0; i < c.cells.size(); ++i) store.Set(c.cells[i], int32_t(i), uint32_t(100 + i));
        EXPECT_EQ(store.PageCount(), c.pages);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE(LocationText(c.cells[i], true));
            EXPECT_EQ(store.Value(c.cells[i]), int32_t(i));
            EXPECT_EQ(store.Step(c.cells[i]), uint32_t(100 + i));
        }
        EXPECT_EQ(Walk(store).size(), c.cells.size());
    }
}

TEST(QorCellStoreTest, MarkersAndEmptyWritesKeepTheirStep) {
    QorCellStore store;
    store.Set(Location(7, 7, 0), FrontierCell, 3);
    store.Set(Location(8, 7, 0), DeadCell, 4);
    store.Set(Location(9, 7, 0), 5, 5);
    store.Set(Location(9, 7, 0), EmptyCell, 11);
    EXPECT_EQ(store.Value(Location(7, 7, 0)), FrontierCell);
    EXPECT_EQ(store.Value(Location(8, 7, 0)), DeadCell);
    EXPECT_EQ(store.Value(Location(9, 7, 0)), EmptyCell);
    EXPECT_EQ(store.Step(Location(9, 7, 0)), 11u);
    // The walk skips empty cells.
    EXPECT_EQ(Walk(store), (std::vector<Cell>{{{7, 7, 0}, FrontierCell, 3}, {{8, 7, 0}, DeadCell, 4}}));

    QorCellStore moved(std::move(store));
    EXPECT_EQ(moved.Value(Location(8, 7, 0)), DeadCell);
    moved.Clear();
    EXPECT_EQ(moved.PageCount(), 0u);
    EXPECT_EQ(moved.Value(Location(8, 7, 0)), EmptyCell);
}

// Cells written in scattered order over many pages come back by z, then y,
// then x, as a scan of linear indexes over a box would give them.
TEST(QorCellStoreTest, WalkGoesInLocationOrderAcrossPages) {
    for (int dimension : {2, 3}) {
        SCOPED_TRACE(dimension);
        QorCellStore store(dimension);
        std::vector<Location> written;
        uint32_t state = 12345;
        auto next = [&](int range) {
            state = state * 1103515245u + 12345u;
            return int32_t((state >> 8) % uint32_t(range)) - range / 2;
        };
        for (int i = 0; i < 1500; ++i) {
            Location at(next(2500), next(2500), dimension == 3 ? next(250) : 0);
            store.Set(at, 1, 0);
            written.push_back(at);
        }
        std::sort(written.begin(), written.end(), LocationLess());
        written.erase(std::unique(written.begin(), written.end()), written.end());
        std::vector<Location> walked;
        for (const Cell& c : Walk(store)) walked.push_back(c.at);
        EXPECT_EQ(walked, written);
        // Hundreds of pages: the directory grew many times over and lost none.
        EXPECT_GT(store.PageCount(), 500u);
        for (const Location& at : written) ASSERT_EQ(store.Value(at), 1);
    }
}

// The reads around one location (NeighbourValues, NearTo) give what reading
// each cell on its own gives, wherever the location lies in its page (inside,
// on the border, next to the border, at the ends of the coordinate range)
// and whether or not the pages around it exist; Exchange hands back what it
// overwrote.
TEST(QorCellStoreTest, ReadsAroundALocationAgreeWithReadsOfEachCell) {
    // A value for every cell of the pattern, and no tile at every fourth.
    auto pattern = [](int64_t x, int64_t y, int64_t z) {
        return (x + y + z) % 4 == 0 ? EmptyCell : int32_t(uint64_t(x * 7 + y * 13 + z * 3) & 0xffff);
    };
    auto moved = [](const Location& l, int dx, int dy, int dz, Location& n) {
        const int64_t x = int64_t(l.x) + dx, y = int64_t(l.y) + dy, z = int64_t(l.z) + dz;
        if (x < kMinCoordinate || x > kMaxCoordinate || y < kMinCoordinate || y > kMaxCoordinate ||
            z < kMinCoordinate || z > kMaxCoordinate)
            return false;
        n = Location(int32_t(x), int32_t(y), int32_t(z));
        return true;
    };
    for (int dimension : {2, 3}) {
        const int32_t side = dimension == 3 ? 16 : 32;
        std::vector<Location> places;
        for (int32_t base : {0, -3 * side}) {
            for (int32_t lx : {0, 1, 2, side - 3, side - 2, side - 1})
                for (int32_t ly : {0, 1, 2, side - 3, side - 2, side - 1})
                    for (int32_t lz : dimension == 3 ? std::vector<int32_t>{0, 1, 2, side - 3, side - 2, side - 1}
                                                     : std::vector<int32_t>{0})
                        places.emplace_back(base + lx, base + ly, dimension == 3 ? base + lz : 0);
        }
        places.emplace_back(kMaxCoordinate, kMinCoordinate, 0);
        places.emplace_back(kMaxCoordinate - 2, kMaxCoordinate - 2, 0);
        // Every cell within two steps written, none, or only those outside
        // the location's page (its own page then does not exist).
        enum Fill { kAll, kNone, kOtherPages };
        const int bits = dimension == 3 ? 4 : 5;
        for (Fill fill : {kAll, kNone, kOtherPages}) {
            const bool filled = fill == kAll;
            for (const Location& l : places) {
                SCOPED_TRACE(LocationText(l, true) + " fill " + std::to_string(int(fill)) + " dimension " +
                             std::to_string(dimension));
                QorCellStore store(dimension);
                const int zReach = dimension == 3 ? 2 : 0;
                auto samePage = [&](const Location& n) {
                    return (n.x >> bits) == (l.x >> bits) && (n.y >> bits) == (l.y >> bits) &&
                           (dimension == 2 || (n.z >> bits) == (l.z >> bits));
                };
                if (fill != kNone) {
                    for (int dz = -zReach; dz <= zReach; ++dz)
                        for (int dy = -2; dy <= 2; ++dy)
                            for (int dx = -2; dx <= 2; ++dx) {
                                Location n;
                                if (moved(l, dx, dy, dz, n) && (fill == kAll || !samePage(n)))
                                    store.Set(n, pattern(n.x, n.y, n.z), 1);
                            }
                }
                int32_t values[6];
                const int count = dimension == 3 ? 6 : 4;
                store.NeighbourValues(l, count, values);
                for (int d = 0; d < count; ++d) {
                    Location n;
                    const Offset3& o = kDirectionOffset[size_t(d)];
                    EXPECT_EQ(values[d], moved(l, o.dx, o.dy, o.dz, n) ? store.Value(n) : EmptyCell) << "direction " << d;
                }
                const QorCellStore::Near near = store.NearTo(l);
                auto local = [&](int32_t c) { return uint32_t(c) & uint32_t(side - 1); };
                auto inner = [&](int32_t c) { return local(c) >= 2 && local(c) < uint32_t(side - 2); };
                EXPECT_EQ(near.Inner(), inner(l.x) && inner(l.y) && (dimension == 2 || inner(l.z)));
                if (near.Inner()) {
                    for (int dz = -zReach; dz <= zReach; ++dz)
                        for (int dy = -2; dy <= 2; ++dy)
                            for (int dx = -2; dx <= 2; ++dx) {
                                Location n;
                                ASSERT_TRUE(moved(l, dx, dy, dz, n));
                                EXPECT_EQ(near.Value(dx, dy, dz), store.Value(n)) << dx << "," << dy << "," << dz;
                            }
                }
                const int32_t before = store.Value(l);
                EXPECT_EQ(store.Exchange(l, 77, 9), before);
                EXPECT_EQ(store.Value(l), 77);
                EXPECT_EQ(store.Step(l), 9u);
                // Pages never move: a read made before the write sees it.
                if (near.Inner() && filled) {
                    EXPECT_EQ(near.Value(0, 0, 0), 77);
                }
            }
        }
    }
}

}  // namespace
