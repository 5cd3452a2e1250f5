/*
 * Turns tile types into blocks of keyword lines and reads such blocks back. All block reading goes
 * through ReadBlock: TileTypeFromText calls it without recording problems, while QorTileSetReader
 * calls it again and again, carrying the position and line number from block to block and
 * gathering problems in one report. ReadTileSetText drives that reader: Next for each tile type,
 * ReportDuplicate straight after a refusal, Finish last. CheckTileSetText walks the lines on its
 * own and changes no set, so it can run before ReadTileSetText empties one. Both file writers take
 * their text from TileSetToText.
 */
#include "TileSetFormat.h"

#include "AtomicFile.h"
#include "Environment.h"
#include "LoadReport.h"
#include "TextUtil.h"
#include "TileTypeSet.h"

#include <cstring>
#include <optional>
#include <string_view>

std::string TileTypeToText(const QorTileType& t) {
    std::string text;
    text += "TILENAME " + t.name + "\n";
    text += "LABEL " + t.label + "\n";
    if (t.concentration > 1) text += Format("CONCENTRATION %d\n", t.concentration);
    // The loops count through the glue indexes, so West must be the last of the four flat sides
    // and Down the last of all. Writing the Up and Down lines is also what makes ReadBlock turn
    // the tile type three-dimensional again.
    int lastSide = IsThreeD(t.dimension) ? Down : West;
    for (int d = 0; d <= lastSide; ++d)
        text += DirectionName(d, true) + Format("BIND %d\n", t.glues[d].strength);
    for (int d = 0; d <= lastSide; ++d) text += DirectionName(d, true) + "LABEL " + t.glues[d].label + "\n";
    if (t.tileColour.IsSet()) text += "TILECOLOR " + ColourToText(t.tileColour) + "\n";
    if (t.textColour.IsSet()) text += "TEXTCOLOR " + ColourToText(t.textColour) + "\n";
    // The file name alone is not enough: LoadPicture leaves it set when the picture could not be
    // loaded.
    if (t.HasValidImage() && !t.imageFileName.empty()) text += "icon " + t.imageFileName + "\n";
    text += "CREATE\n\n";
    return text;
}

