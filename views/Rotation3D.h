// Rotations of the three-dimensional view: quaternions, their composition
// with periodic renormalisation, the virtual trackball that turns a drag of
// the pointer into a rotation, and the rotation matrix the camera applies.
// Standard C++ only, so that it is tested without a display.
#pragma once

// A rotation as a unit quaternion: (x, y, z) = axis * sin(angle / 2),
// w = cos(angle / 2). The identity is (0, 0, 0, 1).
struct QorQuaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// The rotation by `angle` radians about `axis` (any length but zero; a zero
// axis gives the identity).
QorQuaternion AxisAngleRotation(const float axis[3], float angle);

// The Hamilton product q1 (x) q2.
QorQuaternion QuaternionProduct(const QorQuaternion& q1, const QorQuaternion& q2);

// q divided by its length (the identity for a zero quaternion).
QorQuaternion NormalisedQuaternion(const QorQuaternion& q);

// Composes rotations as the view accumulates them: the product q1 (x) q2,
// renormalised on every 98th composition, so that rounding errors of many
// small turns cannot build up into a scaling.
class QorRotationComposer {
public:
    QorQuaternion Compose(const QorQuaternion& q1, const QorQuaternion& q2);
    int Count() const { return count_; }

    static constexpr int kRenormaliseAfter = 97;  // the counter's highest value

private:
    int count_ = 0;
};

// The classic virtual trackball: the pointer moved from (p1x, p1y) to
// (p2x, p2y), both in [-1, 1] with y up and the window's centre at 0. Each
// point is lifted onto a sphere of radius 0.8 that turns into a hyperbolic
// sheet away from the centre; the rotation turns the first lifted point onto
// the second. Equal points give the identity.
QorQuaternion TrackballRotation(float p1x, float p1y, float p2x, float p2y);

// The height of the trackball surface of radius r above (x, y).
float TrackballSurface(float r, float x, float y);

// The OpenGL matrix (column by column) of a rotation, as the classic trackball
// code builds it: the columns hold the quaternion's rotation matrix row by row.
// Together with TrackballRotation's axis (second point cross first) this turns
// the model the way the pointer moves.
void RotationMatrix(const QorQuaternion& q, float matrix[16]);
