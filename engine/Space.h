// The abstract geometry of a space of cells: its size and the mapping between
// locations and linear cell indexes.
#pragma once
#include "Location.h"

#include <cstdint>

class QorSpace {
public:
    virtual ~QorSpace() = default;
    // Sizes are 64-bit: bounds may span the whole 32-bit coordinate range.
    virtual int64_t GetWidth() const = 0;
    virtual int64_t GetHeight() const = 0;
    virtual int64_t GetDepth() const = 0;
    // Linear cell index; grows the space first when the location lies outside.
    virtual int64_t CellIndex(const Location& location) = 0;
    virtual Location CellLocation(int64_t index) const = 0;
};
