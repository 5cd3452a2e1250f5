// The .tdp assembly file, read into a tile space and written from one: its
// first line names the tile set file, a Temperature= line gives a value or a
// program of values separated by ";", and each further line places a seed tile.
#pragma once
#include "LoadReport.h"

#include <functional>
#include <string>

class QorTileSpace;

// Reads assembly text into the space (whose tile set is in place): resets
// it, applies the temperature or program, places the seed tiles. The report
// says what was wrong, line by line, naming sourcePath (the file the text came
// from; empty for none); the space takes every line it can.
QorLoadReport ReadAssemblyText(QorTileSpace& space, const std::string& text,
                               const std::string& sourcePath = std::string());

// Reads the .tdp file and parses it. Not usable, with the space unchanged,
// when the file cannot be read or holds no assembly text at all (empty, a zero
// byte, no line of an assembly).
QorLoadReport ReadAssemblyFile(QorTileSpace& space, const std::string& path);

// The .tdp text of the entire assembly, or of the seed alone (which first
// rebuilds the seed list from step zero). Its first line names the tile set
// file relative to the folder of targetPath, the file the text is for;
// without one, by its bare name.
std::string AssemblyText(QorTileSpace& space, bool entireAssembly, const std::string& targetPath = std::string());

// The same text handed to `write` in pieces of some tens of kilobytes, so that
// a large assembly is saved without holding its whole text; stops and returns
// false as soon as `write` does.
bool AssemblyTextInPieces(QorTileSpace& space, bool entireAssembly, const std::string& targetPath,
                          const std::function<bool(const std::string&)>& write);

// Writes the .tdp file; false when it cannot be written. The file is replaced
// only when the whole text was written.
bool WriteAssemblyFile(QorTileSpace& space, const std::string& path, bool entireAssembly);