namespace {

// The values index kKeywords, so both lists must keep the same order. The side keywords must also
// follow the order of the glues, since ReadBlock subtracts to find the side: kSouthBind -
// kNorthBind is 2, so SOUTHBIND sets glues[2].
enum Keyword {
    kTileName, kLabel, kNorthBind, kEastBind, kSouthBind, kWestBind, kUpBind, kDownBind,
    kNorthLabel, kEastLabel, kSouthLabel, kWestLabel, kUpLabel, kDownLabel,
    kConcentration, kTileColor, kTextColor, kIcon, kCreate, kKeywordCount
};

const char kTileSetExpected[] = "tile type blocks of keyword lines, each from TILENAME to CREATE";

// Compared in this order; the first keyword that begins the line applies.
constexpr std::string_view kKeywords[kKeywordCount] = {
    "TILENAME", "LABEL", "NORTHBIND", "EASTBIND", "SOUTHBIND", "WESTBIND", "UPBIND", "DOWNBIND",
    "NORTHLABEL", "EASTLABEL", "SOUTHLABEL", "WESTLABEL", "UPLABEL", "DOWNLABEL",
    "CONCENTRATION", "TILECOLOR", "TEXTCOLOR", "icon", "CREATE"};

// Where a block reader records what it finds wrong: the report and the
// number of the line being read. Null when a block is read for the clipboard
// or anywhere else no report is wanted.
struct BlockReading {
    QorLoadReport& report;
    size_t line = 0;              // number of the line being read
    // Zero means none yet, as lines count from 1. CREATE is left out so that a stray CREATE on its
    // own is not reported as a tile type without a name.
    size_t firstKeywordLine = 0;  // the block's first keyword line other than CREATE
    size_t nameLine = 0;          // the block's last TILENAME line
};

const char kNumberExpected[] = "a whole number from -2147483648 to 2147483647";
const char kColourExpected[] = "rgb(red, green, blue), #RRGGBB or a colour name";

// A refused value leaves the field as it was: "2x" is no whole number and "3000000000" does not
// fit 32 bits, so neither changes a strength set by an earlier line.
void SetInt(int32_t& field, std::string_view value, std::string_view line, BlockReading* reading) {
    if (auto parsed = ParseInt32(value))
        field = *parsed;
    else if (reading)
        reading->report.AddLineProblem(reading->line, line,
                                       "'" + std::string(value) +
                                           (IsWholeNumber(value) ? "' is too large" : "' is not a whole number"),
                                       kNumberExpected);
}

void SetColour(QorColour& field, std::string_view value, std::string_view line, BlockReading* reading) {
    // A colour keyword with nothing after it keeps the present colour and is no problem to report.
    if (value.empty()) return;
    QorColour colour = ColourFromText(std::string(value));
    if (colour.IsSet())
        field = colour;
    else if (reading)
        reading->report.AddLineProblem(reading->line, line, "'" + std::string(value) + "' is not a colour",
                                       kColourExpected);
}

void LoadPicture(QorTileType& t, const std::string& value, std::string_view line, BlockReading* reading) {
    const QorEnvironment& env = CurrentEnvironment();
    // Only the file name of the icon value is used, joined to the folder of the tile set named in
    // the current settings. Those settings must therefore be in place before a block with an icon
    // is read.
    std::string directory = env.settings ? DirectoryOf(env.settings->TileSetFileName()) : std::string();
    std::string path = JoinPath(directory, FileNameOf(value));
    t.image = env.pictures ? env.pictures->Load(path) : nullptr;
    if (!t.HasValidImage()) {
        t.image = nullptr;
        // The name is the one read so far, so an icon line ahead of TILENAME gives a message with
        // an empty name. This message is posted whether or not a report is kept.
        PostEditorMessage(Format("Failed to load image for tiletype '%s'\n", t.name.c_str()), true, true);
        if (reading)
            reading->report.AddLineProblem(
                reading->line, line, "the picture of tile type '" + t.name + "' cannot be loaded from '" +
                                         FullPath(path) + "'",
                "a picture file beside the tile set file");
    }
}

// Reads one block from position, as TileTypeFromText does, and records its
// problems when reading is set.
QorTileType ReadBlock(const std::string& text, size_t& position, BlockReading* reading) {
    QorTileType t(QorDimension::Two);
    // A byte-order mark before the first line would hide that line's keyword.
    if (position == 0) position = ByteOrderMarkLength(text);
    while (position < text.size()) {
        // Lines end with LF, CR LF or a lone CR alike.
        size_t next;
        // LineEnd gives the end of the line's text and sets next to the start of the following
        // line: for "LABEL x" and CR LF at position 0, end is 7 and next is 9.
        const size_t end = LineEnd(text, position, next);
        // The report quotes the line as it stands in the text, while keywords are matched on the
        // trimmed one.
        std::string_view raw = std::string_view(text).substr(position, end - position);
        std::string_view line = Trim(raw);
        position = next;
        // Empty and unknown lines count too, otherwise the number would not lead LineAt to the
        // same line.
        if (reading) ++reading->line;

        int keyword = 0;
        // Only the beginning of the line is compared, with case, and no blank is needed after the
        // keyword: "NORTHBIND2" gives the value "2". A line shorter than the keyword simply does
        // not match.
        while (keyword < kKeywordCount && line.substr(0, kKeywords[keyword].size()) != kKeywords[keyword])
            ++keyword;
        if (keyword == kKeywordCount) {
            if (reading && !line.empty())
                reading->report.AddLineProblem(reading->line, raw, "the line begins with no keyword of a tile type",
                                               "TILENAME, LABEL, a side's BIND or LABEL, CONCENTRATION, TILECOLOR, "
                                               "TEXTCOLOR, icon or CREATE");
            continue;
        }
        if (reading && keyword != kCreate && reading->firstKeywordLine == 0) reading->firstKeywordLine = reading->line;
        std::string_view value = TrimLeft(line.substr(kKeywords[keyword].size()));

        switch (keyword) {
        case kTileName:
            t.name = std::string(value);
            if (reading) reading->nameLine = reading->line;
            break;
        case kLabel: t.label = std::string(value); break;
        case kNorthBind: case kEastBind: case kSouthBind: case kWestBind:
            SetInt(t.glues[keyword - kNorthBind].strength, value, raw, reading);
            break;
        case kUpBind: case kDownBind:
            t.dimension = QorDimension::Three;
            // DOWNBIND lands on Up + 1, so Down must directly follow Up in the direction
            // numbering.
            SetInt(t.glues[Up + keyword - kUpBind].strength, value, raw, reading);
            break;
        case kNorthLabel: case kEastLabel: case kSouthLabel: case kWestLabel:
            t.glues[keyword - kNorthLabel].label = std::string(value);
            break;
        case kUpLabel: case kDownLabel:
            t.dimension = QorDimension::Three;
            t.glues[Up + keyword - kUpLabel].label = std::string(value);
            break;
        case kConcentration: SetInt(t.concentration, value, raw, reading); break;
        case kTileColor: SetColour(t.tileColour, value, raw, reading); break;
        case kTextColor: SetColour(t.textColour, value, raw, reading); break;
        case kIcon:
            t.imageFileName = std::string(value);
            LoadPicture(t, t.imageFileName, raw, reading);
            break;
        // The position is already past this line, so the next call starts with the following
        // block; anything after CREATE on the line is ignored.
        case kCreate: return t;
        }
    }
    // The text ended without CREATE. What was read still counts as a block.
    return t;
}

// The line with the number (counted from 1), without its line feed.
std::string_view LineAt(const std::string& text, size_t number) {
    size_t start = ByteOrderMarkLength(text);
    size_t next = start;
    for (size_t n = 1; n < number && start < text.size(); ++n) {
        LineEnd(text, start, next);
        start = next;
    }
    return std::string_view(text).substr(start, LineEnd(text, start, next) - start);
}

}  // namespace

