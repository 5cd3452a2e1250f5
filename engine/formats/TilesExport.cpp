// Writes a system as xgrow reads it:
// - Bond types are the distinct (label, strength) glues, numbered in the
//   order they first appear (tile types in order, sides N E S W). A side
//   without a label and without strength is bond type 0.
// - Bond type names: xgrow's names must not start with a digit, and the
//   reader splits them at blanks and braces, so a label becomes a name by
//   putting '_' in place of every character other than a letter, a digit or
//   '_', and 'g' before a name that starts with a digit, is empty or is
//   "null". Two glues that come to the same name (the same label with two
//   strengths, or labels that differ only in such characters) are told apart
//   by "_2", "_3", ... after the later ones. A label that is already a safe
//   name, and the only one of its name, is written unchanged.
//   When the labels are the numbers 1 to B, one strength each (what a file
//   without bond type names imports as), the bonds keep those numbers and
//   the file has no names.
// - Tile names ("<name>") get the same treatment, except that a leading
//   digit is kept ('.' and '-' are kept too); tile types without a
//   concentration of 1 get "[c]".
// - Colours: the X11 name of Qor's colour table entry (written in lower
//   case without blanks, which X11 reads alike); a colour with no name gets
//   the nearest named one, said in the Output pane.
// - The seed tile goes to the middle of a field of kTilesFieldSize: xgrow's
//   field has no negative rows or columns. Read back, the seed is at
//   x = kTilesSeedCell, y = -kTilesSeedCell, the same system moved.
#include "TilesExport.h"

#include "ColourDatabase.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <set>

namespace {

// Entries of Qor's colour table that X11 has no name for.
bool X11Knows(const QorNamedColour& row) {
    return std::strcmp(row.name, "LIGHT MAGENTA") != 0 && std::strcmp(row.name, "MEDIUM FOREST GREEN") != 0 &&
           std::strcmp(row.name, "MEDIUM GOLDENROD") != 0;
}

std::string X11Name(const QorNamedColour& row) {
    std::string name;
    for (const char* c = row.name; *c; ++c)
        if (*c != ' ') name += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    return name;
}

// The named colour equal to the colour, else the nearest (in RGB); exact
// tells which.
const QorNamedColour* NearestColour(const QorColour& colour, bool& exact) {
    const QorNamedColour* best = nullptr;
    long bestDistance = LONG_MAX;
    for (const QorNamedColour& row : ColourDatabaseRows()) {
        if (!X11Knows(row)) continue;
        const long dr = long(row.red) - colour.red, dg = long(row.green) - colour.green, db = long(row.blue) - colour.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &row;
        }
    }
    exact = bestDistance == 0;
    return best;
}

bool IsNameChar(char c, bool tileName) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (tileName && (c == '.' || c == '-'));
}

// The safe form of a label or tile name, unique among used.
std::string SafeName(const std::string& text, bool tileName, std::set<std::string>& used) {
    std::string name = text;
    for (char& c : name)
        if (!IsNameChar(c, tileName)) c = '_';
    if (!tileName && (name.empty() || (name[0] >= '0' && name[0] <= '9') || name == "null")) name = "g" + name;
    if (tileName && name.empty()) name = "_";
    std::string unique = name;
    for (int n = 2; used.count(unique); ++n) unique = name + "_" + std::to_string(n);
    used.insert(unique);
    return unique;
}

