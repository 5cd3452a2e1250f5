#include "TileOverviewWin.h"

#include "ChangeWalk.h"
#include "QorContext.h"
#include "TilePainter.h"
#include "TileSpace.h"
#include "TileTypeSet.h"
#include "ViewHost.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <mutex>

QorTileOverviewWin::QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel* mainView,
                                       const wxPoint& position, const wxSize& size)
    : QorTilePanel(parent, host, mainView, position, size, "QorTileOverviewWin"),
      QorDockableWin(&host, kMenuItemId) {
    processMouseOver = false;
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    Bind(wxEVT_SIZE, &QorTileOverviewWin::OnSize, this);
    replayTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); });
    if (mainView) mainView->SetCompanion(this, this);
}

void QorTileOverviewWin::ApplyScale(wxDC& dc) {
    wxSize client = GetClientSize();
    const wxRect shown = ShownCanvasRect();
    if (shown.width <= 0 || shown.height <= 0) return;
    dc.SetUserScale(double(client.x) / shown.width, double(client.y) / shown.height);
    dc.SetLogicalOrigin(shown.x, shown.y);
}

wxRect QorTileOverviewWin::ShownCanvasRect() const {
    const wxRect canvas(0, 0, rangeSource->CanvasWidth(), rangeSource->CanvasHeight());
    const QorOverviewRaster::Extent& tiles = raster.TileExtent();
    if (tiles.Empty() || !spaceMin.IsSet() || tileSize <= 0) return canvas;
    // Canvas pixel 0 is the space's smallest x and largest y.
    const int64_t s = tileSize;
    const int64_t left = (int64_t(tiles.minX) - 1 - spaceMin.x) * s;
    const int64_t top = (int64_t(spaceMax.y) - tiles.maxY - 1) * s;
    const int64_t right = (int64_t(tiles.maxX) + 2 - spaceMin.x) * s;
    const int64_t bottom = (int64_t(spaceMax.y) - tiles.minY + 2) * s;
    wxRect shown(int(std::max<int64_t>(left, 0)), int(std::max<int64_t>(top, 0)), 0, 0);
    shown.width = int(std::min<int64_t>(right, canvas.width)) - shown.x;
    shown.height = int(std::min<int64_t>(bottom, canvas.height)) - shown.y;
    return shown.width > 0 && shown.height > 0 ? shown : canvas;
}

wxRect QorTileOverviewWin::ViewportFrame() const {
    if (rangeSource == this) return wxRect();
    wxSize client = GetClientSize();
    const wxRect shown = ShownCanvasRect();
    int64_t mainWidth = rangeSource->CanvasWidth(), mainHeight = rangeSource->CanvasHeight();
    wxSize mainClient = rangeSource->GetClientSize();
    if (mainWidth <= 0 || mainHeight <= 0 || shown.width <= 0 || shown.height <= 0) return wxRect();
    if (mainClient.x >= mainWidth && mainClient.y >= mainHeight) return wxRect();
    wxPoint start = rangeSource->GetViewStart();
    return wxRect(int(client.x * int64_t(start.x - shown.x) / shown.width),
                  int(client.y * int64_t(start.y - shown.y) / shown.height),
                  int(client.x * int64_t(mainClient.x) / shown.width),
                  int(client.y * int64_t(mainClient.y) / shown.height));
}

void QorTileOverviewWin::DrawViewportFrame(wxDC& dc, bool force) {
    wxRect frame = ViewportFrame();
    if (frame.IsEmpty()) {
        lastFrame = wxRect();
        return;
    }
    if (!force && frame == lastFrame) return;
    lastFrame = frame;
    dc.SetUserScale(1, 1);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
    dc.DrawRectangle(frame);
}

void QorTileOverviewWin::ViewportChanged() {
    if (ViewportFrame() != lastFrame) Refresh(false);
}

void QorTileOverviewWin::Invalidate() {
    copied = false;
    Refresh(false);
}

void QorTileOverviewWin::OnCanvasChanged() {
    // The bounds or the range shown changed: the kept changes are drawn anew.
    raster.Invalidate();
    Refresh(false);
}

void QorTileOverviewWin::SetTileSize(int size) {
    if (size == tileSize) return;
    QorTilePanel::SetTileSize(size);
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
    catchUpPending = true;
    Refresh(false);
}

