// Tile placement and frontier upkeep: binding potential, adding and removing
// tiles, marking frontier locations dead, and the frontier recomputed around
// a placement or a removal. Every test also checks that the tile count and the
// frontier and dead sets agree with the cells.
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Most types carry a single glue, so a test can aim one known strength at one side of a location.
// P has none: placing or removing it leaves its neighbours' binding potential alone. A type's
// position here is its index, which is also the value of a cell that holds it. P must stay last,
// because RemoveTileWhoseTileTypeLeftTheSetFails removes it and expects the old index to lie just
// past the end.
const char kTiles[] =
    "TILENAME N2\nNORTHBIND 2\nNORTHLABEL n\nCREATE\n\n"
    "TILENAME E2\nEASTBIND 2\nEASTLABEL e\nCREATE\n\n"
    "TILENAME S3\nSOUTHBIND 3\nSOUTHLABEL x\nCREATE\n\n"
    "TILENAME W2\nWESTBIND 2\nWESTLABEL w\nCREATE\n\n"
    "TILENAME N1\nNORTHBIND 1\nNORTHLABEL m\nCREATE\n\n"
    "TILENAME W1\nWESTBIND 1\nWESTLABEL k\nCREATE\n\n"
    "TILENAME NEG\nSOUTHBIND -1\nSOUTHLABEL q\nCREATE\n\n"
    "TILENAME BIG\nNORTHBIND 2\nEASTBIND 2\nSOUTHBIND 2\nWESTBIND 2\nCREATE\n\n"
    "TILENAME P\nCREATE\n";

// The set for three dimensions adds glues facing up and down. BIG has strength 2 on all six sides,
// so at temperature 2 one tile alone opens six frontier locations.
const char kTiles3D[] =
    "TILENAME U3\nUPBIND 3\nUPLABEL u\nCREATE\n\n"
    "TILENAME D2\nDOWNBIND 2\nDOWNLABEL d\nCREATE\n\n"
    "TILENAME W2\nWESTBIND 2\nWESTLABEL w\nCREATE\n\n"
    "TILENAME BIG\nNORTHBIND 2\nEASTBIND 2\nSOUTHBIND 2\nWESTBIND 2\nUPBIND 2\nDOWNBIND 2\nCREATE\n\n"
    "TILENAME NEG\nDOWNBIND -1\nCREATE\n\n"
    "TILENAME P\nCREATE\n";

using Fields = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
// Fixes the field order as x, y, z, old value, new value, so expected changes can be written on
// one line and compared whole with what Group and Changes read.
Fields F(int32_t x, int32_t y, int32_t z, int32_t oldValue, int32_t newValue) {
    return {x, y, z, oldValue, newValue};
}
// Reads one group of a step's record in index order. The order is kept, so comparing the result
// with a list also checks the order in which the changes entered the group. The index stays below
// GroupCount, which is why the optional is dereferenced without a test.
std::vector<Fields> Group(const QorTileSpace& space, uint32_t step, int group) {
    std::vector<Fields> changes;
    for (size_t i = 0; i < space.GroupCount(step, group); ++i) {
        const QorCellChange c = *space.GroupChangeAt(step, i, group);
        changes.push_back(F(c.x, c.y, c.z, c.oldValue, c.newValue));
    }
    return changes;
}
// Reads all changes of a step, whatever their group. Tests take this list before an operation and
// compare it afterwards to show that the operation recorded nothing, neither a new change nor an
// altered or reordered one.
std::vector<Fields> Changes(const QorTileSpace& space, uint32_t step) {
    std::vector<Fields> changes;
    for (size_t i = 0; i < space.ChangeCount(step); ++i) {
        const QorCellChange c = *space.ChangeAt(step, i);
        changes.push_back(F(c.x, c.y, c.z, c.oldValue, c.newValue));
    }
    return changes;
}
// Copies in the set's own iteration order, so an equality check on the result also compares order,
// not just membership.
std::vector<Location> Members(const QorLocationSet& set) { return {set.begin(), set.end()}; }

// Scans the whole cell store: the tile count must equal the number of cells
// holding a tile, and the frontier and dead sets must hold exactly the cells
// marked FrontierCell and DeadCell.
::testing::AssertionResult Consistent(const QorTileSpace& space) {
    int32_t tiles = 0;
    std::vector<Location> frontier, dead;
    std::string odd;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        // Zero and above are tile type indexes, markers are negative. An index whose type has left
        // the tile set still counts as a tile, which RemoveTileWhoseTileTypeLeftTheSetFails
        // depends on.
        if (value >= 0)
            ++tiles;
        else if (value == FrontierCell)
            frontier.push_back(at);
        else if (value == DeadCell)
            dead.push_back(at);
        else
            odd = LocationText(at, true) + " holds " + std::to_string(value);
    });
    // An unknown marker is reported first, since it belongs to none of the three tallies compared
    // below.
    if (!odd.empty()) return ::testing::AssertionFailure() << "cell " << odd;
    // The walk goes by z, then y, then x: the order of the sets.
    if (tiles != space.TileCount())
        return ::testing::AssertionFailure() << "tile count " << space.TileCount() << ", cells hold " << tiles;
    // The vectors are compared member by member but the message gives only sizes, so a failure can
    // show two equal numbers when the members differ.
    if (frontier != Members(space.Frontier()))
        return ::testing::AssertionFailure() << "frontier set " << space.Frontier().Size() << ", cells "
                                             << frontier.size();
    if (dead != Members(space.Dead()))
        return ::testing::AssertionFailure() << "dead set " << space.Dead().Size() << ", cells " << dead.size();
    return ::testing::AssertionSuccess();
}

