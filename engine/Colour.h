// An RGB colour that may be unset, and its text forms in tile set files:
// "rgb(r, g, b)", "#RRGGBB" or a name of the toolkit's standard colour database.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct QorColour {
    uint8_t red = 0, green = 0, blue = 0;
    bool set = false;  // an unset colour means "use the display default"

    static QorColour Rgb(int r, int g, int b) {
        return QorColour{uint8_t(r), uint8_t(g), uint8_t(b), true};
    }
    bool IsSet() const { return set; }
    // Two unset colours are equal; an unset and a set colour differ.
    friend bool operator==(const QorColour& a, const QorColour& b) {
        if (!a.set || !b.set) return a.set == b.set;
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

// Parses "rgb(r,g,b)" / "RGB(r, g, b)" (values clipped to 0..255), "#RRGGBB", or
// a database colour name in any case (GRAY and GREY interchangeable). Anything
// else gives an unset colour.
QorColour ColourFromText(const std::string& text);

// The lower-case database name when the colour equals a database colour,
// otherwise "rgb(%d, %d, %d)". Empty for an unset colour.
std::string ColourToText(const QorColour& colour);

// "#RRGGBB" with upper-case hex digits (the settings store's form).
std::string ColourToHtml(const QorColour& colour);