std::string List(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

QorTilesExport TilesTextOfSystem(QorTileSpace& space) {
    QorTilesExport result;
    const QorTileTypeSet& set = space.TileSet();
    std::vector<std::string> stops;
    bool upDown = IsThreeD(space.Dimension());
    for (unsigned i = 0; i < set.TileTypeCount() && !upDown; ++i)
        upDown = set.TileTypeAt(i).glues[Up].strength != 0 || set.TileTypeAt(i).glues[Down].strength != 0;
    if (upDown) stops.push_back("it is three-dimensional (Up and Down glues), and xgrow's tiles are squares");
    space.SeedFromStepZero();
    const std::vector<QorSeedTile>& seeds = space.SeedList();
    if (seeds.size() != 1)
        stops.push_back(seeds.empty() ? "it has no seed tile, and xgrow's seed= names one"
                                      : Format("its seed has %zu tiles, and xgrow's seed= names one", seeds.size()));
    if (!space.TemperatureProgram().empty())
        stops.push_back("it has a temperature program, and xgrow's T= is one temperature");
    if (set.TileTypeCount() == 0) stops.push_back("its tile set is empty");
    if (!stops.empty()) {
        result.problem = "the tile assembly system cannot be written as an xgrow tile file: ";
        for (size_t i = 0; i < stops.size(); ++i) result.problem += (i ? "; " : "") + stops[i];
        return result;
    }

    // Bond types in order of appearance.
    std::map<std::pair<std::string, int32_t>, size_t> bonds;
    std::vector<std::string> bondNames, bondLabels;
    std::vector<int32_t> bondStrengths;
    std::set<std::string> usedBondNames;
    std::vector<std::string> renamedGlues, renamedTiles, nearColours;
    static const Direction kSides[4] = {North, East, South, West};
    std::vector<std::array<size_t, 4>> sides(set.TileTypeCount());
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) {
        for (size_t s = 0; s < 4; ++s) {
            const Glue& glue = set.TileTypeAt(i).glues[kSides[s]];
            if (glue.label.empty() && glue.strength == 0) {
                sides[i][s] = 0;
                continue;
            }
            const auto key = std::make_pair(glue.label, glue.strength);
            auto it = bonds.find(key);
            if (it == bonds.end()) {
                const std::string name = SafeName(glue.label, false, usedBondNames);
                if (name != glue.label) renamedGlues.push_back("'" + glue.label + "' (strength " +
                                                               std::to_string(glue.strength) + ") as '" + name + "'");
                bondNames.push_back(name);
                bondLabels.push_back(glue.label);
                bondStrengths.push_back(glue.strength);
                it = bonds.emplace(key, bondNames.size()).first;
            }
            sides[i][s] = it->second;
        }
    }

    // Glues labelled 1 to B, one strength each (as an import of a file
    // without bond type names gives), keep their numbers and need no names.
    bool numbered = true;
    for (size_t b = 0; b < bondNames.size() && numbered; ++b) {
        const std::optional<int32_t> number = ParseInt32(bondLabels[b]);
        numbered = number && *number >= 1 && size_t(*number) <= bondNames.size() &&
                   std::to_string(*number) == bondLabels[b];
    }
    if (numbered) {
        std::set<std::string> distinct;
        for (size_t b = 0; b < bondNames.size(); ++b) distinct.insert(bondLabels[b]);
        numbered = distinct.size() == bondNames.size();
    }
    if (numbered) {
        std::vector<size_t> number(bondNames.size() + 1, 0);
        std::vector<int32_t> strengths(bondNames.size());
        for (size_t b = 0; b < bondNames.size(); ++b) {
            number[b + 1] = size_t(std::stoi(bondLabels[b]));
            strengths[number[b + 1] - 1] = bondStrengths[b];
        }
        for (auto& tileSides : sides)
            for (size_t& side : tileSides) side = number[side];
        bondStrengths = strengths;
        renamedGlues.clear();
    }

    std::string& text = result.text;
    text += "% An xgrow tile file written by Qor: the abstract Tile Assembly Model at T=" +
            std::to_string(space.Temperature()) + ".\n";
    text += "% For xgrow's kinetic model, remove the T= line and set Gmc= and Gse=.\n";
    text += "tile edges matches {{N E S W}*}\n";
    text += Format("num tile types=%u\n", set.TileTypeCount());
    text += Format("num binding types=%zu\n", bondNames.size());
    if (!numbered) {
        text += "binding type names={";
        for (const std::string& name : bondNames) text += " " + name;
        text += " }\n";
    }
    text += "tile edges={\n";
    std::set<std::string> usedTileNames;
    size_t seedNumber = 0;
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) {
        const QorTileType& tileType = set.TileTypeAt(i);
        if (tileType.name == seeds.front().name) seedNumber = i + 1;
        text += Format("{%zu %zu %zu %zu}", sides[i][0], sides[i][1], sides[i][2], sides[i][3]);
        if (tileType.concentration != 1) text += Format("[%d]", tileType.concentration);
        if (tileType.tileColour.IsSet()) {
            bool exact = false;
            const QorNamedColour* row = NearestColour(tileType.tileColour, exact);
            text += "(" + X11Name(*row) + ")";
            if (!exact) nearColours.push_back("'" + tileType.name + "' " + ColourToText(tileType.tileColour) + " as " +
                                              X11Name(*row));
        }
        const std::string name = SafeName(tileType.name, true, usedTileNames);
        if (name != tileType.name) renamedTiles.push_back("'" + tileType.name + "' as '" + name + "'");
        text += "<" + name + ">\n";
    }
    text += "}\n";
    text += "binding strengths={";
    for (size_t b = 0; b < bondStrengths.size(); ++b) text += (b ? " " : "") + std::to_string(bondStrengths[b]);
    text += "}\n";
    text += Format("T=%d\n", space.Temperature());
    text += Format("seed=%d,%d,%zu\n", kTilesSeedCell, kTilesSeedCell, seedNumber);
    text += Format("size=%d\n", kTilesFieldSize);

    if (!renamedGlues.empty())
        result.said.push_back("xgrow's bond type names hold only letters, digits and '_' and start with no digit, so "
                              "these glues were written under other names: " + List(renamedGlues) + "\n");
    if (!renamedTiles.empty())
        result.said.push_back("xgrow's tile names are written here with letters, digits, '_', '.' and '-' only, so "
                              "these tile types were written under other names: " + List(renamedTiles) + "\n");
    if (!nearColours.empty())
        result.said.push_back("These tile colours have no X11 name, so the nearest named colour was written: " +
                              List(nearColours) + "\n");
    result.tileTypes = set.TileTypeCount();
    return result;
}
