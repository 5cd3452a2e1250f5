// What the three-dimensional scene contains for a state of the tile space:
// one cube per tile with the faces and edges that can be seen, frontier and
// dead frontier cubes, labels on the faces, and the display range.
#include "BuiltInFont.h"
#include "EnvironmentScope.h"
#include "PlainSettings.h"
#include "SceneGeometry3D.h"
#include "TextureFont.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace {

class SceneGeometryTest : public testing::Test {
protected:
    void SetUp() override {
        settings.dimension = QorDimension::Three;
        scope = std::make_unique<QorEnvironmentScope>(QorEnvironment{.settings = &settings});
        space = std::make_unique<QorTileSpace>(QorDimension::Three);
        AddType("red", "ab", QorColour::Rgb(255, 0, 0), 0);
        AddType("plain", "", QorColour(), 0);
        AddType("arm", "", QorColour::Rgb(0, 200, 0), 2);  // binds east at temperature 2
        TextureFontLoad load = LoadTextureFont(QorBuiltInFont(), QorBuiltInFontSize());
        ASSERT_TRUE(load.font);
        font = std::move(*load.font);
    }
    void AddType(const std::string& name, const std::string& label, QorColour colour, int eastStrength) {
        QorTileType tileType(QorDimension::Three);
        tileType.name = name;
        tileType.label = label;
        tileType.tileColour = colour;
        tileType.glues[East] = Glue{eastStrength, "e"};
        space->TileSet().AddTileType(tileType, true);
    }
    void Place(const std::string& name, int x, int y, int z) {
        space->AddTile(Location(x, y, z), space->TileSet().TileTypeByName(name));
    }
    QorSceneGeometry Build(bool frontier = false, bool labels = false, QorSceneRange range = QorSceneRange{}) {
        QorSceneOptions options;
        options.frontier = frontier;
        options.labels = labels;
        options.font = &font;
        options.defaultTileColour = QorColour::Rgb(10, 20, 30);
        return BuildSceneGeometry(*space, range, options);
    }

    QorPlainSettings settings;
    std::unique_ptr<QorEnvironmentScope> scope;
    std::unique_ptr<QorTileSpace> space;
    TextureFont font;
};

// The one brick of a small scene whose cells all lie in one brick.
const QorSceneBrick& OneBrick(const QorSceneGeometry& g) {
    static const QorSceneBrick none;
    EXPECT_EQ(g.bricks.size(), 1u);
    return g.bricks.empty() ? none : g.bricks[0];
}

// The set of distinct edge lines of a scene, as sorted pairs of ends.
std::set<std::tuple<float, float, float, float, float, float>> EdgeLines(const QorSceneGeometry& g) {
    std::set<std::tuple<float, float, float, float, float, float>> lines;
    for (const QorSceneBrick& brick : g.bricks)
        for (size_t v = 0; v + 1 < brick.EdgeVertexCount(); v += 2) {
            const float* a = &brick.edgePositions[3 * v];
            const float* b = &brick.edgePositions[3 * v + 3];
            auto ta = std::make_tuple(a[0], a[1], a[2]), tb = std::make_tuple(b[0], b[1], b[2]);
            if (tb < ta) std::swap(ta, tb);
            lines.insert(std::tuple_cat(ta, tb));
        }
    return lines;
}

TEST_F(SceneGeometryTest, ALoneTileIsACubeWithSixFacesAndTwelveEdgesInItsColour) {
    Place("red", 0, 0, 0);
    const QorSceneGeometry g = Build();
    const QorSceneBrick& b = OneBrick(g);
    ASSERT_EQ(b.tiles.size(), 1u);
    EXPECT_EQ(g.FaceVertexCount(), 24u);
    EXPECT_EQ(g.EdgeVertexCount(), 24u);
    EXPECT_EQ(b.tiles[0].firstEdgeVertex, 0u);
    EXPECT_EQ(b.tiles[0].edgeVertexCount, 24u);
    for (size_t v = 0; v < g.FaceVertexCount(); ++v) {
        EXPECT_EQ(b.faceColours[4 * v], 255);
        EXPECT_EQ(b.faceColours[4 * v + 1], 0);
        EXPECT_EQ(b.faceColours[4 * v + 3], 255);
    }
    // The space spans -5 .. 10 (16 cells) in each direction: the cell (x, y, z)
    // has its centre at (x + 5) * 2 - 15.
    EXPECT_EQ(g.extent[0], 16);
    EXPECT_FLOAT_EQ(b.tiles[0].centre[0], -5);
    float centre[3];
    g.CellCentre(Location(10, -5, 3), centre);
    EXPECT_FLOAT_EQ(centre[0], 15);
    EXPECT_FLOAT_EQ(centre[1], -15);
    EXPECT_FLOAT_EQ(centre[2], 1);
    // Every corner lies one unit from the centre in each direction, and each
    // face's normal points away from the centre through it.
    for (size_t v = 0; v < g.FaceVertexCount(); ++v)
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(std::fabs(b.facePositions[3 * v + axis] - b.tiles[0].centre[axis]), 1);
            const float n = b.faceNormals[3 * v + axis];
            if (n != 0) {
                EXPECT_FLOAT_EQ(b.facePositions[3 * v + axis] - b.tiles[0].centre[axis], n);
            }
        }
}

