// The toolkit's standard colour database: the named colours a tile set file may
// use. The table is compiled in so that reading colours never touches the disk.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

struct QorNamedColour {
    const char* name;  // upper case, GREY spelling, words separated by one blank
    uint8_t red, green, blue;
};

// All rows in database order.
std::span<const QorNamedColour> ColourDatabaseRows();

// The row named `name`, ignoring letter case; GRAY and GREY are interchangeable.
// Null when no row has that name.
const QorNamedColour* FindColourByName(std::string_view name);

// The first row (in database order) with this RGB value, so that a colour shared
// by several names is always written with the same one. Null when none matches.
const QorNamedColour* FindColourByValue(uint8_t red, uint8_t green, uint8_t blue);
