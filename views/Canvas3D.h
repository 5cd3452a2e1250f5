// The canvas of the three-dimensional view: a lit OpenGL scene of cubes that
// the user turns with a virtual trackball (left drag) or keys, zooms (right
// drag, "+" and "-") and probes with the pointer (mouse-over, double-click to
// select). The main canvas sits in the Qor3DPanel; the overview canvas
// (Qor3DOVCanvas) derives from it and shows the main panel's scene with the
// main canvas's rotation.
#pragma once
#include "Camera3D.h"
#include "Colour.h"
#include "OGLCanvas.h"
#include "Rotation3D.h"
#include "SceneGeometry3D.h"
#include "TextureFont.h"

#include <wx/geometry.h>
#include <wx/image.h>

#include <optional>

class Qor3DPanel;
class QorViewHost;

class Qor3DCanvas : public QorOGLCanvas {
public:
    enum class PickMode { Hover, Press, Select };

    // panel: the main panel whose scene, display range, mouse-over and
    // selection the canvas shows; a main canvas is its child, an overview
    // canvas lives in the "Overview" window.
    Qor3DCanvas(wxWindow* parent, Qor3DPanel& panel, QorViewHost& host, bool overview,
                const wxString& name = "Qor3DCanvas", const wxSize& size = wxDefaultSize);
    ~Qor3DCanvas() override;

    bool OnKey(const QorKeyPress& key) override;
    double SetZoom(double zoom) override;
    double GetZoom() const override { return zoom_; }
    bool IsInitialised() const override { return !needsSetUp_; }
    void ResetView() override;
    // Draws over the scene in window coordinates (the overview's frame).
    virtual void DrawOverlay() {}
    // The largest zoom at which the box of cells fits in the window, the
    // view scrolled to its middle.
    void ZoomToFit(const Location& first, const Location& second);
    // Scrolls a location into the window's middle when it is outside it.
    void BringIntoView(const Location& location);

    QorQuaternion Rotation() const { return rotation_; }
    bool IsOverview() const { return isOverview_; }
    // The camera the canvas draws the scene with now.
    QorCamera3D Camera(const QorSceneGeometry& scene) const;
    // The built-in font once OpenGL is set up (null before).
    const TextureFont* Font() const { return font_ ? &*font_ : nullptr; }

    // Finds the tile cube under a window point: hover sets the mouse-over
    // location, select also selects it (outlined in blue, shown in the "Tile
    // Type" window with its coordinate fields disabled), press on the
    // selected cube clears the selection.
    void PickAt(const wxPoint& point, PickMode mode);
    // Draws the scene as a paint does and returns it, read back from the
    // canvas (an invalid image while the canvas cannot draw).
    wxImage RenderToImage();
    // The paint: the scene drawn and, with swap, shown.
    void Render(bool swap);

    bool showLabels = true;  // tile labels on the faces (main canvas)
    int orthographic = 0;    // 0 perspective, 1 orthographic

protected:
    void SetUp();
    // The canvas size the zoom gives (see SetZoom).
    wxSize CanvasSizeForZoom(double zoom);
    // A model point in a canvas of that size at that zoom, y down; false
    // when it lies behind the eye.
    bool ProjectIntoCanvas(const float point[3], double zoom, const wxSize& canvas, wxPoint2DDouble& at);
    // Scrolls the panel so that a model point comes into the window's middle.
    void CentreOn(const float point[3]);
    void KeepAssemblyInView();
    // Tells the frame of the new rotation (for the axes window) and repaints
    // the windows that show it.
    void RotationChanged();
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);

    Qor3DPanel& panel_;
    QorViewHost& host_;
    const bool isOverview_;
    bool needsSetUp_ = true;
    QorQuaternion rotation_;
    QorRotationComposer composer_;
    double zoom_ = 100;
    wxPoint lastPointer_;
    const float cubeEdge_ = 2.0f;
    QorColour outlineColour_;
    float lineWidth_ = 1;
    std::optional<TextureFont> font_;
};
