// The .tdp assembly file: the tile set line, the temperature line (a value
// or a program of values separated by ";") and one line per seed tile, read
// into a tile space and written from one.
#include "AssemblyText.h"

#include "AssemblyLines.h"
#include "AtomicFile.h"
#include "Environment.h"
#include "SystemFiles.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>

namespace {
const char kEqualsLine[] = "=============================================\n";
const char kLoadErrorText[] =
    "The assembly could not be correctly loaded. Please see\n"
    "the Output (and Debug) message pane(s) for details.";

// The name comes from the current settings; without settings a fixed name stands in, so the tile
// set line is still written.
std::string TileSetFileName() {
    const auto* settings = CurrentEnvironment().settings;
    return settings ? settings->TileSetFileName() : std::string("untitled.tds");
}
}  // namespace

// Joins the pieces in memory. The receiver here accepts each piece, so the result of the call
// needs no check.
std::string AssemblyText(QorTileSpace& space, bool entireAssembly, const std::string& targetPath) {
    std::string text;
    AssemblyTextInPieces(space, entireAssembly, targetPath, [&](const std::string& piece) {
        text += piece;
        return true;
    });
    return text;
}

// Builds the tile set line and the temperature line, then adds one line per tile, passing the text
// on whenever it reaches 64 KiB. Memory use therefore stays near one piece however many tiles
// there are. Returns false once the receiver has refused a piece.
bool AssemblyTextInPieces(QorTileSpace& space, bool entireAssembly, const std::string& targetPath,
                          const std::function<bool(const std::string&)>& write) {
    constexpr size_t kPiece = size_t(64) << 10;
    std::string text =
        (targetPath.empty() ? FileNameOf(TileSetFileName()) : TileSetLineFor(TileSetFileName(), targetPath)) + "\n";
    const std::vector<int32_t>& program = space.TemperatureProgram();
    // Without a program the single temperature is written. A program of 2, 3 and 1 becomes
    // "Temperature=2;3;1", which ReadAssemblyText splits at the semicolons again.
    if (program.empty()) {
        text += Format("Temperature=%d\n", space.Temperature());
    } else {
        text += "Temperature=";
        for (size_t i = 0; i < program.size(); ++i) text += (i ? ";" : "") + std::to_string(program[i]);
        text += "\n";
    }
    // A piece goes out after the line that takes it past the limit, so it can overshoot by one
    // line; the spare 256 bytes usually hold that without a new allocation.
    text.reserve(kPiece + 256);
    bool ok = true;
    auto tileLine = [&](const std::string& name, const Location& at) {
        // The walks below cannot be stopped from here, so after a refused piece the remaining
        // tiles are passed over.
        if (!ok) return;
        text += name;
        text += Format(" %d %d %d\n", at.x, at.y, at.z);
        if (text.size() >= kPiece) {
            ok = write(text);
            text.clear();
        }
    };
    if (entireAssembly) {
        // In location order (z, then y, then x): the order of the linear cell
        // indexes over the bounds.
        const QorTileTypeSet& tileSet = space.TileSet();
        space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
            // A value from 0 up is a position in the tile set; cells with a negative value give no
            // line.
            if (value >= 0) tileLine(tileSet.TileTypeAt(size_t(value)).name, at);
        });
    } else {
        space.SeedFromStepZero();
        for (const QorSeedTile& seed : space.SeedList()) tileLine(seed.name, seed.at);
    }
    // Sends what is left over. Nothing is sent after a refusal, nor when the last tile line has
    // just emptied the buffer.
    return ok && (text.empty() || write(text));
}

// Commit runs just when all pieces were written; if one fails, the function returns without it.
bool WriteAssemblyFile(QorTileSpace& space, const std::string& path, bool entireAssembly) {
    QorAtomicFile file(path);
    if (!file.IsOpen()) return false;
    return AssemblyTextInPieces(space, entireAssembly, path, [&](const std::string& piece) { return file.Write(piece); }) &&
           file.Commit();
}

