/*
 * Turns the kept list of tile changes into RGB pixels. Render paints only the changes from drawn_
 * on, so a later change to a cell covers an earlier one. It starts again from a plain background
 * when the buffer is invalid, or when geometry or colours differ and lagging is not possible.
 * Shortening the list invalidates the buffer, since painted changes cannot be taken back out of
 * it.
 */
#include "OverviewRaster.h"

#include <algorithm>
#include <cmath>

void QorOverviewRaster::DropAfter(uint32_t step) {
    // The first change after step (changes are kept in step order).
    size_t low = 0, high = changes_.size();
    // With steps 1, 2, 2, 5 and step 2, low ends at 3, so only the change of step 5 is dropped.
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (changes_[middle].step <= step) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == changes_.size()) return;
    changes_.truncate(low);
    // The box shrinks back to the cells the remaining changes filled.
    tiles_ = Extent();
    for (size_t i = 0; i < changes_.size(); ++i) {
        const Change& change = changes_[i];
        if (change.value < 0) continue;
        tiles_.minX = std::min(tiles_.minX, change.x);
        tiles_.maxX = std::max(tiles_.maxX, change.x);
        tiles_.minY = std::min(tiles_.minY, change.y);
        tiles_.maxY = std::max(tiles_.maxY, change.y);
    }
    Invalidate();
}

void QorOverviewRaster::Clear() {
    changes_.clear();
    tiles_ = Extent();
    Invalidate();
}

const std::vector<uint8_t>& QorOverviewRaster::Render(const Geometry& geometry, const Colours& colours,
                                                      const Filter& filter, bool mayLag) {
    const bool sameSize = geometry.width == geometry_.width && geometry.height == geometry_.height;
    // Lagging needs a valid buffer of the same size and colours. geometry_ then keeps its old
    // value, so new cells line up with those already painted.
    lagging_ = valid_ && mayLag && sameSize && colours == colours_ && !(geometry == geometry_);
    replayed_ = !lagging_ && (!valid_ || !(geometry == geometry_) || !(colours == colours_));
    if (replayed_) {
        geometry_ = geometry;
        colours_ = colours;
        const size_t pixels = size_t(std::max(0, geometry.width)) * size_t(std::max(0, geometry.height));
        pixels_.resize(pixels * 3);
        const uint8_t r = uint8_t(colours.background >> 16), g = uint8_t(colours.background >> 8),
                      b = uint8_t(colours.background);
        for (size_t i = 0; i < pixels; ++i) {
            pixels_[3 * i] = r;
            pixels_[3 * i + 1] = g;
            pixels_[3 * i + 2] = b;
        }
        drawn_ = 0;
        valid_ = true;
    }
    for (; drawn_ < changes_.size(); ++drawn_) {
        const Change& change = changes_[drawn_];
        // A rejected change still counts as drawn, so a different filter reaches it only after
        // Invalidate.
        if (filter && !filter(change.x, change.y, change.z)) continue;
        Plot(change, colours_);
    }
    return pixels_;
}

void QorOverviewRaster::Plot(const Change& change, const Colours& colours) {
    const Geometry& g = geometry_;
    if (g.pixelsPerCellX <= 0 || g.pixelsPerCellY <= 0) return;
    // Cell edges in pixels, in 64-bit arithmetic: a cell far out lies far
    // outside the buffer and is clipped below.
    auto span = [](double offset, double perCell, int64_t& from, int64_t& to) {
        from = int64_t(std::floor(offset * perCell));
        // A cell covers at least one pixel: at 0.25 pixels per cell, offset 5 gives 1 to 1,
        // widened to 2. Larger cells meet exactly, as one's end is the next one's start.
        to = std::max(from + 1, int64_t(std::floor((offset + 1) * perCell)));
    };
    int64_t x0, x1, y0, y1;
    span(double(int64_t(change.x) - g.minX), g.pixelsPerCellX, x0, x1);
    // Rows are counted down from maxY, because y grows upwards in the tile space and downwards in
    // the buffer.
    span(double(g.maxY - int64_t(change.y)), g.pixelsPerCellY, y0, y1);
    if (x1 <= 0 || y1 <= 0 || x0 >= g.width || y0 >= g.height) return;

    uint32_t colour = colours.background;
    if (change.value >= 0 && size_t(change.value) < colours.tileTypes.size())
        colour = colours.tileTypes[size_t(change.value)];
    const bool edged = change.value >= 0 && x1 - x0 > 3 && y1 - y0 > 3;
    // The masks remove bits shifted in from the neighbouring channel; a channel of 0x80 becomes
    // 0x40 + 0x20 = 0x60.
    const uint32_t edge = ((colour >> 1) & 0x7f7f7f) + ((colour >> 2) & 0x3f3f3f);  // 3/4 of the colour
    const int64_t left = std::max<int64_t>(x0, 0), right = std::min<int64_t>(x1, g.width);
    const int64_t top = std::max<int64_t>(y0, 0), bottom = std::min<int64_t>(y1, g.height);
    for (int64_t y = top; y < bottom; ++y) {
        uint8_t* row = pixels_.data() + 3 * (size_t(y) * size_t(g.width));
        for (int64_t x = left; x < right; ++x) {
            // The edge is tested against the unclipped cell end, so a cell cut off by the buffer's
            // border gets no edge there.
            const uint32_t c = edged && (x == x1 - 1 || y == y1 - 1) ? edge : colour;
            uint8_t* p = row + 3 * size_t(x);
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    }
}
