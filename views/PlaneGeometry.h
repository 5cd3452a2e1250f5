// What the two-dimensional main view and its overview share in mapping the
// plane z = 0: the space bounds, copied while the caller holds the space
// mutex so that mapping pixels and locations never reads the space itself,
// the tile size (canvas pixels a cell), and the filter of the main view's
// display range (entire space, range or neighbourhood). Each of the two
// windows keeps its own copy; the overview filters by its main view's range.
#pragma once
#include "Dimension.h"
#include "Location.h"

class QorPanelBase;
class QorTileSpace;

class QorPlaneGeometry {
public:
    // rangeSource: the view whose display range filters the cells shown.
    explicit QorPlaneGeometry(const QorPanelBase& rangeSource) : rangeSource_(rangeSource) {}

    int TileSize() const { return tileSize_; }
    // True for a set location inside the space bounds of the plane shown.
    bool IsInBounds(const Location& location) const;

protected:
    // Copies the space's bounds; the caller holds the space mutex.
    void CaptureBounds(const QorTileSpace& space);
    // Whether a location lies in the range source's display range.
    bool PassesRangeFilter(const Location& location) const;

    int tileSize_ = 100;
    // The space bounds last captured; unset before the first capture.
    Location spaceMin_, spaceMax_;
    QorDimension spaceDimension_ = QorDimension::Two;
    const QorPanelBase& rangeSource_;
};
