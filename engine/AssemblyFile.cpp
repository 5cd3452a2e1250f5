// The seed of the tile space, the reset to the seed state, and the .tdp
// assembly file: the tile set line, the temperature line (a value or a
// program of values separated by ";") and one line per seed tile.
#include "AssemblyLines.h"
#include "AtomicFile.h"
#include "Environment.h"
#include "SystemFiles.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>

namespace {
// Turns the seed and assembly of the tile space into .tdp text and back. Reading checks the text
// before anything is changed, then resets the space, collects seed tiles and the temperature line
// by line, drops seeds whose names the tile set lacks, and places the rest. Writing builds the
// text in pieces, from the filled cells or from the seed list rebuilt out of step 0 of the
// history. The seed list is the shared state: a reset replays it, so it has to be complete before
// the tiles are placed. Problems in single lines go to the load report and do not stop a load.
const char kEqualsLine[] = "=============================================\n";
const char kLoadErrorText[] =
    "The assembly could not be correctly loaded. Please see\n"
    "the Output (and Debug) message pane(s) for details.";

std::string TileSetFileName() {
    const auto* settings = CurrentEnvironment().settings;
    return settings ? settings->TileSetFileName() : std::string("untitled.tds");
}
}  // namespace

// Goes back to step 0 and places the seed again. With keepSeed false the list is emptied first, so
// the final LoadSeed places nothing; ParseAssembly uses it this way to start from an empty space.
void QorTileSpace::ResetSpace(bool keepSeed) {
    if (!keepSeed) seedList_.clear();
    currentStep_ = 0;
    tileCount_ = 0;
    replay_ = false;
    // A temperature program starts over at its first value, and the model is told because the
    // temperature is assigned here directly. The program itself survives a reset; without one, the
    // current temperature stays.
    if (!program_.empty()) {
        temperature_ = program_[0];
        programPosition_ = 0;
        model_->TemperatureChanged(*this);
    }
    // Has to follow the program's restart, or it would record the temperature the last run ended
    // with.
    seedTemperature_ = temperature_;
    SeedRandom(CurrentSeed(), false);
    PostOutputMessage("Reseting tile assembly space.\n", true);
    if (dimension_ == 3)
        SetSpaceBounds(Location(-5, -5, -5), Location(10, 10, 10));
    else
        SetSpaceBounds(Location(-10, -10, 0), Location(20, 20, 0));
    LoadSeed();
}

// Places the listed seed tiles in order and stops at the first unknown name; tiles placed before
// it stay. ParseAssembly runs ValidateSeedNames first, so it meets no unknown name here and does
// not look at the result.
bool QorTileSpace::LoadSeed() {
    // Seeds often repeat a name: the last look-up is kept.
    const std::string* lastName = nullptr;
    // Kept across iterations together with lastName: a run of seeds with one name costs a single
    // look-up. The pointer refers into seedList_, so the list must not change during the loop.
    int position = -1;
    for (const QorSeedTile& seed : seedList_) {
        if (!lastName || seed.name != *lastName) position = tileSet_.IndexOfName(seed.name);
        lastName = &seed.name;
        if (position < 0) {
            ShowMessageBox(Format("No tile type matching the name '%s' exists\nin the current tile set.  Unable to "
                                  "load seed.",
                                  seed.name.c_str()),
                           "Invalid Seed", QorBoxIcon::Error);
            return false;
        }
        AddTileAt(seed.at, position);
    }
    IsSeedTauStable();
    return true;
}

