// The tile space's geometry: bounds after a reset, growth with its margin and
// re-indexing, the index <-> location mapping, the cell store, the read-only
// queries of the views, and the locations the space refuses.
#include "AssemblyText.h"
#include "CellStore.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// S binds strongly to the north and east, A attaches east of S or A, P and Q
// bind nothing.
const char kTiles[] =
    "TILENAME S\nNORTHBIND 2\nEASTBIND 2\nNORTHLABEL n\nEASTLABEL e\nCREATE\n\n"
    "TILENAME A\nWESTBIND 2\nEASTBIND 2\nWESTLABEL e\nEASTLABEL e\nCREATE\n\n"
    "TILENAME P\nCREATE\n\n"
    "TILENAME Q\nLABEL q\nCREATE\n";

// The same roles in three dimensions: U binds upwards too.
const char kTiles3D[] =
    "TILENAME U\nEASTBIND 2\nUPBIND 2\nEASTLABEL e\nUPLABEL u\nCREATE\n\n"
    "TILENAME A\nWESTBIND 2\nEASTBIND 2\nWESTLABEL e\nEASTLABEL e\nCREATE\n\n"
    "TILENAME P\nCREATE\n";

using Key = std::tuple<int32_t, int32_t, int32_t>;
using CellMap = std::map<Key, std::pair<int32_t, uint32_t>>;

// Every cell that is not EmptyCell, by location, with its value and step.
CellMap NonEmptyCells(const QorTileSpace& space) {
    // The map is ordered by location, so two snapshots compare equal whatever order the store
    // visits its cells in.
    CellMap cells;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t step) {
        cells[Key(at.x, at.y, at.z)] = {value, step};
    });
    return cells;
}

// Copies the locations in the set's own iteration order, so comparing two of these vectors also
// notices a change of order, not just of membership. The copy is detached from the space and stays
// valid while the set changes.
std::vector<Location> Members(const QorLocationSet& set) { return {set.begin(), set.end()}; }

// The search text is the common beginning of the growth messages, so the count does not depend on
// the sizes or coordinates that follow it.
int GrowthPosts(const QorTestEnvironment& env) { return env.sink.Count(QorPostedMessage::Debug, "Growing space"); }

// The corners are inclusive. The extents need 64 bits because a side may span nearly the whole
// int32 range, which is 2^32 - 1 cells and too many for a 32-bit integer.
struct Bounds {
    Location min, max;
    int64_t width, height, depth;
};
// Reads the corners and the extents through separate getters, so a comparison also catches an
// extent that no longer fits its corners.
Bounds BoundsOf(const QorTileSpace& space) {
    return {space.MinCorner(), space.MaxCorner(), space.GetWidth(), space.GetHeight(), space.GetDepth()};
}
void ExpectSameBounds(const Bounds& a, const Bounds& b) {
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.depth, b.depth);
}

// Every linear index of the bounds maps to a location inside them and back.
void ExpectIndexRoundTrip(QorTileSpace& space) {
    // The product is formed in 64 bits. A new flat space gives 31 * 31 * 1 = 961 cells.
    const int64_t cells = int64_t(space.GetWidth()) * space.GetHeight() * space.GetDepth();
    const Location lo = space.MinCorner(), hi = space.MaxCorner();
    EXPECT_EQ(space.CellIndex(lo), 0);
    EXPECT_EQ(space.CellIndex(hi), cells - 1);
    // This walks the whole box, so use it with modest bounds: the grown flat space below has 261 *
    // 244 = 63684 cells, the grown deep one 58 * 16 * 58 = 53824.
    for (int64_t i = 0; i < cells; ++i) {
        Location at = space.CellLocation(i);
        // ASSERT leaves the helper at the first bad index, which avoids thousands of repeated
        // failures. The calling test itself carries on.
        ASSERT_TRUE(at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y && at.z >= lo.z && at.z <= hi.z)
            << "index " << i;
        ASSERT_EQ(space.CellIndex(at), i) << "index " << i;
    }
}

