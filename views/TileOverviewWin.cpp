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

bool QorTileOverviewWin::ShownCells(Cells& cells) const {
    if (!spaceMin_.IsSet()) return false;
    cells = {spaceMin_.x, spaceMax_.x, spaceMin_.y, spaceMax_.y};
    const QorOverviewRaster::Extent& tiles = raster_.TileExtent();
    if (!tiles.Empty()) {
        cells.minX = std::max<int64_t>(cells.minX, int64_t(tiles.minX) - 1);
        cells.maxX = std::min<int64_t>(cells.maxX, int64_t(tiles.maxX) + 1);
        cells.minY = std::max<int64_t>(cells.minY, int64_t(tiles.minY) - 1);
        cells.maxY = std::min<int64_t>(cells.maxY, int64_t(tiles.maxY) + 1);
        if (cells.minX > cells.maxX || cells.minY > cells.maxY) cells = {spaceMin_.x, spaceMax_.x, spaceMin_.y, spaceMax_.y};
    }
    return cells.minX <= cells.maxX && cells.minY <= cells.maxY;
}

wxRect QorTileOverviewWin::ShownCanvasRect() const {
    const wxRect canvas(0, 0, mainView_.CanvasWidth(), mainView_.CanvasHeight());
    const QorOverviewRaster::Extent& tiles = raster_.TileExtent();
    if (tiles.Empty() || !spaceMin_.IsSet() || tileSize_ <= 0) return canvas;
    // Canvas pixel 0 is the space's smallest x and largest y.
    const QorCanvasScale scale = mainView_.Scale();
    const int64_t left = scale.Column(int64_t(tiles.minX) - 1, spaceMin_.x);
    const int64_t top = scale.Row(int64_t(tiles.maxY) + 1, spaceMax_.y);
    const int64_t right = scale.Width(spaceMin_.x, int64_t(tiles.maxX) + 1);
    const int64_t bottom = scale.Height(spaceMax_.y, int64_t(tiles.minY) - 1);
    wxRect shown(int(std::max<int64_t>(left, 0)), int(std::max<int64_t>(top, 0)), 0, 0);
    shown.width = int(std::min<int64_t>(right, canvas.width)) - shown.x;
    shown.height = int(std::min<int64_t>(bottom, canvas.height)) - shown.y;
    return shown.width > 0 && shown.height > 0 ? shown : canvas;
}

wxRect QorTileOverviewWin::ViewportFrame() const {
    const wxSize client = GetClientSize();
    Cells cells;
    const int64_t mainWidth = mainView_.CanvasWidth(), mainHeight = mainView_.CanvasHeight();
    const wxSize mainClient = mainView_.GetClientSize();
    if (mainWidth <= 0 || mainHeight <= 0 || client.x <= 0 || client.y <= 0 || !ShownCells(cells)) return wxRect();
    if (mainClient.x >= mainWidth && mainClient.y >= mainHeight) return wxRect();
    // The part of the plane the main view shows, in fractions of a cell,
    // then in overview pixels.
    const QorCanvasScale scale = mainView_.Scale();
    const wxPoint start = mainView_.GetViewStart();
    const double perCellX = client.x / double(cells.maxX - cells.minX + 1);
    const double perCellY = client.y / double(cells.maxY - cells.minY + 1);
    const double left = (scale.SpaceX(start.x, spaceMin_.x) - double(cells.minX)) * perCellX;
    const double right = (scale.SpaceX(start.x + mainClient.x, spaceMin_.x) - double(cells.minX)) * perCellX;
    const double top = (double(cells.maxY + 1) - scale.SpaceY(start.y, spaceMax_.y)) * perCellY;
    const double bottom = (double(cells.maxY + 1) - scale.SpaceY(start.y + mainClient.y, spaceMax_.y)) * perCellY;
    // The frame as far as it lies in the overview, and never smaller than
    // kMinFrame pixels a side: however small the view is beside the
    // assembly, where it is stays visible.
    auto side = [](double from, double to, int size, int& at, int& length) {
        const double low = std::clamp(from, 0.0, double(size)), high = std::clamp(to, 0.0, double(size));
        const int smallest = std::min(kMinFrame, size);
        double middle = (low + high) / 2;
        length = std::max(smallest, int(std::lround(high - low)));
        at = std::clamp(int(std::lround(middle - length / 2.0)), 0, size - length);
    };
    wxRect frame;
    side(left, right, client.x, frame.x, frame.width);
    side(top, bottom, client.y, frame.y, frame.height);
    return frame;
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
    // A new display range filters other cells: the kept changes are drawn
    // anew. New bounds alone need nothing here (the picture's geometry
    // follows the tiles, and Render sees when it changed).
    if (mainView_.displayMode != shownMode_ || mainView_.rangeFirst != shownFirst_ ||
        mainView_.rangeSecond != shownSecond_) {
        shownMode_ = mainView_.displayMode;
        shownFirst_ = mainView_.rangeFirst;
        shownSecond_ = mainView_.rangeSecond;
        raster_.Invalidate();
    }
    Refresh(false);
}

void QorTileOverviewWin::SetTileSize(int size) {
    // The picture is of cells, whatever the main view's zoom: only the frame
    // moves.
    tileSize_ = std::max(1, size);
    Refresh(false);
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
    Cells cells;
    QorOverviewRaster::Geometry geometry;
    geometry.width = std::max(1, client.x);
    geometry.height = std::max(1, client.y);
    if (ShownCells(cells)) {
        geometry.minX = cells.minX;
        geometry.maxY = cells.maxY;
        geometry.pixelsPerCellX = double(geometry.width) / double(cells.maxX - cells.minX + 1);
        geometry.pixelsPerCellY = double(geometry.height) / double(cells.maxY - cells.minY + 1);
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
        Cells cells;
        if (client.x > 0 && client.y > 0 && ShownCells(cells)) {
            // The point of the plane under the pointer, on the main canvas.
            const QorCanvasScale scale = mainView_.Scale();
            const double cellX = double(cells.minX) + double(cells.maxX - cells.minX + 1) * event.GetX() / client.x;
            const double cellY = double(cells.maxY + 1) - double(cells.maxY - cells.minY + 1) * event.GetY() / client.y;
            double x = scale.CanvasX(cellX, spaceMin_.x);
            double y = scale.CanvasY(cellY, spaceMax_.y);
            mainView_.ScrollToPixel(int(std::lround(x - mainClient.x / 2.0)),
                                     int(std::lround(y - mainClient.y / 2.0)));
        }
    }
    event.Skip();
    host_.RefreshStatusLine();
}