QorTileType TileTypeFromText(const std::string& text, size_t& position) { return ReadBlock(text, position, nullptr); }

// Only a reference to the text is kept, so the text must outlive the reader. Problems in single
// lines do not refuse the file; Finish does so when no tile type was taken.
QorTileSetReader::QorTileSetReader(const std::string& text, const std::string& sourcePath) : text_(text) {
    report_.file = FullPath(sourcePath);
    report_.usable = true;
}

std::optional<QorTileType> QorTileSetReader::Next() {
    while (position_ < text_.size()) {
        // The line count goes on from the last block, while firstKeywordLine and nameLine start at
        // 0 again for each block.
        BlockReading reading{report_, line_};
        QorTileType t = ReadBlock(text_, position_, &reading);
        line_ = reading.line;
        nameLine_ = reading.nameLine;
        if (!t.name.empty()) return t;
        // The empty lines after the last block make a block of nothing; a
        // block that says something but has no name is left out, and said so.
        if (reading.firstKeywordLine > 0) {
            const size_t at = reading.nameLine > 0 ? reading.nameLine : reading.firstKeywordLine;
            report_.AddLineProblem(at, LineAt(text_, at),
                                   reading.nameLine > 0 ? "the TILENAME line gives no name, so this tile type is left out"
                                                        : "this tile type has no TILENAME line, so it is left out",
                                   "a TILENAME line with the tile type's name");
        }
    }
    return std::nullopt;
}

// Must be called before the next Next(), which moves nameLine_ on to another block.
void QorTileSetReader::ReportDuplicate(const QorTileType& tileType) {
    report_.AddLineProblem(nameLine_, LineAt(text_, nameLine_),
                           "a tile type named '" + tileType.name + "' came before, so this one is left out",
                           "a name that no other tile type of the set has");
}

QorLoadReport QorTileSetReader::Finish(unsigned tileTypesTaken) {
    report_.readAnything = tileTypesTaken > 0;
    if (!report_.readAnything) {
        report_.usable = false;
        report_.AddFileProblem("no tile type was read", kTileSetExpected);
    }
    // Moves the report out, so this is the last call to make on a reader.
    return std::move(report_);
}

QorLoadReport CheckTileSetText(const std::string& text, const std::string& sourcePath) {
    QorLoadReport report;
    report.file = FullPath(sourcePath);
    if (text.empty()) {
        report.AddFileProblem("the file is empty", kTileSetExpected);
        return report;
    }
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        // The offset from find counts from 0, the message from 1.
        report.AddFileProblem(Format("byte %zu is a zero byte, so this is no text file", zero + 1), kTileSetExpected);
        return report;
    }
    // Whether some block ends with a name: the reader's walk, looking only at
    // the TILENAME and CREATE lines.
    bool named = false;
    // The name of the block being walked, emptied at CREATE so that it cannot pass to the next
    // block. A second TILENAME line replaces the first, as in ReadBlock.
    std::string_view name;
    for (size_t position = ByteOrderMarkLength(text); position < text.size() && !named;) {
        size_t next;
        const size_t end = LineEnd(text, position, next);
        std::string_view line = Trim(std::string_view(text).substr(position, end - position));
        position = next;
        if (line.substr(0, 8) == "TILENAME") {
            name = TrimLeft(line.substr(8));
        } else if (line.substr(0, 6) == "CREATE") {
            named = !name.empty();
            name = std::string_view();
        }
    }
    // A name still held here belongs to a last block without CREATE, which ReadBlock accepts as
    // well: the text "TILENAME a" alone passes.
    if (!named && name.empty()) {
        report.AddFileProblem("no tile type with a name is in it", kTileSetExpected);
        return report;
    }
    report.usable = report.readAnything = true;
    return report;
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
    // The file is closed even after a short write, hence fclose stands first. Its result matters
    // too, because buffered data may fail to reach the disk only then.
    return (std::fclose(file) == 0) && ok;
}

bool WriteTileSetToFile(const QorTileTypeSet& tileSet, const std::string& path) {
    QorAtomicFile file(path);
    if (!file.IsOpen()) return false;
    // Commit is reached only after a complete write, so a failed write never replaces the target.
    return file.Write(TileSetToText(tileSet)) && file.Commit();
}

unsigned CountTileTypesInText(const std::string& text) {
    unsigned count = 0;
    const std::string needle = "TILENAME ";
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

QorLoadReport ReadTileSetText(QorTileTypeSet& tileSet, const std::string& text, const std::string& sourcePath) {
    // The old tile types go before anything is read, so they are lost even if the text yields
    // none.
    tileSet.ClearTileTypes();
    QorTileSetReader reader(text, sourcePath);
    while (std::optional<QorTileType> tileType = reader.Next())
        if (!tileSet.AddTileType(std::move(*tileType), false)) reader.ReportDuplicate(*tileType);
    // Counts what the set accepted, so refused duplicates are not included.
    return reader.Finish(tileSet.TileTypeCount());
}