TEST_F(SceneGeometryTest, FacesRunCounterClockwiseSeenFromOutside) {
    Place("red", 0, 0, 0);
    const QorSceneGeometry g = Build();
    const QorSceneBrick& b = OneBrick(g);
    for (size_t quad = 0; quad < g.FaceVertexCount() / 4; ++quad) {
        const float* p = &b.facePositions[12 * quad];
        const float u[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, w[3] = {p[6] - p[3], p[7] - p[4], p[8] - p[5]};
        const float cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float* n = &b.faceNormals[12 * quad];
        EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0) << "face " << quad;
    }
}

TEST_F(SceneGeometryTest, UnsetTileColourTakesTheDefault) {
    Place("plain", 2, 2, 2);
    const QorSceneGeometry g = Build();
    const QorSceneBrick& b = OneBrick(g);
    ASSERT_EQ(g.FaceVertexCount(), 24u);
    EXPECT_EQ(b.faceColours[0], 10);
    EXPECT_EQ(b.faceColours[1], 20);
    EXPECT_EQ(b.faceColours[2], 30);
}

TEST_F(SceneGeometryTest, CoveredFacesAndEnclosedEdgesAreLeftOut) {
    struct Case {
        const char* shape;
        std::vector<Location> tiles;
        size_t faces, edges, lines;  // edges as drawn; lines: distinct lines among them
    } cases[] = {
        {"pair", {{0, 0, 0}, {1, 0, 0}}, 10, 24, 20},
        // 2 x 2 x 1: the edge along z where all four meet is enclosed in each.
        {"square", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 16, 44, 32},
        // A 3 x 3 x 3 block: only the surface, 9 faces on each side.
        {"block", {}, 54, 0, 0},
        // Two tiles that touch only along an edge hide nothing.
        {"diagonal", {{0, 0, 0}, {1, 1, 0}}, 12, 24, 23},
    };
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) cases[2].tiles.push_back(Location(x, y, z));
    for (Case& c : cases) {
        SCOPED_TRACE(c.shape);
        space = std::make_unique<QorTileSpace>(QorDimension::Three);
        AddType("plain", "", QorColour(), 0);
        for (const Location& l : c.tiles) Place("plain", l.x, l.y, l.z);
        const QorSceneGeometry g = Build();
        EXPECT_EQ(g.TileCount(), c.tiles.size());
        EXPECT_EQ(g.FaceVertexCount() / 4, c.faces);
        if (c.lines) {
            EXPECT_EQ(g.EdgeVertexCount() / 2, c.edges);
            EXPECT_EQ(EdgeLines(g).size(), c.lines);
        }
    }
    // In the block, the middle cube has nothing to draw and the corner cubes
    // keep their outer edges (12 minus the three enclosed ones).
    space = std::make_unique<QorTileSpace>(QorDimension::Three);
    AddType("plain", "", QorColour(), 0);
    for (const Location& l : cases[2].tiles) Place("plain", l.x, l.y, l.z);
    const QorSceneGeometry g = Build();
    EXPECT_EQ(g.TileAt(Location(1, 1, 1))->edgeVertexCount, 0u);
    EXPECT_EQ(g.TileAt(Location(0, 0, 0))->edgeVertexCount, 2 * 9u);
}

