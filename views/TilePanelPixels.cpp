// The two-dimensional tile view drawn as pixels: below one pixel a tile from
// the kept picture of the plane (or from the cells shown, when the zoom is
// finer than that picture), and at tile sizes of a few pixels from the cells
// shown, one colour a tile.
#include "TilePanel.h"

#include "ChangeWalk.h"
#include "QorContext.h"
#include "TilePainter.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <mutex>

namespace {

uint32_t Rgb(const wxColour& colour) {
    return uint32_t(colour.Red()) << 16 | uint32_t(colour.Green()) << 8 | colour.Blue();
}

// Fills the pixels of `rect` (relative to the buffer) of a width x height
// RGB buffer with one colour.
void Fill(std::vector<uint8_t>& rgb, int width, const wxRect& rect, uint32_t colour) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        uint8_t* p = rgb.data() + 3 * (size_t(y) * size_t(width) + size_t(rect.x));
        for (int x = 0; x < rect.width; ++x, p += 3) {
            p[0] = uint8_t(colour >> 16);
            p[1] = uint8_t(colour >> 8);
            p[2] = uint8_t(colour);
        }
    }
}

}  // namespace

double QorTilePanel::ValidZoom(double value) {
    const double smallest = std::ldexp(1.0, -kMaxShift);
    if (!(value >= smallest)) return smallest;  // also NaN
    if (value >= 1) return std::min(value, 1000.0);
    return std::ldexp(1.0, -std::clamp(int(std::lround(-std::log2(value))), 0, kMaxShift));
}

// The zoom steps: 25 apart from 25 up, then 16 and the powers of two below
// it, down to the smallest zoom.
double QorTilePanel::ZoomedIn() const {
    if (zoom >= 25) return ValidZoom(zoom + ZoomStep());
    if (zoom >= 16) return 25;
    return ValidZoom(std::ldexp(1.0, int(std::floor(std::log2(zoom))) + 1));
}

double QorTilePanel::ZoomedOut() const {
    if (zoom - ZoomStep() >= 25) return zoom - ZoomStep();
    if (zoom > 16) return 16;
    if (shift_ >= kMaxShift) return 0;
    return ValidZoom(std::ldexp(1.0, int(std::ceil(std::log2(zoom))) - 1));
}

void QorTilePanel::CatchUpRaster(QorTileSpace& space) {
    const QorTileTypeSet& tileSet = space.TileSet();
    std::vector<uint32_t> colours(tileSet.TileTypeCount());
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = TileSummaryColour(tileSet.TileTypeAt(i));
    // A value beyond the tile set (an assembly read before its tile set
    // shrank) shows grey, as the empty tile type it stands for would.
    auto colourOf = [&](int32_t value) { return size_t(value) < colours.size() ? colours[size_t(value)] : 0x808080u; };
    const QorStepHistory& history = space.History();
    const uint32_t current = space.CurrentStep();
    const uint64_t tiles = uint64_t(std::max(0, space.TileCount()));
    // Walking the changes of many steps costs more than reading every tile
    // once; a picture whose count of tiles disagrees with the space's missed
    // a change that was not recorded (a load, say).
    const uint64_t gap = current > rasterStep_ ? current - rasterStep_ : rasterStep_ - current;
    bool rebuild = !rasterValid_ || colours != rasterColours_ || history.Rewrites() != rasterRewrites_ ||
                   gap > tiles / 2 + 64;
    if (!rebuild && current != rasterStep_) {
        const bool forward = current > rasterStep_;
        auto apply = [&](uint32_t, const QorCellChange& change, int32_t) {
            if (change.z != 0) return;
            // Forward the old value leaves and the new one arrives; backward
            // the other way round.
            const int32_t leaves = forward ? change.oldValue : change.newValue;
            const int32_t arrives = forward ? change.newValue : change.oldValue;
            if (leaves >= 0) raster_.Remove(change.x, change.y, colourOf(leaves));
            if (arrives >= 0) raster_.Add(change.x, change.y, colourOf(arrives));
        };
        if (forward)
            WalkChanges(history, rasterStep_ + 1, current, QorBox::Everything(), QorWalkDirection::Forward, apply);
        else
            WalkChanges(history, current + 1, rasterStep_, QorBox::Everything(), QorWalkDirection::Backward, apply);
    }
    // (In three dimensions the plane holds only some of the tiles.)
    if (rebuild || (!IsThreeD(space.Dimension()) && raster_.TileCount() != tiles)) {
        raster_.Clear();
        QorBox plane;
        plane.low.z = plane.high.z = 0;
        WalkNonEmptyCells(space, plane, [&](const Location& l, int32_t value) {
            if (value >= 0) raster_.Add(l.x, l.y, colourOf(value));
        });
    }
    rasterColours_ = std::move(colours);
    rasterStep_ = current;
    history.NoteCopiedUpTo(current);
    rasterRewrites_ = history.Rewrites();
    rasterValid_ = true;
}