// At step 0 of a space that started empty every write is recorded, so step
// 0's record names each changed location once, with the value it holds now,
// and names every cell that is not empty.
::testing::AssertionResult StepZeroRecordMatchesCells(const QorTileSpace& space) {
    // Keyed by location, so a second change for the same location makes emplace fail and is
    // reported as a duplicate.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> recorded;
    for (size_t i = 0; i < space.ChangeCount(0); ++i) {
        const QorCellChange c = *space.ChangeAt(0, i);
        if (!recorded.emplace(std::make_tuple(c.x, c.y, c.z), c.newValue).second)
            return ::testing::AssertionFailure() << "(" << c.x << "," << c.y << "," << c.z << ") recorded twice";
        // This checks the record against the cells; the walk below checks the cells against the
        // record. Both directions are needed: a cell written without a record would pass the
        // first, and a record with a wrong value would pass the second.
        if (space.PeekCellValue(c.At()) != c.newValue)
            return ::testing::AssertionFailure() << "(" << c.x << "," << c.y << "," << c.z << ") recorded as "
                                                 << c.newValue << " but holds " << space.PeekCellValue(c.At());
    }
    std::string missing;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t, uint32_t) {
        if (missing.empty() && !recorded.count(std::make_tuple(at.x, at.y, at.z))) missing = LocationText(at, true);
    });
    if (!missing.empty()) return ::testing::AssertionFailure() << missing << " not recorded";
    return ::testing::AssertionSuccess();
}

// Fixture for the two-dimensional tests. The space has no tile types until Start is called, so
// each test calls it first; after that Add, T and P take tile types by the names in kTiles.
class QorTileSpacePlacement : public ::testing::Test {
protected:
    // An empty space over kTiles at the given temperature.
    void Start(int32_t temperature = 2) {
        // The tile set goes in before the assembly text.
        // BindingPotentialSumsTheGluesFacingTheLocation calls Start again on the same space for
        // each case, so loading must also drop the tiles of the case before.
        ReadTileSetText(space.TileSet(), kTiles);
        ReadAssemblyText(space, "p.tds\nTemperature=" + std::to_string(temperature) + "\n");
        // Drops whatever loading posted, so a test that counts messages sees only those of its own
        // operations.
        env.sink.Clear();
    }
    const QorTileType& T(const char* name) { return space.TileSet().TileTypeByName(name); }
    // Gives the index a cell holds when a tile of this type is on it, for comparing with
    // GetCellValue and with recorded values.
    int32_t P(const char* name) { return space.TileSet().IndexOfName(name); }
    bool Add(int32_t x, int32_t y, const char* name) { return space.AddTile(Location(x, y, 0), T(name)); }

    // Declared before the space, so it is constructed first and destroyed last: the environment is
    // in place for the whole life of the space.
    QorTestEnvironment env;
    QorTileSpace space{QorDimension::Two};
};

