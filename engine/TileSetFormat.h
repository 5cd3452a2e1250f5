// The .tds text form of tile types: keyword lines from "TILENAME" to "CREATE".
// The same block form serves the clipboard.
#pragma once
#include "TileType.h"

#include <cstdio>
#include <string>

class QorTileTypeSet;

// The text block of one tile type, ending with "CREATE\n\n".
std::string TileTypeToText(const QorTileType& tileType);

// Reads one tile type block starting at position and advances position past
// every line consumed. Malformed lines are skipped; a block without TILENAME
// gives a tile type with an empty name.
QorTileType TileTypeFromText(const std::string& text, size_t& position);

// The whole .tds text of a set: every block followed by one more line feed.
std::string TileSetToText(const QorTileTypeSet& tileSet);

// Writes every block to an open file and closes it; false when file is null.
bool WriteTileSet(const QorTileTypeSet& tileSet, std::FILE* file);

// Writes the set to path through a temporary file beside it that replaces the
// target only when everything was written; false on any failure.
bool WriteTileSetToFile(const QorTileTypeSet& tileSet, const std::string& path);

// Occurrences of "TILENAME " (with the blank), counted without overlap.
unsigned CountTileTypesInText(const std::string& text);