// Removes seeds whose names are not in the tile set, keeping the order of the others, and returns
// the removed names quoted and separated by commas. With A, X, A and X unknown, the list becomes
// A, A and the result is 'X'. A name is listed once for each tile dropped; an empty result means
// that nothing was.
std::string QorTileSpace::ValidateSeedNames() {
    std::string dropped;
    size_t kept = 0;
    const std::string* lastKnown = nullptr;  // the last name found in the set
    for (size_t i = 0; i < seedList_.size(); ++i) {
        QorSeedTile& seed = seedList_[i];
        if ((lastKnown && seed.name == *lastKnown) || tileSet_.IndexOfName(seed.name) >= 0) {
            // Closes the gap left by dropped seeds. The test avoids moving an element onto itself
            // while nothing has been dropped yet.
            if (kept != i) seedList_[kept] = std::move(seed);
            // Points at the slot the seed now occupies, since the name at index i may just have
            // been moved away. Later moves only write to higher slots, so the pointer stays good.
            lastKnown = &seedList_[kept].name;
            ++kept;
        } else {
            if (!dropped.empty()) dropped += ", ";
            dropped += "'" + seed.name + "'";
        }
    }
    seedList_.erase(seedList_.begin() + std::ptrdiff_t(kept), seedList_.end());
    return dropped;
}

// Replaces the seed list with the tile changes recorded for step 0, in the history's order. Tile
// types with an empty name are left out. Saving only the seed therefore changes seedList_ as well
// as producing text.
void QorTileSpace::SeedFromStepZero() {
    seedList_.clear();
    size_t count = history_.GroupCount(0, TileGroup);
    for (size_t i = 0; i < count; ++i) {
        const std::optional<QorCellChange> c = history_.GroupChangeAt(0, i, TileGroup);
        const std::string& name = tileSet_.TileTypeAt(size_t(c->newValue)).name;
        if (!name.empty()) seedList_.push_back(QorSeedTile{name, c->At()});
    }
}

// Collects the pieces into one string. The callback accepts every piece, so the result of the call
// needs no check.
std::string QorTileSpace::AssemblyText(bool entireAssembly, const std::string& targetPath) {
    std::string text;
    AssemblyTextInPieces(entireAssembly, targetPath, [&](const std::string& piece) {
        text += piece;
        return true;
    });
    return text;
}

// Hands the text to write in pieces of about 64 KiB, so a large assembly is never held as one
// string. Returns false as soon as a piece was refused, and write is not called again after that.
bool QorTileSpace::AssemblyTextInPieces(bool entireAssembly, const std::string& targetPath,
                                        const std::function<bool(const std::string&)>& write) {
    constexpr size_t kPiece = size_t(64) << 10;
    // Without a target path the first line is just the tile set's file name; with one, the line is
    // made from both paths.
    std::string text =
        (targetPath.empty() ? FileNameOf(TileSetFileName()) : TileSetLineFor(TileSetFileName(), targetPath)) + "\n";
    if (program_.empty()) {
        text += Format("Temperature=%d\n", temperature_);
    } else {
        text += "Temperature=";
        // A program of 2, 3 and 1 gives "Temperature=2;3;1". A program of one value is written
        // without a semicolon, so it reads back as a plain temperature.
        for (size_t i = 0; i < program_.size(); ++i) text += (i ? ";" : "") + std::to_string(program_[i]);
        text += "\n";
    }
    // The extra room lets the line that crosses the piece size fit, in the usual case, without the
    // string growing.
    text.reserve(kPiece + 256);
    bool ok = true;
    auto tileLine = [&](const std::string& name, const Location& at) {
        // The walk over the cells is not cut short after a refused piece; the remaining lines are
        // simply skipped.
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
        cells_.ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
            if (value >= 0) tileLine(tileSet_.TileTypeAt(size_t(value)).name, at);
        });
    } else {
        SeedFromStepZero();
        for (const QorSeedTile& seed : seedList_) tileLine(seed.name, seed.at);
    }
    // The rest below the piece size still has to go out. It is empty when the last tile line
    // happened to fill a piece.
    return ok && (text.empty() || write(text));
}

bool QorTileSpace::WriteAssembly(const std::string& path, bool entireAssembly) {
    QorAtomicFile file(path);
    if (!file.IsOpen()) return false;
    // Commit is reached only when every piece was written.
    return AssemblyTextInPieces(entireAssembly, path, [&](const std::string& piece) { return file.Write(piece); }) &&
           file.Commit();
}

// Reads and checks the text before ParseAssembly, whose first act is to clear the space. A file
// refused here changes only loadReport_, which then tells why.
bool QorTileSpace::ReadAssembly(const std::string& path) {
    std::string text;
    QorLoadReport report = ReadTextFile(path, text);
    if (report.usable) report = CheckAssemblyText(text, path);
    if (!report.usable) {
        loadReport_ = std::move(report);
        return false;
    }
    return ParseAssembly(text, path);
}

