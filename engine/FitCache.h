// The fit cache: for each distinct neighbourhood of a frontier location (the
// glues that the neighbouring tiles turn towards it), the tile types that fit
// there at the current temperature. Filled by the growth step, emptied when the
// tile set is rebuilt or cleared or the temperature changes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The exact identity of a neighbourhood: strength and glue id of each of the
// six sides. Equal keys always give equal fitting lists.
struct QorNeighbourhoodKey {
    std::array<int32_t, 6> strength{};
    std::array<int32_t, 6> glueId{-1, -1, -1, -1, -1, -1};

    friend bool operator==(const QorNeighbourhoodKey&, const QorNeighbourhoodKey&) = default;

    // The readable key "S:id;..." for the sides South, West, North, East, Down,
    // Up, with E, F, D standing for the ids -1, -2, -3.
    std::string Text() const;
};

struct QorNeighbourhoodKeyHash {
    size_t operator()(const QorNeighbourhoodKey& key) const noexcept {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (int i = 0; i < 6; ++i) {
            h ^= uint64_t(uint32_t(key.strength[i])) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= uint64_t(uint32_t(key.glueId[i])) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return size_t(h ^ (h >> 29));
    }
};

// Positions, in set order, of the tile types that fit a neighbourhood.
using QorFitList = std::vector<int32_t>;

using QorFitCache = std::unordered_map<QorNeighbourhoodKey, QorFitList, QorNeighbourhoodKeyHash>;
