// The two-dimensional tile view: geometry and drawing (full paints and step by
// step). The canvas, scrolling and zoom are in TilePanelCanvas.cpp, input is in
// TilePanelInput.cpp.
#include "TilePanel.h"

#include "ChangeWalk.h"
#include "Environment.h"
#include "PixelMath.h"
#include "QorContext.h"
#include "Resources.h"
#include "RightClickWin.h"
#include "StepColour.h"
#include "TilePainter.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <mutex>

namespace {

// A cursor from a bitmap resource with its hot spot in the middle, or the
// stock cursor when the resource is not there.
wxCursor ResourceCursor(const wxString& name, wxStockCursor fallback) {
    wxLogNull quiet;  // a missing resource is not worth a log window
    wxBitmap bitmap = QorResourceBitmap(name);
    if (!bitmap.IsOk()) return wxCursor(fallback);
    wxImage image = bitmap.ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() / 2);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
    return wxCursor(image);
}
}  // namespace

QorTilePanel::QorTilePanel(wxWindow* parent, QorViewHost& host, const wxPoint& position, const wxSize& size,
                           const wxString& name)
    : QorPanelBase(parent, host, wxID_ANY, position, size, name),
      QorPlaneGeometry(static_cast<const QorPanelBase&>(*this)) {
    frontierMarker.tileColour = QorColour::Rgb(0, 0, 255);
    deadFrontierMarker.tileColour = QorColour::Rgb(255, 0, 0);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(1, 1);
    EnableScrolling(false, false);  // every scroll repaints
    openHand = ResourceCursor("grab.gif", wxCURSOR_HAND);
    closedHand = ResourceCursor("grabbing.gif", wxCURSOR_SIZING);

    Bind(wxEVT_PAINT, &QorTilePanel::OnPaint, this);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                             wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
        Bind(type, &QorTilePanel::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &QorTilePanel::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &QorTilePanel::OnKeyDown, this);
    Bind(wxEVT_SIZE, &QorTilePanel::OnSize, this);
    // The user's own scrolling ends the centring on a location.
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &QorTilePanel::OnUserScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &QorTilePanel::OnUserScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &QorTilePanel::OnUserScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &QorTilePanel::OnUserScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &QorTilePanel::OnUserScroll, this);

    rightClickWin = new QorRightClickWin(this);
    UpdateCanvasSize(false, false);
}

QorTilePanel::~QorTilePanel() = default;

void QorTilePanel::SetCompanion(QorTileViewCompanion* companion, wxWindow* window) {
    companion_ = companion;
    companionWindow_ = window;
}

void QorTilePanel::NotifyCanvasChanged() {
    host_.OnMainCanvasChanged();
    if (QorTileViewCompanion* companion = Companion()) companion->OnCanvasChanged();
}

const QorTileType* QorTilePanel::FrontierMarkerTile(bool dead) const {
    return dead ? &deadFrontierMarker : &frontierMarker;
}

// ---------------------------------------------------------------- geometry

bool QorTilePanel::RangeDiffersFromBounds() const {
    return displayMode == DisplayMode::EntireSpace && (rangeFirst != spaceMin_ || rangeSecond != spaceMax_);
}

void QorTilePanel::OnSpaceReplaced() {
    rasterValid_ = false;
    UpdateCanvasSize(false, false);
    if (QorTileViewCompanion* companion = Companion()) companion->OnContentReplaced();
}

void QorTilePanel::OnTileSetReplaced() {
    rasterValid_ = false;
    RefillRightClickList();
    if (QorTileViewCompanion* companion = Companion()) companion->OnContentReplaced();
}

wxPoint QorTilePanel::LocationToPixel(const Location& l) const {
    if (!spaceMin_.IsSet() || l.AnyUnset()) return wxPoint(0, 0);
    const QorCanvasScale scale = Scale();
    return wxPoint(ClampToInt(scale.Column(l.x, spaceMin_.x)), ClampToInt(scale.Row(l.y, spaceMax_.y)));
}

