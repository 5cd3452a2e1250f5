/*
 * Turns the parsed parts of an xgrow tile file into Qor tile types, a temperature and a seed, or
 * refuses the file and says why. ImportTilesText parses the text, then runs a one-shot importer
 * whose steps build on each other: the counts are checked, options read, strengths settled and
 * tile types built, and then concentrations and the seed are applied to those. A refusal clears
 * the report's usable flag, which the steps test before going on; a line that is merely skipped
 * leaves it set.
 */
#include "TilesImport.h"

#include "ColourDatabase.h"
#include "TextUtil.h"
#include "TilesText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Bounds the search in WholeNumberScale, and is the factor that concentrations fall back to when
// the search finds none.
constexpr int kMostScale = 1000;

// Options that would change what assembles in a way Qor cannot have.
struct QorRefusedOption {
    const char* key;
    const char* why;
};
constexpr QorRefusedOption kRefusedOptions[] = {
    {"periodic", "a field that wraps around has no counterpart in Qor's unbounded plane"},
    {"doubletile", "double tiles (two squares that attach as one) cannot be represented in Qor"},
    {"vdoubletile", "double tiles (two squares that attach as one) cannot be represented in Qor"},
    {"importfile", "a starting assembly imported from another file cannot be read with the tile file"},
};

// A colour name compared as X11 compares them: without case or blanks, GRAY
// and GREY alike.
std::string ColourKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (!IsSpace(c)) key += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The third letter of GRAY is changed in place: "light gray" is LIGHTGRAY by now, with a match
    // at 5, so key[7] turns to E. The name asked for and the table's names both pass through here,
    // so either spelling would do if used for both.
    for (size_t at = key.find("GRAY"); at != std::string::npos; at = key.find("GRAY", at + 1)) key[at + 2] = 'E';
    return key;
}

// Returns the first row whose key equals that of the name. None is no reason to refuse the file:
// TileTypes then keeps the default colour and says so.
std::optional<QorColour> ColourOfName(std::string_view name) {
    const std::string key = ColourKey(name);
    for (const QorNamedColour& row : ColourDatabaseRows())
        if (ColourKey(row.name) == key) return QorColour::Rgb(row.red, row.green, row.blue);
    return std::nullopt;
}

// Reads one file's parts into tile types, said as it goes.
class QorTilesImport {
public:
    QorTilesImport(const QorTilesText& parsed, QorLoadReport& report, QorTilesSystem& result)
        : parsed_(parsed), report_(report), result_(result) {}

    void Run();

private:
    std::string_view LineText(size_t line) const {
        return line >= 1 && line <= parsed_.lines.size() ? parsed_.lines[line - 1] : std::string_view();
    }
    void Refuse(size_t line, std::string problem, std::string expected) {
        if (line == 0)
            report_.AddFileProblem(std::move(problem), std::move(expected));
        else
            report_.AddLineProblem(line, LineText(line), std::move(problem), std::move(expected));
        report_.usable = false;
    }
    // Leaves usable as it was, so the import goes on as if the line were not there.
    void Skip(size_t line, std::string problem, std::string expected) {
        report_.AddLineProblem(line, LineText(line), std::move(problem), std::move(expected));
    }
    // A bond type as an entry or glue line writes it: its number, "null", or its name.
    std::optional<size_t> Bond(const std::string& text) const {
        if (text == "null") return 0;
        // Numbers are tried before names, which is why CheckHeader refuses names that start with a
        // digit. With 3 bond types, 0 to 3 are accepted, and 4 or -1 gives none.
        if (const std::optional<int32_t> number = ParseInt32(text)) {
            if (*number < 0 || size_t(*number) > bondCount_) return std::nullopt;
            return size_t(*number);
        }
        const auto& names = parsed_.bondNames;
        const auto it = std::find(names.begin(), names.end(), text);
        if (it == names.end()) return std::nullopt;
        return size_t(it - names.begin()) + 1;
    }
    std::string BondExpected() const {
        return Format("a bond type: a number from 0 to %zu, null%s", bondCount_,
                      parsed_.hasBondNames ? " or a name from binding type names" : "");
    }
    // The tile type a "seed=" or "stoic=" names: its number (or its name).
    std::optional<size_t> TileNumber(const std::string& text) const {
        // Needs TileTypes to have run, as the range and the names both come from the tile types
        // built. A number wins over a name: 2 is the second entry even if another entry is named
        // 2.
        if (const std::optional<int32_t> number = ParseInt32(text)) {
            if (*number < 1 || size_t(*number) > result_.tileTypes.size()) return std::nullopt;
            return size_t(*number);
        }
        for (size_t i = 0; i < result_.tileTypes.size(); ++i)
            if (result_.tileTypes[i].name == text) return i + 1;
        return std::nullopt;
    }

