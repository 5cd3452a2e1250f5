// A cell address in the tile space: three signed 32-bit coordinates.
// All three equal to INT32_MIN is the unset location ("none").
#pragma once
#include <cstddef>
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

// The range of a coordinate: every 32-bit integer except the smallest, which
// marks an unset coordinate.
constexpr int32_t kMinCoordinate = Location::kUnset + 1;
constexpr int32_t kMaxCoordinate = std::numeric_limits<int32_t>::max();

// The location moved by (dx, dy, dz), each -1, 0 or +1, into `moved`; false
// (and `moved` untouched) when a coordinate would leave the coordinate range.
inline bool MoveLocation(const Location& l, int dx, int dy, int dz, Location& moved) {
    const int64_t x = int64_t(l.x) + dx, y = int64_t(l.y) + dy, z = int64_t(l.z) + dz;
    if (x < kMinCoordinate || x > kMaxCoordinate || y < kMinCoordinate || y > kMaxCoordinate ||
        z < kMinCoordinate || z > kMaxCoordinate)
        return false;
    moved = Location(int32_t(x), int32_t(y), int32_t(z));
    return true;
}

// The order of the frontier and dead sets: by z, then y, then x, ascending.
struct LocationLess {
    constexpr bool operator()(const Location& a, const Location& b) const {
        return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
    }
};

// A hash of a location, for unordered containers keyed by location.
struct QorLocationHash {
    size_t operator()(const Location& l) const noexcept {
        uint64_t h = uint64_t(uint32_t(l.x)) * 0x9e3779b97f4a7c15ull;
        h ^= uint64_t(uint32_t(l.y)) * 0xc2b2ae3d27d4eb4full + (h >> 31);
        h ^= uint64_t(uint32_t(l.z)) * 0x165667b19e3779f9ull + (h >> 29);
        return size_t(h ^ (h >> 32));
    }
};

// "(%d,%d)" in two dimensions, "(%d,%d,%d)" in three; empty when the location
// has an unset coordinate.
std::string LocationText(const Location& location, bool threeDimensional);
