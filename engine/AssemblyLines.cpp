/*
 * Judges assembly text by the shape of its lines alone and works out the line that ties an
 * assembly to its tile set. The three line tests are independent of each other, and
 * CheckAssemblyText accepts a text at the first line that passes one of them. TileSetLineFor runs
 * its result through TileSetNameInHead before returning it, so a change to how the name is read
 * also changes which paths can be written.
 */
#include "AssemblyLines.h"

#include "TextUtil.h"

#include <filesystem>

namespace {
const char kAssemblyExpected[] =
    "a tile assembly file: the tile set file's name, a Temperature= line and one line per seed tile";
}  // namespace

bool IsTileSetLine(std::string_view line) {
    std::string_view trimmed = Trim(line);
    // The size test must come first: below four characters, size() - 4 would wrap round and substr
    // would throw.
    return trimmed.size() >= 4 && trimmed.substr(trimmed.size() - 4) == ".tds";
}

bool IsTemperatureLine(std::string_view line) {
    std::vector<std::string> tokens = SplitTokens(line, " \t\r\n");
    // The value itself is not checked, so a bare "Temperature=" passes, while "Temperature= 2" is
    // two tokens and fails.
    return tokens.size() == 1 && tokens[0].rfind("Temperature=", 0) == 0;
}

bool IsTileLine(std::string_view line) {
    std::vector<std::string> tokens = SplitTokens(line, " \t\r\n");
    if (tokens.size() != 3 && tokens.size() != 4) return false;
    // Starts at 1 because the first token, the name, may be anything: "a 0 0" passes, "a b 0" does
    // not.
    for (size_t i = 1; i < tokens.size(); ++i)
        if (!IsWholeNumber(tokens[i])) return false;
    return true;
}

QorLoadReport CheckAssemblyText(const std::string& text, const std::string& sourcePath) {
    QorLoadReport report;
    report.file = FullPath(sourcePath);
    if (text.empty()) {
        report.AddFileProblem("the file is empty", kAssemblyExpected);
        return report;
    }
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        report.AddFileProblem(Format("byte %zu is a zero byte, so this is no text file", zero + 1), kAssemblyExpected);
        return report;
    }
    // A mark left in place would stick to the first line's first token and hide a "Temperature="
    // there.
    std::string_view rest = std::string_view(text).substr(ByteOrderMarkLength(text));
    while (!rest.empty()) {
        size_t next;
        std::string_view line = rest.substr(0, LineEnd(rest, 0, next));
        rest = rest.substr(next);
        if (IsTileSetLine(line) || IsTemperatureLine(line) || IsTileLine(line)) {
            report.usable = true;
            return report;
        }
    }
    report.AddFileProblem("no line names a tile set file (.tds), gives a Temperature= or places a tile",
                          kAssemblyExpected);
    return report;
}

std::string TileSetLineFor(const std::string& tileSetPath, const std::string& tdpPath) {
    namespace fs = std::filesystem;
    const std::string name = FileNameOf(tileSetPath);
    // These names are returned before any path is worked out, so no folder is ever put in front of
    // them.
    if (name.empty() || name == "untitled.tds") return name;
    std::error_code error;
    const fs::path tileSet = fs::absolute(tileSetPath, error).lexically_normal();
    if (error) return name;
    const fs::path folder = fs::absolute(tdpPath, error).lexically_normal().parent_path();
    if (error) return name;
    // The folders are compared with their links resolved, the file name is
    // kept as it is: a tile set that is itself a link stays named by the link.
    const fs::path relativeFolder = fs::relative(tileSet.parent_path(), folder, error);
    // For /a/sets/s.tds and /a/run/x.tdp the relative folder is ../sets and the line
    // ../sets/s.tds. In a shared folder it is ".", which lexically_normal drops, leaving s.tds.
    std::string line;
    if (!error && !relativeFolder.empty())
        line = (relativeFolder / tileSet.filename()).lexically_normal().generic_string();
    else
        line = tileSet.string();
    // The reader takes the whole first line as the name; a path that cannot
    // stand on one line, or would not read back the same, is written as the
    // bare name as it always was.
    if (line.find_first_of(std::string("\n\r\0", 3)) != std::string::npos || Trim(line) != line ||
        TileSetNameInHead(line + "\n") != line)
        return name;
    return line;
}

std::string TileSetNameInHead(std::string_view head) {
    head = head.substr(0, head.find('\0'));
    head = head.substr(ByteOrderMarkLength(head));
    std::string_view firstLine = head.substr(0, head.find_first_of("\r\n"));
    // The whole line is tested before the search for the first ".tds": "old.tds/new.tds" stays
    // whole here, where the search would cut it to "old.tds".
    if (IsTileSetLine(firstLine)) return std::string(Trim(firstLine));
    size_t tds = firstLine.find(".tds");
    if (tds == std::string_view::npos) return std::string();
    // The 4 keeps the extension: in "my set.tds x" it is found at 6, so ten characters remain, "my
    // set.tds".
    return std::string(TrimLeft(firstLine.substr(0, tds + 4)));
}
