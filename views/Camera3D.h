// The camera of the three-dimensional view: how the model is placed before
// the eye (its size, rotation and zoom), the perspective or orthographic
// projection, and where model points land in the window. The matrices are
// the ones the view loads into OpenGL; computing them here lets the canvas
// size itself and find the cubes under the pointer without a display.
#pragma once
#include "Rotation3D.h"

#include <array>

using QorMatrix4 = std::array<double, 16>;  // OpenGL order: column by column

struct QorCamera3D {
    static constexpr double kFieldOfView = 75;  // degrees, perspective
    static constexpr double kNear = 1, kFar = 900;
    static constexpr double kOrthographicHalfSize = 200;  // the box [-200, 200] in x, y and z
    static constexpr double kMinZoom = 1, kMaxZoom = 1000;

    double modelSize = 1;   // see ModelSize
    QorQuaternion rotation;
    double zoom = 100;      // percent
    int orthographic = 0;   // 0 perspective, 1 orthographic
    // The window area the model is projected into (as glViewport takes it:
    // lower left corner and size). A canvas larger than the window shows
    // only part of it: the corner then lies left of or below the window.
    int viewportX = 0, viewportY = 0;
    int viewportWidth = 1, viewportHeight = 1;
    // Added to model points before anything else: a scene whose positions
    // were computed for an earlier size of the space moves them to the
    // space's centre now (QorSceneGeometry::Shift).
    std::array<double, 3> shift{0, 0, 0};

    // Translate (0, 0, -modelSize / 3), rotate, scale by zoom / 100,
    // translate by the shift.
    QorMatrix4 ModelView() const;
    QorMatrix4 Projection() const;
    // A model point in window coordinates (x right, y up from the bottom
    // left, as gluProject gives them); false when it lies at or behind the
    // eye, where it has no place in the window.
    bool Project(const double point[3], double window[2]) const;
    // Where the eye is in model coordinates (perspective), or the direction
    // towards it (orthographic, w = 0): what decides which faces it sees.
    std::array<double, 4> EyeInModel() const;
};

// The zoom clamped to [1, 1000] (a value that is no number gives 100).
double ClampZoom(double zoom);

// sqrt((dx * e) * (dy * e) * (dz * e)) for the space's extents in cells and
// the cube edge e: the distance scale of the camera.
double ModelSize(int dx, int dy, int dz, double edge);

QorMatrix4 MultiplyMatrices(const QorMatrix4& a, const QorMatrix4& b);
// The inverse of a matrix (the identity for one that has none).
QorMatrix4 InvertMatrix(const QorMatrix4& m);
// a * (x, y, z, 1).
std::array<double, 4> TransformPoint(const QorMatrix4& a, const double point[3]);
