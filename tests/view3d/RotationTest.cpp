// Quaternions, their composition with renormalisation, the trackball and the
// rotation matrix the camera loads.
#include "Rotation3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// The matrix applied to a point, as OpenGL applies it (column by column).
void Apply(const float m[16], const float p[3], float out[3]) {
    for (int row = 0; row < 3; ++row) out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2];
}

float Length(const QorQuaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

TEST(Quaternion, AxisAngleGivesHalfAngleSineAndCosine) {
    const float axis[3] = {0, 0, 2};  // any length
    const QorQuaternion q = AxisAngleRotation(axis, kPi / 2);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 0, 1e-6);
    EXPECT_NEAR(q.z, std::sin(kPi / 4), 1e-6);
    EXPECT_NEAR(q.w, std::cos(kPi / 4), 1e-6);
    const float zero[3] = {0, 0, 0};
    const QorQuaternion identity = AxisAngleRotation(zero, 1);
    EXPECT_EQ(identity.w, 1);
    EXPECT_EQ(identity.x, 0);
}

TEST(Quaternion, ProductComposesTurnsAboutOneAxisAndFollowsHamiltonsOrder) {
    const float z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    // Two quarter turns about z make a half turn.
    const QorQuaternion half = QuaternionProduct(AxisAngleRotation(z, kPi / 2), AxisAngleRotation(z, kPi / 2));
    EXPECT_NEAR(half.z, 1, 1e-6);
    EXPECT_NEAR(half.w, 0, 1e-6);
    // i * k = -j, k * i = j: the order matters.
    const QorQuaternion i{1, 0, 0, 0}, k{0, 0, 1, 0};
    EXPECT_NEAR(QuaternionProduct(i, k).y, -1, 1e-6);
    EXPECT_NEAR(QuaternionProduct(k, i).y, 1, 1e-6);
    // The identity changes nothing.
    const QorQuaternion q = AxisAngleRotation(x, 0.3f);
    const QorQuaternion same = QuaternionProduct(q, QorQuaternion{});
    EXPECT_FLOAT_EQ(same.x, q.x);
    EXPECT_FLOAT_EQ(same.w, q.w);
}

TEST(Quaternion, ComposerRenormalisesOnEvery98thComposition) {
    // A slightly too long quaternion composed with the identity keeps its
    // length until the 98th composition makes it a unit quaternion again.
    QorRotationComposer composer;
    const QorQuaternion longer{0, 0, 0.6f, 0.9f};  // length about 1.08
    QorQuaternion q = longer;
    for (int i = 1; i <= 97; ++i) {
        q = composer.Compose(longer, QorQuaternion{});
        ASSERT_NEAR(Length(q), Length(longer), 1e-6) << "composition " << i;
        EXPECT_EQ(composer.Count(), i);
    }
    q = composer.Compose(longer, QorQuaternion{});
    EXPECT_NEAR(Length(q), 1, 1e-6);
    EXPECT_EQ(composer.Count(), 0);
    EXPECT_GT(q.z / q.w, 0.66f);  // the direction is kept
    EXPECT_LT(q.z / q.w, 0.67f);
}

TEST(Quaternion, ManySmallTurnsStayARotation) {
    QorRotationComposer composer;
    const float axis[3] = {1, 2, 3};
    QorQuaternion q;
    for (int i = 0; i < 10000; ++i) q = composer.Compose(q, AxisAngleRotation(axis, 0.01f));
    EXPECT_NEAR(Length(q), 1, 1e-4);
}

TEST(Trackball, EqualPointsGiveTheIdentity) {
    const QorQuaternion q = TrackballRotation(0.3f, -0.2f, 0.3f, -0.2f);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_EQ(q.w, 1);
}

TEST(Trackball, SurfaceIsASphereNearTheCentreAndAHyperbolaBeyond) {
    const float r = 0.8f;
    EXPECT_NEAR(TrackballSurface(r, 0, 0), r, 1e-6);
    EXPECT_NEAR(TrackballSurface(r, 0.3f, 0.4f), std::sqrt(r * r - 0.25f), 1e-6);  // d = 0.5 < r / sqrt 2
    // Beyond d = r / sqrt 2: (r / sqrt 2)^2 / d.
    EXPECT_NEAR(TrackballSurface(r, 0.9f, 0), 0.32f / 0.9f, 1e-6);
    // The two pieces meet at d = r / sqrt 2.
    const float edge = r * 0.70710678f;
    EXPECT_NEAR(TrackballSurface(r, edge - 1e-4f, 0), TrackballSurface(r, edge + 1e-4f, 0), 1e-3);
}

TEST(Trackball, ADragTurnsTheModelTheWayThePointerMoves) {
    // Loaded as the camera loads it, the rotation takes the point of the
    // model that faces the viewer (+z) the way the pointer went.
    struct Drag {
        float x1, y1, x2, y2;
        int axis;   // which coordinate of the front point must grow
        float sign;
    } drags[] = {{0, 0, 0.2f, 0, 0, 1}, {0, 0, -0.2f, 0, 0, -1}, {0, 0, 0, 0.2f, 1, 1}, {0, 0, 0, -0.2f, 1, -1}};
    for (const Drag& drag : drags) {
        float m[16];
        RotationMatrix(TrackballRotation(drag.x1, drag.y1, drag.x2, drag.y2), m);
        const float front[3] = {0, 0, 1};
        float moved[3];
        Apply(m, front, moved);
        EXPECT_GT(drag.sign * moved[drag.axis], 0.1f) << drag.x2 << "," << drag.y2;
    }
}

TEST(Trackball, AngleIsTwiceTheArcSineOfHalfTheDistanceOverTheRadius) {
    // Both points on the sphere part: their lifted distance d gives
    // angle = 2 asin(d / 1.6).
    const float p1[3] = {0, 0, 0.8f};
    const float x = 0.1f;
    const float p2[3] = {x, 0, std::sqrt(0.64f - x * x)};
    const float d = std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[2] - p2[2]) * (p1[2] - p2[2]));
    const QorQuaternion q = TrackballRotation(0, 0, x, 0);
    EXPECT_NEAR(2 * std::acos(q.w), 2 * std::asin(d / 1.6f), 1e-5);
    EXPECT_NEAR(Length(q), 1, 1e-6);
    // A drag far outside the window is clamped to a half turn at most.
    const QorQuaternion far = TrackballRotation(-50, 0, 50, 0);
    EXPECT_NEAR(std::fabs(far.w), 0, 1e-5);
}

TEST(RotationMatrix, IdentityAndAQuarterTurnAboutZ) {
    float m[16];
    RotationMatrix(QorQuaternion{}, m);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    const float z[3] = {0, 0, 1};
    RotationMatrix(AxisAngleRotation(z, kPi / 2), m);
    const float p[3] = {1, 0, 0};
    float out[3];
    Apply(m, p, out);
    // The classic trackball matrix turns the other way round than the
    // quaternion's own rotation (it holds that rotation's rows as columns).
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], -1, 1e-6);
    EXPECT_NEAR(out[2], 0, 1e-6);
}

}  // namespace
