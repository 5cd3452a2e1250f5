// Finding the files of a tile assembly system: the tile set file that a .tdp
// file names, and the dimension a tile set calls for.
#pragma once
#include "LoadReport.h"

#include <string>

class QorTileTypeSet;

// The tile set file of a .tdp file: the name its first line gives (see
// TileSetNameInHead); failing that, the .tdp file's name with ".tdp"
// replaced by ".tds", beside it. A relative name is taken from the .tdp
// file's own folder. When the file so named does not exist but one of the
// same file name does beside the .tdp file, that one is taken.
std::string TileSetPathForAssembly(const std::string& tdpPath);

// The tile set of a .tdp file, found before anything is loaded, with what
// stands in the way of loading the pair: the .tdp file cannot be read, is
// empty, is no assembly text, or the tile set file it leads to does not exist
// (that problem names the tile set file). Nothing is posted.
struct QorTileSetLookup {
    std::string tileSetPath;  // as TileSetPathForAssembly gives it; empty when the .tdp file is unusable
    bool named = false;       // the .tdp file names it (else it is the .tds of the same name)
    QorLoadReport report;     // of the .tdp file; usable when the pair can be loaded
};
QorTileSetLookup FindTileSetOfAssembly(const std::string& tdpPath);

// Every occurrence of `from` in text replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// True when a tile type of the set has a non-zero Up or Down glue strength.
bool TileSetIsThreeDimensional(const QorTileTypeSet& tileSet);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);
