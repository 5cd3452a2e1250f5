/*
 * Keeps the box of bounds around the assembly and turns locations into linear indices and back.
 * The cells sit in a store found by location, so widening the box moves no cell; it changes only
 * the corners, the sizes and the indices derived from them. Reads through GetCellValue and
 * GetCellStep widen the box first, while TileAt, IsFrontierOrDead and IsDead peek and leave it
 * alone. Setting the bounds outright starts an empty assembly.
 */
#include "TileSpace.h"

#include "Environment.h"
#include "GrowthModels.h"
#include "TextUtil.h"

#include <algorithm>

namespace {
// "(%d,%d)" or "(%d,%d,%d)" of a size, which may pass the 32-bit range.
std::string SizeText(const std::array<int64_t, 3>& size, bool threeDimensional) {
    // The casts give the exact type %lld expects, whatever type int64_t stands for on the
    // platform.
    const auto w = (long long)size[0], h = (long long)size[1], d = (long long)size[2];
    return threeDimensional ? Format("(%lld,%lld,%lld)", w, h, d) : Format("(%lld,%lld)", w, h);
}
}  // namespace

QorTileSpace::QorTileSpace(QorDimension dimension)
    : dimension_(dimension),
      lastDirection_(IsThreeD(dimension) ? Down : West),
      model_(QorGrowthModels::MakeDefault()) {
    SeedRandom(0, true);
    ResetSpace(false);
}

// While the minimum corner is unset the space refuses every location, so GrowToInclude never
// widens from bounds that don't exist.
bool QorTileSpace::CanHold(const Location& l) const {
    return !l.AnyUnset() && (IsThreeD(dimension_) || l.z == 0) && minCorner_.IsSet();
}

// With the minimum corner (-200,-200) and width 401, location (0,0) has dx = 200 and row = 200,
// giving 200 + 401 * 200 = 80400.
int64_t QorTileSpace::IndexInBounds(const Location& l) const {
    if (l.AnyUnset() || l.x < minCorner_.x || l.x > maxCorner_.x || l.y < minCorner_.y || l.y > maxCorner_.y ||
        l.z < minCorner_.z || l.z > maxCorner_.z)
        return -1;
    // Offsets and sizes are below 2^32, so (dy + height * dz) fits in 64
    // unsigned bits; only the product with the width can overflow.
    const uint64_t dx = uint64_t(int64_t(l.x) - minCorner_.x), dy = uint64_t(int64_t(l.y) - minCorner_.y);
    const uint64_t dz = IsThreeD(dimension_) ? uint64_t(int64_t(l.z) - minCorner_.z) : 0;
    const uint64_t width = uint64_t(size_[0]), row = dy + uint64_t(size_[1]) * dz;
    // Tests dx + width * row <= INT64_MAX by division, so the test itself cannot wrap. The width
    // is at least 1 here, since a location has passed the bounds check.
    if (row > (uint64_t(INT64_MAX) - dx) / width) return -1;
    return int64_t(dx + width * row);
}

// Growth can move the minimum corner or change the width, so indices taken earlier may then name
// other cells.
int64_t QorTileSpace::GrowAndIndex(const Location& l) {
    GrowToInclude(l);
    return IndexInBounds(l);
}

// The inverse of IndexInBounds: at width 401 and minimum corner (-200,-200), 80400 gives 80400 %
// 401 = 200 and 80400 / 401 = 200, hence (0,0). The index is not checked, so callers must handle
// -1 beforehand.
Location QorTileSpace::CellLocation(int64_t index) const {
    // Sizes are 0 until bounds are set; 1 stands in to avoid dividing by zero.
    const int64_t width = size_[0] > 0 ? size_[0] : 1;
    const int64_t height = size_[1] > 0 ? size_[1] : 1;
    const int32_t x = int32_t(minCorner_.x + index % width);
    if (IsThreeD(dimension_)) {
        const int32_t y = int32_t(minCorner_.y + (index / width) % height);
        const int32_t z = int32_t(minCorner_.z + index / width / height);
        return Location(x, y, z);
    }
    return Location(x, int32_t(minCorner_.y + index / width), 0);
}