TEST_F(QorTileSpacePlacement, BindingPotentialSumsTheGluesFacingTheLocation) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int32_t, int32_t, const char*>> tiles;
        int32_t expected;
    };
    // Only the glue on the side touching (0,0) counts. With all four sides that is 3 + 1 + 2 + 2 =
    // 8, though the labels x, m, w and e all differ; with NEG to the north and W2 to the east it
    // is -1 + 2 = 1. Diagonal BIG tiles share no side with the location and give 0.
    const Case cases[] = {
        {"nothing around", {}, 0},
        {"north neighbour's south glue", {{0, 1, "S3"}}, 3},
        {"south neighbour's north glue", {{0, -1, "N1"}}, 1},
        {"east neighbour's west glue", {{1, 0, "W2"}}, 2},
        {"west neighbour's east glue", {{-1, 0, "E2"}}, 2},
        {"glues facing away", {{0, 1, "N2"}, {0, -1, "S3"}, {1, 0, "E2"}, {-1, 0, "W2"}}, 0},
        {"diagonal neighbours", {{1, 1, "BIG"}, {-1, -1, "BIG"}}, 0},
        {"negative strength", {{0, 1, "NEG"}, {1, 0, "W2"}}, 1},
        {"all four sides, labels ignored", {{0, 1, "S3"}, {0, -1, "N1"}, {1, 0, "W2"}, {-1, 0, "E2"}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At temperature 10 no frontier can appear: the strongest glues in kTiles that could face
        // one location add up to 3 + 2 + 2 + 2 = 9. The start also clears the last case; if S3
        // stayed at (0,1), the case after it would give 4 instead of 1.
        Start(10);
        for (const auto& [x, y, name] : c.tiles) ASSERT_TRUE(Add(x, y, name));
        EXPECT_EQ(space.BindingPotential(Location(0, 0, 0)), c.expected);
        EXPECT_TRUE(Consistent(space));
    }
}

// The tiles pile up around (0,0,0), so each expectation includes the ones before: 3 from U3 below,
// 3 + 2 = 5 with D2 above, 5 + 2 = 7 with W2 to the east.
TEST(QorTileSpacePlacement3D, BindingPotentialCountsUpAndDown) {
    QorTestEnvironment env;
    // The setting and the constructor argument name the same dimension, and the setting is made
    // before the space exists.
    env.settings.dimension = QorDimension::Three;
    QorTileSpace space(QorDimension::Three);
    ReadTileSetText(space.TileSet(), kTiles3D);
    ReadAssemblyText(space, "p.tds\nTemperature=10\n");
    auto add = [&](int32_t x, int32_t y, int32_t z, const char* name) {
        return space.AddTile(Location(x, y, z), space.TileSet().TileTypeByName(name));
    };
    ASSERT_TRUE(add(0, 0, -1, "U3"));
    EXPECT_EQ(space.BindingPotential(Location(0, 0, 0)), 3);
    ASSERT_TRUE(add(0, 0, 1, "D2"));
    EXPECT_EQ(space.BindingPotential(Location(0, 0, 0)), 5);
    ASSERT_TRUE(add(1, 0, 0, "W2"));
    EXPECT_EQ(space.BindingPotential(Location(0, 0, 0)), 7);
    EXPECT_EQ(space.BindingPotential(Location(0, 0, 2)), 0) << "D2 faces down, away from z = 2";
    EXPECT_TRUE(Consistent(space));
}

TEST_F(QorTileSpacePlacement, AddTileMakesNeighboursThatReachTheTemperatureFrontier) {
    Start();
    // N2's only glue has strength 2 and faces north, so (0,1) alone reaches temperature 2. The
    // other three sides stay empty.
    ASSERT_TRUE(Add(0, 0, "N2"));
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_EQ(space.GetCellValue(Location(0, 0, 0)), P("N2"));
    EXPECT_EQ(Members(space.Frontier()), std::vector<Location>{Location(0, 1, 0)});
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);
    EXPECT_EQ(space.GetCellStep(Location(0, 1, 0)), 0u);
    // The tile's own change comes first and the frontier it opened follows. Both have EmptyCell as
    // the old value because the space started empty.
    EXPECT_EQ(Changes(space, 0), (std::vector<Fields>{F(0, 0, 0, EmptyCell, P("N2")), F(0, 1, 0, EmptyCell, FrontierCell)}));

    // Two strength-1 glues reach temperature 2 together, not alone.
    ASSERT_TRUE(Add(5, 0, "N1"));
    EXPECT_EQ(space.GetCellValue(Location(5, 1, 0)), EmptyCell);
    // N1 at (5,0) gives (5,1) a potential of 1, below the temperature. W1 at (6,1) faces west onto
    // the same location and brings it to 1 + 1 = 2, so this second tile makes it frontier.
    ASSERT_TRUE(Add(6, 1, "W1"));
    EXPECT_EQ(space.GetCellValue(Location(5, 1, 0)), FrontierCell);
    EXPECT_EQ(Group(space, 0, FrontierGroup),
              (std::vector<Fields>{F(0, 1, 0, EmptyCell, FrontierCell), F(5, 1, 0, EmptyCell, FrontierCell)}));
    EXPECT_EQ(space.TileCount(), 3);
    EXPECT_TRUE(Consistent(space));
    EXPECT_TRUE(StepZeroRecordMatchesCells(space));
}

