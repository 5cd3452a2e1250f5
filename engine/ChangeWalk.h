// The one way readers outside the engine walk an assembly: the changes that a
// range of steps recorded, the cells of a box as they are now, and the tiles
// the assembly holds now. The 2-D view, its overview, the picture writer, the
// points export and the 3-D scene all read the tile space through these, so a
// change of how cells or records are stored touches only the engine.
//
// The caller holds the space mutex for the whole walk, when the space is
// shared with the simulation thread.
#pragma once
#include "CellChange.h"
#include "Location.h"
#include "StepHistory.h"
#include "TileSpace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// An inclusive box of locations. A coordinate range with low > high is empty.
struct QorBox {
    Location low{-2147483647, -2147483647, -2147483647};
    Location high{2147483647, 2147483647, 2147483647};

    static QorBox Everything() { return QorBox{}; }
    bool Contains(const Location& l) const {
        return l.x >= low.x && l.x <= high.x && l.y >= low.y && l.y <= high.y && l.z >= low.z && l.z <= high.z;
    }
};

enum class QorWalkDirection {
    Forward,   // steps first..last ascending; each change with its new value
    Backward,  // records last..first descending; each change with its old value
};

// Visits the changes recorded for the steps `first` to `last` (inclusive)
// whose location lies in `box`: visit(step, change, value), where value is
// the value the change leaves when walking in `direction`. Forward, the last
// visit of a location gives its value after step `last`; backward, its value
// before step `first`. With `group` >= 0 only that group of each record
// (QorChangeGroup) is visited. Steps without a record are skipped.
template <class Visit>
void WalkChanges(const QorStepHistory& history, uint32_t first, uint32_t last, const QorBox& box,
                 QorWalkDirection direction, Visit&& visit, int group = -1) {
    if (first > last) return;
    const bool forward = direction == QorWalkDirection::Forward;
    uint32_t step = forward ? first : last;
    for (;;) {
        if (history.HasRecord(step)) {
            const size_t count = group >= 0 ? history.GroupCount(step, group) : history.ChangeCount(step);
            for (size_t i = 0; i < count; ++i) {
                const std::optional<QorCellChange> change =
                    group >= 0 ? history.GroupChangeAt(step, i, group) : history.ChangeAt(step, i);
                if (!change || !box.Contains(change->At())) continue;
                visit(step, *change, forward ? change->newValue : change->oldValue);
            }
        }
        if (step == (forward ? last : first)) break;
        forward ? ++step : --step;
    }
}

// Visits every location of `box` that lies inside the space's bounds, with the
// value its cell holds now: visit(location, value), in location order (z, then
// y, then x). For boxes of what a window shows, not for the whole of a large
// sparse space (see TilesNow).
template <class Visit>
void WalkCells(const QorTileSpace& space, const QorBox& box, Visit&& visit);

// Visits every cell of `box` that is not empty now (a tile, or a frontier or
// dead mark), in no particular order: visit(location, value). The cost
// follows the pages of the cell store and the cells in the box, not the
// box's area: for what a window shows of an assembly of any size and shape.
template <class Visit>
void WalkNonEmptyCells(const QorTileSpace& space, const QorBox& box, Visit&& visit) {
    space.Cells().ForEachNonEmptyIn(box.low, box.high, visit);
}

// A tile the assembly holds now.
struct QorPlacedTile {
    Location at;
    int32_t position = 0;  // the tile type's position in the space's tile set
};

// Every tile in `box` that the assembly holds now, once each, in location
// order (z, then y, then x). Found through the tiles the steps up to the
// current one placed, so the cost follows the tiles, not the bounding box.
std::vector<QorPlacedTile> TilesNow(const QorTileSpace& space, const QorBox& box);

// --- implementation ---------------------------------------------------------

template <class Visit>
void WalkCells(const QorTileSpace& space, const QorBox& box, Visit&& visit) {
    const Location lowSpace = space.MinCorner(), highSpace = space.MaxCorner();
    if (!lowSpace.IsSet()) return;
    const int64_t x0 = std::max<int64_t>(box.low.x, lowSpace.x), x1 = std::min<int64_t>(box.high.x, highSpace.x);
    const int64_t y0 = std::max<int64_t>(box.low.y, lowSpace.y), y1 = std::min<int64_t>(box.high.y, highSpace.y);
    const int64_t z0 = std::max<int64_t>(box.low.z, lowSpace.z), z1 = std::min<int64_t>(box.high.z, highSpace.z);
    for (int64_t z = z0; z <= z1; ++z)
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) {
                Location at{int32_t(x), int32_t(y), int32_t(z)};
                visit(at, space.PeekCellValue(at));
            }
}

// The smallest box around the tiles the assembly holds now; an empty box
// (low above high) when it holds none. Found through the tiles the steps up
// to the current one placed, without sorting them.
QorBox TileBoundsNow(const QorTileSpace& space);
