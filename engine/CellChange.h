// One recorded change of a cell: its location and the value before and after.
#pragma once
#include "Location.h"

#include <cstdint>

struct QorCellChange {
    int32_t x = 0, y = 0, z = 0;
    int32_t oldValue = 0;
    int32_t newValue = 0;

    Location At() const { return Location(x, y, z); }
};

// Cell values: a tile type position (0 or more) or one of these markers.
constexpr int32_t EmptyCell = -1;
constexpr int32_t FrontierCell = -2;
constexpr int32_t DeadCell = -3;

// The four groups of a step record, by new value.
enum QorChangeGroup : int { TileGroup = 0, DeadGroup = 1, FrontierGroup = 2, EmptyGroup = 3 };

// The group of a new value, or -1 when it is not recordable (below DeadCell).
inline int GroupOfValue(int32_t newValue) {
    if (newValue >= 0) return TileGroup;
    if (newValue == DeadCell) return DeadGroup;
    if (newValue == FrontierCell) return FrontierGroup;
    if (newValue == EmptyCell) return EmptyGroup;
    return -1;
}