// Shows the order in which a new tile's sides are marked, North, East, South, West, and that
// marking again changes only what needs it. RemoveTile rechecks in another order, tested in
// RemovalAtALaterStepRechecksInOffsetOrder.
TEST_F(QorTileSpacePlacement, MarkFrontierAroundVisitsTheSidesInDirectionOrder) {
    Start();
    ASSERT_TRUE(Add(0, 0, "BIG"));
    EXPECT_EQ(Group(space, 0, FrontierGroup),
              (std::vector<Fields>{F(0, 1, 0, EmptyCell, FrontierCell), F(1, 0, 0, EmptyCell, FrontierCell),
                                   F(0, -1, 0, EmptyCell, FrontierCell), F(-1, 0, 0, EmptyCell, FrontierCell)}));
    // A frontier neighbour is not marked again; a dead one that reaches the
    // temperature comes back; tiles are left alone.
    ASSERT_TRUE(space.MarkDead(Location(0, 1, 0)));
    // P takes the western frontier location, so its change leaves the frontier group for the tile
    // group. That is why (-1,0) is absent from the list expected below.
    ASSERT_TRUE(Add(-1, 0, "P"));
    space.MarkFrontierAround(Location(0, 0, 0));
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);
    EXPECT_FALSE(space.Dead().Contains(Location(0, 1, 0)));
    EXPECT_EQ(space.GetCellValue(Location(-1, 0, 0)), P("P"));
    EXPECT_EQ(Group(space, 0, DeadGroup), std::vector<Fields>{});
    // The record keeps one change per location, with the value before the step and the latest
    // value. (0,1) went from empty to frontier to dead to frontier, so it reads EmptyCell to
    // FrontierCell; having left the group and come back, it now stands last instead of first.
    EXPECT_EQ(Group(space, 0, FrontierGroup),
              (std::vector<Fields>{F(1, 0, 0, EmptyCell, FrontierCell), F(0, -1, 0, EmptyCell, FrontierCell),
                                   F(0, 1, 0, EmptyCell, FrontierCell)}));
    // A second call finds each side either frontier or a tile, so it must add no change.
    const size_t changes = space.ChangeCount(0);
    space.MarkFrontierAround(Location(0, 0, 0));
    EXPECT_EQ(space.ChangeCount(0), changes);
    EXPECT_TRUE(Consistent(space));
    EXPECT_TRUE(StepZeroRecordMatchesCells(space));
}

TEST_F(QorTileSpacePlacement, AddTileTakesMarkersButNotTiles) {
    Start();
    ASSERT_TRUE(Add(0, 0, "BIG"));
    ASSERT_TRUE(space.MarkDead(Location(1, 0, 0)));
    // BIG opened four locations and one was marked dead, which leaves three.
    ASSERT_EQ(space.Frontier().Size(), 3u);

    ASSERT_TRUE(Add(1, 0, "P"));  // the dead location
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.GetCellValue(Location(1, 0, 0)), P("P"));
    EXPECT_EQ(Group(space, 0, DeadGroup), std::vector<Fields>{});
    // The dead mark was made and replaced within the same step, so P's change starts from
    // EmptyCell, not DeadCell, and the dead group is empty.
    EXPECT_EQ(Group(space, 0, TileGroup),
              (std::vector<Fields>{F(0, 0, 0, EmptyCell, P("BIG")), F(1, 0, 0, EmptyCell, P("P"))}));

    ASSERT_TRUE(Add(0, 1, "P"));  // a frontier location
    EXPECT_FALSE(space.Frontier().Contains(Location(0, 1, 0)));
    // Three frontier locations less the one P has taken. P has no glue and opens none in exchange.
    EXPECT_EQ(space.Frontier().Size(), 2u);
    EXPECT_EQ(space.TileCount(), 3);
    EXPECT_TRUE(Consistent(space));

    // Taken before the two refused calls, so that any trace of them in the record or the frontier
    // shows.
    const auto changes = Changes(space, 0);
    const auto frontier = Members(space.Frontier());
    QorTileType ghost;
    ghost.name = "ghost";
    EXPECT_FALSE(Add(0, 0, "N2")) << "a tile is there";
    // The location is frontier and would take a tile, so only the unknown tile type can be the
    // reason for the refusal.
    EXPECT_FALSE(space.AddTile(Location(0, -1, 0), ghost)) << "not in the tile set";
    EXPECT_EQ(space.GetCellValue(Location(0, 0, 0)), P("BIG"));
    EXPECT_EQ(space.GetCellValue(Location(0, -1, 0)), FrontierCell);
    EXPECT_EQ(Changes(space, 0), changes);
    EXPECT_EQ(Members(space.Frontier()), frontier);
    EXPECT_EQ(space.TileCount(), 3);
}

// A refused or empty operation must not even open a record for step 0. RemoveTile still returns
// true on an empty location: having nothing to remove counts as success, whereas MarkDead returns
// false there.
TEST_F(QorTileSpacePlacement, RefusedAddTileCreatesNoRecord) {
    Start();
    QorTileType ghost;
    ghost.name = "ghost";
    EXPECT_FALSE(space.AddTile(Location(0, 0, 0), ghost));
    EXPECT_FALSE(space.History().HasRecord(0));
    EXPECT_TRUE(space.RemoveTile(Location(0, 0, 0)));
    EXPECT_FALSE(space.History().HasRecord(0)) << "removing nothing records nothing";
    EXPECT_FALSE(space.MarkDead(Location(0, 0, 0)));
    EXPECT_FALSE(space.History().HasRecord(0));
    EXPECT_EQ(space.TileCount(), 0);
}

