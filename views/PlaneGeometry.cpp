/*
 * Decides which cells of the plane a window may draw, using a copied set of space bounds and the
 * display range that the source view holds at the moment of the call. CaptureBounds has to run
 * first: until then IsInBounds rejects every location, and the neighbourhood test takes the space
 * as two-dimensional.
 */
#include "PlaneGeometry.h"

#include "PanelBase.h"
#include "TileSpace.h"

#include <algorithm>
#include <cstdlib>

void QorPlaneGeometry::CaptureBounds(const QorTileSpace& space) {
    spaceMin_ = space.MinCorner();
    spaceMax_ = space.MaxCorner();
    spaceDimension_ = space.Dimension();
}

bool QorPlaneGeometry::IsInBounds(const Location& l) const {
    return l.IsSet() && spaceMin_.IsSet() && l.x >= spaceMin_.x && l.x <= spaceMax_.x && l.y >= spaceMin_.y &&
           l.y <= spaceMax_.y;
}

bool QorPlaneGeometry::PassesRangeFilter(const Location& l) const {
    const QorPanelBase& source = rangeSource_;
    switch (source.displayMode) {
        case DisplayMode::EntireSpace: return true;
        case DisplayMode::Range: {
            const Location &a = source.rangeFirst, &b = source.rangeSecond;
            return l.x >= std::min(a.x, b.x) && l.x <= std::max(a.x, b.x) && l.y >= std::min(a.y, b.y) &&
                   l.y <= std::max(a.y, b.y) && l.z >= std::min(a.z, b.z) && l.z <= std::max(a.z, b.z);
        }
        case DisplayMode::Neighbourhood: {
            const Location& c = source.neighbourhoodCentre;
            if (c.AnyUnset()) return false;
            int64_t dx = std::llabs(int64_t(l.x) - c.x), dy = std::llabs(int64_t(l.y) - c.y);
            // In a two-dimensional space another z scores 2, which alone exceeds the limit of 1
            // and rejects the cell.
            int64_t dz = IsThreeD(spaceDimension_) ? std::llabs(int64_t(l.z) - c.z) : (l.z == c.z ? 0 : 2);
            return dx + dy + dz <= 1;
        }
    }
    return true;
}
