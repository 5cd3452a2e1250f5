// The walks over an assembly that the views and writers use: walking the
// recorded changes forward gives the cells as they are, walking them backward
// gives the cells as they were at an earlier step, the tiles now are each
// location once (also after melting and growing again), and a cell walk visits
// the box inside the bounds in location order.
#include "AssemblyText.h"
#include "ChangeWalk.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

QorTileType Tile(const std::string& name, std::initializer_list<std::pair<Direction, int>> glues) {
    QorTileType t;
    t.name = name;
    for (auto [side, strength] : glues) {
        t.glues[side].strength = strength;
        t.glues[side].label = "g";
    }
    return t;
}

// Every cell of the bounds with a value other than EmptyCell, read cell by cell.
std::map<std::tuple<int, int, int>, int32_t> CellsNow(const QorTileSpace& space) {
    std::map<std::tuple<int, int, int>, int32_t> cells;
    const Location low = space.MinCorner(), high = space.MaxCorner();
    for (int z = low.z; z <= high.z; ++z)
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) {
                int32_t value = space.PeekCellValue(Location(x, y, z));
                if (value != EmptyCell) cells[{z, y, x}] = value;
            }
    return cells;
}

class ChangeWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A two-armed cross grows from the seed in every direction at tau 1;
        // its arms are bound by strength-1 glues, so tau 2 melts them.
        QorTileTypeSet& set = space.TileSet();
        ASSERT_TRUE(set.AddTileType(Tile("S", {{North, 2}, {East, 2}, {South, 1}, {West, 1}}), true));
        ASSERT_TRUE(set.AddTileType(Tile("N", {{North, 2}, {South, 2}}), true));
        ASSERT_TRUE(set.AddTileType(Tile("E", {{East, 2}, {West, 2}}), true));
        ASSERT_TRUE(set.AddTileType(Tile("D", {{North, 1}, {South, 1}}), true));
        ASSERT_TRUE(set.AddTileType(Tile("W", {{East, 1}, {West, 1}}), true));
        env.settings.maximize = false;
        ReadAssemblyText(space, "set.tds\nTemperature=1\nS 0 0\n");
    }
    // The cells that walking the records of steps 0..step forward leaves.
    std::map<std::tuple<int, int, int>, int32_t> Replayed(uint32_t step) {
        std::map<std::tuple<int, int, int>, int32_t> cells;
        WalkChanges(space.History(), 0, step, QorBox::Everything(), QorWalkDirection::Forward,
                    [&](uint32_t, const QorCellChange& c, int32_t value) {
                        if (value == EmptyCell) cells.erase({c.z, c.y, c.x});
                        else cells[{c.z, c.y, c.x}] = value;
                    });
        return cells;
    }

    QorTestEnvironment env{7};
    QorTileSpace space{QorDimension::Two};
};

TEST_F(ChangeWalkTest, ForwardWalkRebuildsTheCellsAndBackwardWalkTheEarlierCells) {
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    const uint32_t last = space.CurrentStep();
    EXPECT_EQ(Replayed(last), CellsNow(space));

    // Walking back from the last step to step 5 shows the cells of step 4.
    auto cells = CellsNow(space);
    WalkChanges(space.History(), 5, last, QorBox::Everything(), QorWalkDirection::Backward,
                [&](uint32_t, const QorCellChange& c, int32_t value) {
                    if (value == EmptyCell) cells.erase({c.z, c.y, c.x});
                    else cells[{c.z, c.y, c.x}] = value;
                });
    while (space.CurrentStep() > 4) ASSERT_TRUE(space.UndoOneStep());
    EXPECT_EQ(cells, CellsNow(space));
}

TEST_F(ChangeWalkTest, BoxAndGroupLimitWhatIsVisited) {
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    QorBox eastArm;
    eastArm.low = Location(1, 0, 0);
    eastArm.high = Location(1000, 0, 0);
    std::vector<uint32_t> steps;
    WalkChanges(
        space.History(), 0, space.CurrentStep(), eastArm, QorWalkDirection::Forward,
        [&](uint32_t step, const QorCellChange& c, int32_t value) {
            EXPECT_TRUE(eastArm.Contains(c.At()));
            EXPECT_GE(value, 0);
            steps.push_back(step);
        },
        TileGroup);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    int eastTiles = 0;
    for (int x = 1; x <= space.MaxCorner().x; ++x) eastTiles += space.PeekCellValue(Location(x, 0, 0)) >= 0;
    EXPECT_EQ(int(steps.size()), eastTiles);
}

TEST_F(ChangeWalkTest, TilesNowListsEachTileOnceAfterMeltingAndRegrowing) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    const int32_t grown = space.TileCount();
    ASSERT_TRUE(space.ChangeTemperature(2));  // the strength-1 arms melt
    ASSERT_LT(space.TileCount(), grown);
    ASSERT_TRUE(space.ChangeTemperature(1));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_GT(space.TileCount(), grown);

    std::vector<QorPlacedTile> tiles = TilesNow(space, QorBox::Everything());
    std::vector<std::pair<std::tuple<int, int, int>, int32_t>> listed, expected;
    for (const QorPlacedTile& t : tiles) listed.push_back({{t.at.z, t.at.y, t.at.x}, t.position});
    for (const auto& [at, value] : CellsNow(space))
        if (value >= 0) expected.push_back({at, value});
    EXPECT_EQ(listed, expected);  // once each, in z, y, x order
    EXPECT_EQ(int(tiles.size()), space.TileCount());
}

TEST_F(ChangeWalkTest, CellWalkVisitsTheBoxInsideTheBoundsInLocationOrder) {
    QorBox box;
    box.low = Location(space.MaxCorner().x - 1, space.MaxCorner().y - 1, -5);
    box.high = Location(space.MaxCorner().x + 3, space.MaxCorner().y, 5);
    std::vector<Location> visited;
    WalkCells(space, box, [&](const Location& at, int32_t value) {
        EXPECT_EQ(value, space.PeekCellValue(at));
        visited.push_back(at);
    });
    const int32_t x = space.MaxCorner().x, y = space.MaxCorner().y;
    std::vector<Location> expected{{x - 1, y - 1, 0}, {x, y - 1, 0}, {x - 1, y, 0}, {x, y, 0}};
    EXPECT_EQ(visited, expected);
}

}  // namespace
