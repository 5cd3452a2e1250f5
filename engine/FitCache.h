// The fit cache: for each distinct neighbourhood of a frontier location (the
// glues that the neighbouring tiles turn towards it), the tile types that fit
// there at the current temperature. Filled by the abstract-TAM growth model
// (AtamGrowth.cpp), emptied when the tile set is rebuilt or cleared or the
// temperature changes.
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
        // Each side (strength and glue id as one 64-bit word) times its own
        // odd constant: the six products are independent, so they run side
        // by side instead of as a chain; a final mix spreads them over all
        // bits, for the bucket count's modulus.
        static constexpr uint64_t kMultiplier[6] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                                                    0xd6e8feb86659fd93ull, 0xa0761d6478bd642full, 0xe7037ed1a0b428dbull};
        uint64_t h = 0;
        for (int i = 0; i < 6; ++i)
            h += ((uint64_t(uint32_t(key.strength[i])) << 32) | uint32_t(key.glueId[i])) * kMultiplier[i];
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        return size_t(h ^ (h >> 32));
    }
};

// Positions, in set order, of the tile types that fit a neighbourhood.
using QorFitList = std::vector<int32_t>;

using QorFitCache = std::unordered_map<QorNeighbourhoodKey, QorFitList, QorNeighbourhoodKeyHash>;
