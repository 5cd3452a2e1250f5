// Which of the scene faces the eye: the eye's place in model coordinates,
// the faces turned towards it and the edges that border them.
#include "Camera3D.h"
#include "EnvironmentScope.h"
#include "PlainSettings.h"
#include "SceneView3D.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(EyeInModel, IsThePointTheModelViewTakesToTheEye) {
    QorCamera3D camera;
    camera.modelSize = 30;
    std::array<double, 4> eye = camera.EyeInModel();
    EXPECT_NEAR(eye[0], 0, 1e-9);
    EXPECT_NEAR(eye[2], 10, 1e-9);
    EXPECT_NEAR(eye[3], 1, 1e-9);
    // Zoomed twice, the model is twice as large around its origin: the eye is
    // half as far in model units.
    camera.zoom = 200;
    EXPECT_NEAR(camera.EyeInModel()[2], 5, 1e-9);
    // Turned, the eye lies where the model-view takes it to the origin.
    const float axis[3] = {0.3f, 1, -0.2f};
    camera.rotation = AxisAngleRotation(axis, 1.1f);
    eye = camera.EyeInModel();
    const double point[3] = {eye[0], eye[1], eye[2]};
    const std::array<double, 4> atEye = TransformPoint(camera.ModelView(), point);
    EXPECT_NEAR(atEye[0], 0, 1e-6);
    EXPECT_NEAR(atEye[1], 0, 1e-6);
    EXPECT_NEAR(atEye[2], 0, 1e-6);
    // Orthographic: a direction, towards the viewer.
    camera.rotation = QorQuaternion{};
    camera.orthographic = 1;
    eye = camera.EyeInModel();
    EXPECT_NEAR(eye[2], 0.5, 1e-9);  // +z, scaled by 100 / zoom
    EXPECT_EQ(eye[3], 0);
}

TEST(InvertMatrix, GivesTheIdentityWithTheMatrixAndTheIdentityForASingularOne) {
    QorCamera3D camera;
    camera.modelSize = 77;
    camera.zoom = 340;
    const float axis[3] = {1, 2, 3};
    camera.rotation = AxisAngleRotation(axis, 0.7f);
    const QorMatrix4 m = camera.ModelView();
    const QorMatrix4 product = MultiplyMatrices(m, InvertMatrix(m));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1 : 0, 1e-9) << i;
    const QorMatrix4 singular{};
    const QorMatrix4 fallback = InvertMatrix(singular);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fallback[i], i % 5 == 0 ? 1 : 0);
}

class SceneViewTest : public testing::Test {
protected:
    void SetUp() override {
        settings.dimension = QorDimension::Three;
        scope = std::make_unique<QorEnvironmentScope>(QorEnvironment{.settings = &settings});
        space = std::make_unique<QorTileSpace>(QorDimension::Three);
        QorTileType tileType(QorDimension::Three);
        tileType.name = "t";
        space->TileSet().AddTileType(tileType, true);
        // A lone cube; its centre at (x + 5) * 2 - 15 in each coordinate.
        space->AddTile(Location(5, 5, 5), space->TileSet().TileTypeAt(0));
        geometry = BuildSceneGeometry(*space, QorSceneRange{}, QorSceneOptions{});
        ASSERT_EQ(geometry.bricks.size(), 1u);
        ASSERT_EQ(geometry.bricks[0].tiles.size(), 1u);
    }
    std::array<double, 4> EyeOff(double dx, double dy, double dz) const {
        const float* c = geometry.bricks[0].tiles[0].centre;
        return {c[0] + dx, c[1] + dy, c[2] + dz, 1};
    }

    QorPlainSettings settings;
    std::unique_ptr<QorEnvironmentScope> scope;
    std::unique_ptr<QorTileSpace> space;
    QorSceneGeometry geometry;
};

TEST_F(SceneViewTest, FacesTurnedTowardsTheEyeAreKept) {
    std::vector<uint32_t> indexes;
    struct Case {
        double dx, dy, dz;
        size_t faces;
    } cases[] = {{0, 0, 10, 1}, {0, 10, 10, 2}, {10, 10, 10, 3}, {-10, -10, -10, 3}, {0, 0, 0.5, 0}};
    for (const Case& c : cases) {
        FacingQuadIndexes(geometry.bricks[0].facePositions, geometry.bricks[0].faceNormals, EyeOff(c.dx, c.dy, c.dz), indexes);
        EXPECT_EQ(indexes.size(), 4 * c.faces) << c.dx << "," << c.dy << "," << c.dz;
        for (size_t i = 0; i + 3 < indexes.size(); i += 4) EXPECT_EQ(indexes[i] % 4, 0u);
    }
    // From straight in front, the kept face is the one whose normal is +z.
    FacingQuadIndexes(geometry.bricks[0].facePositions, geometry.bricks[0].faceNormals, EyeOff(0, 0, 10), indexes);
    ASSERT_EQ(indexes.size(), 4u);
    EXPECT_EQ(geometry.bricks[0].faceNormals[3 * indexes[0] + 2], 1);
    // An orthographic view from +x sees the +x face wherever the cube is.
    FacingQuadIndexes(geometry.bricks[0].facePositions, geometry.bricks[0].faceNormals, {1, 0, 0, 0}, indexes);
    ASSERT_EQ(indexes.size(), 4u);
    EXPECT_EQ(geometry.bricks[0].faceNormals[3 * indexes[0]], 1);
}

TEST_F(SceneViewTest, EdgesBorderingAFacingFaceAreKeptUnlessTheTileIsSkipped) {
    std::vector<uint32_t> indexes;
    FacingEdgeIndexes(geometry.bricks[0], geometry.edge, EyeOff(0, 0, 10), {}, indexes);
    EXPECT_EQ(indexes.size(), 2 * 4u);  // the front face's four edges
    for (size_t i = 0; i < indexes.size(); ++i)
        EXPECT_FLOAT_EQ(geometry.bricks[0].edgePositions[3 * indexes[i] + 2], geometry.bricks[0].tiles[0].centre[2] + 1);
    FacingEdgeIndexes(geometry.bricks[0], geometry.edge, EyeOff(10, 10, 10), {}, indexes);
    EXPECT_EQ(indexes.size(), 2 * 9u);  // all but the three between back faces
    FacingEdgeIndexes(geometry.bricks[0], geometry.edge, EyeOff(10, 10, 10), {&geometry.bricks[0].tiles[0]}, indexes);
    EXPECT_TRUE(indexes.empty());
}

}  // namespace
