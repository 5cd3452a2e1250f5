// Directions of the tile grid: the four planar sides and, in three
// dimensions, Up and Down. Used as array indexes everywhere in the engine.
#pragma once
#include <array>
#include <string>

enum Direction : int { North = 0, East = 1, South = 2, West = 3, Up = 4, Down = 5 };

constexpr int kDirectionCount = 6;

// Opposite of each direction: 2, 3, 0, 1, 5, 4.
constexpr std::array<int, 6> kOppositeDirection{2, 3, 0, 1, 5, 4};

struct Offset3 {
    int dx, dy, dz;
};

// North is +y, East is +x, Up is +z.
constexpr std::array<Offset3, 6> kDirectionOffset{{
    {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};

// "North" ... "Down" (or "NORTH" ... "DOWN"); "Invalid Direction" otherwise.
std::string DirectionName(int direction, bool upperCase);