TEST(QorTileSpaceGeometry, NewSpacesHaveTheResetBoundsAndState) {
    // The environment comes before the space in every test, because the constructor already posts
    // its size message to the sink and that post is checked below.
    QorTestEnvironment env;
    QorTileSpace flat(QorDimension::Two);
    // Both corners belong to the space, so -10 to 20 is 20 + 10 + 1 = 31 cells a side.
    EXPECT_EQ(flat.MinCorner(), Location(-10, -10, 0));
    EXPECT_EQ(flat.MaxCorner(), Location(20, 20, 0));
    EXPECT_EQ(flat.GetWidth(), 31);
    EXPECT_EQ(flat.GetHeight(), 31);
    EXPECT_EQ(flat.GetDepth(), 1);
    EXPECT_EQ(flat.LastDirection(), West);
    EXPECT_EQ(flat.Temperature(), 2);
    EXPECT_EQ(flat.CurrentStep(), 0u);
    EXPECT_EQ(flat.TileCount(), 0);
    EXPECT_FALSE(flat.IsReplay());
    EXPECT_EQ(flat.History().RecordCount(), 0u);
    // Bounds alone cost no storage; pages appear when cells are written.
    EXPECT_EQ(flat.Cells().PageCount(), 0u);

    // The setting is switched before the second space is built, so that it agrees with the
    // constructor argument.
    env.settings.dimension = QorDimension::Three;
    QorTileSpace deep(QorDimension::Three);
    EXPECT_EQ(deep.MinCorner(), Location(-5, -5, -5));
    EXPECT_EQ(deep.MaxCorner(), Location(10, 10, 10));
    EXPECT_EQ(deep.GetWidth(), 16);
    EXPECT_EQ(deep.GetHeight(), 16);
    EXPECT_EQ(deep.GetDepth(), 16);
    EXPECT_EQ(deep.LastDirection(), Down);

    // Both spaces exist by now, so each size message has to occur exactly once in the collected
    // texts.
    auto sizes = env.sink.Texts(QorPostedMessage::Debug);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), "Setting tile space size to (31,31)\n"), 1);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), "Setting tile space size to (16,16,16)\n"), 1);
    // rfind with start position 0 can match only at the beginning of the text, which makes it a
    // prefix test.
    for (const auto& post : env.sink.posts)
        if (post.text.rfind("Setting tile space size", 0) == 0) {
            EXPECT_TRUE(post.append);
        }
}

TEST(QorTileSpaceGeometry, ResetEmptiesCellsSetsAndHistory) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS 0 0\n");
    // 300 lies past the default right edge of 20, so this placement grows the bounds and gives the
    // reset something to restore.
    ASSERT_TRUE(space.AddTile(Location(300, 0, 0), space.TileSet().TileTypeByName("P")));
    // (0,1) is the frontier cell north of the seed S. Marking it fills the dead set, which the
    // reset must empty too.
    ASSERT_TRUE(space.MarkDead(Location(0, 1, 0)));
    // The seed S and the added P are counted; the dead mark is not a tile.
    ASSERT_EQ(space.TileCount(), 2);

    // With false the seed list goes as well, unlike the reset made by SetDimension further down,
    // which puts the seed back.
    space.ResetSpace(false);
    EXPECT_EQ(space.MinCorner(), Location(-10, -10, 0));
    EXPECT_EQ(space.MaxCorner(), Location(20, 20, 0));
    EXPECT_TRUE(NonEmptyCells(space).empty());
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_TRUE(space.Dead().Empty());
    EXPECT_EQ(space.TileCount(), 0);
    EXPECT_EQ(space.History().RecordCount(), 0u);
    EXPECT_TRUE(space.SeedList().empty());
}

