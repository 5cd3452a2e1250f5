// The two-dimensional tile view: the plane z = 0 of the tile space as a grid of
// painted cells, with zoom, panning, mouse-over and pinning, seed editing by
// right click and rectangle selection of frontier locations.
//
// Below one pixel a tile a canvas pixel covers an aligned block of cells
// (CanvasScale.h) and shows the mean colour of its tiles, composed from a
// picture of the plane the view keeps up to date from the steps' changes
// (PlaneRaster.h), or read from the cells of the part shown when the zoom is
// finer than that picture; tile sizes of a few pixels are drawn as pixels
// too, since drawing a face per cell is far too slow for the cells they show.
//
// Geometry works on a copy of the space bounds that the view takes while it
// holds the space mutex (paint, DrawStepOn, UpdateCanvasSize), so that mapping
// pixels and locations never reads the space itself (QorPlaneGeometry, which
// the overview shares). A window that follows the view (its overview,
// TileOverviewWin.h) hears of its changes through QorTileViewCompanion.
#pragma once
#include "CanvasScale.h"
#include "PanelBase.h"
#include "PlaneGeometry.h"
#include "PlaneRaster.h"
#include "TileType.h"

#include <wx/cursor.h>
#include <wx/region.h>
#include <wx/weakref.h>

#include <vector>

class QorRightClickWin;
class QorTileSpace;

// What a window shown beside a main tile view (its overview) hears from it.
class QorTileViewCompanion {
public:
    virtual ~QorTileViewCompanion() = default;
    // The main view's tile size changed (zoom).
    virtual void OnTileSizeChanged(int size) = 0;
    // The main view scrolled or was resized.
    virtual void OnViewportChanged() = 0;
    // The main view's canvas changed size (bounds, zoom).
    virtual void OnCanvasChanged() = 0;
    // The main view repaints everything.
    virtual void OnRepaint() = 0;
    // The main view drew these steps one after the other.
    virtual void OnStepsDrawn(const std::vector<unsigned>& steps) = 0;
    // The main view redrew a few cells (a tile placed or removed by hand).
    virtual void OnCellsRedrawn() = 0;
    // The tile space or its tile set was replaced (a load, a reset, a restore).
    virtual void OnContentReplaced() = 0;
};

class QorTilePanel : public QorPanelBase, public QorPlaneGeometry {
public:
    QorTilePanel(wxWindow* parent, QorViewHost& host, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, const wxString& name = "QorTilePanel");
    ~QorTilePanel() override;

    double GetZoom() const override { return zoom; }
    double ZoomStep() const override { return 25; }
    // Steps of 25 from 25 up; below that 16 and the powers of two, down
    // below one pixel a tile.
    double ZoomedIn() const override;
    double ZoomedOut() const override;
    // The smallest zoom: 2^-30, a pixel for 2^30 cells a side, so that the
    // whole coordinate range fits a few pixels.
    static constexpr int kMaxShift = 30;
    // A zoom as the view takes it: clamped to its range, and below one pixel
    // a tile the nearest power of two.
    static double ValidZoom(double zoom);
    // How cells map to canvas pixels at the current zoom.
    QorCanvasScale Scale() const { return QorCanvasScale{tileSize_, shift_}; }
    // Whether the view draws pixels rather than tile faces (below this many
    // pixels a tile, or below one).
    static constexpr int kSmallestFace = 4;
    bool DrawsPixels() const { return shift_ > 0 || tileSize_ < kSmallestFace; }
    // The kept picture of the plane (for tests): up to date after a paint.
    const QorPlaneRaster& PlaneRaster() const { return raster_; }
    double SetZoom(double zoom, const Location& location, bool keepUnderPointer) override;
    void ShowStep(bool full) override;
    wxString MouseOverText() const override;
    void HandleMouse(wxMouseEvent& event) override;

    int CanvasHeight() const { return canvasHeight; }
    int CanvasWidth() const { return canvasWidth; }

    // Scrolls so that the location's cell lies in the middle of the visible
    // part; before the view has its size, as soon as it gets it. With keep,
    // the counterpart of UpdateCanvasSize's reference point.
    void ScrollToCenter(const Location& location, bool keep = false);
    void CenterOn(const Location& location) override { ScrollToCenter(location); }
    void ZoomToFit(const Location& low, const Location& high) override;
    // From the kept picture: its outermost blocks with tiles, then their cells.
    bool FindTileBounds(Location& low, Location& high) override;
    void BringIntoView(const Location& location) override;
    const QorTileType* FrontierMarkerTile(bool dead) const override;
    void OnSpaceReplaced() override;
    void OnTileSetReplaced() override;
    void SetSelectionMode(int mode) override { selectionMode = mode; }
    // The window that follows this view (its overview), or null. It is
    // forgotten when `window` is destroyed.
    void SetCompanion(QorTileViewCompanion* companion, wxWindow* window);
    // Scrolls the view start to canvas pixel (x, y), kept inside the canvas.
    void ScrollToPixel(int x, int y);
    // Must not be called while the space mutex is held by the caller.
    void UpdateCanvasSize(bool suppressRefresh, bool notifyFrame);
    void RedrawAround(const Location& location, bool withNeighbours) override;
    // The steps whose changes bring a view that shows step `shown` to step
    // `current`, in drawing order (backwards: the steps whose old values are
    // drawn); empty when a repaint is cheaper (more than `most` steps apart).
    static std::vector<unsigned> StepsToDraw(unsigned shown, unsigned current, unsigned most);
    // Incremental drawing of step t (see ShowStep) onto a device prepared for
    // canvas coordinates.
    void DrawStepOn(wxDC& dc, unsigned step);
    // The full paint onto a device prepared for canvas coordinates; `damaged`
    // is in canvas coordinates. The paint handler and tests call it.
    void RenderTo(wxDC& dc, const wxRegion& damaged);
    // The right-click window rebuilds its list from the loaded tile set.
    void RefillRightClickList();
    QorRightClickWin* RightClickWindow() const { return rightClickWin; }

