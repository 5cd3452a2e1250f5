#include "TileOverviewWin.h"

#include "ChangeWalk.h"
#include "QorContext.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <mutex>

QorTileOverviewWin::QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel* mainView,
                                       const wxPoint& position, const wxSize& size)
    : QorTilePanel(parent, host, mainView, position, size, "QorTileOverviewWin"),
      QorDockableWin(&host, kMenuItemId) {
    processMouseOver = false;
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    Bind(wxEVT_SIZE, &QorTileOverviewWin::OnSize, this);
    if (mainView) mainView->SetCompanion(this, this);
}

void QorTileOverviewWin::ApplyScale(wxDC& dc) {
    wxSize client = GetClientSize();
    int mainWidth = rangeSource->CanvasWidth(), mainHeight = rangeSource->CanvasHeight();
    if (mainWidth <= 0 || mainHeight <= 0) return;
    dc.SetUserScale(double(client.x) / mainWidth, double(client.y) / mainHeight);
}

wxRect QorTileOverviewWin::ViewportFrame() const {
    if (rangeSource == this) return wxRect();
    wxSize client = GetClientSize();
    int64_t mainWidth = rangeSource->CanvasWidth(), mainHeight = rangeSource->CanvasHeight();
    wxSize mainClient = rangeSource->GetClientSize();
    if (mainWidth <= 0 || mainHeight <= 0) return wxRect();
    if (mainClient.x >= mainWidth && mainClient.y >= mainHeight) return wxRect();
    wxPoint start = rangeSource->GetViewStart();
    return wxRect(int(client.x * start.x / mainWidth), int(client.y * start.y / mainHeight),
                  int(client.x * int64_t(mainClient.x) / mainWidth), int(client.y * int64_t(mainClient.y) / mainHeight));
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
    cellsDirty = true;
    Refresh(false);
}

void QorTileOverviewWin::SetTileSize(int size) {
    if (size == tileSize) return;
    QorTilePanel::SetTileSize(size);
    Invalidate();
}

void QorTileOverviewWin::OnSize(wxSizeEvent& event) {
    Invalidate();
    event.Skip();
}

void QorTileOverviewWin::CatchUp() {
    // The tiles are drawn at the next paint: a run refreshes far more often
    // than the screen is painted, and one paint then draws the tiles of every
    // step since the last one, outside the run's refresh handshake.
    catchUpPending = true;
    Refresh(false);
}

void QorTileOverviewWin::DrawNewTiles() {
    catchUpPending = false;
    wxSize mainCanvas(rangeSource->CanvasWidth(), rangeSource->CanvasHeight());
    if (!cellsDirty && cells.IsOk() && cells.GetSize() == GetClientSize() && cellsCanvas == mainCanvas) {
        wxMemoryDC dc(cells);
        std::lock_guard<std::mutex> lock(host_.SpaceMutex());
        QorTileSpace& space = host_.TileSpace();
        uint32_t current = space.CurrentStep();
        uint32_t last = lastStepDrawn.load();
        if (current < last) {
            cellsDirty = true;
        } else {
            if (current > last) DrawTilesOf(dc, space, last + 1, current);
            lastStepDrawn = current;
        }
    } else {
        cellsDirty = true;
    }
}

void QorTileOverviewWin::DrawTilesOf(wxDC& dc, QorTileSpace& space, uint32_t first, uint32_t last) {
    WalkChanges(
        space.History(), first, last, QorBox::Everything(), QorWalkDirection::Forward,
        [&](uint32_t, const QorCellChange& change, int32_t) {
            Location l = change.At();
            if (!IsInBounds(l) || !PassesRangeFilter(l)) return;
            if (const QorTileType* tileType = space.TileAt(l)) DrawCell(dc, l, tileType, CellKind::Tile, false);
        },
        TileGroup);
}

void QorTileOverviewWin::RebuildCells(const wxSize& client) {
    cells = wxBitmap(std::max(1, client.x), std::max(1, client.y));
    wxMemoryDC dc(cells);
    dc.SetBackground(wxBrush(QorContext::Get().BackgroundColour()));
    dc.Clear();
    std::lock_guard<std::mutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    CaptureBounds(space);
    // Every tile placed so far, drawn as it is now (a later step may have
    // replaced or melted it).
    uint32_t current = space.CurrentStep();
    DrawTilesOf(dc, space, 0, current);
    lastStepDrawn = current;
    cellsDirty = false;
    cellsCanvas = wxSize(rangeSource->CanvasWidth(), rangeSource->CanvasHeight());
}

void QorTileOverviewWin::RenderTo(wxDC& dc, const wxRegion&) {
    wxSize client = GetClientSize();
    if (catchUpPending) DrawNewTiles();
    wxSize mainCanvas(rangeSource->CanvasWidth(), rangeSource->CanvasHeight());
    if (cellsDirty || !cells.IsOk() || cells.GetSize() != client || cellsCanvas != mainCanvas) RebuildCells(client);
    dc.SetUserScale(1, 1);
    dc.DrawBitmap(cells, 0, 0, false);
    DrawViewportFrame(dc, true);
}

void QorTileOverviewWin::DrawStep(unsigned step) {
    wxSize mainCanvas(rangeSource->CanvasWidth(), rangeSource->CanvasHeight());
    if (catchUpPending) {
        // The catch-up at the next paint draws this step's tiles with the rest.
    } else if (!cellsDirty && cells.IsOk() && cells.GetSize() == GetClientSize() && cellsCanvas == mainCanvas) {
        wxMemoryDC dc(cells);
        DrawStepOn(dc, step);
    } else {
        cellsDirty = true;
    }
    Refresh(false);
}

void QorTileOverviewWin::HandleMouse(wxMouseEvent& event) {
    if (event.LeftUp() && rangeSource != this) {
        // Centre the main view on the canvas point under the pointer.
        wxSize client = GetClientSize();
        wxSize mainClient = rangeSource->GetClientSize();
        if (client.x > 0 && client.y > 0) {
            double x = double(rangeSource->CanvasWidth()) * event.GetX() / client.x;
            double y = double(rangeSource->CanvasHeight()) * event.GetY() / client.y;
            rangeSource->ScrollToPixel(int(std::lround(x - mainClient.x / 2.0)),
                                       int(std::lround(y - mainClient.y / 2.0)));
        }
    }
    event.Skip();
    host_.RefreshStatusLine();
}