// Setting the bounds directly also empties the space; the tile count has to
// follow, since no cell holds a tile any more.
TEST(QorTileSpaceGeometry, SetSpaceBoundsEmptiesTheSpace) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS 0 0\nA 1 0\n");
    ASSERT_EQ(space.TileCount(), 2);
    // Drops the messages of construction and loading, so the single post expected below can come
    // only from SetSpaceBounds.
    env.sink.Clear();

    // Inclusive corners again: 0 to 4 is five columns and 0 to 2 is three rows. The seed is not
    // placed again, hence the tile count of 0 below.
    space.SetSpaceBounds(Location(0, 0, 0), Location(4, 2, 0));
    EXPECT_EQ(space.GetWidth(), 5);
    EXPECT_EQ(space.GetHeight(), 3);
    EXPECT_EQ(space.GetDepth(), 1);
    ASSERT_EQ(env.sink.posts.size(), 1u);
    EXPECT_EQ(env.sink.posts[0].text, "Setting tile space size to (5,3)\n");
    EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Debug);
    EXPECT_TRUE(env.sink.posts[0].append);
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_TRUE(NonEmptyCells(space).empty());
    EXPECT_TRUE(space.Frontier().Empty());
    EXPECT_EQ(space.History().RecordCount(), 0u);
    EXPECT_EQ(space.TileCount(), 0);
}

// One location outside the default bounds, with the bounds and the exact message expected after
// growing to it. The message also serves as the trace label of the case.
struct GrowthCase {
    QorDimension dimension;
    Location at;
    Location min, max;
    const char* message;
};

TEST(QorTileSpaceGeometry, GrowthAddsTheMarginOnTheOverflowingSidesOnly) {
    // The margin is 200 cells in two dimensions and 40 in three, measured from the requested
    // coordinate and not from the old edge. For x = 25 the new right edge is 25 + 200 = 225, so
    // the width is 225 + 10 + 1 = 236. A side that the location does not overflow stays where it
    // was, and a location that overflows on two axes grows both at once with one message.
    const GrowthCase cases[] = {
        {QorDimension::Two, {25, 0, 0}, {-10, -10, 0}, {225, 20, 0},
         "Growing space (31,31) -> (236,31) for coords (25,0)\n"},
        {QorDimension::Two, {-15, 3, 0}, {-215, -10, 0}, {20, 20, 0},
         "Growing space (31,31) -> (236,31) for coords (-15,3)\n"},
        {QorDimension::Two, {0, 21, 0}, {-10, -10, 0}, {20, 221, 0},
         "Growing space (31,31) -> (31,232) for coords (0,21)\n"},
        {QorDimension::Two, {25, -30, 0}, {-10, -230, 0}, {225, 20, 0},
         "Growing space (31,31) -> (236,251) for coords (25,-30)\n"},
        {QorDimension::Three, {0, 0, 11}, {-5, -5, -5}, {10, 10, 51},
         "Growing space (16,16,16) -> (16,16,57) for coords (0,0,11)\n"},
        {QorDimension::Three, {0, 0, -6}, {-5, -5, -46}, {10, 10, 10},
         "Growing space (16,16,16) -> (16,16,57) for coords (0,0,-6)\n"},
        {QorDimension::Three, {-6, 12, 0}, {-46, -5, -5}, {10, 52, 10},
         "Growing space (16,16,16) -> (57,58,16) for coords (-6,12,0)\n"},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.message);
        // A new environment and space per case, so each growth starts from the default bounds.
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        QorTileSpace space(c.dimension);
        env.sink.Clear();

        // Reading a cell outside the bounds is itself what triggers the growth here; nothing is
        // written.
        EXPECT_EQ(space.GetCellValue(c.at), EmptyCell);
        EXPECT_EQ(space.MinCorner(), c.min);
        EXPECT_EQ(space.MaxCorner(), c.max);
        EXPECT_EQ(space.GetWidth(), c.max.x - c.min.x + 1);
        EXPECT_EQ(space.GetHeight(), c.max.y - c.min.y + 1);
        EXPECT_EQ(space.GetDepth(), c.max.z - c.min.z + 1);
        // ASSERT, because the lines after it index posts[0].
        ASSERT_EQ(env.sink.posts.size(), 1u);
        EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Debug);
        EXPECT_EQ(env.sink.posts[0].text, c.message);
        EXPECT_TRUE(env.sink.posts[0].append);
    }
}

