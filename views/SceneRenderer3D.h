// Draws the three-dimensional scene with OpenGL 1.x fixed-function calls:
// the canvas's OpenGL state, the camera, the scene's arrays (tile cubes,
// labels, outlines, the outlines of the selected and mouse-over cubes,
// translucent frontier cubes) and picking in selection mode. Call with the
// canvas's OpenGL context current.
#pragma once
#include "Camera3D.h"
#include "Colour.h"
#include "SceneGeometry3D.h"

#include <cstddef>
#include <vector>

struct TextureFont;

// How a canvas draws the scene.
struct QorSceneLook {
    bool mainCanvas = true;    // an overview draws neither labels, frontier cubes nor highlights
    bool showFrontier = true;
    bool labels = false;
    const TextureFont* font = nullptr;  // with its texture established
    QorColour textColour = QorColour::Rgb(0, 0, 0);
    QorColour outlineColour = QorColour::Rgb(128, 128, 128);
    const QorSceneTile* selected = nullptr;   // outlined in blue
    const QorSceneTile* mouseOver = nullptr;  // outlined in red (unless also selected)
};

// The OpenGL state of a canvas, set once when it first paints: face culling,
// depth test, quality settings (a main canvas smooths and blends, an overview
// renders fast), four directional lights with colour material. Returns the
// line width it set: the smallest line width plus ten steps of its granularity.
float SetUpSceneState(bool mainCanvas);

// Loads the camera's projection and model-view matrices and its viewport.
void LoadCamera(const QorCamera3D& camera);

// Draws what of the scene faces the camera's eye.
void DrawScene(const QorSceneGeometry& geometry, const QorSceneLook& look, const QorCamera3D& camera);

// Switches on (or off) the polygon offset with which the tile faces are
// drawn: one step of a 24-bit depth buffer and the face's depth slope away
// from the eye, so that outlines and labels lying on a face win against it.
void PushFacesBack(bool on);

// The solid and the outline of one cube of edge `edge` at `centre`, drawn
// with GLUT as the scene's cubes look; used for picking.
void DrawGlutCube(const float centre[3], float edge);

// Makes GLUT usable (its cubes and bitmap fonts) without a GLUT window.
void EnsureGlutInitialised();

// The tile cube under the window point (x, y), y counted from the top of a
// window windowHeight high, or -1:
// the cubes whose outline could cover the pixel are drawn again in selection
// mode, each named by its index, through a pick matrix of one pixel around the
// point, and the hit nearest the eye wins. The selection buffer holds
// bufferSize names; hits that do not fit it count as no hit.
int PickSceneTile(const QorSceneGeometry& geometry, const QorCamera3D& camera, double x, double y, int windowHeight,
                  std::size_t bufferSize);

// The indexes of the tile cubes whose projected outline comes within a pixel
// of the window point (x, y), y from the bottom: every cube the pick could
// hit, and a few more. Cubes reaching behind the eye are always included.
std::vector<int> PickCandidates(const QorSceneGeometry& geometry, const QorCamera3D& camera, double x, double y);
