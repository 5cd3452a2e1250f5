// Integer helpers for mapping between canvas pixels and locations: division
// that rounds towards minus infinity, and clamping 64-bit pixel values to int.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