// The space is not touched until the file has been read and its text has passed the check. A file
// that fails either step leaves the assembly in the space as it was, and the report says why.
QorLoadReport ReadAssemblyFile(QorTileSpace& space, const std::string& path) {
    std::string text;
    QorLoadReport report = ReadTextFile(path, text);
    if (report.usable) report = CheckAssemblyText(text, path);
    if (!report.usable) return report;
    return ReadAssemblyText(space, text, path);
}

// Reads line by line and carries on after a bad line, so one mistake costs that line and not the
// whole load. Temperatures are applied as they are met, while tiles are collected and given to the
// space at the end, when the bounds and the anchor are known. The report stays the place to look
// for problems.
QorLoadReport ReadAssemblyText(QorTileSpace& space, const std::string& fileText, const std::string& sourcePath) {
    static const char kInvalidCoordinate[] =
        "Load of assembly failed:  The following line contained an invalid coordinate for the tile location:\n%s\n";
    static const char kInvalidLine[] = "Load of assembly failed:  The following line was invalid:\n%s\n\n";
    static const char kOutOfRange[] =
        "Load of assembly failed:  The following line places a tile outside the range of the tile space (%s):\n%s\n";
    static const char kTileLineExpected[] = "a tile line: a tile type name and two or three whole numbers";
    static const char kLineExpected[] =
        "the tile set file's name, a Temperature= line or a tile line (a tile type name and two or three whole "
        "numbers)";
    static const char kTemperatureExpected[] =
        "Temperature= followed by a whole number, or by whole numbers separated by \";\"";
    static const char kTemperatureRange[] = "a temperature from 1 to 2147483647";

    space.ResetSpace(false);
    Location anchor = Location::Unset();
    std::vector<QorSeedTile> seedList;
    std::vector<int32_t> program;
    QorLoadReport report;
    report.file = FullPath(sourcePath);
    report.usable = true;

    // A byte-order mark before the first line is no part of it.
    const std::string_view text = std::string_view(fileText).substr(ByteOrderMarkLength(fileText));
    size_t afterFirst;
    // The echo leaves out the first line, so a text without a line break echoes nothing, and
    // afterFirst is then not used.
    const bool oneLine = LineEnd(text, 0, afterFirst) == text.size();
    // The Debug pane shows the text read, up to a bound: an assembly of a
    // million tiles would fill it with tens of megabytes.
    constexpr size_t kMostEchoed = size_t(64) << 10;
    const std::string_view remaining = oneLine ? std::string_view() : text.substr(afterFirst);
    PostDebugMessage(kEqualsLine, true);
    PostDebugMessage("Attempting load of the following tile assembly:\n", true);
    // Of 100000 remaining bytes, for example, 65536 are shown and 34464 are counted as not shown.
    if (remaining.size() <= kMostEchoed)
        PostDebugMessage(std::string(remaining), true);
    else
        PostDebugMessage(Format("%s\n... (%zu more bytes not shown)", std::string(remaining.substr(0, kMostEchoed)).c_str(),
                                remaining.size() - kMostEchoed),
                         true);
    PostDebugMessage("\n", true);
    PostDebugMessage(kEqualsLine, true);

    // The lines of the text, read in place; the empty text after a final
    // line end is not a line. Lines end with LF, CR LF or a lone CR alike:
    // files written on other systems end them so.
    std::vector<std::string_view> lines;
    // The views point into fileText, which must outlive them. The count of LF is just a first
    // guess at the size: a text with lone CR line ends has more lines and makes the vector grow.
    lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    for (size_t at = 0; at < text.size();) {
        size_t next;
        lines.push_back(text.substr(at, LineEnd(text, at, next) - at));
        at = next;
    }

    bool boxShown = false;
    // Set by any temperature that parses, even one below 1, whereas the next flag needs a value of
    // at least 1. "Temperature=0" sets just this one, so the default of 2 is not applied at the
    // end but the closing note is still added.
    bool temperatureAccepted = false;
    bool temperatureFromFile = false;  // the temperature in force is one the file gives
    const bool threeD = IsThreeD(space.Dimension());
    // The box starts at the origin and so includes it: a single tile at (5, 7) gives a box from
    // (0, 0, 0) to (5, 7, 0).
    Location boxMin(0, 0, 0), boxMax(0, 0, 0);
    // Runs parallel to seedList, entry for entry, so that a name missing from the tile set can be
    // reported with its line after the loop.
    std::vector<size_t> seedLines;  // the line of each seed tile
    // Counts from 1. The helpers below capture this and the line text by reference, so both must
    // be current before one of them is called.
    size_t lineNumber = 0;
    std::string line;

    // A line reported with one of the reader's messages (the first report of a
    // load also shows the error box), and the same in the load report.
    auto reportLine = [&](const std::string& message, std::string problem, const char* expected) {
        PostOutputMessage(message, true);
        report.AddLineProblem(lineNumber, line, std::move(problem), expected);
        if (!boxShown) {
            boxShown = true;
            ShowMessageBox(kLoadErrorText, "Error loading assembly", QorBoxIcon::Error);
        }
    };
    // A temperature below 1 is refused by the temperature itself; said here
    // with the file and the line.
    auto refuseTemperature = [&](int32_t t) {
        // This helper only reports: it shows no error box, and the caller goes on to handle the
        // value itself.
        std::string where = sourcePath.empty() ? std::string("the assembly") : "'" + report.file + "'";
        PostOutputMessage(Format("The temperature %d on line %zu of %s was refused: a temperature must be at least "
                                 "1.\n",
                                 t, lineNumber, where.c_str()),
                          true);
        report.AddLineProblem(lineNumber, line, Format("the temperature %d is refused", t),
                                   "a temperature of at least 1");
    };
    // Why the space cannot take a seed tile at `at`, or empty when it can: no
    // coordinate may be the unset value, and a two-dimensional space has only
    // the plane z = 0. (The paged cell store holds any other location.)
    auto outOfRange = [&](const Location& at) -> std::string {
        if (!threeD && at.z != 0) return "a two-dimensional tile space holds only z = 0";
        if (at.AnyUnset()) return "a coordinate must lie from -2147483647 to 2147483647";
        return std::string();
    };
    seedList.reserve(lines.size());

    for (std::string_view lineView : lines) {
        ++lineNumber;
        line = std::string(lineView);
        // Tested on the whole line before it is split, so a tile set name with blanks in it is not
        // mistaken for a tile line. The name is not acted on here: the tiles are matched against
        // the tile set the space already has.
        if (IsTileSetLine(line)) {
            report.readAnything = true;
            continue;
        }

        std::vector<std::string> tokens = SplitTokens(line, " \t\r\n");
        // A tile line is recognised by its number of tokens: "T 3 4" is read with z = 0, and "T 3
        // 4 1" gives all three coordinates.
        if (tokens.size() == 3 || tokens.size() == 4) {
            std::string bad;
            // Spelling is checked before size, so that "3x" and 99999999999 get different
            // messages. The first bad token is the one named.
            for (size_t i = 1; i < tokens.size() && bad.empty(); ++i)
                if (!IsWholeNumber(tokens[i])) bad = tokens[i];
            if (!bad.empty()) {
                reportLine(Format(kInvalidCoordinate, line.c_str()), "'" + bad + "' is not a whole number",
                           kTileLineExpected);
                continue;
            }
            auto x = ParseInt32(tokens[1]);
            auto y = ParseInt32(tokens[2]);
            // Starts at 0 and not empty, so a line without z passes the test below.
            std::optional<int32_t> z = 0;
            if (tokens.size() == 4) z = ParseInt32(tokens[3]);
            // The coordinates are read out only if all three parsed. One that is a whole number
            // but does not fit in 32 bits gets the fixed range text instead.
            std::string reason = x && y && z ? outOfRange(Location(*x, *y, *z))
                                             : std::string("a coordinate must lie from -2147483647 to 2147483647");
            if (!reason.empty()) {
                reportLine(Format(kOutOfRange, reason.c_str(), line.c_str()),
                           "the tile lies outside the range of the tile space: " + reason,
                           "a tile location the tile space can hold");
                continue;
            }
            Location at(*x, *y, *z);
            seedList.push_back(QorSeedTile{tokens[0], at});
            seedLines.push_back(lineNumber);
            report.readAnything = true;
            boxMin = Location(std::min(boxMin.x, at.x), std::min(boxMin.y, at.y),
                              tokens.size() == 4 ? std::min(boxMin.z, at.z) : boxMin.z);
            boxMax = Location(std::max(boxMax.x, at.x), std::max(boxMax.y, at.y),
                              tokens.size() == 4 ? std::max(boxMax.z, at.z) : boxMax.z);
            // The anchor is the tile with the smallest x and, among those, the smallest y; z plays
            // no part and a tie keeps the earlier line. Tiles at (2, 0), (0, 5) and (0, 3) move it
            // to each in turn and leave it at (0, 3).
            if (anchor.AnyUnset() || at.x < anchor.x || (at.x == anchor.x && at.y < anchor.y)) anchor = at;
        } else if (tokens.size() == 1 && tokens[0].rfind("Temperature=", 0) == 0) {
            report.readAnything = true;
            // Skips the 12 characters of "Temperature=", so "Temperature=2;3" leaves "2;3".
            std::string rest = tokens[0].substr(12);
            // A program from an earlier Temperature= line is dropped before the new value is
            // looked at, so it does not survive even when this line proves unreadable.
            program.clear();
            space.SetTemperatureProgram({}, UINT32_MAX);
            if (rest.find(';') == std::string::npos) {
                if (auto t = ParseInt32(rest)) {
                    if (*t < 1) refuseTemperature(*t);
                    space.ApplyFileTemperature(*t);
                    temperatureAccepted = true;
                    temperatureFromFile = *t >= 1;
                } else {
                    // A whole number that still failed to parse does not fit in 32 bits, which is
                    // how the two kinds of mistake are told apart here.
                    reportLine(Format(kInvalidLine, line.c_str()),
                               rest.empty()             ? std::string("no value follows 'Temperature='")
                               : IsWholeNumber(rest)    ? "'" + rest + "' is too large"
                                                        : "'" + rest + "' is not a whole number",
                               IsWholeNumber(rest) ? kTemperatureRange : kTemperatureExpected);
                }
            } else {
                std::vector<std::string> pieces;
                size_t start = 0;
                for (;;) {
                    size_t semicolon = rest.find(';', start);
                    if (semicolon == std::string::npos) {
                        // Text after the last semicolon is a piece only if there is any: "2;3;"
                        // gives 2 and 3. An empty piece between two semicolons is kept, so "2;;3"
                        // gives three pieces.
                        if (start < rest.size()) pieces.push_back(rest.substr(start));
                        break;
                    }
                    pieces.push_back(rest.substr(start, semicolon - start));
                    start = semicolon + 1;
                }
                // Bad pieces are gathered by kind, so the load report gets a single entry naming
                // them all, while the Output pane gets a message for each.
                std::string invalid, tooLarge;
                for (const std::string& piece : pieces) {
                    if (auto t = ParseInt32(piece)) {
                        program.push_back(*t);
                    } else {
                        std::string& list = IsWholeNumber(piece) ? tooLarge : invalid;
                        list += (list.empty() ? "'" : ", '") + piece + "'";
                        PostOutputMessage(
                            Format("An invalid temperature value or sequence was specified: '%s'\n", line.c_str()),
                            true);
                    }
                }
                // The program is taken whole or not at all: one bad piece rejects the line.
                if (invalid.empty() && tooLarge.empty() && !program.empty()) {
                    // The program keeps values below 1; the temperature
                    // refuses each when the program reaches it.
                    for (int32_t t : program)
                        if (t < 1) refuseTemperature(t);
                    const int32_t first = program[0];
                    space.SetTemperatureProgram(program, 0);
                    space.ApplyFileTemperature(first);
                    temperatureAccepted = true;
                    // The first value alone decides: "0;3" is kept as a program, yet the file
                    // counts as giving no usable temperature.
                    temperatureFromFile = first >= 1;
                    // A program of one value written with a ";" after it
                    // reads like a value whose next one was forgotten.
                    if (rest.back() == ';')
                        report.AddNote(lineNumber, line, "the ';' at the end of the line is followed by no value",
                                            "whole numbers separated by \";\", with none after the last");
                } else {
                    // A program with a bad piece is not kept.
                    program.clear();
                    std::string problem = invalid.empty() ? std::string() : "not a whole number: " + invalid;
                    // For "x;99999999999" the text becomes "not a whole number: 'x'; too large:
                    // '99999999999'".
                    if (!tooLarge.empty()) problem += (problem.empty() ? "too large: " : "; too large: ") + tooLarge;
                    reportLine(Format(kInvalidLine, line.c_str()), problem,
                               tooLarge.empty() ? kTemperatureExpected : kTemperatureRange);
                }
            }
        } else {
            // Blank lines end up here too and are reported as empty, as are lines whose number of
            // tokens fits no other kind.
            reportLine(Format(kInvalidLine, line.c_str()),
                       tokens.empty() ? "the line is empty"
                                      : "the line is no tile set name, Temperature= line or tile line",
                       kLineExpected);
        }
    }

    // Reached when no Temperature= line was there or none could be read; the space then gets no
    // program and a temperature of 2.
    if (!temperatureAccepted) {
        space.SetTemperatureProgram({}, UINT32_MAX);
        space.ApplyFileTemperature(2);
    }
    if (!temperatureFromFile)
        report.AddNote(0, std::string_view(),
                            Format("the file gives no temperature that can be used, so the temperature is %d",
                                   space.Temperature()),
                            "a Temperature= line with a whole number of at least 1");
    // The two opposite corners are enough to make the bounds cover every seed tile that was
    // accepted.
    space.GrowToInclude(boxMin);
    space.GrowToInclude(boxMax);
    // Has to come before the list is moved into the space below. Tiles with an unknown name are
    // reported here with their own lines, and lineNumber is used again for that, less one to index
    // the lines.
    for (size_t i = 0; i < seedList.size(); ++i) {
        if (space.TileSet().IndexOfName(seedList[i].name) >= 0) continue;
        lineNumber = seedLines[i];
        report.AddLineProblem(lineNumber, lines[lineNumber - 1],
                                   "no tile type named '" + seedList[i].name +
                                       "' is in the tile set, so this tile is left out",
                                   "the name of a tile type of the tile set");
    }
    space.SetSeedList(std::move(seedList), anchor);
    // Returns the names that were left out, for one message in the Output pane; the load report
    // already has them line by line.
    std::string dropped = space.ValidateSeedNames();
    if (!dropped.empty()) {
        PostOutputMessage(Format("Load of assembly failed:  No tile types matching the following names were found in "
                                 "the current tile set, so they were skipped: %s\n",
                                 dropped.c_str()),
                          true);
        if (!boxShown) {
            boxShown = true;
            ShowMessageBox(kLoadErrorText, "Error loading assembly", QorBoxIcon::Error);
        }
    }
    // Comes last, when the bounds, the temperature and the checked seed list are all in place.
    space.LoadSeed();
    return report;
}
