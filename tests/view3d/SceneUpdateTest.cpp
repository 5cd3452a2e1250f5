// The scene brought up to date after cells changed shows what a scene built
// from scratch shows, face for face; and the cube under the pointer is the
// right one after changes.
#include "BuiltInFont.h"
#include "EnvironmentScope.h"
#include "PlainSettings.h"
#include "ScenePick3D.h"
#include "SceneGeometry3D.h"
#include "TextureFont.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// A number of a position or normal, rounded so that a position of the frame
// plus the shift and the same position computed directly compare equal.
long Rounded(double v) { return std::lround(v * 1000); }

// Everything a scene draws, in the space's coordinates now, each list sorted:
// the order of bricks and of the quads in them may differ.
struct SceneContents {
    std::vector<std::vector<long>> faces, labels, frontier;
    std::map<std::vector<long>, std::vector<std::vector<long>>> tileEdges;  // tile -> its edge lines

    friend bool operator==(const SceneContents&, const SceneContents&) = default;
};

SceneContents Contents(const QorSceneGeometry& g) {
    const std::array<double, 3> shift = g.Shift();
    auto point = [&](const float* p, std::vector<long>& out) {
        for (int a = 0; a < 3; ++a) out.push_back(Rounded(p[a] + shift[size_t(a)]));
    };
    SceneContents c;
    auto quads = [&](const std::vector<float>& positions, const std::vector<float>& normals, const uint8_t* colours,
                     const float* texCoords, std::vector<std::vector<long>>& out) {
        for (size_t q = 0; q < positions.size() / 12; ++q) {
            std::vector<long> quad;
            for (size_t v = 4 * q; v < 4 * q + 4; ++v) {
                point(&positions[3 * v], quad);
                for (int a = 0; a < 3; ++a) quad.push_back(Rounded(normals[3 * v + size_t(a)]));
                if (colours) quad.insert(quad.end(), colours + 4 * v, colours + 4 * v + 4);
                if (texCoords) quad.insert(quad.end(), {Rounded(texCoords[2 * v]), Rounded(texCoords[2 * v + 1])});
            }
            out.push_back(quad);
        }
    };
    for (const QorSceneBrick& b : g.bricks) {
        quads(b.facePositions, b.faceNormals, b.faceColours.data(), nullptr, c.faces);
        quads(b.labelPositions, b.labelNormals, nullptr, b.labelTexCoords.data(), c.labels);
        quads(b.frontierPositions, b.frontierNormals, b.frontierColours.data(), nullptr, c.frontier);
        for (const QorSceneTile& tile : b.tiles) {
            std::vector<long> key{tile.at.x, tile.at.y, tile.at.z};
            point(tile.centre, key);
            std::vector<std::vector<long>>& lines = c.tileEdges[key];
            for (uint32_t v = tile.firstEdgeVertex; v < tile.firstEdgeVertex + tile.edgeVertexCount; v += 2) {
                std::vector<long> a, e;
                point(&b.edgePositions[3 * size_t(v)], a);
                point(&b.edgePositions[3 * size_t(v) + 3], e);
                if (e < a) std::swap(a, e);
                a.insert(a.end(), e.begin(), e.end());
                lines.push_back(a);
            }
            std::sort(lines.begin(), lines.end());
        }
    }
    for (auto* list : {&c.faces, &c.labels, &c.frontier}) std::sort(list->begin(), list->end());
    return c;
}

class SceneUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        settings.dimension = QorDimension::Three;
        scope = std::make_unique<QorEnvironmentScope>(QorEnvironment{.settings = &settings});
        TextureFontLoad load = LoadTextureFont(QorBuiltInFont(), QorBuiltInFontSize());
        ASSERT_TRUE(load.font);
        font = std::move(*load.font);
        NewSpace();
    }
    void NewSpace() {
        space = std::make_unique<QorTileSpace>(QorDimension::Three);
        QorTileType plain(QorDimension::Three);
        plain.name = "plain";
        plain.label = "p";
        plain.tileColour = QorColour::Rgb(200, 10, 10);
        space->TileSet().AddTileType(plain, true);
        // Binds west and east at the temperature (2): a rod grows east one
        // tile a step, with a frontier location at its end.
        QorTileType rod(QorDimension::Three);
        rod.name = "rod";
        rod.label = "r";
        rod.glues[West] = Glue{2, "r"};
        rod.glues[East] = Glue{2, "r"};
        space->TileSet().AddTileType(rod, true);
    }
    QorSceneGeometry Build() {
        QorSceneOptions options;
        options.frontier = true;
        options.labels = true;
        options.font = &font;
        return BuildSceneGeometry(*space, QorSceneRange{}, options);
    }
    void Place(const Location& at, const char* name = "plain") {
        ASSERT_TRUE(space->AddTile(at, space->TileSet().TileTypeByName(name)));
    }

    QorPlainSettings settings;
    std::unique_ptr<QorEnvironmentScope> scope;
    std::unique_ptr<QorTileSpace> space;
    TextureFont font;
};

