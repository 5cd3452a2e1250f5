// The line forms of a .tdp text seen from outside the reader: which line is
// the tile set line, a temperature line or a tile line; whether a whole text
// can be an assembly at all; and the tile set line a .tdp file gets, which
// names the tile set relative to the .tdp file's own folder so that the pair
// reopens from anywhere.
#pragma once
#include "LoadReport.h"

#include <string>
#include <string_view>

// A line whose text, without white space at both ends, ends with ".tds".
bool IsTileSetLine(std::string_view line);
// One token that begins with "Temperature=".
bool IsTemperatureLine(std::string_view line);
// Three or four tokens whose second, third (and fourth) are whole numbers.
bool IsTileLine(std::string_view line);

// Whether text can be an assembly file before anything is read from it: not
// usable (with a problem naming sourcePath) when it is empty, holds a zero
// byte (so is no text), or has no tile set line, temperature line or tile
// line at all. A byte-order mark at the start is skipped.
QorLoadReport CheckAssemblyText(const std::string& text, const std::string& sourcePath);

// The tile set line written into the .tdp file at tdpPath for the tile set
// file at tileSetPath: the path relative to the .tdp file's folder ("set.tds",
// "sets/set.tds", "../set.tds"), absolute when there is no relative path, and
// the bare name for the untitled tile set or a path that cannot stand on a
// line of its own.
std::string TileSetLineFor(const std::string& tileSetPath, const std::string& tdpPath);

// The tile set name the head of a .tdp text gives, empty when it gives none:
// the first line when it ends with ".tds" (the writer's form), else the text
// up to and including the first ".tds" when that lies on the first line. The
// head ends at a zero byte; a byte-order mark and blanks before the name are
// skipped.
std::string TileSetNameInHead(std::string_view head);
