// A two-dimensional tile assembly system with one seed tile written as an
// xgrow tile file (.tiles), for checking a design in xgrow (see
// TilesExport.cpp for how glues, names and colours are written).
#pragma once
#include <string>
#include <vector>

class QorTileSpace;

struct QorTilesExport {
    std::string text;               // the file's text; empty when refused
    std::string problem;            // why the system cannot be written, when it cannot
    std::vector<std::string> said;  // lines for the Output pane (names and colours changed), each ending with '\n'
    size_t tileTypes = 0;
};

// The side of xgrow's square field an exported file asks for, and the row and
// column of the seed tile in it (the middle).
constexpr int kTilesFieldSize = 256;
constexpr int kTilesSeedCell = kTilesFieldSize / 2;

// The space's tile set, temperature and seed tile (taken from step 0, as a
// saved seed is). Refused, with the reason, for a system with several seed
// tiles or none, Up or Down glues, or a temperature program.
QorTilesExport TilesTextOfSystem(QorTileSpace& space);
