// The .tds text form of tile types: keyword lines from "TILENAME" to "CREATE".
// The same block form serves the clipboard.
#pragma once
#include "LoadReport.h"
#include "TileType.h"

#include <cstdio>
#include <optional>
#include <string>

class QorTileTypeSet;

// The text block of one tile type, ending with "CREATE\n\n".
std::string TileTypeToText(const QorTileType& tileType);

// Reads one tile type block starting at position and advances position past
// every line consumed. Malformed lines are skipped; a block without TILENAME
// gives a tile type with an empty name. A UTF-8 byte-order mark at the start
// of the text is skipped.
QorTileType TileTypeFromText(const std::string& text, size_t& position);

// Replaces the set's tile types with those parsed from .tds text. The report
// says what was wrong, line by line, naming sourcePath (the file the text came
// from; empty for none); the set takes every tile type it can.
QorLoadReport ReadTileSetText(QorTileTypeSet& tileSet, const std::string& text,
                              const std::string& sourcePath = std::string());

// Reads the blocks of a whole .tds text one by one, as ReadTileSetText does, and
// reports what it finds wrong on the way, line by line: a line that begins
// with no keyword, a number or colour that is refused, a picture that does
// not load, a block that has no name; and, told by the caller, a name that
// came before. The tile types themselves are read exactly as
// TileTypeFromText reads them.
class QorTileSetReader {
public:
    // sourcePath names the file the text came from (empty for none).
    QorTileSetReader(const std::string& text, const std::string& sourcePath);
    // The next tile type with a name, or none at the end of the text.
    std::optional<QorTileType> Next();
    // The set refused the tile type Next() just gave (its name came before).
    void ReportDuplicate(const QorTileType& tileType);
    // The report, once the caller has taken tileTypesTaken tile types; with
    // none the file is not usable.
    QorLoadReport Finish(unsigned tileTypesTaken);

private:
    const std::string& text_;
    size_t position_ = 0;
    size_t line_ = 0;      // lines read so far
    size_t nameLine_ = 0;  // the TILENAME line of the last block
    QorLoadReport report_;
};

// Whether text can be a tile set at all, without reading it into a set (so
// that a caller can refuse a file before it replaces anything): false with a
// problem for empty text, a zero byte (no text file) or no block with a name.
QorLoadReport CheckTileSetText(const std::string& text, const std::string& sourcePath);

// The whole .tds text of a set: every block followed by one more line feed.
std::string TileSetToText(const QorTileTypeSet& tileSet);

// Writes every block to an open file and closes it; false when file is null.
bool WriteTileSet(const QorTileTypeSet& tileSet, std::FILE* file);

// Writes the set to path through a temporary file beside it that replaces the
// target only when everything was written; false on any failure.
bool WriteTileSetToFile(const QorTileTypeSet& tileSet, const std::string& path);

// Occurrences of "TILENAME " (with the blank), counted without overlap.
unsigned CountTileTypesInText(const std::string& text);