    bool CheckHeader();
    bool ReadOptions();
    bool Strengths();
    void TileTypes();
    void Concentrations();
    void Seed();

    const QorTilesText& parsed_;
    QorLoadReport& report_;
    QorTilesSystem& result_;
    // Stays 0 until CheckHeader has set it, so Bond and BondExpected must not be called earlier.
    size_t bondCount_ = 0;
    std::vector<double> strengths_;        // bond types 1..B at [0..B-1]
    // The line that gave the strength at the same index: that of the strengths block, or of the
    // glue line which replaced it.
    std::vector<size_t> strengthLines_;
    std::vector<double> concentrations_;   // per tile type
    std::optional<double> temperature_;
    // Points into parsed_.options, so that list must not change while the importer lives.
    const QorTilesOption* seedOption_ = nullptr;
    std::vector<int32_t> wholeStrengths_;
};

// Makes sure that the counts, entries, names and strengths agree, so that later steps can rely on
// the sizes. Missing parts are gathered first and end the check together, because the comparisons
// further down dereference both counts.
bool QorTilesImport::CheckHeader() {
    if (!parsed_.tileTypeCount)
        Refuse(0, "the file says nothing of 'num tile types='", "num tile types=N near the top of the file");
    else if (*parsed_.tileTypeCount < 1)
        Refuse(parsed_.tileTypeCountLine, "a tile file needs at least one tile type", "num tile types= 1 or more");
    if (!parsed_.bondTypeCount)
        Refuse(0, "the file says nothing of 'num binding types='", "num binding types=B after num tile types=");
    if (!parsed_.hasEntries) Refuse(0, "the file has no 'tile edges={...}'", "tile edges={ then one entry per tile type }");
    if (!report_.usable) return false;
    bondCount_ = size_t(*parsed_.bondTypeCount);
    if (parsed_.entries.size() != size_t(*parsed_.tileTypeCount))
        Refuse(parsed_.entriesLine,
               Format("'tile edges' has %zu entries but 'num tile types' (line %zu) says %ld", parsed_.entries.size(),
                      parsed_.tileTypeCountLine, *parsed_.tileTypeCount),
               "one tile entry per tile type");
    if (parsed_.hasBondNames) {
        if (parsed_.bondNames.size() != bondCount_)
            Refuse(parsed_.bondNamesLine,
                   Format("'binding type names' has %zu names but 'num binding types' (line %zu) says %zu",
                          parsed_.bondNames.size(), parsed_.bondTypeCountLine, bondCount_),
                   "one name per bond type");
        // Names become glue labels, and a glue binds its own label, so a repeated name would merge
        // two bond types. The usable flag in the condition ends the loop at the first bad name,
        // and keeps it from starting after a mismatch above.
        for (size_t i = 0; i < parsed_.bondNames.size() && report_.usable; ++i) {
            const std::string& name = parsed_.bondNames[i];
            if (name[0] >= '0' && name[0] <= '9')
                Refuse(parsed_.bondNamesLine, "the bond type name '" + name + "' starts with a digit",
                       "bond type names that start with no digit");
            else if (name == "null")
                Refuse(parsed_.bondNamesLine, "'null' names no bond type but bond type 0", "another name");
            else if (std::find(parsed_.bondNames.begin(), parsed_.bondNames.begin() + long(i), name) !=
                     parsed_.bondNames.begin() + long(i))
                Refuse(parsed_.bondNamesLine, "the bond type name '" + name + "' is given twice",
                       "a name for each bond type of its own");
        }
    }
    // With 0 bond types the block may be left out, as its empty list then has the right size.
    if (!parsed_.hasStrengths && bondCount_ > 0)
        Refuse(0, "the file has no 'binding strengths={...}'", Format("binding strengths={...} with %zu numbers", bondCount_));
    else if (parsed_.strengths.size() != bondCount_)
        Refuse(parsed_.strengthsLine,
               Format("'binding strengths' has %zu numbers but 'num binding types' (line %zu) says %zu",
                      parsed_.strengths.size(), parsed_.bondTypeCountLine, bondCount_),
               "one strength per bond type");
    return report_.usable;
}

