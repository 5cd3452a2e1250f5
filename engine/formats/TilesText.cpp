/*
 * Splits the text of a tile file into counts, names, entries, strengths, glue lines and options,
 * without judging whether they fit together. A scanner moves one cursor through the text: Parse
 * recognises the key at the cursor and calls the reader for its kind of value, and what is no
 * known key falls through to Option. Blocks are cut out as views into the same text, so that a
 * place inside one can be turned back into a line number. The first problem of form clears the
 * report's usable flag, which ends the scan.
 */
#include "TilesText.h"

#include "TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const char kEntryExpected[] = "a tile entry: {N E S W} with four bond types, then optionally [s], (colour), <name>";

// A cursor over the text that knows the line it is on. Comments run from
// '%' to the end of the line.
class QorTilesScanner {
public:
    QorTilesScanner(std::string_view text, QorTilesText& parsed, QorLoadReport& report)
        : text_(text), parsed_(parsed), report_(report) {
        for (size_t at = 0; at < text.size();) {
            size_t next;
            parsed_.lines.push_back(text.substr(at, LineEnd(text, at, next) - at));
            lineStarts_.push_back(at);
            at = next;
        }
        if (lineStarts_.empty()) lineStarts_.push_back(0);
    }

    void Parse();

private:
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    // Counts the line starts at or before the offset. With starts at 0, 10 and 25, offset 10 gives
    // 2 and so does 24.
    size_t LineOf(size_t offset) const {
        return size_t(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
    }
    size_t Line() const { return LineOf(at_); }
    std::string_view LineText(size_t line) const {
        return line >= 1 && line <= parsed_.lines.size() ? parsed_.lines[line - 1] : std::string_view();
    }
    // A problem of the form: the file cannot be used.
    void Broken(size_t line, std::string problem, std::string expected) {
        report_.AddLineProblem(line, LineText(line), std::move(problem), std::move(expected));
        report_.usable = false;
    }
    // Blanks and comments; line ends too when newlines is true.
    void SkipBlanks(bool newlines) {
        while (!AtEnd()) {
            const char c = text_[at_];
            // A comment stops short of its line end, so with newlines false the cursor stays on
            // the line, and a value has to begin on the line of its key.
            if (c == '%') {
                while (!AtEnd() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
            } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v' ||
                       (newlines && (c == '\n' || c == '\r'))) {
                ++at_;
            } else {
                break;
            }
        }
    }
    // Brackets, parentheses and commas are part of a word, so g(1,1) and 3[0.5] come out of Token
    // in one piece.
    static bool IsWordChar(char c) {
        return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '%' || c == '=' ||
                 c == '{' || c == '}' || c == '\0');
    }
    // The words of a key ("num tile types") at the cursor, blanks between
    // them free; moves past them when they are there.
    bool MatchKey(std::initializer_list<std::string_view> words) {
        // Works on a copy of the cursor, so a failed match leaves at_ in place for the next key to
        // be tried.
        size_t at = at_;
        for (std::string_view word : words) {
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
            if (text_.substr(at, word.size()) != word) return false;
            at += word.size();
            // The word must end here, or "tile" would match the start of "tiles". An '=' may
            // follow directly, as in types=4.
            if (at < text_.size() && IsWordChar(text_[at])) return false;
        }
        at_ = at;
        return true;
    }
    bool ExpectEquals(size_t line, const char* key) {
        SkipBlanks(false);
        if (Peek() == '=') {
            ++at_;
            SkipBlanks(false);
            return true;
        }
        Broken(line, std::string("'") + key + "' is not followed by '='", std::string(key) + "=...");
        return false;
    }
    // The text up to the next blank, comment or line end.
    std::string_view Token() {
        const size_t start = at_;
        while (!AtEnd() && IsWordChar(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }
    // A block from '{' to its matching '}' (blocks may nest; comments are
    // skipped); the cursor moves past it. None, said, when it is not there
    // or not closed.
    std::optional<std::string_view> Block(size_t line, const char* key) {
        if (Peek() != '{') {
            Broken(line, std::string("'") + key + "=' is not followed by '{'", std::string(key) + "={...}");
            return std::nullopt;
        }
        const size_t start = ++at_;
        int depth = 1;
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c == '%') {
                // Passing over the comment as a whole keeps braces inside it from changing the
                // depth.
                SkipBlanks(false);
                continue;
            }
            if (c == '{') ++depth;
            // The brace already passed counts as depth 1. In {{1 2 3 4}} the first '}' takes the
            // depth from 2 to 1 and the second to 0, so the view holds {1 2 3 4}.
            if (c == '}' && --depth == 0) {
                const std::string_view inside = text_.substr(start, at_ - start);
                ++at_;
                return inside;
            }
            ++at_;
        }
        Broken(line, std::string("the '{' of '") + key + "' is never closed", "a '}' that closes it");
        return std::nullopt;
    }
    // The blank-separated words of a block with their lines, comments left out.
    std::vector<std::pair<std::string, size_t>> Words(std::string_view block) {
        std::vector<std::pair<std::string, size_t>> words;
        // block must be a view into text_, as those from Block and substr are; the distance
        // between the pointers is then its offset, from which the line of each word is found.
        const size_t base = size_t(block.data() - text_.data());
        for (size_t i = 0; i < block.size();) {
            const char c = block[i];
            if (c == '%') {
                while (i < block.size() && block[i] != '\n' && block[i] != '\r') ++i;
            } else if (IsSpace(c)) {
                ++i;
            } else {
                const size_t start = i;
                while (i < block.size() && !IsSpace(block[i]) && block[i] != '%') ++i;
                words.emplace_back(std::string(block.substr(start, i - start)), LineOf(base + start));
            }
        }
        return words;
    }
    void Count(std::optional<long>& into, size_t& line, const char* key) {
        // Kept for the importer, which names this line when a list does not have the size the
        // count gives.
        line = Line();
        if (!ExpectEquals(line, key)) return;
        const std::string_view token = Token();
        const std::optional<int32_t> value = ParseInt32(token);
        if (!value || *value < 0)
            Broken(line, "'" + std::string(token) + "' is not a count", std::string(key) + "= a whole number of at least 0");
        else
            into = *value;
    }
    void Entries(size_t line);
    void Option(size_t line);

