// Small helpers of tile assembly system files: the dimension a tile set calls
// for, text replacement, reading a whole file.
#pragma once
#include "Dimension.h"
#include "LoadReport.h"

#include <string>

class QorTileTypeSet;

// Every occurrence of `from` in text replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Three when a tile type of the set has a non-zero Up or Down glue strength,
// else Two.
QorDimension TileSetDimension(const QorTileTypeSet& tileSet);

// True when a tile type of the set has a concentration above 1: then
// concentrations weight the choice of the next tile type (unless the user
// says otherwise).
bool ConcentrationsCalledFor(const QorTileTypeSet& tileSet);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);
