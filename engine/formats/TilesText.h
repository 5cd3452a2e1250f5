// The text of an xgrow tile file (.tiles) taken apart as written: the counts,
// the bond type names, the tile entries, the bond strengths, the glue lines
// and the options, each with its line. What the parts mean for a Qor tile set
// and system is decided after (TilesImport.h); this reader only checks the
// form and says, with the line, where the form is broken.
#pragma once
#include "LoadReport.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One tile entry: "{N E S W}" then optionally "[s]", "(colour)", "<name>".
struct QorTilesEntry {
    size_t line = 0;
    std::array<std::string, 4> sides;    // bond types of north, east, south, west, as written
    std::optional<double> stoichiometry;  // "[s]"
    std::string colour;                  // "(colour)", empty when none
    std::optional<std::string> name;     // "<name>"
};

// "g(a,b)=x": the strength between bond types a and b (as written).
struct QorTilesGlueLine {
    size_t line = 0;
    std::string a, b;
    double strength = 0;
};

// An option after the tables, "key=value" or a bare word ("periodic").
struct QorTilesOption {
    size_t line = 0;
    std::string key;
    std::string value;
    bool hasValue = false;
};

struct QorTilesText {
    std::optional<long> tileTypeCount;  // "num tile types="
    size_t tileTypeCountLine = 0;
    std::optional<long> bondTypeCount;  // "num binding types="
    size_t bondTypeCountLine = 0;
    bool hasBondNames = false;          // "binding type names={...}"
    size_t bondNamesLine = 0;
    std::vector<std::string> bondNames;
    bool hasEntries = false;            // "tile edges={...}"
    size_t entriesLine = 0;
    std::vector<QorTilesEntry> entries;
    bool hasStrengths = false;          // "binding strengths={...}"
    size_t strengthsLine = 0;
    std::vector<double> strengths;
    std::vector<QorTilesGlueLine> glues;
    std::vector<QorTilesOption> options;
    std::vector<std::string_view> lines;  // the lines of the text, for the report
};

// Takes the text apart. Problems go to report with their lines; a text whose
// form is broken (an unclosed brace, a number that is not one, an entry
// without four sides) leaves report not usable. report.file must be set.
QorTilesText ParseTilesText(std::string_view text, QorLoadReport& report);

// A real number as xgrow writes one ("2", "0.5", "-1", "1e-3"), read without
// the locale; none for anything else.
std::optional<double> ParseTilesNumber(std::string_view text);
