// What the simulator frame needs of a three-dimensional main view beyond
// QorPanelBase: the settings of its menu items (labels, projection, auto
// rotation), restoring the start view, and the rotation that the "Axes"
// window shows. A main view offers it through ThreeDimensionalControls(), so
// the frame never needs to know the view's class.
#pragma once
#include "Rotation3D.h"

class QorView3DControls {
public:
    virtual ~QorView3DControls() = default;
    // Tile labels on the cube faces.
    virtual bool ShowsLabels() const = 0;
    virtual void SetShowLabels(bool on) = 0;
    // 0 perspective, 1 orthographic; the view repaints when it changes.
    virtual int ViewType() const = 0;
    virtual void SetViewType(int orthographic) = 0;
    // Zoom 100 and the start orientation.
    virtual void ResetView() = 0;
    // The rotation thread turns the model while this is on.
    virtual bool AutoRotating() const = 0;
    virtual void SetAutoRotate(bool on) = 0;
    virtual QorQuaternion Rotation() const = 0;
    // True once the main canvas has set up OpenGL (at its first paint).
    virtual bool IsInitialised() const = 0;
};
