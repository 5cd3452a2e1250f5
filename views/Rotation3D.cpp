/*
 * Turns pointer drags and axis angles into quaternions, multiplies them and expands the result
 * into a matrix. TrackballRotation lifts both pointer positions with TrackballSurface and passes
 * their cross product and the angle to AxisAngleRotation. RotationMatrix expects a unit
 * quaternion, a condition QorRotationComposer upholds for long chains of products by normalising
 * from time to time.
 */
#include "Rotation3D.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTrackballRadius = 0.8f;

void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

QorQuaternion AxisAngleRotation(const float axis[3], float angle) {
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Written as a negation so that a NaN length gives the identity too.
    if (!(length > 0)) return QorQuaternion{};
    const float s = std::sin(angle / 2) / length;
    return QorQuaternion{axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)};
}

QorQuaternion QuaternionProduct(const QorQuaternion& a, const QorQuaternion& b) {
    return QorQuaternion{a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
                         a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
                         a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x),
                         a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

QorQuaternion NormalisedQuaternion(const QorQuaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0)) return QorQuaternion{};
    return QorQuaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

QorQuaternion QorRotationComposer::Compose(const QorQuaternion& q1, const QorQuaternion& q2) {
    QorQuaternion result = QuaternionProduct(q1, q2);
    if (++count_ > kRenormaliseAfter) {
        count_ = 0;
        result = NormalisedQuaternion(result);
    }
    return result;
}

float TrackballSurface(float r, float x, float y) {
    const float d = std::sqrt(x * x + y * y);
    // Both formulas meet at d = r / sqrt(2), about 0.566 for r = 0.8, so the surface has no step.
    // The centre takes the sphere branch, which keeps the division below away from zero.
    if (d < r * 0.70710678f) return std::sqrt(r * r - d * d);  // on the sphere
    const float t = r / 1.41421356f;                            // on the hyperbola
    return t * t / d;
}

QorQuaternion TrackballRotation(float p1x, float p1y, float p2x, float p2y) {
    if (p1x == p2x && p1y == p2y) return QorQuaternion{};
    const float p1[3] = {p1x, p1y, TrackballSurface(kTrackballRadius, p1x, p1y)};
    const float p2[3] = {p2x, p2y, TrackballSurface(kTrackballRadius, p2x, p2y)};
    float axis[3];
    Cross(p2, p1, axis);
    const float d[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    float t = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (2 * kTrackballRadius);
    // A chord of 0.8 gives t = 0.5 and a turn of 60 degrees. Points off the sphere can lie more
    // than a diameter apart, and asin would return NaN above 1.
    t = std::clamp(t, -1.0f, 1.0f);
    return AxisAngleRotation(axis, 2 * std::asin(t));
}

void RotationMatrix(const QorQuaternion& q, float m[16]) {
    m[0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    m[1] = 2 * (q.x * q.y - q.z * q.w);
    m[2] = 2 * (q.z * q.x + q.y * q.w);
    m[3] = 0;
    m[4] = 2 * (q.x * q.y + q.z * q.w);
    m[5] = 1 - 2 * (q.z * q.z + q.x * q.x);
    m[6] = 2 * (q.y * q.z - q.x * q.w);
    m[7] = 0;
    m[8] = 2 * (q.z * q.x - q.y * q.w);
    m[9] = 2 * (q.y * q.z + q.x * q.w);
    m[10] = 1 - 2 * (q.y * q.y + q.x * q.x);
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}