    std::string_view text_;
    QorTilesText& parsed_;
    QorLoadReport& report_;
    std::vector<size_t> lineStarts_;
    size_t at_ = 0;
};

// The parts may come in a free order, since no reader here needs another's result. A round of the
// loop either moves the cursor on or marks the text as broken, so the loop ends.
void QorTilesScanner::Parse() {
    while (report_.usable) {
        SkipBlanks(true);
        if (AtEnd()) break;
        const size_t line = Line();
        // Tried before "tile edges", which would match the first two words of this key and then
        // miss its '='.
        if (MatchKey({"tile", "edges", "matches"})) {
            // A reminder of the side order; its braces are skipped.
            SkipBlanks(false);
            if (Peek() == '{') Block(line, "tile edges matches");
        } else if (MatchKey({"num", "tile", "types"})) {
            Count(parsed_.tileTypeCount, parsed_.tileTypeCountLine, "num tile types");
        } else if (MatchKey({"num", "binding", "types"})) {
            Count(parsed_.bondTypeCount, parsed_.bondTypeCountLine, "num binding types");
        } else if (MatchKey({"binding", "type", "names"})) {
            parsed_.bondNamesLine = line;
            if (!ExpectEquals(line, "binding type names")) break;
            const auto block = Block(line, "binding type names");
            if (!block) break;
            parsed_.hasBondNames = true;
            for (auto& [word, wordLine] : Words(*block)) parsed_.bondNames.push_back(word);
        } else if (MatchKey({"tile", "edges"})) {
            parsed_.entriesLine = line;
            if (!ExpectEquals(line, "tile edges")) break;
            Entries(line);
        } else if (MatchKey({"binding", "strengths"})) {
            parsed_.strengthsLine = line;
            if (!ExpectEquals(line, "binding strengths")) break;
            const auto block = Block(line, "binding strengths");
            if (!block) break;
            // Kept apart from the list, so that the importer can tell an empty block from a
            // missing one.
            parsed_.hasStrengths = true;
            for (auto& [word, wordLine] : Words(*block)) {
                const std::optional<double> value = ParseTilesNumber(word);
                if (!value) {
                    Broken(wordLine, "'" + word + "' is not a number", "binding strengths={s1 s2 ...} with numbers");
                    break;
                }
                parsed_.strengths.push_back(*value);
            }
        } else {
            Option(line);
        }
    }
}