bool QorTilePanel::FindTileBounds(Location& low, Location& high) {
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    if (IsThreeD(space.Dimension())) return false;
    CatchUpRaster(space);
    int64_t columns[2], rows[2];
    if (!raster_.BlockBounds(columns[0], columns[1], rows[0], rows[1])) return false;
    // The outermost blocks holding tiles, read cell by cell for the
    // outermost tiles in them.
    const int level = raster_.Level();
    const int64_t side = int64_t(1) << level;
    QorBox all;
    all.low = Location(ClampToInt(columns[0] * side), ClampToInt(rows[0] * side), 0);
    all.high = Location(ClampToInt((columns[1] + 1) * side - 1), ClampToInt((rows[1] + 1) * side - 1), 0);
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    auto strip = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        QorBox box;
        box.low = Location(x0, y0, 0);
        box.high = Location(x1, y1, 0);
        WalkNonEmptyCells(space, box, [&](const Location& l, int32_t value) {
            if (value < 0) return;
            minX = std::min<int64_t>(minX, l.x), maxX = std::max<int64_t>(maxX, l.x);
            minY = std::min<int64_t>(minY, l.y), maxY = std::max<int64_t>(maxY, l.y);
        });
    };
    strip(all.low.x, ClampToInt(all.low.x + side - 1), all.low.y, all.high.y);
    strip(ClampToInt(all.high.x - side + 1), all.high.x, all.low.y, all.high.y);
    strip(all.low.x, all.high.x, all.low.y, ClampToInt(all.low.y + side - 1));
    strip(all.low.x, all.high.x, ClampToInt(all.high.y - side + 1), all.high.y);
    if (minX > maxX) return false;
    low = Location(int32_t(minX), int32_t(minY), 0);
    high = Location(int32_t(maxX), int32_t(maxY), 0);
    return true;
}