TEST_F(SceneUpdateTest, CellsChangedByHandGiveTheSceneBuiltFromScratch) {
    struct Change {
        Location at;
        bool add;
        const char* name = "plain";
    };
    struct Case {
        const char* what;
        std::vector<Location> before;
        std::vector<Change> changes;
    };
    std::vector<Case> cases = {
        {"add next to one", {{3, 3, 3}}, {{{4, 3, 3}, true}}},
        {"add, then remove it", {{3, 3, 3}}, {{{4, 3, 3}, true}, {{4, 3, 3}, false}}},
        {"remove the middle of a line of three", {{2, 3, 3}, {3, 3, 3}, {4, 3, 3}}, {{{3, 3, 3}, false}}},
        // Across the brick borders: faces, and edges enclosed by cubes of
        // four bricks, come and go in the bricks around.
        {"add across a brick's face", {{7, 3, 3}}, {{{8, 3, 3}, true}}},
        {"remove at a corner of eight bricks",
         {{7, 7, 7}, {8, 7, 7}, {7, 8, 7}, {8, 8, 7}, {7, 7, 8}, {8, 7, 8}, {7, 8, 8}, {8, 8, 8}},
         {{{8, 8, 8}, false}, {{7, 7, 7}, false}}},
        // Far away: the space grows, and the scene moves to its new centre.
        {"add far off", {{3, 3, 3}}, {{{40, -30, 25}, true}}},
        // A rod's frontier location appears beside it and goes under a tile.
        {"frontier comes and goes", {{3, 3, 3}}, {{{6, 3, 3}, true, "rod"}, {{7, 3, 3}, true, "rod"}}},
    };
    for (int direction = 0; direction < 6; ++direction) {
        const Offset3& o = kDirectionOffset[direction];
        cases.push_back({"add towards a direction", {{3, 3, 3}, {0, 0, 0}}, {{{3 + o.dx, 3 + o.dy, 3 + o.dz}, true}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewSpace();
        for (const Location& l : c.before) Place(l);
        QorSceneGeometry g = Build();
        for (const Change& change : c.changes) {
            if (change.add) Place(change.at, change.name);
            else ASSERT_TRUE(space->RemoveTile(change.at));
            UpdateSceneGeometry(g, *space, {change.at});
            const QorSceneGeometry scratch = Build();
            EXPECT_EQ(g.TileCount(), scratch.TileCount());
            EXPECT_TRUE(Contents(g) == Contents(scratch));
        }
    }
}

TEST_F(SceneUpdateTest, StepsForwardAndBackGiveTheSceneBuiltFromScratch) {
    Place(Location(5, 0, 0), "rod");  // grows east across the brick border at x = 8
    Place(Location(5, 1, 0));
    QorSceneGeometry g = Build();
    const size_t seedFaces = g.FaceVertexCount();
    uint32_t shown = 0;
    auto follow = [&] {
        EXPECT_FALSE(FollowSpace(g, *space, shown, space->CurrentStep(), {})) << "built whole";
        shown = space->CurrentStep();
        const QorSceneGeometry scratch = Build();
        EXPECT_TRUE(Contents(g) == Contents(scratch)) << "at step " << shown;
    };
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(space->AdvanceOneStep());
        follow();
    }
    EXPECT_EQ(g.TileCount(), 7u);
    ASSERT_TRUE(space->UndoOneStep());
    follow();
    // Back to the seed in one go.
    while (space->CurrentStep() > 0) ASSERT_TRUE(space->UndoOneStep());
    follow();
    EXPECT_EQ(g.TileCount(), 2u);
    EXPECT_EQ(g.FaceVertexCount(), seedFaces);
}

TEST_F(SceneUpdateTest, StepsWhoseRecordsHoldMoreChangesThanTheSceneFollowsAreNotCollected) {
    Place(Location(0, 0, 0), "rod");
    QorSceneGeometry g = Build();
    const size_t most = MostChangesToFollow(g);
    // Steps until their records hold more changes than that.
    size_t recorded = 0, lastCount = 0;
    while (recorded <= most) {
        ASSERT_TRUE(space->AdvanceOneStep());
        lastCount = space->ChangeCount(space->CurrentStep());
        ASSERT_GT(lastCount, 0u);
        recorded += lastCount;
    }
    const uint32_t last = space->CurrentStep();
    const Location edited(-3, -3, -3);
    struct Case {
        const char* what;
        uint32_t from, to;
        bool collected;
        size_t added;
    } cases[] = {
        {"up to the most, forward", 0, last - 1, true, recorded - lastCount},
        {"up to the most, back", last - 1, 0, true, recorded - lastCount},
        {"one step", last - 1, last, true, lastCount},
        {"past the most, forward", 0, last, false, 0},
        {"past the most, back", last, 0, false, 0},
        {"no step", last, last, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Location> changed{edited};
        EXPECT_EQ(CellsChangedBetween(*space, c.from, c.to, most, changed), c.collected);
        ASSERT_EQ(changed.size(), 1 + c.added);
        EXPECT_EQ(changed[0], edited);
    }
    // Step 1 placed the rod's second tile on one side of the first.
    std::vector<Location> first;
    ASSERT_TRUE(CellsChangedBetween(*space, 0, 1, most, first));
    auto named = [&](const Location& l) { return std::find(first.begin(), first.end(), l) != first.end(); };
    EXPECT_NE(named(Location(1, 0, 0)), named(Location(-1, 0, 0)));

    // Followed from the seed, the long run is built whole; a scene built at
    // the step before follows one step without. Both show what a build from
    // scratch does.
    EXPECT_TRUE(FollowSpace(g, *space, 0, last, {}));
    EXPECT_TRUE(Contents(g) == Contents(Build()));
    ASSERT_TRUE(space->UndoOneStep());
    g = Build();
    ASSERT_TRUE(space->AdvanceOneStep());
    EXPECT_FALSE(FollowSpace(g, *space, last - 1, last, {}));
    EXPECT_TRUE(Contents(g) == Contents(Build()));
}

class ScenePickTest : public SceneUpdateTest {
protected:
    QorCamera3D Camera(const QorSceneGeometry& g) const {
        QorCamera3D camera;
        camera.modelSize = ModelSize(g.extent[0], g.extent[1], g.extent[2], g.edge);
        camera.viewportWidth = camera.viewportHeight = kSide;
        camera.shift = g.Shift();
        return camera;
    }
    // The pixel (y down) where a cell's centre lands.
    static bool PixelOf(const QorSceneGeometry& g, const QorCamera3D& camera, const Location& l, int& x, int& y) {
        float c[3];
        g.CellCentre(l, c);
        const double point[3] = {c[0], c[1], c[2]};
        double window[2];
        if (!camera.Project(point, window)) return false;
        x = int(std::floor(window[0]));
        y = kSide - 1 - int(std::floor(window[1]));
        return true;
    }
    static constexpr int kSide = 400;
};

TEST_F(ScenePickTest, TheNearestCubeUnderThePointIsPickedAfterChanges) {
    // A column along z, the eye on +z: the cube nearest the eye hides the others.
    for (int z = 0; z < 3; ++z) Place(Location(3, 3, z));
    Place(Location(4, 3, 2));
    QorSceneGeometry g = Build();
    int x, y;
    ASSERT_TRUE(PixelOf(g, Camera(g), Location(3, 3, 0), x, y));
    struct Step {
        Location at;
        bool add;
        Location picked;  // unset: nothing there
        int face;
    } steps[] = {
        {{3, 3, 2}, false, {3, 3, 1}, Up},
        {{3, 3, 1}, false, {3, 3, 0}, Up},
        {{3, 3, 5}, true, {3, 3, 5}, Up},
        {{3, 3, 5}, false, {3, 3, 0}, Up},
        {{3, 3, 0}, false, Location(), -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.add ? "add " : "remove ") << s.at.x << "," << s.at.y << "," << s.at.z);
        if (s.add) Place(s.at);
        else ASSERT_TRUE(space->RemoveTile(s.at));
        UpdateSceneGeometry(g, *space, {s.at});
        const QorScenePick pick = PickSceneTile(g, Camera(g), x, y, kSide);
        if (s.picked.IsSet()) {
            ASSERT_NE(pick.tile, nullptr);
            EXPECT_EQ(pick.tile->at, s.picked);
            EXPECT_EQ(pick.face, s.face);
        } else {
            EXPECT_EQ(pick.tile, nullptr);
        }
    }
    // The neighbour is still found where it is.
    ASSERT_TRUE(PixelOf(g, Camera(g), Location(4, 3, 2), x, y));
    const QorScenePick pick = PickSceneTile(g, Camera(g), x, y, kSide);
    ASSERT_NE(pick.tile, nullptr);
    EXPECT_EQ(pick.tile->at, Location(4, 3, 2));
}

TEST_F(ScenePickTest, ASideFaceIsPickedWhereTheRayEntersThroughItInASceneShiftedByGrowth) {
    Place(Location(0, 0, 0));
    QorSceneGeometry g = Build();
    // Growing the space moves the scene: the shift keeps the cube where the
    // camera sees it.
    Place(Location(14, -6, 9));
    UpdateSceneGeometry(g, *space, {Location(14, -6, 9)});
    ASSERT_NE(g.Shift()[0], 0);
    QorCamera3D camera = Camera(g);
    camera.zoom = 300;
    // Turned a little about y, the eye sees the cube's east face beside its front.
    const float yAxis[3] = {0, 1, 0};
    camera.rotation = AxisAngleRotation(yAxis, -0.6f);
    // The middle of the cube's east face about the space's centre as it is
    // now, projected by the camera without the shift.
    const Location low = space->MinCorner();
    const int64_t cells[3] = {space->GetWidth(), space->GetHeight(), space->GetDepth()};
    const int32_t at[3] = {0, 0, 0}, lows[3] = {low.x, low.y, low.z};
    double eastMiddle[3];
    for (int a = 0; a < 3; ++a)
        eastMiddle[a] = double(at[a] - lows[a]) * g.edge - (double(cells[a]) * g.edge / 2 - g.edge / 2);
    eastMiddle[0] += g.edge / 2;
    QorCamera3D unshifted = camera;
    unshifted.shift = {0, 0, 0};
    double window[2];
    ASSERT_TRUE(unshifted.Project(eastMiddle, window));
    const int x = int(std::floor(window[0]));
    const int y = kSide - 1 - int(std::floor(window[1]));
    const QorScenePick pick = PickSceneTile(g, camera, x, y, kSide);
    ASSERT_NE(pick.tile, nullptr);
    EXPECT_EQ(pick.tile->at, Location(0, 0, 0));
    EXPECT_EQ(pick.face, East);
    // Beside the cube: nothing.
    EXPECT_EQ(PickSceneTile(g, camera, x + 60, y, kSide).tile, nullptr);
}

}  // namespace
