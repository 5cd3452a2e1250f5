// The seed of the tile space, the reset to the seed state, and the .tdp
// assembly file: the tile set line, the temperature line (a value or a
// program of values separated by ";") and one line per seed tile.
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

std::string TileSetFileName() {
    const auto* settings = CurrentEnvironment().settings;
    return settings ? settings->TileSetFileName() : std::string("untitled.tds");
}
}  // namespace

void QorTileSpace::ResetSpace(bool keepSeed) {
    if (!keepSeed) seedList_.clear();
    currentStep_ = 0;
    tileCount_ = 0;
    replay_ = false;
    if (!program_.empty()) {
        temperature_ = program_[0];
        programPosition_ = 0;
        tileSet_.ClearFitCache();
    }
    SeedRandom(CurrentSeed(), false);
    PostOutputMessage("Reseting tile assembly space.\n", true);
    if (dimension_ == 3)
        SetSpaceBounds(Location(-5, -5, -5), Location(10, 10, 10));
    else
        SetSpaceBounds(Location(-10, -10, 0), Location(20, 20, 0));
    LoadSeed();
}

bool QorTileSpace::LoadSeed() {
    // Seeds often repeat a name: the last look-up is kept.
    const std::string* lastName = nullptr;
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

std::string QorTileSpace::ValidateSeedNames() {
    std::string dropped;
    size_t kept = 0;
    const std::string* lastKnown = nullptr;  // the last name found in the set
    for (size_t i = 0; i < seedList_.size(); ++i) {
        QorSeedTile& seed = seedList_[i];
        if ((lastKnown && seed.name == *lastKnown) || tileSet_.IndexOfName(seed.name) >= 0) {
            if (kept != i) seedList_[kept] = std::move(seed);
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

void QorTileSpace::SeedFromStepZero() {
    seedList_.clear();
    size_t count = history_.GroupCount(0, TileGroup);
    for (size_t i = 0; i < count; ++i) {
        const QorCellChange* c = history_.GroupChangeAt(0, i, TileGroup);
        const std::string& name = tileSet_.TileTypeAt(size_t(c->newValue)).name;
        if (!name.empty()) seedList_.push_back(QorSeedTile{name, c->At()});
    }
}

std::string QorTileSpace::AssemblyText(bool entireAssembly) {
    std::string text = FileNameOf(TileSetFileName()) + "\n";
    if (program_.empty()) {
        text += Format("Temperature=%d\n", temperature_);
    } else {
        text += "Temperature=";
        for (size_t i = 0; i < program_.size(); ++i) text += (i ? ";" : "") + std::to_string(program_[i]);
        text += "\n";
    }
    if (entireAssembly) {
        // In location order (z, then y, then x): the order of the linear cell
        // indexes over the bounds.
        cells_.ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
            if (value < 0) return;
            text += tileSet_.TileTypeAt(size_t(value)).name;
            text += Format(" %d %d %d\n", at.x, at.y, at.z);
        });
    } else {
        SeedFromStepZero();
        for (const QorSeedTile& seed : seedList_) {
            text += seed.name;
            text += Format(" %d %d %d\n", seed.at.x, seed.at.y, seed.at.z);
        }
    }
    return text;
}

bool QorTileSpace::WriteAssembly(const std::string& path, bool* cancelled) {
    if (cancelled) *cancelled = false;
    QorAtomicFile file(path);
    if (!file.IsOpen()) return false;
    QorPrompts* prompts = CurrentEnvironment().prompts;
    QorAssemblyOutputChoice choice = prompts ? prompts->AskAssemblyOutputOptions() : QorAssemblyOutputChoice::SeedOnly;
    if (choice == QorAssemblyOutputChoice::Cancel) {
        if (cancelled) *cancelled = true;
        return true;  // the temporary file is dropped
    }
    return file.Write(AssemblyText(choice == QorAssemblyOutputChoice::EntireAssembly)) && file.Commit();
}

bool QorTileSpace::ReadAssembly(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    // Files written on other systems may end their lines with CR LF.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return ParseAssembly(text);
}

void QorTileSpace::ReportAssemblyLine(const char* format, const std::string& line, bool& boxShown) {
    PostOutputMessage(Format(format, line.c_str()), true);
    if (!boxShown) {
        boxShown = true;
        ShowMessageBox(kLoadErrorText, "Error loading assembly", QorBoxIcon::Error);
    }
}

bool QorTileSpace::ParseAssembly(const std::string& text) {
    static const char kInvalidCoordinate[] =
        "Load of assembly failed:  The following line contained an invalid coordinate for the tile location:\n%s\n";
    static const char kInvalidLine[] = "Load of assembly failed:  The following line was invalid:\n%s\n\n";

    ResetSpace(false);
    anchor_ = Location::Unset();

    size_t firstBreak = text.find('\n');
    std::string remaining = firstBreak == std::string::npos ? std::string() : text.substr(firstBreak + 1);
    PostDebugMessage(kEqualsLine, true);
    PostDebugMessage("Attempting load of the following tile assembly:\n", true);
    PostDebugMessage(remaining, true);
    PostDebugMessage("\n", true);
    PostDebugMessage(kEqualsLine, true);

    bool boxShown = false;
    bool temperatureAccepted = false;
    const bool threeD = dimension_ == 3;
    Location boxMin(0, 0, 0), boxMax(0, 0, 0);
    auto applyTemperature = [&](int32_t t) {
        if (temperatureSetter_)
            temperatureSetter_(t);
        else
            ChangeTemperature(t);
    };
    // A seed tile must be a location the space can hold: no coordinate may be
    // the unset value, and a two-dimensional space has only the plane z = 0.
    auto holdable = [&](const Location& at) { return !at.AnyUnset() && (threeD || at.z == 0); };

    // The lines of the text, read in place; the empty text after a final
    // line feed is not a line.
    std::string_view rest(text);
    seedList_.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        const std::string_view lineView = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        std::string_view trimmed = Trim(lineView);
        if (trimmed.size() >= 4 && trimmed.substr(trimmed.size() - 4) == ".tds") continue;

        std::string_view tokens[5];
        const size_t tokenCount = SplitTokenViews(lineView, " \t\r\n", tokens, 5);
        if (tokenCount == 3 || tokenCount == 4) {
            auto x = ParseInt32(tokens[1]);
            auto y = ParseInt32(tokens[2]);
            std::optional<int32_t> z = 0;
            if (tokenCount == 4) z = ParseInt32(tokens[3]);
            if (!x || !y || !z || !holdable(Location(*x, *y, *z))) {
                ReportAssemblyLine(kInvalidCoordinate, std::string(lineView), boxShown);
                continue;
            }
            Location at(*x, *y, *z);
            seedList_.push_back(QorSeedTile{std::string(tokens[0]), at});
            boxMin = Location(std::min(boxMin.x, at.x), std::min(boxMin.y, at.y),
                              tokenCount == 4 ? std::min(boxMin.z, at.z) : boxMin.z);
            boxMax = Location(std::max(boxMax.x, at.x), std::max(boxMax.y, at.y),
                              tokenCount == 4 ? std::max(boxMax.z, at.z) : boxMax.z);
            if (anchor_.AnyUnset() || at.x < anchor_.x || (at.x == anchor_.x && at.y < anchor_.y)) anchor_ = at;
        } else if (tokenCount == 1 && tokens[0].substr(0, 12) == "Temperature=") {
            const std::string line(lineView);
            const std::string rest(tokens[0].substr(12));
            program_.clear();
            programPosition_ = UINT32_MAX;
            if (rest.find(';') == std::string::npos) {
                if (auto t = ParseInt32(rest)) {
                    applyTemperature(*t);
                    temperatureAccepted = true;
                } else {
                    ReportAssemblyLine(kInvalidLine, line, boxShown);
                }
            } else {
                std::vector<std::string> pieces;
                size_t start = 0;
                for (;;) {
                    size_t semicolon = rest.find(';', start);
                    if (semicolon == std::string::npos) {
                        if (start < rest.size()) pieces.push_back(rest.substr(start));
                        break;
                    }
                    pieces.push_back(rest.substr(start, semicolon - start));
                    start = semicolon + 1;
                }
                bool invalid = false;
                for (const std::string& piece : pieces) {
                    if (auto t = ParseInt32(piece)) {
                        program_.push_back(*t);
                    } else {
                        invalid = true;
                        PostOutputMessage(
                            Format("An invalid temperature value or sequence was specified: '%s'\n", line.c_str()),
                            true);
                    }
                }
                if (!invalid && !program_.empty()) {
                    programPosition_ = 0;
                    applyTemperature(program_[0]);
                    temperatureAccepted = true;
                } else {
                    // A program with a bad piece is not kept.
                    program_.clear();
                    ReportAssemblyLine(kInvalidLine, line, boxShown);
                }
            }
        } else {
            ReportAssemblyLine(kInvalidLine, std::string(lineView), boxShown);
        }
    }

    if (!temperatureAccepted) {
        program_.clear();
        programPosition_ = UINT32_MAX;
        applyTemperature(2);
    }
    GrowToInclude(boxMin);
    GrowToInclude(boxMax);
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
