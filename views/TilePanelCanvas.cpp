// The two-dimensional tile view's canvas: its size from the space bounds and
// the tile size, scrolling and centring, zoom (to a factor, to fit a box) and
// bringing a location into view.
#include "TilePanel.h"

#include "Environment.h"
#include "PixelMath.h"
#include "QorContext.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <algorithm>
#include <cmath>
#include <mutex>

void QorTilePanel::UpdateCanvasSize(bool suppressRefresh, bool notifyFrame) {
    {
        std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
        CaptureBounds(host_.TileSpace());
    }
    ResizeCanvas(suppressRefresh);
    if (notifyFrame) NotifyCanvasChanged();
}

void QorTilePanel::ResizeCanvas(bool suppressRefresh) {
    tileSize_ = std::max(1, int(std::floor(zoom)));
    const QorCanvasScale scale = Scale();

    // The place at the middle of the visible part, in (fractional) space
    // coordinates of the range as it was, so that the view stays where it was
    // once the canvas has its new size. It is computed without the space
    // bounds: near the canvas's edge a reference point half a window away
    // would lie outside them, and the view would be left behind when the
    // canvas grows on that side. A canvas that fits the window is centred on
    // the middle of the space instead.
    wxSize client = GetClientSize();
    wxPoint start = GetViewStart();
    bool scrolled = client.x < canvasWidth && client.y < canvasHeight && rangeFirst.IsSet() && rangeSecond.IsSet();
    double centreX = 0, centreY = 0;
    if (scrolled) {
        // At the scale the canvas was sized for.
        centreX = canvasScale_.SpaceX(start.x + client.x / 2.0, std::min(rangeFirst.x, rangeSecond.x));
        centreY = canvasScale_.SpaceY(start.y + client.y / 2.0, std::max(rangeFirst.y, rangeSecond.y));
    }
    Location reference;
    if (!scrolled) {
        Location middle(int32_t((int64_t(rangeFirst.x) + rangeSecond.x) / 2),
                        int32_t((int64_t(rangeFirst.y) + rangeSecond.y) / 2), 0);
        if (IsInBounds(middle)) reference = middle;
    }

    if (displayMode == DisplayMode::EntireSpace) {
        rangeFirst = spaceMin_;
        rangeSecond = spaceMax_;
    }
    int minX = std::min(rangeFirst.x, rangeSecond.x), maxX = std::max(rangeFirst.x, rangeSecond.x);
    int minY = std::min(rangeFirst.y, rangeSecond.y), maxY = std::max(rangeFirst.y, rangeSecond.y);
    const bool ranged = rangeFirst.IsSet() && rangeSecond.IsSet();
    canvasWidth = ranged ? ClampToInt(scale.Width(minX, maxX)) : 0;
    canvasHeight = ranged ? ClampToInt(scale.Height(maxY, minY)) : 0;
    canvasScale_ = scale;
    const int s = tileSize_;
    mouseOver = Location();
    if (QorTileViewCompanion* companion = Companion()) companion->OnTileSizeChanged(s);

    PostDebugMessage(std::string(wxString::Format("Setting canvas size to %d x %d for tilesize %d and dims "
                                                  "(%d, %d) x (%d, %d)\n",
                                                  canvasWidth, canvasHeight, s, minX, minY, maxX, maxY)
                                     .utf8_str()),
                     true);

    SetVirtualSize(canvasWidth, canvasHeight);
    if (scrolled) {
        double px = scale.CanvasX(centreX, minX), py = scale.CanvasY(centreY, maxY);
        ScrollToPixel(int(std::lround(px - client.x / 2.0)), int(std::lround(py - client.y / 2.0)));
    } else {
        ScrollToCenter(reference, true);
    }
    if (!suppressRefresh) Refresh();
}

void QorTilePanel::ScrollToPixel(int x, int y) {
    wxSize client = GetClientSize();
    wxSize virtualSize = GetVirtualSize();
    x = std::clamp(x, 0, std::max(0, virtualSize.x - client.x));
    y = std::clamp(y, 0, std::max(0, virtualSize.y - client.y));
    Scroll(x, y);
}

void QorTilePanel::ScrollToCenter(const Location& location, bool keep) {
    if (!IsInBounds(location)) return;
    if (QorContext::Exists() && IsThreeD(QorContext::Get().dimension.load())) return;
    const QorCanvasScale scale = Scale();
    const int s = scale.CellPixels();
    wxSize client = GetClientSize();
    int64_t px = scale.Column(location.x, spaceMin_.x) + s / 2;
    if (keep) {
        // The reference point of UpdateCanvasSize: half a window above the
        // cell below it, so that the pair keeps the view where it was.
        int64_t py = scale.Row(int64_t(location.y) - 1, spaceMax_.y) - s / 2;
        ScrollToPixel(ClampToInt(px - client.x / 2), ClampToInt(py + client.y / 2));
        return;
    }
    // The cell's centre in the middle of the visible part, at any zoom.
    int64_t py = scale.Row(location.y, spaceMax_.y) + s / 2;
    ScrollToPixel(ClampToInt(px - client.x / 2), ClampToInt(py - client.y / 2));
    // Until the user moves the view, a new size centres it again: the
    // window system may size the view (and reset its scrolling) only after
    // it was first centred.
    centred = location;
}