void QorTilePanel::RenderPixels(wxDC& dc, const wxRect& area) {
    if (area.width <= 0 || area.height <= 0) return;
    const int width = area.width, height = area.height;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    Fill(rgb, width, wxRect(0, 0, width, height), Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    const QorCanvasScale scale = Scale();
    bool fromRaster = false;
    wxRect shown;  // the part of the area on the canvas, relative to the area
    int64_t originX = 0, originY = 0;
    {
        std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
        QorTileSpace& space = host_.TileSpace();
        CaptureBounds(space);
        if (RangeDiffersFromBounds()) {
            ResizeCanvas(false);
            canvasChangedPending = true;
        }
        CatchUpRaster(space);
        SetLastStepDrawn(space.CurrentStep(), true);
        shownStep = space.CurrentStep();
        shown = area.Intersect(wxRect(0, 0, canvasWidth, canvasHeight));
        if (shown.IsEmpty() || !spaceMin_.IsSet()) {
            shown = wxRect();
        } else {
            shown.Offset(-area.x, -area.y);
            Fill(rgb, width, shown, Rgb(QorContext::Get().BackgroundColour()));
            originX = std::min(rangeFirst.x, rangeSecond.x);
            originY = std::max(rangeFirst.y, rangeSecond.y);
            fromRaster = shift_ >= raster_.Level();
        }
        if (!shown.IsEmpty() && !fromRaster) {
            // The cells under the part shown, read from the space.
            const int64_t left = area.x + shown.x, top = area.y + shown.y;
            const int64_t right = left + shown.width - 1, bottom = top + shown.height - 1;
            QorBox box;
            box.low = Location(ClampToInt(scale.FirstX(left, originX)), ClampToInt(scale.BottomY(bottom, originY)), 0);
            box.high = Location(ClampToInt(scale.LastX(right, originX)), ClampToInt(scale.TopY(top, originY)), 0);
            const uint32_t frontier = TileSummaryColour(frontierMarker), dead = TileSummaryColour(deadFrontierMarker);
            const int cellPixels = scale.CellPixels();
            // Kept between paints: a fresh buffer of this size would cost its
            // page faults at every paint.
            std::vector<QorPlaneRaster::Sum>& sums = pixelSums_;
            sums.assign(shift_ > 0 ? size_t(shown.width) * size_t(shown.height) : 0, QorPlaneRaster::Sum());
            WalkNonEmptyCells(space, box, [&](const Location& l, int32_t value) {
                uint32_t colour;
                if (value >= 0) {
                    colour = size_t(value) < rasterColours_.size() ? rasterColours_[size_t(value)] : 0x808080u;
                } else if (shift_ == 0 && showFrontier && value == FrontierCell) {
                    colour = frontier;
                } else if (shift_ == 0 && showFrontier && value == DeadCell) {
                    colour = dead;
                } else {
                    return;
                }
                const int64_t x0 = scale.Column(l.x, originX) - left, y0 = scale.Row(l.y, originY) - top;
                if (x0 + cellPixels <= 0 || y0 + cellPixels <= 0 || x0 >= shown.width || y0 >= shown.height) return;
                if (shift_ > 0) {
                    sums[size_t(y0) * size_t(shown.width) + size_t(x0)].Add(colour);
                    return;
                }
                for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(y0 + cellPixels, shown.height); ++y)
                    for (int64_t x = std::max<int64_t>(x0, 0); x < std::min<int64_t>(x0 + cellPixels, shown.width); ++x) {
                        uint8_t* p = rgb.data() + 3 * (size_t(shown.y + y) * size_t(width) + size_t(shown.x + x));
                        p[0] = uint8_t(colour >> 16);
                        p[1] = uint8_t(colour >> 8);
                        p[2] = uint8_t(colour);
                    }
            });
            for (size_t i = 0; i < sums.size(); ++i) {
                if (sums[i].count == 0) continue;
                const uint32_t colour = sums[i].Mean(0);
                uint8_t* p = rgb.data() + 3 * (size_t(shown.y + int(i / size_t(shown.width))) * size_t(width) +
                                               size_t(shown.x + int(i % size_t(shown.width))));
                p[0] = uint8_t(colour >> 16);
                p[1] = uint8_t(colour >> 8);
                p[2] = uint8_t(colour);
            }
        }
    }
    if (fromRaster) {
        // Composed outside the lock: the picture belongs to this thread.
        std::vector<uint8_t> part(size_t(shown.width) * size_t(shown.height) * 3);
        for (int y = 0; y < shown.height; ++y)
            std::copy_n(rgb.data() + 3 * (size_t(shown.y + y) * size_t(width) + size_t(shown.x)), 3 * size_t(shown.width),
                        part.data() + 3 * size_t(y) * size_t(shown.width));
        const int64_t left = (originX >> shift_) + area.x + shown.x, top = (originY >> shift_) - (area.y + shown.y);
        raster_.Compose(shift_, left, top, shown.width, shown.height, part.data());
        for (int y = 0; y < shown.height; ++y)
            std::copy_n(part.data() + 3 * size_t(y) * size_t(shown.width), 3 * size_t(shown.width),
                        rgb.data() + 3 * (size_t(shown.y + y) * size_t(width) + size_t(shown.x)));
    }
    wxImage image(width, height, rgb.data(), true);
    dc.DrawBitmap(wxBitmap(image), area.x, area.y, false);
}