TEST(QorTileSpaceGeometry, LocationsInsideTheBoundsDoNotGrow) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    const Bounds before = BoundsOf(space);
    // The edge locations are the interesting ones: a comparison that is off by one would grow the
    // space at (20,20) or (-10,-10).
    for (Location at : {Location(-10, -10, 0), Location(20, 20, 0), Location(20, -10, 0), Location(0, 0, 0)}) {
        EXPECT_GE(space.CellIndex(at), 0);
        EXPECT_EQ(space.GetCellValue(at), EmptyCell);
    }
    ExpectSameBounds(BoundsOf(space), before);
    EXPECT_EQ(GrowthPosts(env), 0);
}

TEST(QorTileSpaceGeometry, IndexAndLocationRoundTripBeforeAndAfterGrowth) {
    QorTestEnvironment env;
    {
        // The inner scope ends this space before the setting changes to three dimensions.
        QorTileSpace space(QorDimension::Two);
        ExpectIndexRoundTrip(space);
        // x = -40 is left of -10, so the left edge moves to -240; y = 33 is above 20, so the top
        // edge moves to 233. Indexes count from the minimum corner, so a location that was already
        // inside now has a different index.
        space.GrowToInclude(Location(-40, 33, 0));
        ASSERT_EQ(space.MinCorner(), Location(-240, -10, 0));
        ExpectIndexRoundTrip(space);
        // Row-major: x varies fastest.
        EXPECT_EQ(space.CellIndex(Location(-239, -10, 0)), 1);
        // One step in y passes a whole row, here 20 + 240 + 1 = 261 cells.
        EXPECT_EQ(space.CellIndex(Location(-240, -9, 0)), space.GetWidth());
    }
    env.settings.dimension = QorDimension::Three;
    {
        QorTileSpace space(QorDimension::Three);
        ExpectIndexRoundTrip(space);
        space.GrowToInclude(Location(-7, 0, 12));
        ASSERT_EQ(space.MinCorner(), Location(-47, -5, -5));
        ASSERT_EQ(space.MaxCorner(), Location(10, 10, 52));
        ExpectIndexRoundTrip(space);
        // z varies slowest: one step in z passes a whole layer of 58 * 16 = 928 cells.
        EXPECT_EQ(space.CellIndex(Location(-47, -5, -4)), int64_t(space.GetWidth()) * space.GetHeight());
    }
}

