#include "TileSpace.h"

#include "Environment.h"
#include "TextUtil.h"

QorTileSpace::QorTileSpace(int dimension)
    : dimension_(dimension == 3 ? 3 : 2), lastDirection_(dimension == 3 ? Down : West) {
    SeedRandom(0, true);
    ResetSpace(false);
}

bool QorTileSpace::CanHold(const Location& l) const {
    if (l.AnyUnset()) return false;
    if (dimension_ != 3 && l.z != 0) return false;
    if (!minCorner_.IsSet()) return false;
    int64_t margin = IsThreeDimensionalMode() ? 40 : 200;
    const int32_t c[3] = {l.x, l.y, l.z};
    const int32_t lo[3] = {minCorner_.x, minCorner_.y, minCorner_.z};
    const int32_t hi[3] = {maxCorner_.x, maxCorner_.y, maxCorner_.z};
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        int64_t low = lo[a], high = hi[a];
        bool grows = a < 2 || dimension_ == 3;
        if (c[a] < low) {
            if (!grows) return false;
            low = int64_t(c[a]) - margin;
        }
        if (c[a] > high) {
            if (!grows) return false;
            high = int64_t(c[a]) + margin;
        }
        if (low < INT32_MIN + 1 || high > INT32_MAX) return false;
        cells *= high - low + 1;
        if (cells > kMaxCells) return false;
    }
    return true;
}

int64_t QorTileSpace::GrowAndIndex(const Location& l) {
    if (!CanHold(l)) return -1;
    GrowToInclude(l);
    return IndexInBounds(l);
}

Location QorTileSpace::CellLocation(int64_t index) const {
    int64_t width = size_[0] > 0 ? size_[0] : 1;
    int64_t height = size_[1] > 0 ? size_[1] : 1;
    int32_t x = int32_t(minCorner_.x + index % width);
    if (dimension_ == 3) {
        int32_t y = int32_t(minCorner_.y + (index / width) % height);
        int32_t z = int32_t(minCorner_.z + index / (width * height));
        return Location(x, y, z);
    }
    return Location(x, int32_t(minCorner_.y + index / width), 0);
}

int32_t QorTileSpace::PeekCellValue(const Location& l) const { return cells_.Value(IndexInBounds(l)); }

void QorTileSpace::SetSpaceBounds(const Location& minimum, const Location& maximum) {
    minCorner_ = minimum;
    maxCorner_ = maximum;
    size_ = {maximum.x - minimum.x + 1, maximum.y - minimum.y + 1, maximum.z - minimum.z + 1};
    UpdateStrides();
    PostDebugMessage(Format("Setting tile space size to %s\n",
                            LocationText(Location(size_[0], size_[1], size_[2]), dimension_ == 3).c_str()),
                     true);
    currentStep_ = 0;
    // The store starts empty, so no cell holds a tile any more.
    tileCount_ = 0;
    cells_ = QorCellStore();
    history_.Clear();
    frontier_.Clear();
    dead_.Clear();
}

void QorTileSpace::GrowToInclude(const Location& l) {
    if (!CanHold(l)) return;
    growthMargin_ = IsThreeDimensionalMode() ? 40 : 200;
    const Location oldMin = minCorner_, oldMax = maxCorner_;
    const auto oldSize = size_;
    if (l.x < minCorner_.x) minCorner_.x = l.x - growthMargin_;
    if (l.x > maxCorner_.x) maxCorner_.x = l.x + growthMargin_;
    if (l.y < minCorner_.y) minCorner_.y = l.y - growthMargin_;
    if (l.y > maxCorner_.y) maxCorner_.y = l.y + growthMargin_;
    if (IsThreeDimensionalMode()) {
        if (l.z < minCorner_.z) minCorner_.z = l.z - growthMargin_;
        if (l.z > maxCorner_.z) maxCorner_.z = l.z + growthMargin_;
    }
    if (minCorner_ == oldMin && maxCorner_ == oldMax) return;
    size_ = {maxCorner_.x - minCorner_.x + 1, maxCorner_.y - minCorner_.y + 1, maxCorner_.z - minCorner_.z + 1};
    UpdateStrides();
    bool threeD = dimension_ == 3;
    PostDebugMessage(Format("Growing space %s -> %s for coords %s\n",
                            LocationText(Location(oldSize[0], oldSize[1], oldSize[2]), threeD).c_str(),
                            LocationText(Location(size_[0], size_[1], size_[2]), threeD).c_str(),
                            LocationText(l, threeD).c_str()),
                     true);

    // Re-index every non-empty cell into a new store. The new store's memory
    // comes zero-filled from the system, so only the cells written cost.
    QorCellStore grown;
    grown.Reserve(size_t(int64_t(size_[0]) * size_[1] * (threeD ? size_[2] : 1)));
    // Row by row: a row of the old bounds stays one run of cells in the new.
    const int64_t oldWidth = oldSize[0], oldHeight = oldSize[1], oldDepth = threeD ? oldSize[2] : 1;
    for (int64_t z = 0; z < oldDepth; ++z) {
        for (int64_t y = 0; y < oldHeight; ++y) {
            int64_t from = oldWidth * (y + oldHeight * z);
            int64_t to = (oldMin.x - minCorner_.x) + int64_t(size_[0]) * (oldMin.y + y - minCorner_.y);
            if (threeD) to += int64_t(size_[0]) * int64_t(size_[1]) * (oldMin.z + z - minCorner_.z);
            grown.CopyNonEmptyRun(cells_, size_t(from), size_t(to), size_t(oldWidth));
        }
    }
    cells_ = std::move(grown);
}

void QorTileSpace::SetDimension(int dimension) {
    dimension = dimension == 3 ? 3 : 2;
    if (dimension == dimension_) return;
    dimension_ = dimension;
    lastDirection_ = dimension == 3 ? Down : West;
    if (CurrentEnvironment().settings) CurrentEnvironment().settings->SetThreeDimensional(dimension != 2);
    // Glue ids of the Up and Down sides exist only when the set is indexed in
    // three-dimensional mode.
    tileSet_.Rebuild();
    ResetSpace(true);
}

const QorTileType* QorTileSpace::TileAt(const Location& l) {
    if (l.AnyUnset()) return nullptr;
    int32_t value = PeekCellValue(l);
    if (value < 0) return nullptr;
    return &tileSet_.TileTypeAt(size_t(value));
}

bool QorTileSpace::IsFrontierOrDead(const Location& l) {
    if (l.AnyUnset()) return false;
    int32_t value = PeekCellValue(l);
    return value == FrontierCell || value == DeadCell;
}

bool QorTileSpace::IsDead(const Location& l) {
    return !l.AnyUnset() && PeekCellValue(l) == DeadCell;
}

