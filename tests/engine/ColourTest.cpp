/*
 * Checks the conversion of colours to and from text and HTML. A tab-separated reference table is
 * loaded from disk, and each row is compared with the compiled-in database through ColourFromText
 * and ColourToText, with Lower and GreyToGray deriving the alternative spellings. Literal tables
 * then pin which texts parse, which are refused and exactly what is written. Last, a grid of
 * colours goes out through both writers and back through the parser, so the two directions must
 * agree with each other as well as with the literals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Colour.h"
#include "ColourDatabase.h"

namespace {

struct DatabaseRow {
    std::string name;
    int red, green, blue;
};

// Reads the reference copy of the toolkit colour database, so the compiled-in
// table is checked against it rather than against itself.
std::vector<DatabaseRow> ReadReferenceDatabase() {
    std::ifstream in(QOR_SHARED_DIR "/testdata/colours/colour-database.tsv");
    std::vector<DatabaseRow> rows;
    // An unreadable file gives an empty vector, which the caller must assert on; otherwise its
    // loop over the rows would pass having tested nothing.
    if (!in) return rows;
    std::string line;
    bool sawHeader = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (!sawHeader) {  // the "name red green blue" line
            sawHeader = true;
            continue;
        }
        // Names contain spaces, so fields split on tabs only. A missing or non-numeric component
        // makes std::stoi throw, so a malformed row fails the test instead of being skipped.
        std::istringstream fields(line);
        DatabaseRow row;
        std::string red, green, blue;
        std::getline(fields, row.name, '\t');
        std::getline(fields, red, '\t');
        std::getline(fields, green, '\t');
        std::getline(fields, blue, '\t');
        row.red = std::stoi(red);
        row.green = std::stoi(green);
        row.blue = std::stoi(blue);
        rows.push_back(row);
    }
    return rows;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Matches upper case only. In "DARK GREY" the match is at 5, so index 7 becomes 'A'; the length
// stays the same.
std::string GreyToGray(std::string text) {
    for (size_t at = text.find("GREY"); at != std::string::npos; at = text.find("GREY", at + 4))
        text[at + 2] = 'A';
    return text;
}

TEST(ColourDatabaseTest, EveryReferenceRowParsesAndWritesBackToItsName) {
    const std::vector<DatabaseRow> rows = ReadReferenceDatabase();
    ASSERT_FALSE(rows.empty()) << "could not read the reference colour database";
    // Equal counts catch extra compiled-in rows, which the loop below would not look up.
    EXPECT_EQ(ColourDatabaseRows().size(), rows.size());
    for (const DatabaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QorColour expected = QorColour::Rgb(row.red, row.green, row.blue);
        EXPECT_EQ(ColourFromText(row.name), expected);
        EXPECT_EQ(ColourFromText(Lower(row.name)), expected);
        EXPECT_EQ(ColourFromText(GreyToGray(row.name)), expected);
        // Holds only while no two reference rows with different names share an RGB value.
        EXPECT_EQ(ColourToText(expected), Lower(row.name));
    }
}

struct ParseCase {
    const char* text;
    int red, green, blue;
};

TEST(ColourTest, AcceptedTexts) {
    // Components clamp to 0..255, even those too long for a 64-bit integer: 300 gives 255 and -5
    // gives 0.
    const ParseCase cases[] = {
        {"rgb(12,34,56)", 12, 34, 56},
        {"RGB(12, 34, 56)", 12, 34, 56},
        {"rgb(1,  2,\t3)", 1, 2, 3},
        {"rgb(300, -5, 10)", 255, 0, 10},
        {"rgb(0, 0, 99999999999999999999)", 0, 0, 255},
        {"rgb(-99999999999999999999, 256, 255)", 0, 255, 255},
        {"#0a0B0c", 10, 11, 12},
        {"#FFFFFF", 255, 255, 255},
        {"#80ff00", 128, 255, 0},
        {"light gray", 192, 192, 192},
        {"LIGHT GREY", 192, 192, 192},
        {"Light Grey", 192, 192, 192},
        {"lIgHt GrAy", 192, 192, 192},
        {"gray", 128, 128, 128},
        {"dark slate gray", 47, 79, 79},
        // The toolkit database, not GTK/X11 (which says 173, 216, 230).
        {"light blue", 191, 216, 216},
        {"red", 255, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourFromText(c.text), QorColour::Rgb(c.red, c.green, c.blue));
    }
}

TEST(ColourTest, RejectedTextsLeaveTheColourUnset) {
    // Many of these are one slip away from an accepted text: blanks may follow a comma but stand
    // nowhere else, and the prefix is all lower or all upper case.
    const char* cases[] = {
        "notacolour", "#12345", "#1234567", "#12345g", "123456", "##12345",
        "rgb(1,2)", "rgb(1,2,3,4)", "rgb(,2,3)", "rgb(1,2,3", "rgb(1,2,)",
        "Rgb(1,2,3)", "rGB(1,2,3)", "rgb (1,2,3)", "rgb( 1,2,3)", "rgb(1 ,2,3)",
        "rgb(1,2,3 )", "rgb(1,2,3) ", "rgb(1,2,3)x", "rgba(1,2,3)", "rgb(+1,2,3)",
        "rgb(-,2,3)", "rgb(1.5,2,3)", "rgb()", "rgb", "#",
        "lightgrey", "light  grey", " red", "red ", "grey1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ColourFromText(text).IsSet());
    }
}

TEST(ColourTest, WriterForms) {
    EXPECT_EQ(ColourToText(QorColour{}), "");
    EXPECT_EQ(ColourToText(QorColour::Rgb(12, 34, 56)), "rgb(12, 34, 56)");
    EXPECT_EQ(ColourToText(QorColour::Rgb(0, 0, 1)), "rgb(0, 0, 1)");
    EXPECT_EQ(ColourToText(QorColour::Rgb(192, 192, 192)), "light grey");
    EXPECT_EQ(ColourToText(QorColour::Rgb(255, 255, 255)), "white");
    EXPECT_EQ(ColourToText(ColourFromText("Medium Sea Green")), "medium sea green");

    EXPECT_EQ(ColourToHtml(QorColour{}), "");
    EXPECT_EQ(ColourToHtml(QorColour::Rgb(10, 11, 12)), "#0A0B0C");
    EXPECT_EQ(ColourToHtml(QorColour::Rgb(171, 205, 239)), "#ABCDEF");
}

TEST(ColourTest, TextAndHtmlRoundTrip) {
    // Ten levels give 1000 colours, mixing named ones such as 192, 192, 192 with ones written in
    // the rgb form such as 0, 0, 1.
    const int levels[] = {0, 1, 35, 47, 128, 191, 192, 216, 254, 255};
    for (int r : levels)
        for (int g : levels)
            for (int b : levels) {
                const QorColour colour = QorColour::Rgb(r, g, b);
                SCOPED_TRACE(ColourToHtml(colour));
                EXPECT_EQ(ColourFromText(ColourToText(colour)), colour);
                EXPECT_EQ(ColourFromText(ColourToHtml(colour)), colour);
            }
    // Names sharing an RGB value must still come back as that value.
    for (const QorNamedColour& row : ColourDatabaseRows()) {
        SCOPED_TRACE(row.name);
        const QorColour colour = ColourFromText(row.name);
        EXPECT_EQ(ColourFromText(ColourToText(colour)), colour);
    }
}

}  // namespace