void QorTilePanel::OnUserScroll(wxScrollWinEvent& event) {
    centred = Location();
    event.Skip();
}

bool QorTilePanel::HasRealSize() const {
    wxSize client = GetClientSize();
    return client.x > 32 && client.y > 32;
}

void QorTilePanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (centred.IsSet()) {
        // After the toolkit has laid the window out for its new size.
        CallAfter([this]() {
            if (centred.IsSet() && HasRealSize()) ScrollToCenter(centred);
        });
    }
}

bool QorTilePanel::SpacePointAt(double px, double py, double& x, double& y) const {
    if (tileSize_ <= 0 || !rangeFirst.IsSet() || !rangeSecond.IsSet()) return false;
    x = Scale().SpaceX(px, std::min(rangeFirst.x, rangeSecond.x));
    y = Scale().SpaceY(py, std::max(rangeFirst.y, rangeSecond.y));
    return true;
}

void QorTilePanel::ScrollToSpacePoint(double x, double y) {
    wxSize client = GetClientSize();
    double px = Scale().CanvasX(x, std::min(rangeFirst.x, rangeSecond.x));
    double py = Scale().CanvasY(y, std::max(rangeFirst.y, rangeSecond.y));
    ScrollToPixel(ClampToInt(std::llround(px - client.x / 2.0)), ClampToInt(std::llround(py - client.y / 2.0)));
}

void QorTilePanel::ZoomToFit(const Location& low, const Location& high) {
    if (low.AnyUnset() || high.AnyUnset() || !HasRealSize()) return;
    wxSize client = GetClientSize();
    // One empty cell around the tiles, so that the frontier shows too.
    const double columns = double(int64_t(high.x) - low.x + 3), rows = double(int64_t(high.y) - low.y + 3);
    double fit = std::floor(std::min(client.x / columns, client.y / rows));
    if (fit < 1) {
        // Below one pixel a tile: the finest scale whose pixel blocks, as
        // aligned, put the box with its empty cell around into the window.
        int shift = 1;
        for (; shift < kMaxShift; ++shift) {
            const QorCanvasScale scale{1, shift};
            if (scale.Width(int64_t(low.x) - 1, int64_t(high.x) + 1) <= client.x &&
                scale.Height(int64_t(high.y) + 1, int64_t(low.y) - 1) <= client.y)
                break;
        }
        fit = std::ldexp(1.0, -shift);
    }
    SetZoom(std::min(fit, 1000.0), Location(), false);
    ScrollToSpacePoint((double(low.x) + high.x + 1) / 2, (double(low.y) + high.y + 1) / 2);
    Refresh();
}

void QorTilePanel::BringIntoView(const Location& location) {
    if (!IsInBounds(location) || !HasRealSize()) return;
    wxPoint cell = CalcScrolledPosition(LocationToPixel(location));
    wxSize client = GetClientSize();
    const int s = Scale().CellPixels();
    if (cell.x >= 0 && cell.y >= 0 && cell.x + s <= client.x && cell.y + s <= client.y) return;
    ScrollToCenter(location);
}

double QorTilePanel::SetZoom(double newZoom, const Location& location, bool keepUnderPointer) {
    wxBusyCursor busy;
    wxSize client = GetClientSize();
    wxPoint start = GetViewStart();
    Location target = location;
    wxPoint offset;
    bool keep = keepUnderPointer;
    // Without a location the point of the space at the middle of the view
    // stays there (kept in fractions of a cell, so that zooming in and out
    // again comes back to the same place).
    double middleX = 0, middleY = 0;
    bool keepMiddle = location.AnyUnset() &&
                      SpacePointAt(start.x + client.x / 2.0, start.y + client.y / 2.0, middleX, middleY);
    if (location.AnyUnset()) {
        keep = false;
    } else if (keep) {
        offset = LocationToPixel(location) - start;
    }

    zoom = ValidZoom(newZoom);
    tileSize_ = std::max(1, int(std::floor(zoom)));
    shift_ = zoom < 1 ? int(std::lround(-std::log2(zoom))) : 0;
    if (QorTileViewCompanion* companion = Companion()) companion->OnTileSizeChanged(tileSize_);
    host_.ShowZoom(zoom);
    UpdateCanvasSize(true, false);

    if (keep) {
        wxPoint now = LocationToPixel(target);
        ScrollToPixel(now.x - offset.x, now.y - offset.y);
    } else if (keepMiddle) {
        ScrollToSpacePoint(middleX, middleY);
    } else {
        ScrollToCenter(target);
    }
    Refresh();
    return zoom;
}