// Sorts the options into refused, used and ignored. A refusal does not end the loop, so several
// can be reported in one go.
bool QorTilesImport::ReadOptions() {
    std::vector<std::string> ignored;
    for (const QorTilesOption& option : parsed_.options) {
        const auto refused = std::find_if(std::begin(kRefusedOptions), std::end(kRefusedOptions),
                                          [&](const QorRefusedOption& r) { return option.key == r.key; });
        if (refused != std::end(kRefusedOptions)) {
            Refuse(option.line, "'" + option.key + "': " + refused->why,
                   "a tile file for a bounded, non-wrapping field of single tiles");
            continue;
        }
        if (option.key == "T") {
            const std::optional<double> t = option.hasValue ? ParseTilesNumber(option.value) : std::nullopt;
            if (!t || *t < 0) {
                Refuse(option.line, "'" + option.value + "' is not a temperature", "T= a number of at least 0");
                continue;
            }
            // A later T= replaces an earlier one, whereas the first seed= is the one kept. T=0 is
            // accepted here, but Strengths treats it as no temperature.
            temperature_ = *t;
            result_.temperatureLine = option.line;
        } else if (option.key == "seed" && option.hasValue) {
            if (seedOption_)
                Skip(option.line, Format("a second seed= (the first, on line %zu, is kept)", seedOption_->line),
                     "one seed=i,j,n");
            else
                seedOption_ = &option;
        } else if (option.key == "stoic" && option.hasValue) {
            // Read once the tile types are there.
        } else {
            const std::string shown = option.key + (option.hasValue ? "=" : "");
            if (std::find(ignored.begin(), ignored.end(), shown) == ignored.end()) ignored.push_back(shown);
        }
    }
    if (!ignored.empty()) {
        std::string list;
        for (const std::string& key : ignored) list += (list.empty() ? "" : ", ") + key;
        result_.said.push_back("These options of the tile file have no meaning in the abstract Tile Assembly Model "
                               "and were ignored: " + list + "\n");
    }
    return report_.usable;
}

