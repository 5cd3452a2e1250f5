// Finding the files of a tile assembly system: the tile set file that a .tdp
// file names, and the dimension a tile set calls for.
#pragma once
#include <string>

class QorTileTypeSet;

// The tile set file of a .tdp file: the text of its first 500 bytes (up to a
// zero byte) up to and including the first ".tds"; failing that, the .tdp
// path with every ".tdp" replaced by ".tds". A name that is not absolute is
// looked up in the .tdp file's own folder (any directory part of it dropped).
std::string TileSetPathForAssembly(const std::string& tdpPath);

// Every occurrence of `from` in text replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// True when a tile type of the set has a non-zero Up or Down glue strength.
bool TileSetIsThreeDimensional(const QorTileTypeSet& tileSet);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);
