// Where a tile came from: the step at which the tile at a location attached
// (step 0: a seed tile), the temperature in force at that step, and the sides
// that bound it then, with their strengths: the neighbours already present
// when it attached (placed at an earlier step) whose glue matches its own.
// A neighbour placed later does not count, though it binds the tile now.
// In maximize mode a tile also sees the tiles placed before it in its own
// step; those cannot be told apart afterwards and are not counted either.
#pragma once
#include "Location.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QorTileSpace;

struct QorTileBinding {
    int direction = 0;     // the side of the tile (North ... Down)
    int32_t strength = 0;  // the strength of the matching glue
    std::string neighbour; // the neighbour's tile type name
};

struct QorTileOrigin {
    std::string tileType;
    uint32_t step = 0;
    bool seed = false;          // a seed tile (step 0): nothing bound it
    int32_t temperature = 0;    // in force at that step
    std::vector<QorTileBinding> bindings;  // in direction order
    int64_t Strength() const;   // the sum of the bindings' strengths
};

// The origin of the tile at the location; nothing when it holds no tile.
// Reads the space only (the caller holds the space mutex).
std::optional<QorTileOrigin> TileOriginAt(const QorTileSpace& space, const Location& location);

// The bindings as "North 1, West 1" ("no side" without any).
std::string TileBindingsText(const QorTileOrigin& origin);

// One line for the status line: "step 12 (tau 2): North 1, West 1" or "seed
// tile (tau 2)".
std::string TileOriginText(const QorTileOrigin& origin);