// Block first finds where the entries end; the cursor then goes back to their start and reads them
// part by part.
void QorTilesScanner::Entries(size_t line) {
    const auto block = Block(line, "tile edges");
    if (!block) return;
    parsed_.hasEntries = true;
    const size_t end = at_;
    at_ = size_t(block->data() - text_.data());
    const size_t blockEnd = at_ + block->size();
    // The entry that a decoration belongs to, null until the first is read. It points into
    // parsed_.entries, so it is taken anew after each emplace_back, which may move the elements.
    QorTilesEntry* entry = nullptr;
    // A decoration "[s]", "(colour)" or "<name>" of the entry before it:
    // the text up to its closing character on the same line.
    auto decoration = [&](char close, const char* what) -> std::optional<std::string> {
        const size_t decorationLine = Line();
        const size_t start = ++at_;
        while (at_ < blockEnd && text_[at_] != close && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        if (at_ >= blockEnd || text_[at_] != close) {
            Broken(decorationLine, std::string("the ") + what + " is not closed with '" + close + "' on its line",
                   kEntryExpected);
            return std::nullopt;
        }
        const std::string inside(Trim(text_.substr(start, at_ - start)));
        ++at_;
        if (!entry) {
            Broken(decorationLine, std::string("a ") + what + " comes before any tile entry", kEntryExpected);
            return std::nullopt;
        }
        return inside;
    };
    // Decorations are taken in whatever order they come, and a repeated one replaces the one
    // before.
    while (report_.usable) {
        SkipBlanks(true);
        if (at_ >= blockEnd) break;
        const size_t entryLine = Line();
        const char c = text_[at_];
        if (c == '{') {
            const size_t start = ++at_;
            while (at_ < blockEnd && text_[at_] != '}' && text_[at_] != '{') ++at_;
            if (at_ >= blockEnd || text_[at_] != '}') {
                Broken(entryLine, "the tile entry's '{' is not closed", kEntryExpected);
                break;
            }
            std::vector<std::pair<std::string, size_t>> sides = Words(text_.substr(start, at_ - start));
            ++at_;
            if (sides.size() != 4) {
                Broken(entryLine, Format("the tile entry has %zu bond types", sides.size()), kEntryExpected);
                break;
            }
            parsed_.entries.emplace_back();
            entry = &parsed_.entries.back();
            entry->line = entryLine;
            // Bond types stay as text, because the binding type names may come later in the file;
            // the importer resolves them.
            for (size_t i = 0; i < 4; ++i) entry->sides[i] = sides[i].first;
        } else if (c == '[') {
            const auto inside = decoration(']', "concentration [s]");
            if (!inside) break;
            const std::optional<double> value = ParseTilesNumber(*inside);
            if (!value || *value < 0) {
                Broken(entryLine, "'" + *inside + "' is not a concentration", "[s] with a number of at least 0");
                break;
            }
            // entry is not null here: decoration returns none when no entry came before it.
            entry->stoichiometry = *value;
        } else if (c == '(') {
            const auto inside = decoration(')', "colour (name)");
            if (!inside) break;
            // An empty () is let through, and the importer takes it as no colour, whereas an empty
            // <> is refused below.
            entry->colour = *inside;
        } else if (c == '<') {
            const auto inside = decoration('>', "name <name>");
            if (!inside) break;
            if (inside->empty()) {
                Broken(entryLine, "the tile name <> is empty", "<name> with a name");
                break;
            }
            entry->name = *inside;
        } else {
            Broken(entryLine, "'" + std::string(1, c) + "' begins no part of a tile entry", kEntryExpected);
            break;
        }
    }
    // Moves past the closing brace of the block, however the loop ended.
    at_ = end;
}

// Reads a glue line, or an option with or without a value. Two bare words on a line become two
// options, one per call.
void QorTilesScanner::Option(size_t line) {
    std::string token(Token());
    // A glue line may be written with blanks inside its parentheses.
    if (token.rfind("g(", 0) == 0 && token.find(')') == std::string::npos) {
        while (!AtEnd() && text_[at_] != ')' && text_[at_] != '\n' && text_[at_] != '\r') token += text_[at_++];
        // For g(1, 1)=0.5 the first token is "g(1," and the loop adds " 1". Token then takes the
        // ')' and stops at the '=', and with the blank erased the key is g(1,1).
        token += std::string(Token());
        token.erase(std::remove_if(token.begin(), token.end(), [](char ch) { return IsSpace(ch); }), token.end());
    }
    if (token.empty()) {
        // A '=', '{' or '}' where an option's name should be.
        Broken(line, "'" + std::string(1, Peek()) + "' stands where an option's name should be",
               "num tile types=, num binding types=, binding type names=, tile edges=, binding strengths=, "
               "g(a,b)= or an option such as T=");
        return;
    }
    SkipBlanks(false);
    QorTilesOption option;
    option.line = line;
    if (Peek() == '=') {
        ++at_;
        SkipBlanks(false);
        option.key = token;
        option.value = std::string(Token());
        option.hasValue = true;
    } else {
        option.key = token;
    }
    if (option.key.rfind("g(", 0) == 0) {
        // In g(1,1) the comma is at 3 and the ')' at 5, so the two bond types are substr(2, 1) and
        // substr(4, 1). The ')' must end the key, and a glue line without '=' fails because its
        // empty value is no number.
        const size_t comma = option.key.find(',');
        const size_t close = option.key.find(')');
        const std::optional<double> value = ParseTilesNumber(option.value);
        if (comma == std::string::npos || close == std::string::npos || close < comma || close + 1 != option.key.size() ||
            !value) {
            Broken(line, "'" + token + "' is no glue line", "g(a,b)=x with two bond types and a number");
            return;
        }
        parsed_.glues.push_back(QorTilesGlueLine{line, option.key.substr(2, comma - 2),
                                                 option.key.substr(comma + 1, close - comma - 1), *value});
        return;
    }
    // Kept whatever its name, in file order, since the importer decides which options count.
    parsed_.options.push_back(std::move(option));
}

}  // namespace

// from_chars takes no leading '+', so that is dropped first. The whole text has to be the number:
// 2x gives none, as do 1e999, which is out of range, and inf and nan, which from_chars would read.
std::optional<double> ParseTilesNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

QorTilesText ParseTilesText(std::string_view text, QorLoadReport& report) {
    QorTilesText parsed;
    // Must be set before the scan, because Parse runs only while it holds. After a problem, the
    // parts read so far are still returned, so callers have to look at usable first.
    report.usable = true;
    QorTilesScanner(text, parsed, report).Parse();
    return parsed;
}