// Starts from the strengths block, lets glue lines override it, then looks for one factor that
// makes strengths and temperature whole together. They must share it, because a tile attaches when
// its strengths add up to the temperature: strengths 0.5 and 1 with T=1.5 become 1 and 2 with 3,
// and the same tiles attach.
bool QorTilesImport::Strengths() {
    strengths_ = parsed_.strengths;
    strengthLines_.assign(strengths_.size(), parsed_.strengthsLine);
    for (const QorTilesGlueLine& glue : parsed_.glues) {
        const std::optional<size_t> a = Bond(glue.a), b = Bond(glue.b);
        if (!a || !b) {
            Refuse(glue.line, "'" + (a ? glue.b : glue.a) + "' is no bond type", BondExpected());
            continue;
        }
        if (*a != *b) {
            Refuse(glue.line, "a cross glue between two different bond types cannot be represented in Qor, where a "
                              "glue binds only a glue of its own label",
                   "g(a,a)=x, which sets the strength of one bond type");
            continue;
        }
        if (*a == 0) {
            Refuse(glue.line, "bond type 0 never binds", "g(a,a)=x for a bond type from 1 on");
            continue;
        }
        // Glue lines apply in file order, so the last one for a bond type wins. Bond types count
        // from 1 and the list from 0: g(2,2)=3 sets strengths_[1].
        strengths_[*a - 1] = glue.strength;
        strengthLines_[*a - 1] = glue.line;
    }
    if (!report_.usable) return false;
    std::vector<double> values = strengths_;
    // Checked after the glue lines, so a negative number in the block passes once it is replaced:
    // -1 for bond type 1 followed by g(1,1)=2 counts as 2.
    for (size_t i = 0; i < strengths_.size(); ++i)
        if (strengths_[i] < 0) {
            Refuse(strengthLines_[i], Format("bond type %zu has the strength %g", i + 1, strengths_[i]),
                   "strengths of at least 0");
            return false;
        }
    // The temperature goes after the strengths, so in the messages below an index of
    // strengths_.size() means the temperature.
    if (temperature_ && *temperature_ > 0) values.push_back(*temperature_);
    const std::optional<int> scale = WholeNumberScale(values);
    if (!scale) {
        // The first value that no factor up to 1,000 makes whole with the rest.
        size_t bad = 0;
        // Each value is tried alone and the first that fails is named. If they all pass alone, as
        // 0.0625 (factor 16) and 0.001 (factor 1,000) do although together they need 2,000, the
        // loop stops at the last value, so the index is valid either way.
        for (; bad + 1 < values.size(); ++bad)
            if (!WholeNumberScale({values[bad]})) break;
        const size_t line = bad < strengths_.size() ? strengthLines_[bad] : result_.temperatureLine;
        Refuse(line,
               Format("the %s %g cannot be made a whole number, together with the others, by scaling by up to 1,000",
                      bad < strengths_.size() ? "strength" : "temperature", values[bad]),
               "strengths and a temperature with at most three decimal places");
        return false;
    }
    // The scaled values are stored as int32_t, and converting a larger double to that would be
    // undefined. With a factor of 1,000, a strength of 2,147,484 is already too large.
    for (double v : values)
        if (v * *scale > double(INT32_MAX)) {
            Refuse(parsed_.strengthsLine, Format("the strength or temperature %g is too large once scaled by %d", v, *scale),
                   "strengths and a temperature up to 2147483647");
            return false;
        }
    // Rounded, not cut off, because the factor test allows a small error: 0.29 * 100 comes to just
    // under 29 in a double and must give 29.
    for (double s : strengths_) wholeStrengths_.push_back(int32_t(std::llround(s * *scale)));
    if (temperature_ && *temperature_ > 0) result_.temperature = int32_t(std::llround(*temperature_ * *scale));
    if (*scale > 1)
        result_.said.push_back(Format("The strengths%s are not all whole numbers, so they were multiplied by %d.\n",
                                      result_.temperature ? " and the temperature" : "", *scale));
    return true;
}

