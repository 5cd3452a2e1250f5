/*
 * Writes tile types as blocks of keyword lines and reads such blocks back. TileTypeToText makes
 * one block, and TileSetToText joins them for both file writers. TileTypeFromText reads one block
 * for each call and moves the caller's position on, so a caller reads a whole text by calling it
 * again from where it stopped. Reading an icon line also loads the picture through the current
 * environment.
 */
#include "TileSetFormat.h"

#include "AtomicFile.h"
#include "Environment.h"
#include "TextUtil.h"
#include "TileTypeSet.h"

#include <cstring>
#include <string_view>

// Optional values get a line only when they say something, so a reader has to start from the
// defaults of QorTileType.
std::string TileTypeToText(const QorTileType& t) {
    std::string text;
    text += "TILENAME " + t.name + "\n";
    text += "LABEL " + t.label + "\n";
    if (t.concentration > 1) text += Format("CONCENTRATION %d\n", t.concentration);
    // A flat tile type gets no UP or DOWN line, since reading any of them turns the tile type into
    // a three-dimensional one.
    int lastSide = t.dimension == 3 ? Down : West;
    for (int d = 0; d <= lastSide; ++d)
        text += DirectionName(d, true) + Format("BIND %d\n", t.glues[d].strength);
    for (int d = 0; d <= lastSide; ++d) text += DirectionName(d, true) + "LABEL " + t.glues[d].label + "\n";
    if (t.tileColour.IsSet()) text += "TILECOLOR " + ColourToText(t.tileColour) + "\n";
    if (t.textColour.IsSet()) text += "TEXTCOLOR " + ColourToText(t.textColour) + "\n";
    if (t.HasValidImage() && !t.imageFileName.empty()) text += "icon " + t.imageFileName + "\n";
    text += "CREATE\n\n";
    return text;
}

namespace {

// The values index kKeywords, so both lists must keep the same order. The bind and label groups
// must also follow the order of the sides, because TileTypeFromText subtracts the first of a group
// to get the side.
enum Keyword {
    kTileName, kLabel, kNorthBind, kEastBind, kSouthBind, kWestBind, kUpBind, kDownBind,
    kNorthLabel, kEastLabel, kSouthLabel, kWestLabel, kUpLabel, kDownLabel,
    kConcentration, kTileColor, kTextColor, kIcon, kCreate, kKeywordCount
};

// Compared in this order; the first keyword that begins the line applies.
constexpr std::string_view kKeywords[kKeywordCount] = {
    "TILENAME", "LABEL", "NORTHBIND", "EASTBIND", "SOUTHBIND", "WESTBIND", "UPBIND", "DOWNBIND",
    "NORTHLABEL", "EASTLABEL", "SOUTHLABEL", "WESTLABEL", "UPLABEL", "DOWNLABEL",
    "CONCENTRATION", "TILECOLOR", "TEXTCOLOR", "icon", "CREATE"};

// Text that is no 32-bit number leaves the field as it was.
void SetInt(int32_t& field, std::string_view value) {
    if (auto parsed = ParseInt32(value)) field = *parsed;
}

void SetColour(QorColour& field, std::string_view value) {
    if (value.empty()) return;
    QorColour colour = ColourFromText(std::string(value));
    if (colour.IsSet()) field = colour;
}

// Only the file name in `value` counts, looked up in the folder of the tile set: "art/a.png" with
// the tile set "/sets/x.tds" loads "/sets/a.png". A picture that does not load is dropped and
// reported, while imageFileName stays set.
void LoadPicture(QorTileType& t, const std::string& value) {
    const QorEnvironment& env = CurrentEnvironment();
    std::string directory = env.settings ? DirectoryOf(env.settings->TileSetFileName()) : std::string();
    std::string path = JoinPath(directory, FileNameOf(value));
    t.image = env.pictures ? env.pictures->Load(path) : nullptr;
    if (!t.HasValidImage()) {
        t.image = nullptr;
        PostEditorMessage(Format("Failed to load image for tiletype '%s'\n", t.name.c_str()), true, true);
    }
}

}  // namespace

QorTileType TileTypeFromText(const std::string& text, size_t& position) {
    // Starts flat; the first UP or DOWN line makes it three-dimensional.
    QorTileType t(2);
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        // The last line may lack its line feed; next is then the end of the text, which ends the
        // loop.
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string_view line = Trim(std::string_view(text).substr(position, next - position));
        position = next;

        int keyword = 0;
        // Keywords match by their beginning and by case, and no blank is needed after them:
        // "LABELx" gives the label "x".
        while (keyword < kKeywordCount && line.substr(0, kKeywords[keyword].size()) != kKeywords[keyword])
            ++keyword;
        if (keyword == kKeywordCount) continue;
        std::string_view value = TrimLeft(line.substr(kKeywords[keyword].size()));

        switch (keyword) {
        case kTileName: t.name = std::string(value); break;
        case kLabel: t.label = std::string(value); break;
        case kNorthBind: case kEastBind: case kSouthBind: case kWestBind:
            // "SOUTHBIND 2" gives keyword - kNorthBind = 2, the South side, and sets its strength
            // to 2.
            SetInt(t.glues[keyword - kNorthBind].strength, value);
            break;
        case kUpBind: case kDownBind:
            t.dimension = 3;
            SetInt(t.glues[Up + keyword - kUpBind].strength, value);
            break;
        case kNorthLabel: case kEastLabel: case kSouthLabel: case kWestLabel:
            t.glues[keyword - kNorthLabel].label = std::string(value);
            break;
        case kUpLabel: case kDownLabel:
            t.dimension = 3;
            t.glues[Up + keyword - kUpLabel].label = std::string(value);
            break;
        case kConcentration: SetInt(t.concentration, value); break;
        case kTileColor: SetColour(t.tileColour, value); break;
        case kTextColor: SetColour(t.textColour, value); break;
        case kIcon:
            t.imageFileName = std::string(value);
            LoadPicture(t, t.imageFileName);
            break;
        // position is already past the CREATE line, so the next call starts at the next block.
        case kCreate: return t;
        }
    }
    // The text ended without CREATE; what was read so far is returned all the same.
    return t;
}

std::string TileSetToText(const QorTileTypeSet& tileSet) {
    std::string text;
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i) text += TileTypeToText(tileSet.TileTypeAt(i)) + "\n";
    return text;
}

bool WriteTileSet(const QorTileTypeSet& tileSet, std::FILE* file) {
    if (!file) return false;
    std::string text = TileSetToText(tileSet);
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a failed write. It also flushes, so
    // its failure means text was lost.
    return (std::fclose(file) == 0) && ok;
}

bool WriteTileSetToFile(const QorTileTypeSet& tileSet, const std::string& path) {
    QorAtomicFile file(path);
    if (!file.IsOpen()) return false;
    // Commit runs only when the whole text was written.
    return file.Write(TileSetToText(tileSet)) && file.Commit();
}

unsigned CountTileTypesInText(const std::string& text) {
    unsigned count = 0;
    const std::string needle = "TILENAME ";
    // Counts the words wherever they stand, also inside a line.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}