// Tiles, frontier and dead marks written at different steps, on both sides of
// the origin, keep value and step through growth in every direction.
TEST(QorTileSpaceGeometry, GrowthKeepsEveryCellWithItsStep) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    // Setting the seed makes the assembly, and with it the snapshots below, repeatable from run to
    // run.
    env.random.SeedRandom(4242, false);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS -8 -9\nS 15 12\nP 0 0\n");
    // Advancing before the next placement gives the cells different steps. If they all had one
    // step, a growth that overwrote steps could go unnoticed.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(space.CurrentStep(), 4u);
    ASSERT_TRUE(space.AddTile(Location(-9, 14, 0), space.TileSet().TileTypeByName("S")));
    // Taken by value, because MarkDead may change the set that begin() points into.
    const Location first = *space.Frontier().begin();
    ASSERT_TRUE(space.MarkDead(first));

    const CellMap cells = NonEmptyCells(space);
    const auto frontier = Members(space.Frontier());
    const auto dead = Members(space.Dead());
    const int32_t tiles = space.TileCount();
    ASSERT_FALSE(frontier.empty());
    ASSERT_FALSE(dead.empty());
    // Collects the distinct steps in the snapshot to prove that the setup really produced several.
    std::set<uint32_t> steps;
    for (const auto& [at, entry] : cells) steps.insert(entry.second);
    ASSERT_GT(steps.size(), 2u) << "cells from several steps";

    env.sink.Clear();
    // The same space grows through the whole list, so each target meets the bounds left by the one
    // before. By the last one the bottom edge is -700 - 200 = -900, so y = -900 lies exactly on it
    // and only x grows, to 900 + 200 = 1100.
    const Location targets[] = {{400, 0, 0}, {-500, 3, 0}, {2, 600, 0}, {-1, -700, 0}, {900, -900, 0}};
    for (const Location& at : targets) {
        SCOPED_TRACE(LocationText(at, false));
        const Bounds before = BoundsOf(space);
        EXPECT_EQ(space.GetCellValue(at), EmptyCell);
        // The expected corners are worked out from the bounds just before this growth, so the list
        // can be reordered or extended without new constants.
        Location min = before.min, max = before.max;
        if (at.x < min.x) min.x = at.x - 200;
        if (at.x > max.x) max.x = at.x + 200;
        if (at.y < min.y) min.y = at.y - 200;
        if (at.y > max.y) max.y = at.y + 200;
        EXPECT_EQ(space.MinCorner(), min);
        EXPECT_EQ(space.MaxCorner(), max);
        EXPECT_EQ(NonEmptyCells(space), cells);
        EXPECT_EQ(Members(space.Frontier()), frontier);
        EXPECT_EQ(Members(space.Dead()), dead);
        EXPECT_EQ(space.TileCount(), tiles);
        // The snapshots were compared by walking the store; this reads the same cells by location
        // through the space, which uses the new bounds. The cells lie inside them, so these reads
        // add no growth.
        for (const auto& [key, entry] : cells) {
            Location l(std::get<0>(key), std::get<1>(key), std::get<2>(key));
            EXPECT_EQ(space.GetCellValue(l), entry.first);
            EXPECT_EQ(space.GetCellStep(l), entry.second);
        }
    }
    // One message per target, and none from reading cells that were already inside.
    EXPECT_EQ(GrowthPosts(env), int(std::size(targets)));
}

TEST(QorTileSpaceGeometry, GrowthInThreeDimensionsKeepsEveryCell) {
    QorTestEnvironment env;
    env.settings.dimension = QorDimension::Three;
    QorTileSpace space(QorDimension::Three);
    ReadTileSetText(space.TileSet(), kTiles3D);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nU -4 -4 -4\nU 9 8 9\nP 0 0 0\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    const Location first = *space.Frontier().begin();
    ASSERT_TRUE(space.MarkDead(first));
    const CellMap cells = NonEmptyCells(space);
    const auto frontier = Members(space.Frontier());
    const auto dead = Members(space.Dead());
    // Three seed tiles, plus an east and an upward site beside each of the two U tiles, make 3 + 4
    // = 7 cells.
    ASSERT_GE(cells.size(), 7u);

    for (const Location& at : {Location(0, 0, 80), Location(0, 0, -90), Location(70, -60, 0)}) {
        SCOPED_TRACE(LocationText(at, true));
        const Bounds before = BoundsOf(space);
        // Grows by direct request, where the two-dimensional test grew by reading a cell. Corners,
        // cells and sets must come out the same way.
        space.GrowToInclude(at);
        // Same calculation with the margin of 40: z = 80 moves the upper z edge to 120, and
        // (70,-60,0) moves x to 110 and y to -100 while z stays.
        Location min = before.min, max = before.max;
        if (at.x < min.x) min.x = at.x - 40;
        if (at.x > max.x) max.x = at.x + 40;
        if (at.y < min.y) min.y = at.y - 40;
        if (at.y > max.y) max.y = at.y + 40;
        if (at.z < min.z) min.z = at.z - 40;
        if (at.z > max.z) max.z = at.z + 40;
        EXPECT_EQ(space.MinCorner(), min);
        EXPECT_EQ(space.MaxCorner(), max);
        EXPECT_EQ(NonEmptyCells(space), cells);
        EXPECT_EQ(Members(space.Frontier()), frontier);
        EXPECT_EQ(Members(space.Dead()), dead);
    }
}

