#include "SystemFiles.h"

#include "AssemblyLines.h"
#include "TextUtil.h"
#include "TileTypeSet.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

namespace {
bool Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}
}  // namespace

std::string TileSetPathForAssembly(const std::string& tdpPath) {
    std::string name;
    std::ifstream in(tdpPath, std::ios::binary);
    if (in) {
        // Enough for the longest path a system takes.
        char head[4096];
        in.read(head, sizeof head);
        name = TileSetNameInHead(std::string_view(head, size_t(in.gcount())));
    }
    const std::string directory = DirectoryOf(tdpPath);
    if (name.empty()) return JoinPath(directory, ReplaceAll(FileNameOf(tdpPath), ".tdp", ".tds"));
    // As written (a relative name from the .tdp file's folder), then the bare
    // file name beside the .tdp file, which is where a pair of files that
    // moved together, or one written with the bare name, keeps it.
    const std::string asWritten = name[0] == '/' ? name : JoinPath(directory, name);
    const std::string beside = JoinPath(directory, FileNameOf(name));
    return !Exists(asWritten) && Exists(beside) ? beside : asWritten;
}

QorTileSetLookup FindTileSetOfAssembly(const std::string& tdpPath) {
    QorTileSetLookup lookup;
    std::string text;
    lookup.report = ReadTextFile(tdpPath, text);
    if (!lookup.report.usable) return lookup;
    lookup.report = CheckAssemblyText(text, tdpPath);
    if (!lookup.report.usable) return lookup;
    lookup.tileSetPath = TileSetPathForAssembly(tdpPath);
    lookup.named = !TileSetNameInHead(std::string_view(text).substr(0, 4096)).empty();
    if (!Exists(lookup.tileSetPath)) {
        lookup.report.usable = false;
        const std::string tdp = FullPath(tdpPath);
        const std::string tds = FullPath(lookup.tileSetPath);
        lookup.report.problems.push_back(QorLoadProblem{
            tds, 0, std::string(),
            lookup.named ? "the tile set file that '" + tdp + "' names does not exist"
                         : "'" + tdp + "' names no tile set file, and there is no tile set file of its name beside it",
            "the tile set file (.tds) of the tile assembly system"});
    }
    return lookup;
}

bool TileSetIsThreeDimensional(const QorTileTypeSet& tileSet) {
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i) {
        const QorTileType& t = tileSet.TileTypeAt(i);
        if (t.glues[Up].strength != 0 || t.glues[Down].strength != 0) return true;
    }
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A file whose size is known is read in one piece, without the copies of
    // a string stream (a seed of a million tiles is some tens of megabytes).
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        if (size >= 0 && in.seekg(0, std::ios::beg)) {
            std::string whole(size_t(size), '\0');
            if (in.read(whole.data(), size) && in.peek() == std::ifstream::traits_type::eof()) {
                text = std::move(whole);
                return true;
            }
        }
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}