TEST_F(SceneGeometryTest, EachTilesEdgesAreOneRunInLocationOrder) {
    Place("plain", 1, 0, 0);
    Place("red", 0, 0, 0);
    Place("plain", 0, 0, 1);
    const QorSceneGeometry g = Build();
    const QorSceneBrick& b = OneBrick(g);
    ASSERT_EQ(b.tiles.size(), 3u);
    EXPECT_EQ(b.tiles[0].at, Location(0, 0, 0));
    EXPECT_EQ(b.tiles[1].at, Location(1, 0, 0));
    EXPECT_EQ(b.tiles[2].at, Location(0, 0, 1));
    uint32_t next = 0;
    for (const QorSceneTile& tile : b.tiles) {
        EXPECT_EQ(tile.firstEdgeVertex, next);
        next += tile.edgeVertexCount;
    }
    EXPECT_EQ(next, g.EdgeVertexCount());
    EXPECT_EQ(g.TileAt(Location(0, 0, 1)), &b.tiles[2]);
    EXPECT_EQ(g.TileAt(Location(5, 5, 5)), nullptr);
}

TEST_F(SceneGeometryTest, FrontierAndDeadCubesAreSmallerTranslucentAndOnlyWhenAsked) {
    Place("arm", 0, 0, 0);  // its east glue makes (1, 0, 0) a frontier location
    ASSERT_EQ(space->Frontier().Size(), 1u);
    EXPECT_EQ(Build(false).FrontierVertexCount(), 0u);
    QorSceneGeometry g = Build(true);
    ASSERT_EQ(g.FrontierVertexCount(), 24u);
    float centre[3];
    g.CellCentre(Location(1, 0, 0), centre);
    const QorSceneBrick& marker = OneBrick(g);
    for (size_t v = 0; v < 24; ++v) {
        EXPECT_NEAR(std::fabs(marker.frontierPositions[3 * v] - centre[0]), 0.95f, 1e-6);
        EXPECT_EQ(marker.frontierColours[4 * v + 2], 255);
        EXPECT_EQ(marker.frontierColours[4 * v + 3], 50);
    }
    // The tile's east face stays: a frontier cube hides nothing.
    EXPECT_EQ(g.FaceVertexCount(), 24u);

    space->SwitchFrontierLocation(Location(1, 0, 0), false);  // now dead
    g = Build(true);
    ASSERT_EQ(g.FrontierVertexCount(), 24u);
    const QorSceneBrick& dead = OneBrick(g);
    EXPECT_EQ(dead.frontierColours[0], 255);
    EXPECT_EQ(dead.frontierColours[2], 0);
    EXPECT_EQ(dead.frontierColours[3], 50);
}

TEST_F(SceneGeometryTest, ATileRemovedAgainIsNotDrawn) {
    Place("red", 0, 0, 0);
    Place("plain", 1, 0, 0);
    space->RemoveTile(Location(0, 0, 0));
    const QorSceneGeometry g = Build();
    const QorSceneBrick& b = OneBrick(g);
    ASSERT_EQ(b.tiles.size(), 1u);
    EXPECT_EQ(b.tiles[0].at, Location(1, 0, 0));
    // Its west face is seen again.
    EXPECT_EQ(g.FaceVertexCount(), 24u);
}

TEST_F(SceneGeometryTest, DisplayRangeLimitsTheTilesAndHiddenTilesHideNothing) {
    for (int x = 0; x < 4; ++x) Place("plain", x, 0, 0);
    Place("plain", 1, 1, 0);
    QorSceneRange box;
    box.kind = QorSceneRange::Kind::Box;
    box.first = Location(2, -3, -3);
    box.second = Location(1, 3, 3);  // corners in any order
    QorSceneGeometry g = Build(false, false, box);
    ASSERT_EQ(g.TileCount(), 3u);
    // (1,0,0) and (2,0,0) share a face; the tiles outside the range cover nothing.
    EXPECT_EQ(g.FaceVertexCount() / 4, 3 * 6 - 4u);

    QorSceneRange around;
    around.kind = QorSceneRange::Kind::Neighbourhood;
    around.centre = Location(1, 0, 0);
    g = Build(false, false, around);
    std::vector<Location> shown;
    g.ForEachTile([&](const QorSceneTile& tile) { shown.push_back(tile.at); });
    EXPECT_EQ(shown, (std::vector<Location>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}));

    around.centre = Location();  // no centre: nothing
    EXPECT_EQ(Build(false, false, around).TileCount(), 0u);
}

