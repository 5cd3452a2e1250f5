// The paged cell store: reads of cells never written, writes anywhere in the
// coordinate range (page corners, negative coordinates, both ends of the
// range), pages allocated only for what is written, and the walk in
// location order across pages.
#include "CellStore.h"
#include "Direction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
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
    for (QorDimension dimension : {QorDimension::Two, QorDimension::Three}) {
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
    ASSERT_EQ(QorCellStore(QorDimension::Two).CellsPerPage(), 32u * 32u);
    ASSERT_EQ(QorCellStore(QorDimension::Three).CellsPerPage(), 16u * 16u * 16u);
    struct Case {
        QorDimension dimension;
        std::vector<Location> cells;
        size_t pages;
    };
    const Case cases[] = {
        // One page: the four corners of the page at the origin.
        {QorDimension::Two, {{0, 0, 0}, {31, 0, 0}, {0, 31, 0}, {31, 31, 0}}, 1},
        // Either side of every page boundary around the origin.
        {QorDimension::Two, {{-1, 0, 0}, {0, -1, 0}, {-1, -1, 0}, {32, 0, 0}, {0, 32, 0}}, 5},
        {QorDimension::Two, {{-32, -32, 0}, {-33, -32, 0}}, 2},
        // The ends of the coordinate range.
        {QorDimension::Two, {{top, top, 0}, {bottom, bottom, 0}, {top, bottom, 0}, {bottom, top, 0}}, 4},
        {QorDimension::Three, {{0, 0, 0}, {15, 15, 15}, {0, 0, 16}, {0, 0, -1}, {-16, 0, 0}}, 4},
        {QorDimension::Three, {{top, bottom, top}, {bottom, top, bottom}}, 2},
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
    for (QorDimension dimension : {QorDimension::Two, QorDimension::Three}) {
        SCOPED_TRACE(int(dimension));
        QorCellStore store(dimension);
        std::vector<Location> written;
        uint32_t state = 12345;
        auto next = [&](int range) {
            state = state * 1103515245u + 12345u;
            return int32_t((state >> 8) % uint32_t(range)) - range / 2;
        };
        for (int i = 0; i < 1500; ++i) {
            Location at(next(2500), next(2500), IsThreeD(dimension) ? next(250) : 0);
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
// on the border, next to the border, at the ends of the coordinate range),
// whether or not the pages around it exist and whether they are sparse or
// dense; Exchange hands back what it overwrote.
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
    for (const auto& [dimension, sparsePages] :
         {std::pair{QorDimension::Two, true}, std::pair{QorDimension::Three, true}, std::pair{QorDimension::Two, false},
          std::pair{QorDimension::Three, false}}) {
        const int32_t side = IsThreeD(dimension) ? 16 : 32;
        std::vector<Location> places;
        for (int32_t base : {0, -3 * side}) {
            for (int32_t lx : {0, 1, 2, side - 3, side - 2, side - 1})
                for (int32_t ly : {0, 1, 2, side - 3, side - 2, side - 1})
                    for (int32_t lz : IsThreeD(dimension) ? std::vector<int32_t>{0, 1, 2, side - 3, side - 2, side - 1}
                                                     : std::vector<int32_t>{0})
                        places.emplace_back(base + lx, base + ly, IsThreeD(dimension) ? base + lz : 0);
        }
        places.emplace_back(kMaxCoordinate, kMinCoordinate, 0);
        places.emplace_back(kMaxCoordinate - 2, kMaxCoordinate - 2, 0);
        // Every cell within two steps written, none, or only those outside
        // the location's page (its own page then does not exist).
        enum Fill { kAll, kNone, kOtherPages };
        const int bits = IsThreeD(dimension) ? 4 : 5;
        for (Fill fill : {kAll, kNone, kOtherPages}) {
            const bool filled = fill == kAll;
            for (const Location& l : places) {
                SCOPED_TRACE(LocationText(l, true) + " fill " + std::to_string(int(fill)) + " dimension " +
                             std::to_string(int(dimension)) + (sparsePages ? " sparse" : " dense"));
                QorCellStore store(dimension, sparsePages);
                const int zReach = IsThreeD(dimension) ? 2 : 0;
                auto samePage = [&](const Location& n) {
                    return (n.x >> bits) == (l.x >> bits) && (n.y >> bits) == (l.y >> bits) &&
                           (!IsThreeD(dimension) || (n.z >> bits) == (l.z >> bits));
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
                const int count = IsThreeD(dimension) ? 6 : 4;
                store.NeighbourValues(l, count, values);
                for (int d = 0; d < count; ++d) {
                    Location n;
                    const Offset3& o = kDirectionOffset[size_t(d)];
                    EXPECT_EQ(values[d], moved(l, o.dx, o.dy, o.dz, n) ? store.Value(n) : EmptyCell) << "direction " << d;
                }
                const QorCellStore::Near near = store.NearTo(l);
                auto local = [&](int32_t c) { return uint32_t(c) & uint32_t(side - 1); };
                auto inner = [&](int32_t c) { return local(c) >= 2 && local(c) < uint32_t(side - 2); };
                EXPECT_EQ(near.Inner(), inner(l.x) && inner(l.y) && (!IsThreeD(dimension) || inner(l.z)));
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

// How the pages of a layout are held: dense from the first write, sparse
// (one cell each), or sparse until they fill past the sparse limit.
enum class Form { kDense, kSparse, kPromoted };

// Layouts of hundreds of pages whose page coordinates share all but one
// coordinate (so that they meet in the directory's probe runs), two apart
// (so that none starts dense for lying beside a dense one), with a
// value and a distinct step written into cells of every page, read back
// against a plain ordered map: every cell written, a cell not written in
// every page, the page count and the walk.
TEST(QorCellStoreTest, ManyPagesSharingCoordinatesReadBackAsAnOrderedMapDoes) {
    struct Layout {
        const char* name;
        QorDimension dimension;
        std::vector<Location> pageOrigins;  // a cell of each page, in page units
    };
    std::vector<Layout> layouts;
    {
        Layout column{"column of pages across z", QorDimension::Three, {}};
        for (int32_t pz = -250; pz < 250; ++pz) column.pageOrigins.emplace_back(3, -2, 2 * pz);
        Layout row2{"row of pages along x", QorDimension::Two, {}};
        for (int32_t px = -300; px < 300; ++px) row2.pageOrigins.emplace_back(2 * px, 7, 0);
        Layout row3{"row of pages along x sharing y and z", QorDimension::Three, {}};
        for (int32_t px = -300; px < 300; ++px) row3.pageOrigins.emplace_back(2 * px, 7, -4);
        Layout column2{"column of pages along y", QorDimension::Two, {}};
        for (int32_t py = -300; py < 300; ++py) column2.pageOrigins.emplace_back(-1, 2 * py, 0);
        Layout plane2{"plane of negative pages", QorDimension::Two, {}};
        for (int32_t py = -20; py < 0; ++py)
            for (int32_t px = -20; px < 0; ++px) plane2.pageOrigins.emplace_back(2 * px, 2 * py, 0);
        Layout plane3{"plane of negative pages across y and z", QorDimension::Three, {}};
        for (int32_t pz = -20; pz < 0; ++pz)
            for (int32_t py = -20; py < 0; ++py) plane3.pageOrigins.emplace_back(-5, 2 * py, 2 * pz);
        layouts = {column, row2, row3, column2, plane2, plane3};
    }
    for (const Layout& layout : layouts)
        for (Form form : {Form::kDense, Form::kSparse, Form::kPromoted}) {
            SCOPED_TRACE(std::string(layout.name) + " form " + std::to_string(int(form)));
            QorCellStore store(layout.dimension, form != Form::kDense);
            const int xyBits = IsThreeD(layout.dimension) ? 4 : 5, zBits = IsThreeD(layout.dimension) ? 4 : 0;
            const int32_t side = int32_t(1) << xyBits;
            // Cells per page: one, or one more than a sparse page holds.
            const size_t perPage = form == Form::kPromoted ? store.SparseLimit() + 1 : 1;
            std::map<Location, std::pair<int32_t, uint32_t>, LocationLess> model;
            std::vector<Location> notWritten;
            uint32_t written = 0;
            size_t startedDense = 0;  // pages dense from their first cell
            for (size_t p = 0; p < layout.pageOrigins.size(); ++p) {
                const Location& page = layout.pageOrigins[p];
                auto cell = [&](uint32_t k) {
                    // Scattered through the page, in no order; cell k of page p.
                    const uint32_t local = (k * 37u + uint32_t(p) * 11u) % uint32_t(store.CellsPerPage());
                    const int32_t mask = side - 1;
                    return Location(page.x * side + int32_t(local & uint32_t(mask)),
                                    page.y * side + int32_t((local >> xyBits) & uint32_t(mask)),
                                    page.z * (int32_t(1) << zBits) + int32_t(local >> (2 * xyBits)));
                };
                for (uint32_t k = 0; k < perPage; ++k) {
                    const Location at = cell(k);
                    // Values that have a sparse form (tens of thousands of
                    // cells count past them), steps all distinct.
                    const int32_t value = int32_t(++written % 60000u);
                    const size_t denseBefore = store.DensePageCount();
                    store.Set(at, value, 1000 + written);
                    if (k == 0) startedDense += store.DensePageCount() > denseBefore;
                    model[at] = {value, 1000 + written};
                }
                notWritten.push_back(cell(uint32_t(perPage)));
            }
            ASSERT_EQ(model.size(), layout.pageOrigins.size() * perPage) << "cells of a page are distinct";
            EXPECT_EQ(store.PageCount(), layout.pageOrigins.size());
            EXPECT_EQ(store.DensePageCount(), form == Form::kSparse ? 0u : layout.pageOrigins.size());
            EXPECT_EQ(startedDense, form == Form::kDense ? layout.pageOrigins.size() : 0u);
            size_t wrong = 0;
            for (const auto& [at, cell] : model)
                wrong += store.Value(at) != cell.first || store.Step(at) != cell.second;
            for (const Location& at : notWritten) wrong += store.Value(at) != EmptyCell || store.Step(at) != 0u;
            EXPECT_EQ(wrong, 0u) << "reads that differ from the map";
            std::vector<Cell> expected;
            for (const auto& [at, cell] : model) expected.push_back({at, cell.first, cell.second});
            EXPECT_TRUE(Walk(store) == expected) << "the walk differs from the map's order";
        }
}

// A sparse page keeps what it is given until it fills or meets a value that
// has no sparse form; then it becomes dense and loses nothing.
// A read made for one location (NearTo) keeps reading the store as it is
// after the store changed under it: its sparse page grown, turned dense, the
// directory grown past its first size, or cleared.
TEST(QorCellStoreTest, AReadAroundALocationFollowsTheStoreThroughItsChanges) {
    const Location at(5, 5, 0);
    enum Change { kGrowPage, kTurnDense, kGrowDirectory, kClear };
    for (Change change : {kGrowPage, kTurnDense, kGrowDirectory, kClear}) {
        SCOPED_TRACE(int(change));
        QorCellStore store(QorDimension::Two);
        store.Set(at, 3, 1);
        store.Set(Location(6, 5, 0), 4, 1);
        const QorCellStore::Near near = store.NearTo(at);
        ASSERT_TRUE(near.Inner());
        ASSERT_EQ(store.DensePageCount(), 0u);
        switch (change) {
            case kGrowPage:
                for (int32_t x = 8; x < 28; ++x) store.Set(Location(x, 9, 0), x, 2);
                break;
            case kTurnDense:
                for (int32_t y = 0; y < 32; ++y)
                    for (int32_t x = 10; x < 14; ++x) store.Set(Location(x, y, 0), x + y, 2);
                ASSERT_EQ(store.DensePageCount(), 1u);
                break;
            case kGrowDirectory:
                // Far more pages than the first directory holds (64 slots).
                for (int32_t p = 1; p <= 200; ++p) store.Set(Location(p * 64, -p * 64, 0), p, 2);
                break;
            case kClear:
                store.Clear();
                break;
        }
        store.Set(Location(5, 6, 0), 8, 3);  // a neighbour written after the change
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                EXPECT_EQ(near.Value(dx, dy, 0), store.Value(Location(at.x + dx, at.y + dy, 0))) << dx << "," << dy;
        EXPECT_EQ(near.Value(0, 1, 0), 8);
    }
}

TEST(QorCellStoreTest, SparsePagesBecomeDenseWhenFullOrGivenAWideValue) {
    const int32_t wide = 1 << 20;
    struct Case {
        const char* why;
        QorDimension dimension;
        size_t cells;       // written along a diagonal of one page, values 0, 1, ...
        int32_t lastValue;  // then written into the first cell
        bool dense;
        uint32_t lastStep = 999;  // the step of that last write
    };
    const Case cases[] = {
        {"a few cells", QorDimension::Two, 5, 3, false},
        {"the lowest value kept sparse", QorDimension::Two, 5, -4, false},
        {"one below it", QorDimension::Two, 5, -5, true},
        {"the highest value kept sparse", QorDimension::Two, 5, 65531, false},
        {"one above it", QorDimension::Two, 5, 65532, true},
        {"the largest value", QorDimension::Two, 5, INT32_MAX, true},
        {"a step over 16 bits", QorDimension::Two, 5, 3, false, 65536},
        {"the largest step", QorDimension::Three, 5, 3, false, UINT32_MAX},
        {"the largest step kept through the change to dense", QorDimension::Two, 97, 3, true, UINT32_MAX},
        {"at the sparse limit", QorDimension::Two, 96, DeadCell, false},
        {"past the sparse limit", QorDimension::Two, 97, FrontierCell, true},
        {"past the sparse limit in three dimensions", QorDimension::Three, 129, 4, true},
        {"a tile position over 16 bits", QorDimension::Two, 5, wide, true},
        {"a value below the markers", QorDimension::Three, 5, -7, true},
        {"a wide value into a new page", QorDimension::Two, 0, wide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QorCellStore store(c.dimension);
        const int32_t side = IsThreeD(c.dimension) ? 16 : 32;
        std::map<Location, std::pair<int32_t, uint32_t>, LocationLess> model;
        // Written back to front, so that every write shifts the ones before.
        for (size_t i = c.cells; i-- > 0;) {
            const Location at(int32_t(i % size_t(side)), int32_t((i / size_t(side) + i) % size_t(side)),
                              IsThreeD(c.dimension) ? int32_t(i / size_t(side * side) + i % 3) : 0);
            store.Set(at, int32_t(i), uint32_t(i + 1));
            model[at] = {int32_t(i), uint32_t(i + 1)};
        }
        const Location first(1, 2, 0);
        EXPECT_EQ(store.Exchange(first, c.lastValue, c.lastStep), model.count(first) ? model[first].first : EmptyCell);
        model[first] = {c.lastValue, c.lastStep};
        EXPECT_EQ(store.PageCount(), 1u);
        EXPECT_EQ(store.DensePageCount(), c.dense ? 1u : 0u);
        for (const auto& [at, cell] : model) {
            EXPECT_EQ(store.Value(at), cell.first);
            EXPECT_EQ(store.Step(at), cell.second);
        }
        std::vector<Cell> expected;
        for (const auto& [at, cell] : model)
            if (cell.first != EmptyCell) expected.push_back({at, cell.first, cell.second});
        EXPECT_TRUE(Walk(store) == expected);
    }
}

// Cells that fill an area turn a page dense before the sparse limit, for
// speed; cells along lines (rows, a diagonal, a 3-D staircase) keep it
// sparse up to the limit, for memory.
TEST(QorCellStoreTest, PagesWhoseCellsFillAnAreaTurnDenseEarly) {
    struct Case {
        const char* why;
        QorDimension dimension;
        std::vector<Location> cells;
        bool dense;
    };
    auto block = [](int32_t side) {
        std::vector<Location> cells;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) cells.emplace_back(x, y, 0);
        return cells;
    };
    std::vector<Location> twoRows, staircase3d;
    for (int32_t x = 0; x < 32; ++x) {
        twoRows.emplace_back(x, 3, 0);
        twoRows.emplace_back(x, 9, 0);
    }
    for (int32_t i = 0; i < 46; ++i) staircase3d.emplace_back((i + 2) / 3, (i + 1) / 3, i / 3);
    const Case cases[] = {
        {"a block of 6 x 6", QorDimension::Two, block(6), true},
        {"two full rows", QorDimension::Two, twoRows, false},
        {"a 3-D staircase through the page", QorDimension::Three, staircase3d, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QorCellStore store(c.dimension);
        for (size_t i = 0; i < c.cells.size(); ++i) store.Set(c.cells[i], int32_t(i), uint32_t(i));
        EXPECT_EQ(store.DensePageCount(), c.dense ? 1u : 0u);
        ASSERT_EQ(store.PageCount(), 1u);
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(store.Value(c.cells[i]), int32_t(i));
    }
}

// A page first written beside a dense page (across a side) starts dense and
// then reads, writes, is read around and walked as any page; one that only
// meets a dense page at an edge or a corner, or lies further off, starts
// sparse. Clear drops both, and the same page then starts sparse again.
TEST(QorCellStoreTest, APageStartedDenseBesideADensePageReadsWritesAndClears) {
    struct Case {
        const char* where;
        QorDimension dimension;
        Location cell;  // the first cell of the new page
        bool dense;
    };
    // The dense page is the one at the origin, made dense by a value that
    // has no sparse form.
    const Case cases[] = {
        {"east", QorDimension::Two, {32, 5, 0}, true},
        {"west", QorDimension::Two, {-1, 5, 0}, true},
        {"north", QorDimension::Two, {5, 32, 0}, true},
        {"south", QorDimension::Two, {5, -1, 0}, true},
        {"at a corner", QorDimension::Two, {32, -1, 0}, false},
        {"two pages east", QorDimension::Two, {64, 5, 0}, false},
        {"above", QorDimension::Three, {5, 5, 16}, true},
        {"below", QorDimension::Three, {5, 5, -1}, true},
        {"at an edge in three dimensions", QorDimension::Three, {16, 5, 16}, false},
    };
    const int32_t wide = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QorCellStore store(c.dimension);
        const Location denseCell(3, 3, 0);
        store.Set(denseCell, wide, 1);
        ASSERT_EQ(store.DensePageCount(), 1u);
        store.Set(c.cell, 7, 2);
        EXPECT_EQ(store.PageCount(), 2u);
        EXPECT_EQ(store.DensePageCount(), c.dense ? 2u : 1u);
        const Location other(c.cell.x ^ 1, c.cell.y, c.cell.z);  // in the same page
        EXPECT_EQ(store.Value(other), EmptyCell);
        EXPECT_EQ(store.Step(other), 0u);
        EXPECT_EQ(store.Exchange(c.cell, 9, 3), 7);
        store.Set(other, FrontierCell, 4);
        EXPECT_EQ(store.Value(c.cell), 9);
        EXPECT_EQ(store.Step(c.cell), 3u);
        EXPECT_EQ(store.Value(other), FrontierCell);
        EXPECT_EQ(store.Step(other), 4u);
        EXPECT_EQ(store.DensePageCount(), c.dense ? 2u : 1u);
        int32_t values[6];
        const int count = IsThreeD(c.dimension) ? 6 : 4;
        store.NeighbourValues(c.cell, count, values);
        for (int d = 0; d < count; ++d) {
            const Offset3& o = kDirectionOffset[size_t(d)];
            EXPECT_EQ(values[d], store.Value(Location(c.cell.x + o.dx, c.cell.y + o.dy, c.cell.z + o.dz))) << "direction " << d;
        }
        std::vector<Cell> expected = {{denseCell, wide, 1}, {c.cell, 9, 3}, {other, FrontierCell, 4}};
        std::sort(expected.begin(), expected.end(), [](const Cell& a, const Cell& b) { return LocationLess()(a.at, b.at); });
        EXPECT_TRUE(Walk(store) == expected);

        store.Clear();
        EXPECT_EQ(store.PageCount(), 0u);
        EXPECT_EQ(store.DensePageCount(), 0u);
        EXPECT_EQ(store.Value(c.cell), EmptyCell);
        EXPECT_EQ(store.Value(denseCell), EmptyCell);
        EXPECT_EQ(store.Step(c.cell), 0u);
        store.Set(c.cell, 7, 5);
        EXPECT_EQ(store.DensePageCount(), 0u) << "no dense page is left beside it";
        EXPECT_EQ(store.Value(c.cell), 7);
        EXPECT_EQ(store.Step(c.cell), 5u);
    }
}

// The walk of a box visits exactly the written cells inside it, read cell
// by cell, whatever the pages' form: a filled square (dense pages) across
// zero and a thin diagonal far out (sparse pages), in two and three
// dimensions, for boxes inside, across and beside them.
TEST(CellStoreTest, BoxWalkVisitsTheWrittenCellsInsideTheBox) {
    for (QorDimension dimension : {QorDimension::Two, QorDimension::Three}) {
        SCOPED_TRACE(int(dimension));
        QorCellStore store(dimension);
        std::map<std::tuple<int, int, int>, int32_t> written;
        auto write = [&](int x, int y, int z, int32_t value) {
            store.Set(Location(x, y, z), value, 1);
            written[{x, y, z}] = value;
        };
        for (int y = -40; y < 40; ++y)
            for (int x = -40; x < 40; ++x) write(x, y, 0, (x + y) & 3);
        for (int i = 0; i < 300; ++i) write(1000 + i, -5000 + i, 0, i % 2 ? 7 : FrontierCell);
        if (IsThreeD(dimension)) write(3, 3, 9, 5);
        const struct {
            Location low, high;
        } boxes[] = {
            {Location(-40, -40, 0), Location(39, 39, 0)},     // the square exactly
            {Location(-3, -50, -2), Location(5, 2, 12)},      // across zero and the pages' edges
            {Location(1100, -4950, 0), Location(1150, -4890, 0)},  // part of the diagonal
            {Location(-1000, -6000, -20), Location(2000, 100, 20)},  // everything
            {Location(100, 100, 0), Location(200, 200, 0)},   // nothing
            {Location(5, 5, 0), Location(4, 9, 0)},           // empty box
        };
        for (const auto& box : boxes) {
            SCOPED_TRACE(testing::Message() << box.low.x << "," << box.low.y << " .. " << box.high.x << "," << box.high.y);
            std::map<std::tuple<int, int, int>, int32_t> visited;
            store.ForEachNonEmptyIn(box.low, box.high, [&](const Location& l, int32_t value) {
                EXPECT_TRUE(visited.emplace(std::make_tuple(l.x, l.y, l.z), value).second) << "visited twice";
            });
            std::map<std::tuple<int, int, int>, int32_t> expected;
            for (const auto& [at, value] : written) {
                const auto [x, y, z] = at;
                if (x >= box.low.x && x <= box.high.x && y >= box.low.y && y <= box.high.y && z >= box.low.z &&
                    z <= box.high.z && store.Value(Location(x, y, z)) != EmptyCell)
                    expected[at] = store.Value(Location(x, y, z));
            }
            EXPECT_EQ(visited, expected);
        }
    }
}

}  // namespace
