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

int64_t QorTileSpace::CellIndex(const Location& l) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (l.x >= minCorner_.x && l.x <= maxCorner_.x && l.y >= minCorner_.y && l.y <= maxCorner_.y &&
            l.z >= minCorner_.z && l.z <= maxCorner_.z && !l.AnyUnset()) {
            int64_t index = int64_t(l.x - minCorner_.x) + int64_t(size_[0]) * int64_t(l.y - minCorner_.y);
            if (dimension_ == 3)
                index += int64_t(size_[0]) * int64_t(size_[1]) * int64_t(l.z - minCorner_.z);
            return index;
        }
        if (attempt == 0) {
            if (!CanHold(l)) return -1;
            GrowToInclude(l);
        }
    }
    return -1;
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

int32_t QorTileSpace::GetCellValue(const Location& l) { return cells_.Value(CellIndex(l)); }

uint32_t QorTileSpace::GetCellStep(const Location& l) { return cells_.Step(CellIndex(l)); }

int32_t QorTileSpace::PeekCellValue(const Location& l) const {
    if (l.AnyUnset() || l.x < minCorner_.x || l.x > maxCorner_.x || l.y < minCorner_.y || l.y > maxCorner_.y ||
        l.z < minCorner_.z || l.z > maxCorner_.z)
        return EmptyCell;
    int64_t index = int64_t(l.x - minCorner_.x) + int64_t(size_[0]) * int64_t(l.y - minCorner_.y);
    if (dimension_ == 3) index += int64_t(size_[0]) * int64_t(size_[1]) * int64_t(l.z - minCorner_.z);
    return cells_.Value(index);
}

void QorTileSpace::SetSpaceBounds(const Location& minimum, const Location& maximum) {
    minCorner_ = minimum;
    maxCorner_ = maximum;
    size_ = {maximum.x - minimum.x + 1, maximum.y - minimum.y + 1, maximum.z - minimum.z + 1};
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
    const int64_t oldWidth = oldSize[0], oldHeight = oldSize[1];
    const size_t oldCount = cells_.Size();
    for (size_t i = 0; i < oldCount; ++i) {
        int32_t value = cells_.Value(int64_t(i));
        if (value == EmptyCell) continue;
        int64_t ox = oldMin.x + int64_t(i) % oldWidth;
        int64_t oy, oz;
        if (threeD) {
            oy = oldMin.y + (int64_t(i) / oldWidth) % oldHeight;
            oz = oldMin.z + int64_t(i) / (oldWidth * oldHeight);
        } else {
            oy = oldMin.y + int64_t(i) / oldWidth;
            oz = 0;
        }
        int64_t index = (ox - minCorner_.x) + int64_t(size_[0]) * (oy - minCorner_.y);
        if (threeD) index += int64_t(size_[0]) * int64_t(size_[1]) * (oz - minCorner_.z);
        grown.Set(index, value, cells_.Step(int64_t(i)));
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

void QorTileSpace::WriteCell(int64_t index, int32_t value) {
    int32_t old = cells_.Value(index);
    if (old < 0 && value >= 0) ++tileCount_;
    if (old >= 0 && value < 0) --tileCount_;
    cells_.Set(index, value, currentStep_);
}
