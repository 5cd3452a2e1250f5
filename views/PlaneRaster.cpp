/*
 * Keeps colour sums for blocks of cells in one dense box and turns them into pixels at the same or
 * a coarser level. Add and Remove change one block together with the tallies of its column and
 * row. A tile outside the box sends Add through Include, which chooses a level and some padding,
 * and Rebin, which moves the old sums into the new box. The tallies let BlockBounds find the
 * occupied part, on which Include builds, without scanning the blocks.
 */
#include "PlaneRaster.h"

#include <algorithm>

uint32_t QorPlaneRaster::Sum::Mean(uint32_t empty) const {
    if (count == 0) return empty;
    // Adding half the count rounds to the nearest value: a red sum of 5 over 2 tiles gives (5 + 1)
    // / 2 = 3.
    const uint64_t half = count / 2;
    return uint32_t((red + half) / count) << 16 | uint32_t((green + half) / count) << 8 |
           uint32_t((blue + half) / count);
}

void QorPlaneRaster::Clear() {
    level_ = kFirstLevel;
    left_ = bottom_ = width_ = height_ = 0;
    sums_.clear();
    sums_.shrink_to_fit();
    columnTiles_.clear();
    rowTiles_.clear();
    tiles_ = 0;
}

QorPlaneRaster::Sum* QorPlaneRaster::At(int64_t bx, int64_t by) {
    if (bx < left_ || by < bottom_ || bx >= left_ + width_ || by >= bottom_ + height_) return nullptr;
    return &sums_[size_t((by - bottom_) * width_ + (bx - left_))];
}

void QorPlaneRaster::Add(int32_t x, int32_t y, uint32_t colour) {
    // The right shift rounds towards minus infinity, so cells -2 and -1 share block -1 at level 1
    // instead of falling into block 0 with cells 0 and 1.
    Sum* sum = At(int64_t(x) >> level_, int64_t(y) >> level_);
    if (!sum) {
        Include(int64_t(x) >> level_, int64_t(y) >> level_);
        // Include may have raised level_, so the block number is worked out again; the one from
        // before could name a different block.
        sum = At(int64_t(x) >> level_, int64_t(y) >> level_);
    }
    sum->Add(colour);
    ++columnTiles_[size_t((int64_t(x) >> level_) - left_)];
    ++rowTiles_[size_t((int64_t(y) >> level_) - bottom_)];
    ++tiles_;
}

void QorPlaneRaster::Remove(int32_t x, int32_t y, uint32_t colour) {
    Sum* sum = At(int64_t(x) >> level_, int64_t(y) >> level_);
    // A tile that was never added (the caller's bookkeeping failed) leaves
    // the picture alone rather than wrapping its sums.
    if (!sum || sum->count == 0) return;
    sum->red -= std::min<uint64_t>(sum->red, colour >> 16 & 0xff);
    sum->green -= std::min<uint64_t>(sum->green, colour >> 8 & 0xff);
    sum->blue -= std::min<uint64_t>(sum->blue, colour & 0xff);
    // The last tile out resets the whole block, so no colour remainder stays behind to tint later
    // tiles.
    if (--sum->count == 0) *sum = Sum();
    --columnTiles_[size_t((int64_t(x) >> level_) - left_)];
    --rowTiles_[size_t((int64_t(y) >> level_) - bottom_)];
    --tiles_;
}

