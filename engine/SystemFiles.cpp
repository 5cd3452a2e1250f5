/*
 * Scans tile sets up to the first type that decides the answer, and edits or reads text; the
 * functions share no state.
 */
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
    // An empty pattern matches at every position, so the loop would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text: replacing "a" by "aa" turns "aa" into "aaaa"
    // and stops.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

QorDimension TileSetDimension(const QorTileTypeSet& tileSet) {
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i) {
        const QorTileType& t = tileSet.TileTypeAt(i);
        if (t.glues[Up].strength != 0 || t.glues[Down].strength != 0) return QorDimension::Three;
    }
    return QorDimension::Two;
}

bool ConcentrationsCalledFor(const QorTileTypeSet& tileSet) {
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i)
        if (tileSet.TileTypeAt(i).concentration > 1) return true;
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
            // The peek rejects a file that grew after its size was taken.
            if (in.read(whole.data(), size) && in.peek() == std::ifstream::traits_type::eof()) {
                text = std::move(whole);
                return true;
            }
        }
        // After a failed seek or short read the rewind would fail too unless the error state is
        // cleared first.
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}