// Builds one tile type per entry, and grows concentrations_ beside the list so that both share an
// index. A bad bond type or a repeated name is reported without leaving the loop, so the other
// entries are still looked at; Run stops afterwards.
void QorTilesImport::TileTypes() {
    std::map<std::string, size_t> nameLines;
    std::vector<std::string> unknownColours, renamed;
    size_t number = 0;
    for (const QorTilesEntry& entry : parsed_.entries) {
        ++number;
        QorTileType tileType;
        std::string name = entry.name ? *entry.name : std::to_string(number);
        if (std::any_of(name.begin(), name.end(), [](char c) { return IsSpace(c); })) {
            const std::string before = name;
            std::replace_if(name.begin(), name.end(), [](char c) { return IsSpace(c); }, '_');
            renamed.push_back("'" + before + "' as '" + name + "'");
        }
        // Looked up after blanks are replaced, since that can make two names equal: "a b" and
        // "a_b" both end up as a_b. An unnamed second entry likewise clashes with one named 2.
        if (const auto it = nameLines.find(name); it != nameLines.end())
            Refuse(entry.line, Format("a second tile type named '%s' (the first is on line %zu)", name.c_str(), it->second),
                   "tile names of their own (an entry without <name> is named by its number)");
        nameLines.emplace(name, entry.line);
        tileType.name = tileType.label = name;
        // Must keep the order of entry.sides, which the parser fills as N E S W.
        static const Direction kSides[4] = {North, East, South, West};
        for (size_t side = 0; side < 4; ++side) {
            const std::optional<size_t> bond = Bond(entry.sides[side]);
            if (!bond) {
                Refuse(entry.line, "'" + entry.sides[side] + "' is no bond type", BondExpected());
                continue;
            }
            // Bond type 0 leaves the side's glue as a new QorTileType has it.
            if (*bond == 0) continue;
            Glue& glue = tileType.glues[kSides[side]];
            glue.label = parsed_.hasBondNames ? parsed_.bondNames[*bond - 1] : std::to_string(*bond);
            glue.strength = *bond - 1 < wholeStrengths_.size() ? wholeStrengths_[*bond - 1] : 0;
        }
        if (!entry.colour.empty()) {
            if (const std::optional<QorColour> colour = ColourOfName(entry.colour))
                tileType.tileColour = *colour;
            else if (std::find(unknownColours.begin(), unknownColours.end(), entry.colour) == unknownColours.end())
                unknownColours.push_back(entry.colour);
        }
        concentrations_.push_back(entry.stoichiometry.value_or(1.0));
        result_.tileTypes.push_back(std::move(tileType));
    }
    auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
        return text;
    };
    if (!unknownColours.empty())
        result_.said.push_back("Qor's colour table has no colour named " + list(unknownColours) +
                               ", so those tile types have the default colour.\n");
    if (!renamed.empty())
        result_.said.push_back("Tile names hold no blanks in Qor, so these tile types were named with '_' in their "
                               "place: " + list(renamed) + "\n");
}

// Lets stoic= options replace the concentrations of the entries, a later one winning over an
// earlier, then makes them all whole with one factor, which keeps their ratios: 0.25 and 1 become
// 1 and 4.
void QorTilesImport::Concentrations() {
    for (const QorTilesOption& option : parsed_.options) {
        if (option.key != "stoic" || !option.hasValue) continue;
        // n[s]: a tile type and a concentration.
        const size_t open = option.value.find('['), close = option.value.find(']');
        size_t tile = 0;
        double value = -1;
        if (open != std::string::npos && close == option.value.size() - 1) {
            tile = TileNumber(option.value.substr(0, open)).value_or(0);
            value = ParseTilesNumber(option.value.substr(open + 1, close - open - 1)).value_or(-1);
        }
        if (tile == 0 || value < 0) {
            Skip(option.line, "'" + option.value + "' is no tile type and concentration",
                 Format("stoic=n[s] with a tile type from 1 to %zu and a number of at least 0", concentrations_.size()));
            continue;
        }
        concentrations_[tile - 1] = value;
    }
    const std::optional<int> scale = WholeNumberScale(concentrations_);
    // Unlike strengths, concentrations are not refused when no factor fits. 0.0004 would need
    // 2,500, so it is multiplied by 1,000 to 0.4, rounds to 0 and is raised to 1 below.
    const int factor = scale ? *scale : kMostScale;
    std::vector<std::string> zero;
    for (size_t i = 0; i < concentrations_.size(); ++i) {
        // Capped before the conversion, so a huge concentration becomes INT32_MAX and does not
        // overflow.
        const double scaled = std::min(concentrations_[i] * factor, double(INT32_MAX));
        int32_t whole = int32_t(std::llround(scaled));
        // A concentration that rounds to nothing is still there.
        if (whole == 0 && concentrations_[i] > 0) whole = 1;
        result_.tileTypes[i].concentration = whole;
        if (whole == 0) zero.push_back("'" + result_.tileTypes[i].name + "'");
    }
    if (!scale)
        result_.said.push_back("The concentrations cannot all be made whole numbers by a factor up to 1,000, so they "
                               "were multiplied by 1,000 and rounded.\n");
    else if (factor > 1)
        result_.said.push_back(Format("The concentrations are not all whole numbers, so they were multiplied by %d.\n",
                                      factor));
    if (!zero.empty()) {
        std::string names;
        for (const std::string& name : zero) names += (names.empty() ? "" : ", ") + name;
        const bool one = zero.size() == 1;
        result_.said.push_back(std::string(one ? "The tile type " : "The tile types ") + names +
                               (one ? " has concentration 0: in xgrow it is" : " have concentration 0: in xgrow they are") +
                               " a seed only; in Qor, when concentrations weigh the choice, a tile type of "
                               "concentration 0 attaches only where no other fits.\n");
    }
}

