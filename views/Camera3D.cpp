/*
 * Builds the camera's matrices from its current fields on every call and uses them in both
 * directions. Project takes a model point through model-view and projection to the window, while
 * EyeInModel goes back through the inverted model-view. Matrices are stored column by column, so
 * row r of column c is at index c * 4 + r.
 */
#include "Camera3D.h"

#include <algorithm>
#include <cmath>

namespace {
QorMatrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
}  // namespace

// The product applies b to a point first, then a.
QorMatrix4 MultiplyMatrices(const QorMatrix4& a, const QorMatrix4& b) {
    QorMatrix4 out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    return out;
}

// The result is not divided by its fourth component; Project does that itself.
std::array<double, 4> TransformPoint(const QorMatrix4& a, const double p[3]) {
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row) out[row] = a[row] * p[0] + a[4 + row] * p[1] + a[8 + row] * p[2] + a[12 + row];
    return out;
}

double ClampZoom(double zoom) {
    // Tested first because clamp would hand NaN back unchanged.
    if (std::isnan(zoom)) return 100;
    return std::clamp(zoom, QorCamera3D::kMinZoom, QorCamera3D::kMaxZoom);
}

double ModelSize(int dx, int dy, int dz, double edge) {
    return std::sqrt((dx * edge) * (dy * edge) * (dz * edge));
}

// A point is shifted, scaled, rotated and then moved away from the eye. With modelSize 30, zoom
// 200 and no rotation or shift, (0, 0, 5) scales to z = 10 and lands on the eye at 0.
QorMatrix4 QorCamera3D::ModelView() const {
    QorMatrix4 translate = Identity();
    translate[14] = -modelSize / 3;
    float r[16];
    RotationMatrix(rotation, r);
    QorMatrix4 rotate;
    for (int i = 0; i < 16; ++i) rotate[i] = r[i];
    QorMatrix4 scale = Identity();
    scale[0] = scale[5] = scale[10] = zoom / 100;
    QorMatrix4 shifted = MultiplyMatrices(MultiplyMatrices(translate, rotate), scale);
    if (shift[0] != 0 || shift[1] != 0 || shift[2] != 0) {
        QorMatrix4 move = Identity();
        move[12] = shift[0];
        move[13] = shift[1];
        move[14] = shift[2];
        shifted = MultiplyMatrices(shifted, move);
    }
    return shifted;
}

QorMatrix4 QorCamera3D::Projection() const {
    QorMatrix4 p{};
    if (orthographic) {
        // glOrtho(-h, h, -h, h, -h, h)
        const double h = kOrthographicHalfSize;
        p[0] = p[5] = 1 / h;
        p[10] = -1 / h;
        p[15] = 1;
        return p;
    }
    // gluPerspective(75, aspect, 1, 900)
    const double aspect = double(std::max(1, viewportWidth)) / std::max(1, viewportHeight);
    // The angle is the vertical one; the aspect ratio changes only x.
    const double f = 1 / std::tan(kFieldOfView / 2 * M_PI / 180);
    p[0] = f / aspect;
    p[5] = f;
    p[10] = (kFar + kNear) / (kNear - kFar);
    // Makes w the distance in front of the eye, which Project relies on to reject points behind
    // it.
    p[11] = -1;
    p[14] = 2 * kFar * kNear / (kNear - kFar);
    return p;
}

bool QorCamera3D::Project(const double point[3], double window[2]) const {
    const std::array<double, 4> clip = TransformPoint(MultiplyMatrices(Projection(), ModelView()), point);
    // Written as a negation so that NaN is rejected too; window is then left untouched. In an
    // orthographic view w is 1.
    if (!(clip[3] > 1e-9)) return false;
    // Maps -1..1 to the viewport: x = 0 with width 400 and viewportX -50 gives 150.
    window[0] = viewportX + (clip[0] / clip[3] + 1) / 2 * viewportWidth;
    window[1] = viewportY + (clip[1] / clip[3] + 1) / 2 * viewportHeight;
    return true;
}

QorMatrix4 InvertMatrix(const QorMatrix4& m) {
    // Gauss-Jordan elimination with partial pivoting on [m | I].
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a[row][column] = m[column * 4 + row];
            a[row][column + 4] = row == column ? 1 : 0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        // No usable pivot means the matrix is singular.
        if (std::fabs(a[pivot][column]) < 1e-300) return Identity();
        std::swap(a[pivot], a[column]);
        const double scale = a[column][column];
        for (double& value : a[column]) value /= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            // Copied first, because the loop below overwrites this element while the factor is
            // still needed.
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    QorMatrix4 inverse;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) inverse[column * 4 + row] = a[row][column + 4];
    return inverse;
}

// With modelSize 30, zoom 100 and no rotation or shift, perspective gives (0, 0, 10, 1). With w =
// 0 the inverse's translation drops out, and the direction is not normalised: zoom 200 gives
// length 0.5.
std::array<double, 4> QorCamera3D::EyeInModel() const {
    const QorMatrix4 inverse = InvertMatrix(ModelView());
    std::array<double, 4> eye{};
    // The eye is the origin of eye coordinates; in an orthographic view it
    // looks along -z from infinitely far, so only the direction +z counts.
    const double w = orthographic ? 0 : 1;
    const double eyePoint[4] = {0, 0, orthographic ? 1.0 : 0.0, w};
    for (int row = 0; row < 4; ++row)
        eye[row] = inverse[row] * eyePoint[0] + inverse[4 + row] * eyePoint[1] + inverse[8 + row] * eyePoint[2] +
                   inverse[12 + row] * eyePoint[3];
    return eye;
}