TEST_F(QorTileSpacePlacement, RemoveTileOnAnEmptyLocationRecordsNothing) {
    Start();
    ASSERT_TRUE(Add(0, 0, "N2"));
    const auto changes = Changes(space, 0);
    // The recheck that comes with a removal must not disturb the frontier location: N2 below still
    // gives it 2, so its mark agrees with its support and stays.
    for (Location at : {Location(4, 4, 0), Location(0, 1, 0)}) {  // empty, frontier
        EXPECT_TRUE(space.RemoveTile(at));
        EXPECT_EQ(Changes(space, 0), changes);
    }
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_TRUE(Consistent(space));
}

// The removal rechecks the location and its four sides in a fixed order:
// marks that lost their support go, tiles stay.
TEST_F(QorTileSpacePlacement, RemoveTileClearsTheMarksItSupported) {
    Start();
    ASSERT_TRUE(Add(0, 0, "BIG"));
    ASSERT_TRUE(space.MarkDead(Location(0, 1, 0)));
    ASSERT_TRUE(Add(-1, 0, "P"));
    // BIG now has one neighbour of each kind: dead to the north, frontier to the east and south, a
    // tile to the west. Without BIG the three marked locations fall to potential 0 and become
    // empty, while P stays, since a removal does not take away neighbouring tiles.
    ASSERT_TRUE(space.RemoveTile(Location(0, 0, 0)));

    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.GetCellValue(Location(-1, 0, 0)), P("P"));
    EXPECT_EQ(Group(space, 0, TileGroup), (std::vector<Fields>{F(-1, 0, 0, EmptyCell, P("P"))}));
    EXPECT_EQ(Group(space, 0, DeadGroup), std::vector<Fields>{});
    EXPECT_EQ(Group(space, 0, FrontierGroup), std::vector<Fields>{});
    // Everything BIG brought and took away again within step 0 leaves no change.
    EXPECT_EQ(Group(space, 0, EmptyGroup), std::vector<Fields>{});
    EXPECT_TRUE(Consistent(space));
    EXPECT_TRUE(StepZeroRecordMatchesCells(space));
}

TEST_F(QorTileSpacePlacement, RemovedTileLeavesAFrontierWhereItsNeighboursStillReach) {
    Start();
    ASSERT_TRUE(Add(0, 0, "E2"));
    ASSERT_TRUE(Add(1, 0, "P"));  // held by E2's glue
    // With P gone, E2's east glue still gives (1,0) a potential of 2, so the location goes
    // straight to frontier. The record then says EmptyCell to FrontierCell and shows nothing of P.
    ASSERT_TRUE(space.RemoveTile(Location(1, 0, 0)));
    EXPECT_EQ(space.GetCellValue(Location(1, 0, 0)), FrontierCell);
    EXPECT_EQ(Members(space.Frontier()), std::vector<Location>{Location(1, 0, 0)});
    EXPECT_EQ(Group(space, 0, FrontierGroup), (std::vector<Fields>{F(1, 0, 0, EmptyCell, FrontierCell)}));
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_TRUE(Consistent(space));
}

// A negative glue holds a dead location below the temperature; removing the
// tile that carries it lets the location reach it again.
TEST_F(QorTileSpacePlacement, RemovingANegativeGlueRevivesADeadNeighbour) {
    Start();
    ASSERT_TRUE(Add(0, 0, "E2"));
    // The order matters: (1,0) must be marked dead while E2 alone gives it 2, because MarkDead
    // takes only frontier locations. With NEG placed first the potential would never pass 2 - 1 =
    // 1 and there would be no frontier to retire.
    ASSERT_TRUE(space.MarkDead(Location(1, 0, 0)));
    ASSERT_TRUE(Add(1, 1, "NEG"));
    ASSERT_EQ(space.BindingPotential(Location(1, 0, 0)), 1);
    ASSERT_TRUE(space.IsDead(Location(1, 0, 0)));

    // Takes the -1 away, so (1,0) is back at 2. The recheck covers the sides of the removed tile,
    // and (1,0) is the one to its south.
    ASSERT_TRUE(space.RemoveTile(Location(1, 1, 0)));
    EXPECT_EQ(space.GetCellValue(Location(1, 0, 0)), FrontierCell);
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(Members(space.Frontier()), std::vector<Location>{Location(1, 0, 0)});
    EXPECT_EQ(Group(space, 0, FrontierGroup), (std::vector<Fields>{F(1, 0, 0, EmptyCell, FrontierCell)}));
    EXPECT_EQ(Group(space, 0, DeadGroup), std::vector<Fields>{});
    EXPECT_TRUE(Consistent(space));
    EXPECT_TRUE(StepZeroRecordMatchesCells(space));
}