int32_t QorTileSpace::GetCellValue(const Location& l) {
    if (!CanHold(l)) return EmptyCell;
    Include(l);
    return cells_.Value(l);
}

uint32_t QorTileSpace::GetCellStep(const Location& l) {
    if (!CanHold(l)) return UINT32_MAX;
    Include(l);
    return cells_.Step(l);
}

void QorTileSpace::SetSpaceBounds(const Location& minimum, const Location& maximum) {
    minCorner_ = minimum;
    maxCorner_ = maximum;
    // Both corners belong to the box, hence the + 1: -200 to 200 is 401 cells.
    size_ = {int64_t(maximum.x) - minimum.x + 1, int64_t(maximum.y) - minimum.y + 1,
             int64_t(maximum.z) - minimum.z + 1};
    PostDebugMessage(Format("Setting tile space size to %s\n", SizeText(size_, IsThreeD(dimension_)).c_str()), true);
    currentStep_ = 0;
    // The store starts empty, so no cell holds a tile any more.
    tileCount_ = 0;
    // The new store takes the current dimension, so dimension_ must be up to date before this
    // call.
    cells_ = QorCellStore(dimension_);
    history_.Clear();
    frontier_.Clear();
    dead_.Clear();
    // These entries refer to tiles that have just gone.
    edgeTiles_.clear();
}

// Widens past the location by a margin, so an assembly growing tile by tile rarely needs it: in
// two dimensions, x = 201 against a maximum of 200 moves the maximum to 401.
void QorTileSpace::GrowToInclude(const Location& l) {
    if (!CanHold(l)) return;
    growthMargin_ = IsThreeD(dimension_) ? 40 : 200;
    const auto oldSize = size_;
    // The margin stops at the ends of the coordinate range.
    auto below = [&](int32_t c) { return int32_t(std::max<int64_t>(int64_t(c) - growthMargin_, kMinCoordinate)); };
    auto above = [&](int32_t c) { return int32_t(std::min<int64_t>(int64_t(c) + growthMargin_, kMaxCoordinate)); };
    bool grew = false;
    if (l.x < minCorner_.x) minCorner_.x = below(l.x), grew = true;
    if (l.x > maxCorner_.x) maxCorner_.x = above(l.x), grew = true;
    if (l.y < minCorner_.y) minCorner_.y = below(l.y), grew = true;
    if (l.y > maxCorner_.y) maxCorner_.y = above(l.y), grew = true;
    if (IsThreeD(dimension_)) {
        if (l.z < minCorner_.z) minCorner_.z = below(l.z), grew = true;
        if (l.z > maxCorner_.z) maxCorner_.z = above(l.z), grew = true;
    }
    if (!grew) return;
    // Only the bounds change: the cell store is found by location, so no
    // cell moves.
    size_ = {int64_t(maxCorner_.x) - minCorner_.x + 1, int64_t(maxCorner_.y) - minCorner_.y + 1,
             int64_t(maxCorner_.z) - minCorner_.z + 1};
    const bool threeD = IsThreeD(dimension_);
    PostDebugMessage(Format("Growing space %s -> %s for coords %s\n", SizeText(oldSize, threeD).c_str(),
                            SizeText(size_, threeD).c_str(), LocationText(l, threeD).c_str()),
                     true);
}

void QorTileSpace::SetDimension(QorDimension dimension) {
    if (dimension == dimension_) return;
    dimension_ = dimension;
    lastDirection_ = IsThreeD(dimension) ? Down : West;
    if (CurrentEnvironment().settings) CurrentEnvironment().settings->SetDimensionMode(dimension);
    // Glue ids of the Up and Down sides exist only when the set is indexed in
    // three-dimensional mode.
    tileSet_.Rebuild();
    // Comes last, so that the reset works with the new dimension and the re-indexed glues.
    ResetSpace(true);
}

const QorTileType* QorTileSpace::TileAt(const Location& l) {
    if (l.AnyUnset()) return nullptr;
    // Values from 0 up are positions in the tile set; negative ones mark cells without a tile.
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

