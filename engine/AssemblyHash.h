// The hash of an assembly that Qor_grow, its batches and the terminal
// assembly search print: 64-bit FNV-1a over each tile's location and tile
// type name, the tiles taken in location order (z, then y, then x). It
// depends on the tiles alone, never on the order in which they attached.
#pragma once
#include "Location.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QorAssemblyHasher {
public:
    // Adds the next tile; tiles must come in location order.
    void Add(const Location& l, const std::string& name) {
        const int32_t at[3] = {l.x, l.y, l.z};
        Mix(at, sizeof at);
        Mix(name.data(), name.size() + 1);  // with its end, so that names cannot run together
    }
    uint64_t Value() const { return hash_; }

private:
    void Mix(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ULL;
        }
    }
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};
