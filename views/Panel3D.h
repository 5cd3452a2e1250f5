// The three-dimensional main view: a scrolled panel that holds the main
// canvas (the canvas grows with the zoom and the panel scrolls over it),
// keeps the scene's geometry for the state of the tile space it was built
// from, and offers the frame the view's controls (labels, projection, auto
// rotation, reset) and the overview the scene and the scroll position.
#pragma once
#include "Keys3D.h"
#include "PanelBase.h"
#include "SceneGeometry3D.h"
#include "TileType.h"
#include "View3DControls.h"

#include <wx/weakref.h>

#include <memory>
#include <vector>

class Qor3DCanvas;
class QorRotaterThread;

class Qor3DPanel : public QorPanelBase, public QorView3DControls {
public:
    Qor3DPanel(wxWindow* parent, QorViewHost& host, const wxString& name = "panel");
    ~Qor3DPanel() override;

    // QorPanelBase
    wxString MouseOverText() const override;
    void SetDisplayRange(const Location& first, const Location& second, DisplayMode mode, bool refresh) override;
    double GetZoom() const override;
    double ZoomStep() const override { return 25; }
    double SetZoom(double zoom, const Location& location, bool keepUnderPointer) override;
    void ShowStep(bool full) override;
    void RedrawAround(const Location& location, bool withNeighbours) override;
    void RebuildScene() override;
    void ZoomToFit(const Location& first, const Location& second) override;
    void BringIntoView(const Location& location) override;
    const QorTileType* FrontierMarkerTile(bool dead) const override;
    void OnSpaceReplaced() override;
    void OnTileSetReplaced() override;
    QorView3DControls* ThreeDimensionalControls() override { return this; }
    wxImage ViewPicture() override;
    // Repaints the canvas and the canvases that follow it, too.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Scrolling moves the part of the canvas the window shows, not the
    // canvas window (which the toolkit would move away): it draws again.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    // QorView3DControls
    bool ShowsLabels() const override;
    void SetShowLabels(bool on) override;
    int ViewType() const override;
    void SetViewType(int orthographic) override;
    void ResetView() override;
    bool AutoRotating() const override;
    void SetAutoRotate(bool on) override;
    QorQuaternion Rotation() const override;
    bool IsInitialised() const override;

    Qor3DCanvas* Canvas() { return canvas_; }
    // The scene of the tile space as it is now. After steps forward or back
    // only the cells the steps changed are brought in (the step history
    // names them); it is built again whole when the space, its tile set,
    // the display range or what is shown changed, or when records it was
    // brought up to date from were rewritten. Takes the space mutex.
    const QorSceneGeometry& Scene();
    // The next Scene() builds again whole.
    void InvalidateScene() { ++generation_; }
    // How many times Scene() built the scene whole (rather than bringing
    // the kept one up to date).
    unsigned WholeBuilds() const { return wholeBuilds_; }
    // The canvas's size from the zoom (the projected model); the canvas is at
    // least as large as the panel's client area and the panel scrolls over
    // it, keeping the middle of the view where it was.
    void SetCanvasSize(const wxSize& size);
    // Gives the canvas window the panel's client area (after the toolkit
    // showed or hid a scroll bar without telling).
    void FitCanvasWindow() { LayOutCanvas(); }
    // Scrolls so that the window shows the canvas from this pixel on (kept
    // inside the canvas).
    void ScrollCanvasTo(const wxPoint& start);
    // Windows that show this view's scene (the overview) repaint with it.
    void AddFollower(wxWindow* window);
    void RefreshFollowers();

    // The largest canvas, in pixels per side.
    static constexpr int kMaxCanvasSide = 4096;

private:
    // What the scene was built for: what it shows (a change builds it
    // again whole) and the state of the space it shows.
    struct SceneKey {
        const void* space = nullptr;
        uint64_t rewrites = 0;  // the history's rewrite count
        size_t tileTypes = 0;
        QorSceneRange range;
        bool showFrontier = false, labels = false;
        QorColour tileColour;
        // Coloured by step, the whole scene follows the last step.
        bool colourByStep = false;
        uint32_t colourStep = 0;
        unsigned generation = 0;
        friend bool operator==(const SceneKey&, const SceneKey&) = default;
    };
    struct SpaceState {
        uint32_t step = 0;
        int32_t tiles = 0;
        size_t frontier = 0, dead = 0;
        Location low, high;
        friend bool operator==(const SpaceState&, const SpaceState&) = default;
    };
    QorSceneRange Range(bool threeDimensionalSpace) const;
    void LayOutCanvas();
    void OnSize(wxSizeEvent& event);
    void OnTick(const QorKeyPress& key);

    Qor3DCanvas* canvas_ = nullptr;
    wxSize canvasSize_;  // from the zoom; empty until the first zoom
    QorSceneGeometry geometry_;
    SceneKey builtKey_;
    SpaceState builtState_;
    bool built_ = false;
    std::vector<Location> redrawn_;  // cells changed by hand since the scene was brought up to date
    unsigned generation_ = 0;
    unsigned wholeBuilds_ = 0;
    std::vector<wxWeakRef<wxWindow>> followers_;
    QorRotaterThread* rotater_ = nullptr;
    QorTileType frontierMarker_, deadFrontierMarker_;
};
