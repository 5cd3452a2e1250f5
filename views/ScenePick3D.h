// Which tile cube of the three-dimensional scene lies under a point of the
// window: the ray from the eye through the middle of the pixel is met with
// the cubes, and the first cube it enters wins (frontier cubes are seen
// through). The face it enters through is the face under the pointer.
// Standard C++ only, so that picking is tested without a display; it reads
// the scene's bricks, so a pick costs the bricks along the ray, not the
// whole assembly.
#pragma once
#include "Camera3D.h"
#include "SceneGeometry3D.h"

struct QorScenePick {
    const QorSceneTile* tile = nullptr;  // null: no cube under the point
    int face = -1;                       // the direction of the face it shows there (North .. Down)
};

// The cube under the pixel (x, y) of a window windowHeight pixels high, y
// counted from the top, as the camera shows the scene.
QorScenePick PickSceneTile(const QorSceneGeometry& geometry, const QorCamera3D& camera, int x, int y,
                           int windowHeight);