Location QorTilePanel::PixelToLocation(int px, int py, bool relativeToRange) const {
    if (tileSize_ <= 0 || !spaceMin_.IsSet()) return Location();
    int64_t originX = spaceMin_.x, originY = spaceMax_.y;
    if (relativeToRange) {
        originX = std::min(rangeFirst.x, rangeSecond.x);
        originY = std::max(rangeFirst.y, rangeSecond.y);
    }
    const QorCanvasScale scale = Scale();
    int64_t x = scale.FirstX(px, originX);
    int64_t y = scale.TopY(py, originY);
    if (shift_ > 0) {
        // A pixel covers a block of cells: the block's top-left cell that lies
        // in the bounds stands for it.
        if (scale.LastX(px, originX) < spaceMin_.x || scale.BottomY(py, originY) > spaceMax_.y) return Location();
        x = std::max<int64_t>(x, spaceMin_.x);
        y = std::min<int64_t>(y, spaceMax_.y);
    }
    if (x < spaceMin_.x || x > spaceMax_.x || y < spaceMin_.y || y > spaceMax_.y) return Location();
    return Location(int32_t(x), int32_t(y), 0);
}

Location QorTilePanel::MouseLocation(const wxPoint& client, bool relativeToRange) const {
    wxPoint canvas = CalcUnscrolledPosition(client);
    return PixelToLocation(canvas.x, canvas.y, relativeToRange);
}

// ---------------------------------------------------------------- drawing

QorTilePanel::CellContent QorTilePanel::ContentAt(QorTileSpace& space, const Location& location) const {
    CellContent content;
    content.at = location;
    if (!IsInBounds(location)) return content;
    content.valid = true;
    if (const QorTileType* tileType = space.TileAt(location)) {
        content.tileType = tileType;
        content.kind = CellKind::Tile;
        content.step = space.Cells().Step(location);
    } else if (showFrontier && space.IsFrontierOrDead(location)) {
        content.kind = space.IsDead(location) ? CellKind::DeadFrontier : CellKind::Frontier;
    }
    return content;
}

void QorTilePanel::DrawCell(wxDC& dc, const Location& location, const QorTileType* tileType, CellKind kind,
                            bool highlight, uint32_t step) {
    wxPoint at = LocationToPixel(location);
    const int s = tileSize_;
    if (kind == CellKind::Frontier) {
        DrawTile(frontierMarker, &dc, at.x, at.y, s, 0);
    } else if (kind == CellKind::DeadFrontier) {
        DrawTile(deadFrontierMarker, &dc, at.x, at.y, s, 0);
    } else if (kind == CellKind::Tile && tileType && QorContext::Get().colourByStep.load()) {
        const QorColour shade = StepColour(step, shownStep);
        dc.SetBrush(wxBrush(wxColour(shade.red, shade.green, shade.blue)));
        // An edge a little darker than the face while cells are large enough.
        if (s >= 6)
            dc.SetPen(wxPen(wxColour(shade.red * 3 / 4, shade.green * 3 / 4, shade.blue * 3 / 4), 1));
        else
            dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(at.x, at.y, s, s);
    } else if (kind == CellKind::Tile && tileType) {
        DrawTile(*tileType, &dc, at.x, at.y, s, QorContext::Get().simDisplayMask.load());
    } else {
        // Filled without an outline: an outline's anti-aliased corners would
        // let the cell's earlier content show through.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(QorContext::Get().BackgroundColour()));
        dc.DrawRectangle(at.x, at.y, s, s);
    }
    if (highlight) {
        dc.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(at.x, at.y, s, s);
    }
}

void QorTilePanel::RedrawCells(const std::vector<std::pair<Location, bool>>& cells) {
    if (cells.empty()) return;
    if (DrawsPixels()) {
        // Pixels show no highlight: the cells' pixels are painted again.
        for (const auto& cell : cells) {
            const int s = Scale().CellPixels();
            RefreshRect(wxRect(CalcScrolledPosition(LocationToPixel(cell.first)), wxSize(s, s)), false);
        }
        return;
    }
    wxClientDC dc(this);
    DoPrepareDC(dc);
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    for (const auto& [location, highlight] : cells) {
        CellContent content = ContentAt(space, location);
        if (content.valid) DrawCell(dc, location, content.tileType, content.kind, highlight, content.step);
    }
}