TEST_F(QorTileSpacePlacement, RemoveTileWhoseTileTypeLeftTheSetFails) {
    Start();
    ASSERT_TRUE(Add(2, 2, "P"));  // the last tile type
    const auto changes = Changes(space, 0);
    // Removing the last type shifts no other index. The cell at (2,2) keeps its old index, 8 of
    // the nine types 0 to 8, which now equals the tile type count and names no type.
    ASSERT_TRUE(space.TileSet().RemoveTileType(size_t(P("P"))));

    // Unlike removal from an empty location this fails, and it leaves the cell, the tile count and
    // the record as they were. Consistent still holds because it counts the stale index as a tile.
    EXPECT_FALSE(space.RemoveTile(Location(2, 2, 0)));
    EXPECT_EQ(space.GetCellValue(Location(2, 2, 0)), int32_t(space.TileSet().TileTypeCount()));
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_EQ(Changes(space, 0), changes);
    EXPECT_TRUE(Consistent(space));
}

TEST_F(QorTileSpacePlacement, RecomputeAroundChangesOnlyMarksThatDisagreeWithTheirSupport) {
    Start();
    ASSERT_TRUE(Add(0, 0, "N2"));
    ASSERT_TRUE(Add(3, 3, "E2"));
    ASSERT_TRUE(space.MarkDead(Location(4, 3, 0)));
    const auto changes = Changes(space, 0);
    // A tile, a frontier location that N2 still supports, and a place with nothing near it: all
    // agree with their support. None has (4,3) as itself or a neighbour, so the dead mark there is
    // not rechecked yet.
    for (Location at : {Location(0, 0, 0), Location(0, 1, 0), Location(9, 9, 0)}) space.RecomputeAround(at);
    EXPECT_EQ(Changes(space, 0), changes);
    EXPECT_EQ(space.GetCellValue(Location(0, 0, 0)), P("N2")) << "a tile is left as it is";
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), FrontierCell);

    // A dead location that still reaches the temperature is taken back.
    space.RecomputeAround(Location(3, 3, 0));
    EXPECT_EQ(space.GetCellValue(Location(4, 3, 0)), FrontierCell);
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(Group(space, 0, FrontierGroup),
              (std::vector<Fields>{F(0, 1, 0, EmptyCell, FrontierCell), F(4, 3, 0, EmptyCell, FrontierCell)}));
    EXPECT_TRUE(Consistent(space));
}

TEST_F(QorTileSpacePlacement, MarkDeadRetiresOnlyFrontierLocations) {
    Start();
    ASSERT_TRUE(Add(0, 0, "BIG"));
    ASSERT_TRUE(Add(0, -1, "P"));
    // This leaves the sides of BIG as a tile to the south, a dead location to the west, and
    // frontier to the north and east, so each kind of cell can be tried below.
    ASSERT_TRUE(space.MarkDead(Location(-1, 0, 0)));
    const auto changes = Changes(space, 0);
    // The successful MarkDead above posted its own message, which must not be counted with those
    // checked below.
    env.sink.Clear();

    for (Location at : {Location(7, 7, 0), Location(0, 0, 0), Location(-1, 0, 0), Location(0, -1, 0)}) {
        SCOPED_TRACE(LocationText(at, false));  // empty, tile, dead, tile
        EXPECT_FALSE(space.MarkDead(at));
    }
    EXPECT_EQ(Changes(space, 0), changes);
    EXPECT_TRUE(env.sink.posts.empty());

    ASSERT_TRUE(space.MarkDead(Location(0, 1, 0)));
    EXPECT_EQ(space.GetCellValue(Location(0, 1, 0)), DeadCell);
    EXPECT_EQ(space.GetCellStep(Location(0, 1, 0)), 0u);
    // The set is ordered by y before x, so (-1,0) comes before (0,1). The group below follows the
    // order of marking instead, which here gives the same sequence.
    EXPECT_EQ(Members(space.Dead()), (std::vector<Location>{Location(-1, 0, 0), Location(0, 1, 0)}));
    EXPECT_EQ(Members(space.Frontier()), std::vector<Location>{Location(1, 0, 0)});
    EXPECT_EQ(Group(space, 0, DeadGroup),
              (std::vector<Fields>{F(-1, 0, 0, EmptyCell, DeadCell), F(0, 1, 0, EmptyCell, DeadCell)}));
    // One message for the one success; the four refused calls posted nothing.
    ASSERT_EQ(env.sink.posts.size(), 1u);
    EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Debug);
    EXPECT_EQ(env.sink.posts[0].text, "Location (0,1) being removed from frontier - no fitting tile type\n");
    EXPECT_TRUE(env.sink.posts[0].append);
    EXPECT_TRUE(Consistent(space));
}

