#include "TileOverviewWin.h"

#include "ChangeWalk.h"
#include "QorContext.h"
#include "TilePainter.h"
#include "TileSpace.h"
#include "TileTypeSet.h"
#include "ViewHost.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <mutex>

QorTileOverviewWin::QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel& mainView,
                                       const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxWANTS_CHARS, "QorTileOverviewWin"),
      QorPlaneGeometry(static_cast<const QorPanelBase&>(mainView)),
      QorDockableWin(&host, kMenuItemId),
      host_(host),
      mainView_(mainView) {
    tileSize_ = mainView.TileSize();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &QorTileOverviewWin::OnPaint, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
          wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
        Bind(type, &QorTileOverviewWin::OnMouse, this);
    Bind(wxEVT_SIZE, &QorTileOverviewWin::OnSize, this);
    replayTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); });
    mainView.SetCompanion(this, this);
}

wxRect QorTileOverviewWin::ShownCanvasRect() const {
    const wxRect canvas(0, 0, mainView_.CanvasWidth(), mainView_.CanvasHeight());
    const QorOverviewRaster::Extent& tiles = raster_.TileExtent();
    if (tiles.Empty() || !spaceMin_.IsSet() || tileSize_ <= 0) return canvas;
    // Canvas pixel 0 is the space's smallest x and largest y.
    const int64_t s = tileSize_;
    const int64_t left = (int64_t(tiles.minX) - 1 - spaceMin_.x) * s;
    const int64_t top = (int64_t(spaceMax_.y) - tiles.maxY - 1) * s;
    const int64_t right = (int64_t(tiles.maxX) + 2 - spaceMin_.x) * s;
    const int64_t bottom = (int64_t(spaceMax_.y) - tiles.minY + 2) * s;
    wxRect shown(int(std::max<int64_t>(left, 0)), int(std::max<int64_t>(top, 0)), 0, 0);
    shown.width = int(std::min<int64_t>(right, canvas.width)) - shown.x;
    shown.height = int(std::min<int64_t>(bottom, canvas.height)) - shown.y;
    return shown.width > 0 && shown.height > 0 ? shown : canvas;
}

wxRect QorTileOverviewWin::ViewportFrame() const {
    wxSize client = GetClientSize();
    const wxRect shown = ShownCanvasRect();
    int64_t mainWidth = mainView_.CanvasWidth(), mainHeight = mainView_.CanvasHeight();
    wxSize mainClient = mainView_.GetClientSize();
    if (mainWidth <= 0 || mainHeight <= 0 || shown.width <= 0 || shown.height <= 0) return wxRect();
    if (mainClient.x >= mainWidth && mainClient.y >= mainHeight) return wxRect();
    wxPoint start = mainView_.GetViewStart();
    return wxRect(int(client.x * int64_t(start.x - shown.x) / shown.width),
                  int(client.y * int64_t(start.y - shown.y) / shown.height),
                  int(client.x * int64_t(mainClient.x) / shown.width),
                  int(client.y * int64_t(mainClient.y) / shown.height));
}

void QorTileOverviewWin::DrawViewportFrame(wxDC& dc) {
    lastFrame_ = ViewportFrame();
    if (lastFrame_.IsEmpty()) return;
    dc.SetUserScale(1, 1);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
    dc.DrawRectangle(lastFrame_);
}

void QorTileOverviewWin::ViewportChanged() {
    if (ViewportFrame() != lastFrame_) Refresh(false);
}

void QorTileOverviewWin::Invalidate() {
    copied_ = false;
    Refresh(false);
}

void QorTileOverviewWin::OnCanvasChanged() {
    // The bounds or the range shown changed: the kept changes are drawn anew.
    raster_.Invalidate();
    Refresh(false);
}

void QorTileOverviewWin::SetTileSize(int size) {
    size = std::max(1, size);
    if (size == tileSize_) return;
    tileSize_ = size;
    Invalidate();
}

void QorTileOverviewWin::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

void QorTileOverviewWin::CatchUp() {
    // The changes are copied at the next paint: a run refreshes far more
    // often than the screen is painted, and one paint then takes the changes
    // of every step since the last one, outside the run's refresh handshake.
    catchUpPending_ = true;
    Refresh(false);
}