TEST(QorTileSpaceGeometry, RefusedLocationsNeitherGrowNorStore) {
    const int32_t unset = Location::kUnset;
    struct Case {
        QorDimension dimension;
        Location at;
        const char* why;
    };
    const Case cases[] = {
        {QorDimension::Two, {0, 0, 1}, "z above the plane"},
        {QorDimension::Two, {3, 4, -1}, "z below the plane"},
        {QorDimension::Two, {unset, 0, 0}, "unset x"},
        {QorDimension::Two, {0, unset, 0}, "unset y"},
        {QorDimension::Two, {0, 0, unset}, "unset z"},
        {QorDimension::Two, {}, "unset location"},
        {QorDimension::Three, {0, unset, 0}, "unset y in three dimensions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        QorTileSpace space(c.dimension);
        ReadTileSetText(space.TileSet(), kTiles);
        // Taken after the tile set is read, so the comparison at the end covers the refused calls
        // alone.
        const Bounds before = BoundsOf(space);
        const size_t pages = space.Cells().PageCount();

        // Each entry point has its own answer for a location it cannot hold: an index of -1,
        // EmptyCell as value, UINT32_MAX as step. Callers have to test for these, because the
        // reads do not report an error in another way.
        EXPECT_FALSE(space.CanHold(c.at));
        EXPECT_EQ(space.CellIndex(c.at), -1);
        EXPECT_EQ(space.GetCellValue(c.at), EmptyCell);
        EXPECT_EQ(space.GetCellStep(c.at), UINT32_MAX);
        EXPECT_FALSE(space.AddTile(c.at, space.TileSet().TileTypeByName("S")));
        // Removal reports success, since there is no tile at a refused location to take away,
        // while adding and marking dead report failure.
        EXPECT_TRUE(space.RemoveTile(c.at));
        EXPECT_FALSE(space.MarkDead(c.at));
        EXPECT_EQ(space.TileAt(c.at), nullptr);
        EXPECT_FALSE(space.IsFrontierOrDead(c.at));
        EXPECT_FALSE(space.IsDead(c.at));
        // A direct request to grow is ignored as well; the unchanged bounds and the absence of a
        // growth message below show it.
        space.GrowToInclude(c.at);

        ExpectSameBounds(BoundsOf(space), before);
        EXPECT_EQ(space.Cells().PageCount(), pages);
        EXPECT_EQ(space.TileCount(), 0);
        EXPECT_TRUE(NonEmptyCells(space).empty());
        EXPECT_EQ(space.History().RecordCount(), 0u);
        EXPECT_EQ(GrowthPosts(env), 0);
    }
}

// Any set location (in the plane z = 0 in two dimensions) can be held, however
// far out: the bounds grow to it, while the store keeps only the pages of the
// cells written. (There used to be a cap on the cells the bounds could span.)
TEST(QorTileSpaceGeometry, FarLocationsGrowTheBoundsButOnlyTheirOwnPages) {
    // kMinCoordinate is one above the lowest int32 value: the full range tested further down is
    // 2^32 - 1 cells wide, not 2^32.
    const int32_t top = std::numeric_limits<int32_t>::max(), bottom = kMinCoordinate;
    struct Case {
        QorDimension dimension;
        Location at;
        Location min, max;  // bounds after placing a tile there
    };
    const Case cases[] = {
        {QorDimension::Two, {100000, 0, 0}, {-10, -10, 0}, {100200, 20, 0}},
        {QorDimension::Two, {5000000, 0, 0}, {-10, -10, 0}, {5000200, 20, 0}},
        {QorDimension::Two, {-5000000, 3, 0}, {-5000200, -10, 0}, {20, 20, 0}},
        // The margin stops at the ends of the coordinate range.
        {QorDimension::Two, {top, 0, 0}, {-10, -10, 0}, {top, 20, 0}},
        {QorDimension::Two, {top - 100, bottom + 7, 0}, {-10, bottom, 0}, {top, 20, 0}},
        {QorDimension::Three, {0, 0, 1000000}, {-5, -5, -5}, {10, 10, 1000040}},
        {QorDimension::Three, {bottom, top, bottom}, {bottom, -5, bottom}, {10, top, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LocationText(c.at, true));
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        QorTileSpace space(c.dimension);
        // Both tile sets define P, the type placed below, so the cases differ only in geometry.
        ReadTileSetText(space.TileSet(), IsThreeD(c.dimension) ? kTiles3D : kTiles);
        ASSERT_TRUE(space.CanHold(c.at));
        // P has no binding sides, so no frontier cells appear around it. That is why exactly one
        // page and one non-empty cell are expected.
        ASSERT_TRUE(space.AddTile(c.at, space.TileSet().TileTypeByName("P")));
        EXPECT_EQ(space.MinCorner(), c.min);
        EXPECT_EQ(space.MaxCorner(), c.max);
        // The cast comes before the subtraction because the largest int32 minus -10 already
        // overflows 32 bits.
        EXPECT_EQ(space.GetWidth(), int64_t(c.max.x) - c.min.x + 1);
        EXPECT_EQ(space.GetHeight(), int64_t(c.max.y) - c.min.y + 1);
        EXPECT_EQ(space.GetCellValue(c.at), space.TileSet().IndexOfName("P"));
        EXPECT_NE(space.TileAt(c.at), nullptr);
        EXPECT_EQ(space.TileCount(), 1);
        EXPECT_EQ(space.Cells().PageCount(), 1u);
        EXPECT_EQ(NonEmptyCells(space).size(), 1u);
    }
}

// The linear index of a location counts over the bounds even when they span
// more cells than the store could ever hold; past 2^63 cells it is -1.
TEST(QorTileSpaceGeometry, CellIndexesOfHugeBoundsRoundTripOrAreRefused) {
    QorTestEnvironment env;
    const int32_t top = std::numeric_limits<int32_t>::max();
    QorTileSpace space(QorDimension::Two);
    // The margin is cut off at the largest coordinate, so x runs from -10 to top and the width is
    // 2^31 + 10. The next call raises the upper y edge to 300200.
    space.GrowToInclude(Location(top, 0, 0));
    space.GrowToInclude(Location(0, 300000, 0));
    const Location far(top - 3, 299999, 0);
    const int64_t index = space.CellIndex(far);
    // Column plus width times row, both counted from the corner (-10,-10). The cast keeps top - 3
    // + 10 from overflowing 32 bits.
    EXPECT_EQ(index, (int64_t(top - 3) + 10) + space.GetWidth() * (299999 + 10));
    EXPECT_EQ(space.CellLocation(index), far);

    env.settings.dimension = QorDimension::Three;
    QorTileSpace deep(QorDimension::Three);
    // The two growths stretch the box over the whole coordinate range on all three axes, roughly
    // 2^96 cells.
    deep.GrowToInclude(Location(top, top, top));
    deep.GrowToInclude(Location(kMinCoordinate, kMinCoordinate, kMinCoordinate));
    EXPECT_EQ(deep.GetWidth(), (int64_t(1) << 32) - 1);
    // Close to the minimum corner the index is still small, so it is given although the box as a
    // whole cannot be numbered.
    EXPECT_EQ(deep.CellIndex(Location(kMinCoordinate + 5, kMinCoordinate, kMinCoordinate)), 5);
    EXPECT_EQ(deep.CellIndex(Location(0, 0, top)), -1) << "beyond 2^63 cells";
    // Having no linear index does not make a location unusable: whether it can be held is a
    // separate question.
    EXPECT_TRUE(deep.CanHold(Location(0, 0, top)));
}

TEST(QorTileSpaceGeometry, ViewQueriesReadWithoutGrowing) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS 0 0\n");
    // (1,0) is the frontier cell east of S. Once dead it still counts for IsFrontierOrDead, as the
    // table below expects.
    ASSERT_TRUE(space.MarkDead(Location(1, 0, 0)));
    const Bounds before = BoundsOf(space);
    const size_t pages = space.Cells().PageCount();
    env.sink.Clear();

    const QorTileType* seed = space.TileAt(Location(0, 0, 0));
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->name, "S");
    // A cell with a tile is neither frontier nor dead.
    EXPECT_FALSE(space.IsFrontierOrDead(Location(0, 0, 0)));

    struct Case {
        Location at;
        bool frontierOrDead, dead;
    };
    const Case cases[] = {
        {{0, 1, 0}, true, false},    // frontier
        {{1, 0, 0}, true, true},     // dead
        {{5, 5, 0}, false, false},   // empty
        {{500, 0, 0}, false, false}, // outside the bounds
        {{0, -300, 0}, false, false},
        {{}, false, false},
        {{0, Location::kUnset, 0}, false, false},
    };
    // TileAt, IsFrontierOrDead and IsDead answer for (500,0) without touching the bounds, whereas
    // GetCellValue would grow the space there. Use these where reading must leave no trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(LocationText(c.at, false));
        EXPECT_EQ(space.TileAt(c.at), nullptr);
        EXPECT_EQ(space.IsFrontierOrDead(c.at), c.frontierOrDead);
        EXPECT_EQ(space.IsDead(c.at), c.dead);
    }
    ExpectSameBounds(BoundsOf(space), before);
    EXPECT_EQ(space.Cells().PageCount(), pages);
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST(QorTileSpaceGeometry, CellValueBeyondTheTileSetGivesTheEmptyTileType) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    ASSERT_TRUE(space.AddTile(Location(3, 3, 0), space.TileSet().TileTypeByName("Q")));
    // Cells store the position in the tile set: S is 0, A is 1, P is 2 and Q is 3.
    ASSERT_EQ(space.GetCellValue(Location(3, 3, 0)), 3);
    // Removing the last type leaves the cell with value 3 while the set ends at position 2.
    ASSERT_TRUE(space.TileSet().RemoveTileType(3));

    // The result is not null, because the cell is still occupied; null is kept for cells without a
    // tile. The address is compared since the empty tile type is one shared object.
    const QorTileType* tile = space.TileAt(Location(3, 3, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, &EmptyTileType());
    EXPECT_TRUE(tile->name.empty());
}

