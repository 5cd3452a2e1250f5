/*
 * Turns directions and locations into display text, with a fixed or empty string for values that
 * have none.
 */
#include "Direction.h"
#include "Location.h"
#include "TextUtil.h"

std::string DirectionName(int direction, bool upperCase) {
    // Both arrays follow the numbering of the Direction enum, so index 4 must stay Up in each.
    static const char* const names[] = {"North", "East", "South", "West", "Up", "Down"};
    static const char* const upper[] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};
    if (direction < 0 || direction >= kDirectionCount) return "Invalid Direction";
    return upperCase ? upper[direction] : names[direction];
}

std::string LocationText(const Location& location, bool threeDimensional) {
    if (location.AnyUnset()) return std::string();
    if (threeDimensional) return Format("(%d,%d,%d)", location.x, location.y, location.z);
    return Format("(%d,%d)", location.x, location.y);
}