// Loads the text into a freshly reset space. Bad lines are reported and skipped, so the result is
// true even when problems were found; callers learn of them from loadReport_. The line views point
// into fileText, which must stay unchanged throughout.
bool QorTileSpace::ParseAssembly(const std::string& fileText, const std::string& sourcePath) {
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

    ResetSpace(false);
    anchor_ = Location::Unset();
    loadReport_ = QorLoadReport();
    loadReport_.file = FullPath(sourcePath);
    loadReport_.usable = true;

    // A byte-order mark before the first line is no part of it.
    const std::string_view text = std::string_view(fileText).substr(ByteOrderMarkLength(fileText));
    size_t afterFirst;
    const bool oneLine = LineEnd(text, 0, afterFirst) == text.size();
    // The Debug pane shows the text read, up to a bound: an assembly of a
    // million tiles would fill it with tens of megabytes.
    constexpr size_t kMostEchoed = size_t(64) << 10;
    // The echo leaves out the first line; a text of a single line echoes nothing.
    const std::string_view remaining = oneLine ? std::string_view() : text.substr(afterFirst);
    PostDebugMessage(kEqualsLine, true);
    PostDebugMessage("Attempting load of the following tile assembly:\n", true);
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
    // Only an estimate: a file whose lines end with a lone CR has more lines than this counts, and
    // the vector then grows.
    lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    for (size_t at = 0; at < text.size();) {
        size_t next;
        lines.push_back(text.substr(at, LineEnd(text, at, next) - at));
        at = next;
    }

    bool boxShown = false;
    bool temperatureAccepted = false;
    bool temperatureFromFile = false;  // the temperature in force is one the file gives
    const bool threeD = dimension_ == 3;
    // Both corners start at the origin, so the box always contains it. Seeds at (5, 5) and (7, 9)
    // give a box from (0, 0) to (7, 9).
    Location boxMin(0, 0, 0), boxMax(0, 0, 0);
    // Runs parallel to seedList_, index for index, so that a seed with an unknown name can be
    // traced back to its line after the reading loop.
    std::vector<size_t> seedLines;  // the line of each seed tile
    size_t lineNumber = 0;
    std::string line;

    // A line reported with one of the reader's messages (the first report of a
    // load also shows the error box), and the same in the load report.
    auto reportLine = [&](const std::string& message, std::string problem, const char* expected) {
        PostOutputMessage(message, true);
        loadReport_.AddLineProblem(lineNumber, line, std::move(problem), expected);
        if (!boxShown) {
            boxShown = true;
            ShowMessageBox(kLoadErrorText, "Error loading assembly", QorBoxIcon::Error);
        }
    };
    // A temperature below 1 is refused by the temperature itself; said here
    // with the file and the line.
    auto refuseTemperature = [&](int32_t t) {
        std::string where = sourcePath.empty() ? std::string("the assembly") : "'" + loadReport_.file + "'";
        PostOutputMessage(Format("The temperature %d on line %zu of %s was refused: a temperature must be at least "
                                 "1.\n",
                                 t, lineNumber, where.c_str()),
                          true);
        loadReport_.AddLineProblem(lineNumber, line, Format("the temperature %d is refused", t),
                                   "a temperature of at least 1");
    };
    // An installed temperatureSetter_ gets the value in place of ChangeTemperature.
    auto applyTemperature = [&](int32_t t) {
        if (temperatureSetter_)
            temperatureSetter_(t);
        else
            ChangeTemperature(t);
    };
    // Why the space cannot take a seed tile at `at`, or empty when it can: no
    // coordinate may be the unset value, and a two-dimensional space has only
    // the plane z = 0. (The paged cell store holds any other location.)
    auto outOfRange = [&](const Location& at) -> std::string {
        if (!threeD && at.z != 0) return "a two-dimensional tile space holds only z = 0";
        if (at.AnyUnset()) return "a coordinate must lie from -2147483647 to 2147483647";
        return std::string();
    };
    seedList_.reserve(lines.size());

    for (std::string_view lineView : lines) {
        ++lineNumber;
        line = std::string(lineView);
        // Such a line is accepted anywhere in the text and its name is not used here: the seeds
        // are matched against the tile set already loaded.
        if (IsTileSetLine(line)) {
            loadReport_.readAnything = true;
            continue;
        }

        std::vector<std::string> tokens = SplitTokens(line, " \t\r\n");
        // A name with two or three coordinates: "A 3 -2" is the tile A at (3, -2, 0).
        if (tokens.size() == 3 || tokens.size() == 4) {
            std::string bad;
            // Checks the form only and stops at the first bad token, so a line is reported once. A
            // number such as 3000000000 passes here and is caught by the range check below.
            for (size_t i = 1; i < tokens.size() && bad.empty(); ++i)
                if (!IsWholeNumber(tokens[i])) bad = tokens[i];
            if (!bad.empty()) {
                reportLine(Format(kInvalidCoordinate, line.c_str()), "'" + bad + "' is not a whole number",
                           kTileLineExpected);
                continue;
            }
            auto x = ParseInt32(tokens[1]);
            auto y = ParseInt32(tokens[2]);
            // Starts at 0 so that a line with two coordinates passes the test for a missing value.
            std::optional<int32_t> z = 0;
            if (tokens.size() == 4) z = ParseInt32(tokens[3]);
            std::string reason = x && y && z ? outOfRange(Location(*x, *y, *z))
                                             : std::string("a coordinate must lie from -2147483647 to 2147483647");
            if (!reason.empty()) {
                reportLine(Format(kOutOfRange, reason.c_str(), line.c_str()),
                           "the tile lies outside the range of the tile space: " + reason,
                           "a tile location the tile space can hold");
                continue;
            }
            Location at(*x, *y, *z);
            seedList_.push_back(QorSeedTile{tokens[0], at});
            seedLines.push_back(lineNumber);
            loadReport_.readAnything = true;
            boxMin = Location(std::min(boxMin.x, at.x), std::min(boxMin.y, at.y),
                              tokens.size() == 4 ? std::min(boxMin.z, at.z) : boxMin.z);
            boxMax = Location(std::max(boxMax.x, at.x), std::max(boxMax.y, at.y),
                              tokens.size() == 4 ? std::max(boxMax.z, at.z) : boxMax.z);
            // The anchor is the seed with the smallest x and, among those, the smallest y; on a
            // tie the earlier line wins. For (2, 5), (1, 9), (1, 4) it moves each time and ends at
            // (1, 4).
            if (anchor_.AnyUnset() || at.x < anchor_.x || (at.x == anchor_.x && at.y < anchor_.y)) anchor_ = at;
        } else if (tokens.size() == 1 && tokens[0].rfind("Temperature=", 0) == 0) {
            loadReport_.readAnything = true;
            // The prefix "Temperature=" has 12 characters. As the line must be a single token, a
            // blank after the equals sign or between values makes it an invalid line.
            std::string rest = tokens[0].substr(12);
            // Every temperature line first discards the program in force, so a later line replaces
            // an earlier one. UINT32_MAX is the position while there is no program.
            program_.clear();
            programPosition_ = UINT32_MAX;
            if (rest.find(';') == std::string::npos) {
                if (auto t = ParseInt32(rest)) {
                    if (*t < 1) refuseTemperature(*t);
                    applyTemperature(*t);
                    // Set for a value below 1 too, which keeps the fallback of 2 from being
                    // applied; temperatureFromFile stays false, so the note after the loop names
                    // the temperature in force.
                    temperatureAccepted = true;
                    temperatureFromFile = *t >= 1;
                } else {
                    reportLine(Format(kInvalidLine, line.c_str()),
                               rest.empty()             ? std::string("no value follows 'Temperature='")
                               : IsWholeNumber(rest)    ? "'" + rest + "' is too large"
                                                        : "'" + rest + "' is not a whole number",
                               IsWholeNumber(rest) ? kTemperatureRange : kTemperatureExpected);
                }
            } else {
                std::vector<std::string> pieces;
                size_t start = 0;
                // Splits at each semicolon. "2;3;" gives 2 and 3, as nothing is added for an empty
                // end, while "2;;3" gives an empty middle piece, which then counts as invalid.
                for (;;) {
                    size_t semicolon = rest.find(';', start);
                    if (semicolon == std::string::npos) {
                        if (start < rest.size()) pieces.push_back(rest.substr(start));
                        break;
                    }
                    pieces.push_back(rest.substr(start, semicolon - start));
                    start = semicolon + 1;
                }
                // All pieces are examined before any is applied, so one report names every bad
                // one: "2;x;3000000000" yields "not a whole number: 'x'; too large: '3000000000'".
                std::string invalid, tooLarge;
                for (const std::string& piece : pieces) {
                    if (auto t = ParseInt32(piece)) {
                        program_.push_back(*t);
                    } else {
                        std::string& list = IsWholeNumber(piece) ? tooLarge : invalid;
                        list += (list.empty() ? "'" : ", '") + piece + "'";
                        PostOutputMessage(
                            Format("An invalid temperature value or sequence was specified: '%s'\n", line.c_str()),
                            true);
                    }
                }
                if (invalid.empty() && tooLarge.empty() && !program_.empty()) {
                    // The program keeps values below 1; the temperature
                    // refuses each when the program reaches it.
                    for (int32_t t : program_)
                        if (t < 1) refuseTemperature(t);
                    programPosition_ = 0;
                    applyTemperature(program_[0]);
                    temperatureAccepted = true;
                    // Only the first value decides, because it is the one in force after the load.
                    temperatureFromFile = program_[0] >= 1;
                    // A program of one value written with a ";" after it
                    // reads like a value whose next one was forgotten.
                    if (rest.back() == ';')
                        loadReport_.AddNote(lineNumber, line, "the ';' at the end of the line is followed by no value",
                                            "whole numbers separated by \";\", with none after the last");
                } else {
                    // A program with a bad piece is not kept.
                    program_.clear();
                    std::string problem = invalid.empty() ? std::string() : "not a whole number: " + invalid;
                    if (!tooLarge.empty()) problem += (problem.empty() ? "too large: " : "; too large: ") + tooLarge;
                    reportLine(Format(kInvalidLine, line.c_str()), problem,
                               tooLarge.empty() ? kTemperatureExpected : kTemperatureRange);
                }
            }
        } else {
            reportLine(Format(kInvalidLine, line.c_str()),
                       tokens.empty() ? "the line is empty"
                                      : "the line is no tile set name, Temperature= line or tile line",
                       kLineExpected);
        }
    }

    // No usable temperature line was found. The program must be emptied here as well, since
    // ResetSpace keeps the one from the previous assembly.
    if (!temperatureAccepted) {
        program_.clear();
        programPosition_ = UINT32_MAX;
        applyTemperature(2);
    }
    // Line number 0 marks a note about the whole file.
    if (!temperatureFromFile)
        loadReport_.AddNote(0, std::string_view(),
                            Format("the file gives no temperature that can be used, so the temperature is %d",
                                   temperature_),
                            "a Temperature= line with a whole number of at least 1");
    // The bounds set by the reset are widened before LoadSeed places the tiles.
    GrowToInclude(boxMin);
    GrowToInclude(boxMax);
    // Has to run before ValidateSeedNames, which closes gaps in seedList_ and so breaks its match
    // with seedLines.
    for (size_t i = 0; i < seedList_.size(); ++i) {
        if (tileSet_.IndexOfName(seedList_[i].name) >= 0) continue;
        lineNumber = seedLines[i];
        // Line numbers count from 1, the vector from 0. The text comes from lines because line
        // still holds the last line read.
        loadReport_.AddLineProblem(lineNumber, lines[lineNumber - 1],
                                   "no tile type named '" + seedList_[i].name +
                                       "' is in the tile set, so this tile is left out",
                                   "the name of a tile type of the tile set");
    }
    std::string dropped = ValidateSeedNames();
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
    LoadSeed();
    return true;
}