// Sets the default seed first, so that an early return leaves one in place. front() needs a tile
// type, which CheckHeader ensures by asking for at least one and for as many entries.
void QorTilesImport::Seed() {
    result_.seed = QorSeedTile{result_.tileTypes.front().name, Location(0, 0, 0)};
    if (!seedOption_) return;
    const std::vector<std::string> parts = SplitTokens(seedOption_->value, ",");
    int32_t i = 0, j = 0;
    size_t n = 0;
    // -i must be a coordinate too.
    bool ok = parts.size() == 3;
    if (ok) {
        const std::optional<int32_t> row = ParseInt32(parts[0]), column = ParseInt32(parts[1]);
        ok = row && column && *row != INT32_MIN && *column != INT32_MIN;
        if (ok) i = *row, j = *column;
        n = TileNumber(parts[2]).value_or(0);
    }
    if (!ok || n == 0) {
        Skip(seedOption_->line, "'" + seedOption_->value + "' is no seed, so tile type 1 is the seed at the origin",
             Format("seed=i,j,n: a row, a column and a tile type from 1 to %zu", result_.tileTypes.size()));
        return;
    }
    // Row and column change places: seed=2,5,1 puts tile type 1 at x = 5, y = -2.
    result_.seed = QorSeedTile{result_.tileTypes[n - 1].name, Location(j, -i, 0)};
}

// The order matters: Strengths needs the bond count and the temperature, TileTypes the whole
// strengths, and the last two steps the tile types. Those two can skip a line but not refuse the
// file, so readAnything is set without another test.
void QorTilesImport::Run() {
    if (!CheckHeader() || !ReadOptions() || !Strengths()) return;
    TileTypes();
    if (!report_.usable) return;
    Concentrations();
    Seed();
    report_.readAnything = true;
}

}  // namespace

// Tries the factors upwards, so the first that fits is the smallest. The tolerance grows with the
// scaled value and absorbs the error of decimals held in binary, such as 0.07 * 100 coming out
// slightly above 7. An empty list gives 1.
std::optional<int> WholeNumberScale(const std::vector<double>& values) {
    for (int factor = 1; factor <= kMostScale; ++factor) {
        const bool whole = std::all_of(values.begin(), values.end(), [&](double v) {
            const double scaled = v * factor;
            return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled));
        });
        if (whole) return factor;
    }
    return std::nullopt;
}

// Problems of form end the import before the importer is made, with an empty result; problems of
// meaning are found by Run.
QorTilesSystem ImportTilesText(std::string_view text, const std::string& path, QorLoadReport& report) {
    QorTilesSystem result;
    report.file = FullPath(path);
    const QorTilesText parsed = ParseTilesText(text, report);
    if (!report.usable) return result;
    QorTilesImport(parsed, report, result).Run();
    // Tile types may have been built before the refusal, and a partial set must not reach the
    // caller. Lines already in said are kept.
    if (!report.usable) result.tileTypes.clear();
    return result;
}
