// A cell address in the tile space: three signed 32-bit coordinates.
// All three equal to INT32_MIN is the unset location ("none").
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

struct Location {
    static constexpr int32_t kUnset = std::numeric_limits<int32_t>::min();

    int32_t x = kUnset;
    int32_t y = kUnset;
    int32_t z = kUnset;

    constexpr Location() = default;
    constexpr Location(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

    static constexpr Location Unset() { return Location(); }
    // True when every coordinate is set.
    constexpr bool IsSet() const { return x != kUnset && y != kUnset && z != kUnset; }
    // True when any coordinate is unset (the views treat it as "none").
    constexpr bool AnyUnset() const { return x == kUnset || y == kUnset || z == kUnset; }

    friend constexpr bool operator==(const Location&, const Location&) = default;
};

// The order of the frontier and dead sets: by z, then y, then x, ascending.
struct LocationLess {
    constexpr bool operator()(const Location& a, const Location& b) const {
        return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
    }
};

// "(%d,%d)" in two dimensions, "(%d,%d,%d)" in three; empty when the location
// has an unset coordinate.
std::string LocationText(const Location& location, bool threeDimensional);