TEST(QorTileSpacePlacement3D, RemovalRechecksUpAndDownLast) {
    QorTestEnvironment env;
    env.settings.dimension = QorDimension::Three;
    QorTileSpace space(QorDimension::Three);
    ReadTileSetText(space.TileSet(), kTiles3D);
    ReadAssemblyText(space, "p.tds\nTemperature=2\n");
    const int32_t big = space.TileSet().IndexOfName("BIG");
    ASSERT_TRUE(space.AddTile(Location(0, 0, 0), space.TileSet().TileTypeByName("BIG")));
    // In three dimensions marking goes through the four sides of the plane first, then Up, then
    // Down.
    EXPECT_EQ(Group(space, 0, FrontierGroup),
              (std::vector<Fields>{F(0, 1, 0, EmptyCell, FrontierCell), F(1, 0, 0, EmptyCell, FrontierCell),
                                   F(0, -1, 0, EmptyCell, FrontierCell), F(-1, 0, 0, EmptyCell, FrontierCell),
                                   F(0, 0, 1, EmptyCell, FrontierCell), F(0, 0, -1, EmptyCell, FrontierCell)}));
    env.sink.Clear();
    ASSERT_FALSE(space.MarkDead(Location(2, 3, 4)));
    ASSERT_TRUE(space.MarkDead(Location(0, 0, 1)));
    // The message gives x and y only, so the location (0,0,1) appears as (0,0). There is a single
    // text, so the refused call on the empty location posted none.
    EXPECT_EQ(env.sink.Texts(QorPostedMessage::Debug),
              std::vector<std::string>{"Location (0,0) being removed from frontier - no fitting tile type\n"});

    ASSERT_TRUE(space.RemoveTile(Location(0, 0, 0)));
    // Placed and removed within step 0: no change is left.
    EXPECT_EQ(Changes(space, 0), std::vector<Fields>{});
    (void)big;
    EXPECT_EQ(space.TileCount(), 0);
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_TRUE(Consistent(space));
}

// Random additions, removals and dead marks over a window that straddles the
// space's bounds (so the space grows on the way): after every operation the
// counts and sets agree with the cells, and step 0's record with the cells.
TEST(QorTileSpacePlacementMix, CountsAndSetsFollowEveryOperation) {
    struct Case {
        QorDimension dimension;
        const char* tiles;
        // How far z is drawn to either side of the starting corner's z; 0 keeps all locations at z
        // = 0, as two dimensions need.
        int zRange;
    };
    const Case cases[] = {{QorDimension::Two, kTiles, 0}, {QorDimension::Three, kTiles3D, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dimension " + std::to_string(int(c.dimension)));
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        QorTileSpace space(c.dimension);
        ReadTileSetText(space.TileSet(), c.tiles);
        ReadAssemblyText(space, "p.tds\nTemperature=2\n");
        const unsigned types = space.TileSet().TileTypeCount();
        // The upper corner of the bounds before any tile is placed. It is kept because the space
        // grows during the run and MaxCorner moves with it.
        const Location origin = space.MaxCorner();

        // A fixed seed makes the run repeatable, so the operation number in a failure message can
        // be reached again.
        std::mt19937 draw(515 + unsigned(c.dimension));
        // Gives 0 to n - 1 and needs n above zero, since it takes a remainder. The draw from the
        // frontier below is therefore made only when the frontier is not empty.
        auto below = [&](int n) { return int(draw() % unsigned(n)); };
        auto pick = [&] {
            int z = c.zRange ? origin.z - c.zRange + below(2 * c.zRange + 1) : 0;
            // x runs from 6 below the corner to 5 above it, y from 6 below to 3 above. The window
            // is small, so additions, removals and marks often meet on the same or neighbouring
            // locations.
            return Location(origin.x - 6 + below(12), origin.y - 6 + below(10), z);
        };
        int added = 0, removed = 0, retired = 0;
        for (int op = 0; op < 600; ++op) {
            // Of ten kinds, 0 to 4 add a tile, 5 to 7 remove one and 8 and 9 mark a frontier
            // location dead. Additions outweigh removals so that the assembly builds up.
            int kind = below(10);
            if (kind < 5) {
                Location at = pick();
                // Empty, frontier and dead cells are all negative and all accept a tile. AddTile
                // must succeed exactly on these, as the type drawn is always in the set.
                bool free = space.PeekCellValue(at) < 0;
                bool ok = space.AddTile(at, space.TileSet().TileTypeAt(size_t(below(int(types)))));
                ASSERT_EQ(ok, free) << "op " << op;
                added += ok;
            } else if (kind < 8) {
                Location at = pick();
                // RemoveTile returns true whether or not a tile was there, so its result cannot be
                // counted; only a tile seen beforehand adds to the removals.
                bool hadTile = space.PeekCellValue(at) >= 0;
                ASSERT_TRUE(space.RemoveTile(at));
                ASSERT_EQ(space.PeekCellValue(at) >= 0, false);
                removed += hadTile;
            } else if (!space.Frontier().Empty()) {
                Location at = space.Frontier().Nth(size_t(below(int(space.Frontier().Size()))));
                ASSERT_TRUE(space.MarkDead(at));
                ++retired;
            }
            ASSERT_TRUE(Consistent(space)) << "op " << op;
            ASSERT_EQ(space.TileCount(), added - removed) << "op " << op;
            // Checked at operations 0, 25 and so on up to 575; the check after the loop covers the
            // last 24.
            if (op % 25 == 0) {
                ASSERT_TRUE(StepZeroRecordMatchesCells(space)) << "op " << op;
            }
        }
        EXPECT_TRUE(StepZeroRecordMatchesCells(space));
        // These bounds keep the test from passing with little done: each kind of operation must
        // really have taken effect many times.
        EXPECT_GT(added, 50);
        EXPECT_GT(removed, 20);
        EXPECT_GT(retired, 10);
        EXPECT_GT(space.MaxCorner().x, origin.x) << "the window crosses the bounds";
    }
}

}  // namespace

