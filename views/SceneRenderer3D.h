// Draws the three-dimensional scene with OpenGL 1.x fixed-function calls:
// the canvas's OpenGL state, the camera, the scene's arrays (tile cubes,
// labels, outlines, the outlines of the selected and mouse-over cubes,
// translucent frontier cubes), brick by brick. Call with the canvas's OpenGL
// context current. (Picking needs no OpenGL: ScenePick3D.)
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

// Makes GLUT usable (its cubes and bitmap fonts) without a GLUT window.
void EnsureGlutInitialised();
