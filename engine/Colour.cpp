/*
 * Converts colours to and from text. Reading tries the rgb form, then the hex form, then the
 * database names; a parser that rejects the text returns nullopt and leaves it to the next, and
 * text that none accepts ends as an unset colour. Writing prefers a database name to numbers,
 * except in the HTML form, which is always hex.
 */
#include "Colour.h"

#include <string_view>

#include "ColourDatabase.h"
#include "TextUtil.h"

namespace {

// Reads an optional "-" and one or more decimal digits at `pos`, advancing it,
// and clips the value to 0..255. Long digit runs saturate instead of overflowing.
std::optional<int> ReadChannel(std::string_view text, size_t& pos) {
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    const size_t digitsStart = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Digits past the limit are still consumed, so that the caller finds the comma or
        // parenthesis after them: "99999" stops growing at 999 and is clipped to 255 below.
        if (value <= 255) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // Tested before the sign, so a lone "-" is an error while "-5" gives 0.
    if (pos == digitsStart) return std::nullopt;
    if (negative) return 0;
    return value > 255 ? 255 : value;
}

// "rgb(r,g,b)" or "RGB(r, g, b)": no blanks except after the commas, nothing
// after the closing parenthesis.
std::optional<QorColour> ParseRgb(std::string_view text) {
    if (!text.starts_with("rgb(") && !text.starts_with("RGB(")) return std::nullopt;
    size_t pos = 4;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') return std::nullopt;
            ++pos;
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        }
        std::optional<int> channel = ReadChannel(text, pos);
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    // Exactly one character may remain. The length test comes first and also keeps text[pos] in
    // range when the text ends early.
    if (pos + 1 != text.size() || text[pos] != ')') return std::nullopt;
    return QorColour::Rgb(channels[0], channels[1], channels[2]);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Negative, so that it can't be confused with a digit value of 0 to 15.
    return -1;
}

// "#RRGGBB": exactly six hex digits of either case.
std::optional<QorColour> ParseHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i has its digits at 1 + 2i and 2 + 2i, so the last pair is at 5 and 6: "#FF8000"
        // gives 255, 128, 0.
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = high * 16 + low;
    }
    return QorColour::Rgb(channels[0], channels[1], channels[2]);
}

}  // namespace

QorColour ColourFromText(const std::string& text) {
    if (std::optional<QorColour> colour = ParseRgb(text)) return *colour;
    if (std::optional<QorColour> colour = ParseHex(text)) return *colour;
    if (const QorNamedColour* row = FindColourByName(text))
        return QorColour::Rgb(row->red, row->green, row->blue);
    return QorColour{};
}

std::string ColourToText(const QorColour& colour) {
    if (!colour.IsSet()) return std::string();
    if (const QorNamedColour* row = FindColourByValue(colour.red, colour.green, colour.blue)) {
        std::string name = row->name;
        // Name lookup ignores case, so the lower-case name reads back as the same colour.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return name;
    }
    return Format("rgb(%d, %d, %d)", colour.red, colour.green, colour.blue);
}

std::string ColourToHtml(const QorColour& colour) {
    if (!colour.IsSet()) return std::string();
    return Format("#%02X%02X%02X", colour.red, colour.green, colour.blue);
}