// The order in which a removal rechecks its surroundings shows in the record
// of a step after the seed: the tile's own location, then East, North, West,
// South (and Up, Down in three dimensions). The hub's glues fit no tile type,
// so one growth step only marks its four neighbours dead; removing the hub
// at step 1 then empties them again, in that order.
TEST(QorTileSpacePlacementOrder, RemovalAtALaterStepRechecksInOffsetOrder) {
    for (QorDimension dimension : {QorDimension::Two, QorDimension::Three}) {
        SCOPED_TRACE(int(dimension));
        QorTestEnvironment env;
        env.settings.dimension = dimension;
        QorTileSpace space(dimension);
        std::string hub = "TILENAME hub\nNORTHBIND 2\nNORTHLABEL a\nEASTBIND 2\nEASTLABEL b\nSOUTHBIND 2\n"
                          "SOUTHLABEL c\nWESTBIND 2\nWESTLABEL d\n";
        if (IsThreeD(dimension)) hub += "UPBIND 2\nUPLABEL u\nDOWNBIND 2\nDOWNLABEL v\n";
        ReadTileSetText(space.TileSet(), hub + "CREATE\n\nTILENAME plain\nCREATE\n");
        ReadAssemblyText(space, "h.tds\nTemperature=2\nhub 0 0 0\n");
        // Returns false because no tile attaches: plain has no glue to match the hub's. The step
        // still counts, and its record holds the change from frontier to dead for each neighbour.
        ASSERT_FALSE(space.AdvanceOneStep());
        ASSERT_EQ(space.CurrentStep(), 1u);
        ASSERT_EQ(space.Dead().Size(), IsThreeD(dimension) ? 6u : 4u);

        ASSERT_TRUE(space.RemoveTile(Location(0, 0, 0)));
        // The hub is the first tile type, hence the old value 0. The neighbours' old value is
        // FrontierCell, not DeadCell: each was frontier before step 1, and its change to dead and
        // then to empty within the step is kept as one.
        std::vector<Fields> expected{F(0, 0, 0, 0, EmptyCell), F(1, 0, 0, FrontierCell, EmptyCell),
                                     F(0, 1, 0, FrontierCell, EmptyCell), F(-1, 0, 0, FrontierCell, EmptyCell),
                                     F(0, -1, 0, FrontierCell, EmptyCell)};
        if (IsThreeD(dimension)) {
            expected.push_back(F(0, 0, 1, FrontierCell, EmptyCell));
            expected.push_back(F(0, 0, -1, FrontierCell, EmptyCell));
        }
        // The empty group is filled here, unlike in the removals at step 0, because these cells
        // were not empty when the step began. A change is dropped only when a location returns to
        // the value it had before the step.
        EXPECT_EQ(Group(space, 1, EmptyGroup), expected);
        EXPECT_EQ(Group(space, 1, DeadGroup), std::vector<Fields>{});
        EXPECT_TRUE(Consistent(space));
    }
}

namespace {
TEST_F(QorTileSpacePlacement, SwitchingFrontierLocationsMovesThemBetweenTheSetsWithoutAStepChange) {
    Start();
    ASSERT_TRUE(Add(0, 0, "N2"));
    const Location above(0, 1, 0);
    size_t changes = space.ChangeCount(0);
    // Only a frontier location can be switched off, only a dead one on.
    EXPECT_FALSE(space.SwitchFrontierLocation(above, true));
    ASSERT_TRUE(space.SwitchFrontierLocation(above, false));
    EXPECT_EQ(space.GetCellValue(above), DeadCell);
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_EQ(Members(space.Dead()), std::vector<Location>{above});
    EXPECT_FALSE(space.SwitchFrontierLocation(above, false));
    ASSERT_TRUE(space.SwitchFrontierLocation(above, true));
    EXPECT_EQ(space.GetCellValue(above), FrontierCell);
    EXPECT_EQ(Members(space.Frontier()), std::vector<Location>{above});
    EXPECT_TRUE(space.Dead().Empty());
    // Off and on again leaves the record of step 0 with as many changes as before the switches.
    EXPECT_EQ(space.ChangeCount(0), changes);
    EXPECT_EQ(space.TileCount(), 1);
    EXPECT_TRUE(Consistent(space));
}
}  // namespace
