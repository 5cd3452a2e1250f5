// Why a forward step made no step: the two ends of growth (frontier empty, no
// tile fits) and the coordinate limit, which stops a tile that binds a
// location beyond the 32-bit coordinate range with a message naming the
// limit, keeps everything grown, and lifts when that tile is gone. (The
// frontier limit is in GrowthTest, exhausted memory in MemoryExhaustionTest.)
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Tile(const std::string& name, const std::string& sides) {
    return "TILENAME " + name + "\n" + sides + "CREATE\n\n";
}

TEST(StopReasons, EachEndOfGrowthIsNamedAndAStepClearsIt) {
    const std::string tiles = Tile("Lone", "") + Tile("Open", "EASTBIND 2\nEASTLABEL nothing\n") +
                              Tile("Pair", "EASTBIND 2\nEASTLABEL p\n") + Tile("Mate", "WESTBIND 2\nWESTLABEL p\n");
    struct Case {
        const char* seed;
        int steps;  // made before the stop
        QorStopReason reason;
    };
    const Case cases[] = {
        {"Lone 0 0", 0, QorStopReason::FrontierEmpty},
        {"Open 0 0", 0, QorStopReason::NoTileFits},
        {"Pair 0 0", 1, QorStopReason::FrontierEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        QorTestEnvironment env;
        QorTileSpace space(QorDimension::Two);
        ReadTileSetText(space.TileSet(), tiles);
        ReadAssemblyText(space, std::string("t.tds\nTemperature=2\n") + c.seed + "\n");
        EXPECT_EQ(space.LastStopReason(), QorStopReason::None);
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(space.AdvanceOneStep());
            EXPECT_EQ(space.LastStopReason(), QorStopReason::None);
        }
        EXPECT_FALSE(space.AdvanceOneStep());
        EXPECT_EQ(space.LastStopReason(), c.reason);
        EXPECT_FALSE(IsGrowthLimit(space.LastStopReason()));
        EXPECT_TRUE(env.prompts.boxes.empty());
    }
    EXPECT_TRUE(IsGrowthLimit(QorStopReason::FrontierLimit));
    EXPECT_TRUE(IsGrowthLimit(QorStopReason::CoordinateLimit));
    EXPECT_TRUE(IsGrowthLimit(QorStopReason::MemoryExhausted));
    EXPECT_STREQ(StopReasonName(QorStopReason::CoordinateLimit), "coordinate limit");
}

// A ray of tiles (temperature 1) towards the edge of the coordinate range, in
// each direction that has an edge: it grows up to the last coordinate, then
// stops with the coordinate limit instead of dropping the location it cannot
// hold.
TEST(CoordinateLimit, ARayReachingTheEdgeStopsThereWithAMessageAndKeepsItsTiles) {
    const int32_t top = kMaxCoordinate, bottom = kMinCoordinate;
    struct Case {
        QorDimension dimension;
        const char* side;      // the glue towards the edge, e.g. "EAST"
        const char* opposite;  // the glue it binds with, e.g. "WEST"
        Location seed;
        Location edge;         // the last tile, on the edge
        const char* where;     // its text in the message
    };
    const Case cases[] = {
        {QorDimension::Two, "EAST", "WEST", {top - 2, 5, 0}, {top, 5, 0}, "(2147483647,5)"},
        {QorDimension::Two, "WEST", "EAST", {bottom + 2, -7, 0}, {bottom, -7, 0}, "(-2147483647,-7)"},
        {QorDimension::Two, "NORTH", "SOUTH", {3, top - 2, 0}, {3, top, 0}, "(3,2147483647)"},
        {QorDimension::Three, "DOWN", "UP", {1, 2, bottom + 2}, {1, 2, bottom}, "(1,2,-2147483647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        QorTileSpace space(c.dimension);
        const std::string out = std::string(c.side) + "BIND 1\n" + c.side + "LABEL r\n";
        const std::string in = std::string(c.opposite) + "BIND 1\n" + c.opposite + "LABEL r\n";
        ReadTileSetText(space.TileSet(), Tile("start", out) + Tile("ray", out + in));
        ReadAssemblyText(space, Format("t.tds\nTemperature=1\nstart %d %d %d\n", c.seed.x, c.seed.y, c.seed.z));
        ASSERT_EQ(space.TileCount(), 1);

        ASSERT_TRUE(space.AdvanceOneStep());
        ASSERT_TRUE(space.AdvanceOneStep());
        ASSERT_NE(space.TileAt(c.edge), nullptr);
        EXPECT_TRUE(space.Frontier().Empty()) << "nothing beyond the edge is marked";
        env.sink.Clear();

        EXPECT_FALSE(space.AdvanceOneStep());
        EXPECT_EQ(space.LastStopReason(), QorStopReason::CoordinateLimit);
        EXPECT_EQ(space.CurrentStep(), 2u);
        EXPECT_EQ(space.TileCount(), 3);
        const std::string text = std::string("Growth stopped at the coordinate limit: the tile at ") + c.where +
                                 " binds a location beyond the 32-bit coordinate range (-2147483647 to "
                                 "2147483647).\n";
        EXPECT_EQ(env.sink.Texts(QorPostedMessage::Output), std::vector<std::string>{text});
        ASSERT_EQ(env.prompts.boxes.size(), 1u);
        EXPECT_EQ(env.prompts.boxes[0].caption, "Coordinate limit reached");
        EXPECT_EQ(env.prompts.boxes[0].icon, QorBoxIcon::Error);

        // Stepping back and replaying reaches the same stop.
        ASSERT_TRUE(space.UndoOneStep());
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_TRUE(space.IsReplay());
        EXPECT_FALSE(space.AdvanceOneStep());
        EXPECT_EQ(space.LastStopReason(), QorStopReason::CoordinateLimit);

        // With the edge tile taken away by hand the limit lifts: the ray grows
        // back to the edge, and stops there again.
        ASSERT_TRUE(space.RemoveTile(c.edge));
        ASSERT_TRUE(space.AdvanceOneStep());
        EXPECT_EQ(space.LastStopReason(), QorStopReason::None);
        EXPECT_NE(space.TileAt(c.edge), nullptr);
        EXPECT_FALSE(space.AdvanceOneStep());
        EXPECT_EQ(space.LastStopReason(), QorStopReason::CoordinateLimit);
        EXPECT_EQ(space.TileCount(), 3);
    }
}

// A glue towards the edge that cannot reach the temperature is no limit: the
// assembly is simply terminal.
TEST(CoordinateLimit, AWeakGlueTowardsTheEdgeEndsGrowthNormally) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), Tile("start", "EASTBIND 1\nEASTLABEL r\n"));
    ReadAssemblyText(space, "t.tds\nTemperature=2\nstart 2147483647 0\n");
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.LastStopReason(), QorStopReason::FrontierEmpty);
    EXPECT_TRUE(env.prompts.boxes.empty());
}

}  // namespace