TEST(SceneRange, NeighbourhoodIsTheCentreAndItsDirectNeighbours) {
    QorSceneRange range;
    range.kind = QorSceneRange::Kind::Neighbourhood;
    range.centre = Location(5, 5, 5);
    EXPECT_TRUE(range.Contains(Location(5, 5, 5)));
    EXPECT_TRUE(range.Contains(Location(5, 5, 6)));
    EXPECT_TRUE(range.Contains(Location(4, 5, 5)));
    EXPECT_FALSE(range.Contains(Location(4, 4, 5)));
    EXPECT_FALSE(range.Contains(Location(5, 5, 7)));
    // In a two-dimensional space only the centre's plane counts.
    range.threeDimensionalSpace = false;
    EXPECT_FALSE(range.Contains(Location(5, 5, 6)));
    EXPECT_TRUE(range.Contains(Location(5, 6, 5)));
    EXPECT_TRUE(QorSceneRange{}.Contains(Location(-2000000, 7, 1)));
}

TEST_F(SceneGeometryTest, LabelsLieOnEveryVisibleFaceSpanningOneUnit) {
    Place("red", 0, 0, 0);  // label "ab"
    Place("plain", 1, 0, 0);
    EXPECT_EQ(Build(false, false).LabelVertexCount(), 0u);
    const QorSceneGeometry g = Build(false, true);
    const QorSceneBrick& b = OneBrick(g);
    // Three glyphs ("a", "b" and the underscore) on the five faces that the
    // neighbour does not cover; the unlabelled tile has none.
    ASSERT_EQ(g.LabelVertexCount(), 5u * 3 * 4);
    const float* c = b.tiles[0].centre;
    // The front face's label (drawn first): on the plane z = centre + 1,
    // centred, one unit wide with the underscore at its start.
    float low = 1e9f, high = -1e9f;
    for (size_t v = 0; v < 12; ++v) {
        EXPECT_FLOAT_EQ(b.labelPositions[3 * v + 2], c[2] + 1);
        low = std::min(low, b.labelPositions[3 * v] - c[0]);
        high = std::max(high, b.labelPositions[3 * v] - c[0]);
    }
    EXPECT_GE(low, -0.6f);
    EXPECT_LE(high, 0.6f);
    EXPECT_GT(high - low, 0.8f);
    // No label vertex lies on the covered east face (x = centre + 1), and
    // each carries the normal of the face it lies on.
    ASSERT_EQ(b.labelNormals.size(), b.labelPositions.size());
    for (size_t v = 0; v < g.LabelVertexCount(); ++v) {
        EXPECT_LT(b.labelPositions[3 * v] - c[0], 0.99f);
        for (int axis = 0; axis < 3; ++axis)
            if (b.labelNormals[3 * v + axis] != 0) {
                EXPECT_FLOAT_EQ(b.labelPositions[3 * v + axis] - c[axis], b.labelNormals[3 * v + axis]);
            }
    }
    // Texture coordinates inside the font's texture.
    for (float t : b.labelTexCoords) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }
}

TEST_F(SceneGeometryTest, ALongerLabelIsDrawnSmallerToSpanTheSameWidth) {
    AddType("long", "abcdefgh", QorColour(), 0);
    Place("red", 0, 0, 0);
    Place("long", 3, 0, 0);
    const QorSceneGeometry g = Build(false, true);
    const QorSceneBrick& b = OneBrick(g);
    // Per tile: the front face's quads come first.
    auto spanOfFront = [&](size_t first, size_t glyphs, const float* centre) {
        float low = 1e9f, high = -1e9f, tallest = 0;
        for (size_t v = first; v < first + 4 * glyphs; ++v) {
            low = std::min(low, b.labelPositions[3 * v] - centre[0]);
            high = std::max(high, b.labelPositions[3 * v] - centre[0]);
            tallest = std::max(tallest, std::fabs(b.labelPositions[3 * v + 1] - centre[1]));
        }
        return std::make_pair(high - low, tallest);
    };
    const auto shortLabel = spanOfFront(0, 3, b.tiles[0].centre);
    const auto longLabel = spanOfFront(6 * 3 * 4, 9, b.tiles[1].centre);
    EXPECT_NEAR(shortLabel.first, longLabel.first, 0.15f);
    EXPECT_LT(longLabel.second, shortLabel.second);
}

}  // namespace