TEST(QorTileSpaceGeometry, SwitchingTheDimensionResetsKeepingTheSeed) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kTiles);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nS 0 0\nA 1 0\n");
    ASSERT_TRUE(space.AddTile(Location(5, 5, 0), space.TileSet().TileTypeByName("P")));  // not in the seed list
    env.sink.Clear();

    // Also writes the new dimension to the settings, which therefore need no separate update here.
    space.SetDimension(QorDimension::Three);
    EXPECT_EQ(space.Dimension(), QorDimension::Three);
    EXPECT_EQ(space.LastDirection(), Down);
    EXPECT_EQ(env.settings.dimension, QorDimension::Three);
    EXPECT_EQ(space.MinCorner(), Location(-5, -5, -5));
    EXPECT_EQ(space.MaxCorner(), Location(10, 10, 10));
    // S and A come from the seed list and are placed again after the reset. P was added by hand
    // and is lost, so the count drops from three to two.
    EXPECT_EQ(space.SeedList().size(), 2u);
    EXPECT_EQ(space.TileCount(), 2);
    EXPECT_NE(space.TileAt(Location(1, 0, 0)), nullptr);
    EXPECT_EQ(space.TileAt(Location(5, 5, 0)), nullptr);
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Reseting tile assembly space.\n"), 1);

    env.sink.Clear();
    // Asking for the dimension already in use does nothing: no message, and the tiles stay.
    space.SetDimension(QorDimension::Three);
    EXPECT_TRUE(env.sink.posts.empty());
    EXPECT_EQ(space.TileCount(), 2);

    space.SetDimension(QorDimension::Two);
    EXPECT_EQ(env.settings.dimension, QorDimension::Two);
    EXPECT_EQ(space.LastDirection(), West);
    EXPECT_EQ(space.MinCorner(), Location(-10, -10, 0));
}

}  // namespace