void QorTileOverviewWin::CopyChanges() {
    catchUpPending = false;
    // Only the copy holds the simulation thread up; drawing comes after.
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    CaptureBounds(space);
    const uint32_t current = space.CurrentStep();
    const QorStepHistory& history = space.History();
    // A record the raster holds was edited or cut off since the last copy
    // (a tile placed by hand in the seed, say): copy everything again.
    if (history.Rewrites() != rewritesSeen) copied = false;
    uint32_t first = 0;
    if (!copied) {
        raster.Clear();
        const QorTileTypeSet& tileSet = space.TileSet();
        colours.tileTypes.resize(tileSet.TileTypeCount());
        for (size_t i = 0; i < colours.tileTypes.size(); ++i)
            colours.tileTypes[i] = TileSummaryColour(tileSet.TileTypeAt(i));
    } else if (current < lastStepDrawn.load()) {
        raster.DropAfter(current);
        first = current + 1;
    } else {
        first = lastStepDrawn.load() + 1;
    }
    // Every change that puts a tile into a cell or takes one out, with the
    // value it leaves.
    WalkChanges(history, first, current, QorBox::Everything(), QorWalkDirection::Forward,
                [&](uint32_t step, const QorCellChange& change, int32_t value) {
                    if (value >= 0 || change.oldValue >= 0)
                        raster.Append({step, change.x, change.y, change.z, value});
                });
    lastStepDrawn = current;
    history.NoteCopiedUpTo(current);
    rewritesSeen = history.Rewrites();
    copied = true;
}

void QorTileOverviewWin::RenderTo(wxDC& dc, const wxRegion&) {
    if (catchUpPending || !copied) CopyChanges();
    const wxSize client = GetClientSize();
    const wxRect shown = ShownCanvasRect();
    QorOverviewRaster::Geometry geometry;
    geometry.width = std::max(1, client.x);
    geometry.height = std::max(1, client.y);
    if (spaceMin.IsSet() && shown.width > 0 && shown.height > 0 && tileSize > 0) {
        geometry.minX = spaceMin.x + shown.x / tileSize;
        geometry.maxY = spaceMax.y - shown.y / tileSize;
        geometry.pixelsPerCellX = double(tileSize) * client.x / shown.width;
        geometry.pixelsPerCellY = double(tileSize) * client.y / shown.height;
    } else {
        geometry.pixelsPerCellX = geometry.pixelsPerCellY = 0;  // nothing to show yet
    }
    const wxColour background = QorContext::Get().BackgroundColour();
    colours.background = uint32_t(background.Red()) << 16 | uint32_t(background.Green()) << 8 | background.Blue();
    QorOverviewRaster::Filter filter;
    if (rangeSource->displayMode != DisplayMode::EntireSpace)
        filter = [this](int32_t x, int32_t y, int32_t z) { return PassesRangeFilter(Location(x, y, z)); };
    const auto now = std::chrono::steady_clock::now();
    const std::vector<uint8_t>& pixels = raster.Render(geometry, colours, filter, now - lastReplay < kReplayPeriod);
    if (raster.Replayed()) {
        lastReplay = now;
    } else if (raster.Lagging() && !replayTimer.IsRunning()) {
        replayTimer.StartOnce(int(kReplayPeriod.count()));
    }
    wxImage image(geometry.width, geometry.height, const_cast<unsigned char*>(pixels.data()), true);
    dc.SetUserScale(1, 1);
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
    DrawViewportFrame(dc, true);
}

void QorTileOverviewWin::DrawStep(unsigned) { CatchUp(); }

void QorTileOverviewWin::HandleMouse(wxMouseEvent& event) {
    if (event.LeftUp() && rangeSource != this) {
        // Centre the main view on the canvas point under the pointer.
        wxSize client = GetClientSize();
        wxSize mainClient = rangeSource->GetClientSize();
        const wxRect shown = ShownCanvasRect();
        if (client.x > 0 && client.y > 0) {
            double x = shown.x + double(shown.width) * event.GetX() / client.x;
            double y = shown.y + double(shown.height) * event.GetY() / client.y;
            rangeSource->ScrollToPixel(int(std::lround(x - mainClient.x / 2.0)),
                                       int(std::lround(y - mainClient.y / 2.0)));
        }
    }
    event.Skip();
    host_.RefreshStatusLine();
}