void QorPlaneRaster::Include(int64_t bx, int64_t by) {
    int level = level_;
    // The blocks holding tiles and the new one (not the box as it was: its
    // room would compound with the new room at every widening).
    int64_t x0 = bx, y0 = by, x1 = bx, y1 = by;
    int64_t left, right, bottom, top;
    if (BlockBounds(left, right, bottom, top)) {
        x0 = std::min(x0, left);
        y0 = std::min(y0, bottom);
        x1 = std::max(x1, right);
        y1 = std::max(y1, top);
    }
    // Room to grow on every side, so that an assembly growing at its edge
    // widens the box only now and then: a quarter of the box (at least 16
    // blocks) where maxPixels_ allows, at least a sixteenth (and a block),
    // else a level up.
    auto area = [](int64_t width, int64_t height, int64_t padX, int64_t padY) {
        return uint64_t(width + 2 * padX) * uint64_t(height + 2 * padY);
    };
    int64_t leastX = 1, leastY = 1;
    for (;;) {
        leastX = std::max<int64_t>(1, (x1 - x0 + 1) / 16), leastY = std::max<int64_t>(1, (y1 - y0 + 1) / 16);
        // Each level up roughly halves both sides. The cap of 62 ends the loop even for a tiny
        // maxPixels_ and keeps later shifts below the 64-bit width.
        if (area(x1 - x0 + 1, y1 - y0 + 1, leastX, leastY) <= maxPixels_ || level >= 62) break;
        ++level;
        x0 >>= 1, y0 >>= 1, x1 >>= 1, y1 >>= 1;
    }
    int64_t padX = std::max<int64_t>(16, (x1 - x0 + 1) / 4), padY = std::max<int64_t>(16, (y1 - y0 + 1) / 4);
    // Padding halves until the box fits but stops at the least padding, already known to fit
    // unless the level cap ended the loop above. For 100 columns it can go 25, 12, 6.
    while ((padX > leastX || padY > leastY) && area(x1 - x0 + 1, y1 - y0 + 1, padX, padY) > maxPixels_)
        padX = std::max(leastX, padX / 2), padY = std::max(leastY, padY / 2);
    if (area(x1 - x0 + 1, y1 - y0 + 1, padX, padY) > maxPixels_) padX = padY = 0;  // a picture smaller than its room
    x0 -= padX, x1 += padX, y0 -= padY, y1 += padY;
    Rebin(level, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void QorPlaneRaster::Rebin(int level, int64_t left, int64_t bottom, int64_t width, int64_t height) {
    std::vector<Sum> sums(size_t(width * height));
    const int up = level - level_;
    for (int64_t row = 0; row < height_; ++row)
        for (int64_t column = 0; column < width_; ++column) {
            const Sum& from = sums_[size_t(row * width_ + column)];
            if (from.count == 0) continue;
            // Indexes are not checked here, so the new box must cover every occupied old block, as
            // Include arranges. Going from level 1 to 2, columns 4 and 5 both land in column 2.
            Sum& to = sums[size_t((((bottom_ + row) >> up) - bottom) * width + (((left_ + column) >> up) - left))];
            to.red += from.red;
            to.green += from.green;
            to.blue += from.blue;
            to.count += from.count;
        }
    sums_ = std::move(sums);
    level_ = level;
    left_ = left, bottom_ = bottom, width_ = width, height_ = height;
    columnTiles_.assign(size_t(width), 0);
    rowTiles_.assign(size_t(height), 0);
    for (int64_t row = 0; row < height; ++row)
        for (int64_t column = 0; column < width; ++column) {
            const uint32_t count = sums_[size_t(row * width + column)].count;
            columnTiles_[size_t(column)] += count;
            rowTiles_[size_t(row)] += count;
        }
}

bool QorPlaneRaster::BlockBounds(int64_t& left, int64_t& right, int64_t& bottom, int64_t& top) const {
    if (tiles_ == 0) return false;
    auto first = [](const std::vector<uint64_t>& counts) {
        return int64_t(std::find_if(counts.begin(), counts.end(), [](uint64_t n) { return n != 0; }) - counts.begin());
    };
    auto last = [](const std::vector<uint64_t>& counts) {
        // Counts 0, 3, 0 give 3 - 1 - 1 = 1, the index of the last non-zero entry. One exists
        // because tiles_ is not zero.
        return int64_t(counts.rend() - std::find_if(counts.rbegin(), counts.rend(), [](uint64_t n) { return n != 0; })) - 1;
    };
    left = left_ + first(columnTiles_), right = left_ + last(columnTiles_);
    bottom = bottom_ + first(rowTiles_), top = bottom_ + last(rowTiles_);
    return true;
}

bool QorPlaneRaster::Compose(int level, int64_t left, int64_t top, int width, int height, uint8_t* rgb) const {
    if (level < level_) return false;
    if (width <= 0 || height <= 0 || width_ == 0) return true;
    const int up = level - level_;
    // The kept blocks under the picture: columns left .. left + width - 1 and
    // rows top - height + 1 .. top at `level`.
    const int64_t x0 = std::max(left_, left * (int64_t(1) << up)), x1 = std::min(left_ + width_, (left + width) * (int64_t(1) << up));
    // Multiplying instead of shifting left also works for negative block numbers. With up = 2, top
    // = -1 and height = 2 the kept rows are -8 to -1, before the cut to the box.
    const int64_t y0 = std::max(bottom_, (top - height + 1) * (int64_t(1) << up)), y1 = std::min(bottom_ + height_, (top + 1) * (int64_t(1) << up));
    if (x0 >= x1 || y0 >= y1) return true;
    // The buffer belongs to the raster, so two Compose calls on one object must not overlap in
    // time.
    std::vector<Sum>& pixels = composed_;
    pixels.assign(size_t(width) * size_t(height), Sum());
    for (int64_t by = y0; by < y1; ++by) {
        const Sum* row = &sums_[size_t((by - bottom_) * width_)];
        Sum* out = &pixels[size_t(top - (by >> up)) * size_t(width)];
        for (int64_t bx = x0; bx < x1; ++bx) {
            const Sum& from = row[bx - left_];
            if (from.count == 0) continue;
            Sum& to = out[(bx >> up) - left];
            to.red += from.red;
            to.green += from.green;
            to.blue += from.blue;
            to.count += from.count;
        }
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].count == 0) continue;
        const uint32_t colour = pixels[i].Mean(0);
        rgb[3 * i] = uint8_t(colour >> 16);
        rgb[3 * i + 1] = uint8_t(colour >> 8);
        rgb[3 * i + 2] = uint8_t(colour);
    }
    return true;
}