void QorTileOverviewWin::CopyChanges() {
    catchUpPending_ = false;
    // Only the copy holds the simulation thread up; drawing comes after.
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    CaptureBounds(space);
    const uint32_t current = space.CurrentStep();
    const QorStepHistory& history = space.History();
    // A record the raster holds was edited or cut off since the last copy
    // (a tile placed by hand in the seed, say): copy everything again.
    if (history.Rewrites() != rewritesSeen_) copied_ = false;
    uint32_t first = 0;
    if (!copied_) {
        raster_.Clear();
        const QorTileTypeSet& tileSet = space.TileSet();
        colours_.tileTypes.resize(tileSet.TileTypeCount());
        for (size_t i = 0; i < colours_.tileTypes.size(); ++i)
            colours_.tileTypes[i] = TileSummaryColour(tileSet.TileTypeAt(i));
    } else if (current < stepShown_) {
        raster_.DropAfter(current);
        first = current + 1;
    } else {
        first = stepShown_ + 1;
    }
    // Every change that puts a tile into a cell or takes one out, with the
    // value it leaves.
    WalkChanges(history, first, current, QorBox::Everything(), QorWalkDirection::Forward,
                [&](uint32_t step, const QorCellChange& change, int32_t value) {
                    if (value >= 0 || change.oldValue >= 0)
                        raster_.Append({step, change.x, change.y, change.z, value});
                });
    stepShown_ = current;
    history.NoteCopiedUpTo(current);
    rewritesSeen_ = history.Rewrites();
    copied_ = true;
}

void QorTileOverviewWin::RenderTo(wxDC& dc) {
    if (catchUpPending_ || !copied_) CopyChanges();
    const wxSize client = GetClientSize();
    const wxRect shown = ShownCanvasRect();
    QorOverviewRaster::Geometry geometry;
    geometry.width = std::max(1, client.x);
    geometry.height = std::max(1, client.y);
    if (spaceMin_.IsSet() && shown.width > 0 && shown.height > 0 && tileSize_ > 0) {
        geometry.minX = spaceMin_.x + shown.x / tileSize_;
        geometry.maxY = spaceMax_.y - shown.y / tileSize_;
        geometry.pixelsPerCellX = double(tileSize_) * client.x / shown.width;
        geometry.pixelsPerCellY = double(tileSize_) * client.y / shown.height;
    } else {
        geometry.pixelsPerCellX = geometry.pixelsPerCellY = 0;  // nothing to show yet
    }
    const wxColour background = QorContext::Get().BackgroundColour();
    colours_.background = uint32_t(background.Red()) << 16 | uint32_t(background.Green()) << 8 | background.Blue();
    QorOverviewRaster::Filter filter;
    if (mainView_.displayMode != DisplayMode::EntireSpace)
        filter = [this](int32_t x, int32_t y, int32_t z) { return PassesRangeFilter(Location(x, y, z)); };
    const auto now = std::chrono::steady_clock::now();
    const std::vector<uint8_t>& pixels = raster_.Render(geometry, colours_, filter, now - lastReplay_ < kReplayPeriod);
    if (raster_.Replayed()) {
        lastReplay_ = now;
    } else if (raster_.Lagging() && !replayTimer_.IsRunning()) {
        replayTimer_.StartOnce(int(kReplayPeriod.count()));
    }
    wxImage image(geometry.width, geometry.height, const_cast<unsigned char*>(pixels.data()), true);
    dc.SetUserScale(1, 1);
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
    DrawViewportFrame(dc);
}

void QorTileOverviewWin::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    RenderTo(dc);
}

void QorTileOverviewWin::OnMouse(wxMouseEvent& event) {
    if (event.LeftUp()) {
        // Centre the main view on the canvas point under the pointer.
        wxSize client = GetClientSize();
        wxSize mainClient = mainView_.GetClientSize();
        const wxRect shown = ShownCanvasRect();
        if (client.x > 0 && client.y > 0) {
            double x = shown.x + double(shown.width) * event.GetX() / client.x;
            double y = shown.y + double(shown.height) * event.GetY() / client.y;
            mainView_.ScrollToPixel(int(std::lround(x - mainClient.x / 2.0)),
                                     int(std::lround(y - mainClient.y / 2.0)));
        }
    }
    event.Skip();
    host_.RefreshStatusLine();
}