void QorTilePanel::RedrawAround(const Location& location, bool withNeighbours) {
    if (location.AnyUnset()) return;
    if (DrawsPixels()) {
        Refresh();
        if (QorTileViewCompanion* companion = Companion()) companion->OnCellsRedrawn();
        return;
    }
    static constexpr int kOffsets[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                           {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    {
        wxClientDC dc(this);
        DoPrepareDC(dc);
        std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
        QorTileSpace& space = host_.TileSpace();
        int count = !withNeighbours ? 1 : IsThreeD(space.Dimension()) ? 7 : 5;
        for (int k = 0; k < count; ++k) {
            Location l(location.x + kOffsets[k][0], location.y + kOffsets[k][1], location.z + kOffsets[k][2]);
            CellContent content = ContentAt(space, l);
            if (!content.valid) continue;
            bool frontier = content.kind == CellKind::Frontier || content.kind == CellKind::DeadFrontier;
            DrawCell(dc, l, content.tileType, content.kind, l == mouseOver && !frontier, content.step);
        }
    }
    // The overview learns of a hand edit from the history at its next paint.
    if (QorTileViewCompanion* companion = Companion()) companion->OnCellsRedrawn();
}

void QorTilePanel::RenderTo(wxDC& dc, const wxRegion& damaged) {
    if (DrawsPixels()) {
        RenderPixels(dc, damaged.GetBox());
    } else {
        // The cells to draw are read under the space mutex in one go, so the
        // paint shows one whole step; the drawing itself, which takes far
        // longer, runs without holding up the simulation thread. (Tile types
        // change only on this thread, so the pointers stay valid.)
        struct Cell {
            Location location;
            CellContent content;
        };
        std::vector<Cell> cells;
        std::vector<wxRect> rects;
        const int s = tileSize_;
        {
            std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
            QorTileSpace& space = host_.TileSpace();
            CaptureBounds(space);
            if (RangeDiffersFromBounds()) {
                ResizeCanvas(false);
                canvasChangedPending = true;
            }
            CatchUpRaster(space);
            for (wxRegionIterator it(damaged); it; ++it) {
                wxRect rect = it.GetRect();
                rects.push_back(rect);
                if (s <= 0 || !spaceMin_.IsSet()) continue;
                // The locations under the damaged pixels (one more cell to the
                // right and below, for cells cut by the rectangle's edge).
                const int64_t originX = std::min(rangeFirst.x, rangeSecond.x);
                const int64_t originY = std::max(rangeFirst.y, rangeSecond.y);
                QorBox box;
                box.low = Location(ClampToInt(FloorDiv(rect.x, s) + originX),
                                   ClampToInt(originY - FloorDiv(int64_t(rect.GetBottom()) + s, s)), 0);
                box.high = Location(ClampToInt(FloorDiv(int64_t(rect.GetRight()) + s, s) + originX),
                                    ClampToInt(originY - FloorDiv(rect.y, s)), 0);
                WalkCells(space, box, [&](const Location& l, int32_t) {
                    CellContent content = ContentAt(space, l);
                    if (content.valid) cells.push_back({l, content});
                });
            }
            SetLastStepDrawn(space.CurrentStep(), true);
            shownStep = space.CurrentStep();
        }
        dc.SetFont(*wxSWISS_FONT);
        dc.SetTextForeground(QorContext::Get().DefaultTextColour());
        wxColour outside = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(outside));
        for (const wxRect& rect : rects) dc.DrawRectangle(rect);
        for (const Cell& cell : cells)
            DrawCell(dc, cell.location, cell.content.tileType, cell.content.kind, false, cell.content.step);
    }
    // The rectangle being selected, over the cells.
    if (rubberBand.width > 0 && rubberBand.height > 0 && rubberBand.x >= 0 && rubberBand.y >= 0) {
        wxRect band = rubberBand;
        band.Offset(CalcUnscrolledPosition(wxPoint(0, 0)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(band);
    }
}

void QorTilePanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    wxRegion damaged = GetUpdateRegion();
    wxPoint start = CalcUnscrolledPosition(wxPoint(0, 0));
    damaged.Offset(start.x, start.y);
    RenderTo(dc, damaged);
    if (canvasChangedPending) {
        canvasChangedPending = false;
        NotifyCanvasChanged();
    }
    // Every scroll and resize repaints: the overview's frame follows.
    if (QorTileViewCompanion* companion = Companion()) companion->OnViewportChanged();
}

void QorTilePanel::DrawStepOn(wxDC& dc, unsigned step) {
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    CaptureBounds(space);
    if (RangeDiffersFromBounds()) {
        ResizeCanvas(false);
        canvasChangedPending = true;
    }
    bool backwards = step < lastStepDrawn.load();
    uint32_t record = backwards ? step + 1 : step;
    const QorTileTypeSet& tileSet = space.TileSet();
    QorWalkDirection direction = backwards ? QorWalkDirection::Backward : QorWalkDirection::Forward;
    WalkChanges(space.History(), record, record, QorBox::Everything(), direction,
                [&](uint32_t, const QorCellChange& change, int32_t value) {
        Location l = change.At();
        if (!IsInBounds(l) || !PassesRangeFilter(l)) return;
        const QorTileType* tileType = nullptr;
        CellKind kind = CellKind::Empty;
        if (value >= 0) {
            kind = CellKind::Tile;
            if (size_t(value) < tileSet.TileTypeCount()) tileType = &tileSet.TileTypeAt(size_t(value));
        } else if (showFrontier && value == FrontierCell) {
            kind = CellKind::Frontier;
        } else if (showFrontier && value == DeadCell) {
            kind = CellKind::DeadFrontier;
        }
        DrawCell(dc, l, tileType, kind, false, record);
    });
    SetLastStepDrawn(backwards ? step + 1 : step, true);
    shownStep = step;
}

std::vector<unsigned> QorTilePanel::StepsToDraw(unsigned shown, unsigned current, unsigned most) {
    std::vector<unsigned> steps;
    unsigned gap = current > shown ? current - shown : shown - current;
    if (gap > most) return steps;
    if (current > shown)
        for (unsigned t = shown + 1; t <= current; ++t) steps.push_back(t);
    else if (current < shown)
        for (unsigned t = shown; t-- > current;) steps.push_back(t);  // old values of shown .. current + 1
    else
        steps.push_back(current);
    return steps;
}

void QorTilePanel::ShowStep(bool full) {
    // Drawing step by step pays only while few steps are missing; beyond this
    // a repaint of the visible part is cheaper.
    constexpr unsigned kMostStepsDrawn = 64;
    unsigned current;
    {
        // The plane's picture follows every step shown, whatever the zoom, so
        // that zooming out never has to read the whole assembly.
        std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
        CatchUpRaster(host_.TileSpace());
        current = host_.TileSpace().CurrentStep();
    }
    std::vector<unsigned> steps = StepsToDraw(shownStep, current, kMostStepsDrawn);
    // Coloured by step, every tile's shade moves with the last step.
    if (QorContext::Get().colourByStep.load()) full = true;
    if (!full && !steps.empty() && DrawsPixels()) {
        // Pixels are cheaper to paint anew than cell by cell.
        Refresh();
        if (QorTileViewCompanion* companion = Companion()) companion->OnStepsDrawn(steps);
    } else if (full || steps.empty()) {
        // The paint comes when the window system asks for it: a run that
        // waits for this redraw goes on at once, and the paint shows the
        // newest state.
        Refresh();
        if (QorTileViewCompanion* companion = Companion()) companion->OnRepaint();
        host_.RefreshSideWindows();
    } else {
        // The cells changed since the step shown, one step after the other.
        {
            wxClientDC dc(this);
            DoPrepareDC(dc);
            for (unsigned t : steps) DrawStepOn(dc, t);
        }
        if (canvasChangedPending) {
            canvasChangedPending = false;
            NotifyCanvasChanged();
        }
        if (QorTileViewCompanion* companion = Companion()) companion->OnStepsDrawn(steps);
    }
    host_.RefreshStatusLine();
}

wxString QorTilePanel::MouseOverText() const {
    if (mouseOver.AnyUnset()) return wxString();
    return wxString::Format("X:%d   Y:%d", mouseOver.x, mouseOver.y);
}

void QorTilePanel::RefillRightClickList() {
    if (rightClickWin) rightClickWin->Refill();
}