    // Geometry (canvas pixels <-> locations).
    wxPoint LocationToPixel(const Location& location) const;
    Location PixelToLocation(int px, int py, bool relativeToRange) const;

    int selectionMode = 0;  // 1: rectangle selection of frontier locations

protected:
    struct CellContent {
        Location at;
        const QorTileType* tileType = nullptr;
        CellKind kind = CellKind::Empty;
        bool valid = false;
        uint32_t step = 0;  // of a tile: the step at which it attached
    };

    bool RangeDiffersFromBounds() const;
    // UpdateCanvasSize on the bounds captured last (reads no space).
    void ResizeCanvas(bool suppressRefresh);
    // What a location shows now; the caller holds the space mutex.
    CellContent ContentAt(QorTileSpace& space, const Location& location) const;
    // Keeps the plane's picture up to the space's current step: the changes
    // of the steps since the step it shows, or every tile again after the
    // space, its history or its tile colours changed. The caller holds the
    // space mutex.
    void CatchUpRaster(QorTileSpace& space);
    // The full paint when the view draws pixels (DrawsPixels).
    void RenderPixels(wxDC& dc, const wxRect& area);
    // A tile is drawn as its tile type, or, with "Colour by attachment step",
    // in the colour of its step on the ramp up to the step shown.
    void DrawCell(wxDC& dc, const Location& location, const QorTileType* tileType, CellKind kind, bool highlight,
                  uint32_t step = 0);
    // Redraws cells from the space under the lock, each with or without the
    // red highlight, straight onto the window.
    void RedrawCells(const std::vector<std::pair<Location, bool>>& cells);
    Location MouseLocation(const wxPoint& client, bool relativeToRange) const;
    void SetShownCursor(const wxCursor& cursor);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);
    void HandleSelectionMouse(wxMouseEvent& event, const Location& here);
    void SwitchFrontier(const wxRect& band, bool on);
    void SetRubberBand(const wxRect& band);
    void RefreshBandEdges(const wxRect& band);
    // Tells the host and the companion that the canvas changed.
    void NotifyCanvasChanged();
    // Whether the window system has given the view a usable size yet.
    bool HasRealSize() const;
    void OnSize(wxSizeEvent& event);
    void OnUserScroll(wxScrollWinEvent& event);
    // The point of the space (in fractional cells) at a canvas pixel, and the
    // scroll that puts such a point in the middle of the visible part.
    bool SpacePointAt(double px, double py, double& x, double& y) const;
    void ScrollToSpacePoint(double x, double y);

    double zoom = 100;
    int shift_ = 0;  // above 0: a canvas pixel covers 2^shift_ cells a side
    // The scale and the range corner the canvas had when it was last sized.
    QorCanvasScale canvasScale_;
    QorPlaneRaster raster_;
    std::vector<uint32_t> rasterColours_;  // 0xRRGGBB of each tile type, as in raster_
    uint32_t rasterStep_ = 0;
    uint64_t rasterRewrites_ = 0;
    bool rasterValid_ = false;
    std::vector<QorPlaneRaster::Sum> pixelSums_;  // the cells' sums a pixel (RenderPixels)
    int canvasWidth = 0, canvasHeight = 0;
    QorRightClickWin* rightClickWin = nullptr;
    QorTileViewCompanion* Companion() const { return companionWindow_ ? companion_ : nullptr; }
    QorTileViewCompanion* companion_ = nullptr;
    // The location last centred, centred again on a new size until the user
    // scrolls, pans, zooms or types in the view.
    Location centred;
    wxWeakRef<wxWindow> companionWindow_;
    QorTileType frontierMarker;
    QorTileType deadFrontierMarker;

    bool canvasChangedPending = false;
    // The step whose state the view shows (lastStepDrawn is one more after a
    // backward move, so that the next comparison still sees the direction).
    unsigned shownStep = 0;

    const double zoomFactor = 0.45;
    const int middlePeriod = 5;
    int middleCounter = 0;
    int middleDirection = 0;  // +1 zoom in, -1 zoom out
    wxPoint middlePress;
    bool panning = false;
    wxPoint panAnchor;
    static constexpr int kNoPress = -999999999;
    wxPoint pressPixel{kNoPress, kNoPress};
    Location pressLocation;
    wxRect rubberBand;  // client coordinates; empty while none is shown
    wxCursor openHand, closedHand;
    const wxCursor* shownCursor = nullptr;
};
