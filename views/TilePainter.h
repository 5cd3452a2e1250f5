// Turns one tile type into pixels: the face at any pixel size (cached per size
// in the tile type's paint cache), the six-face net, and the uncached face at
// unit size used by image export. Unset colours take the settings' defaults.
#pragma once
#include "TileType.h"

#include <wx/dc.h>

#include <cstdint>

// TileDisplayMask bits.
enum TileDisplayBits : int {
    DisplayLabel = 1,
    DisplayName = 2,
    DisplayGlues = 4,
    DisplayGlueMarks = 8,
};

constexpr int TileUnitSize = 100;

// Fills the cache entry for `size` (drawn with `mask`) and copies it onto dc at
// (x, y) when dc is given.
void DrawTile(const QorTileType& tileType, wxDC* dc, int x, int y, int size, int mask);
// One colour for the whole tile (0xRRGGBB), for views that give a tile a
// pixel or a few: the mean colour of its picture, or else its tile colour.
uint32_t TileSummaryColour(const QorTileType& tileType);
// The unfolded net of all six faces with name and label; drawn once at
// width x height and reused until InvalidatePaintCache.
void DrawTileNet(const QorTileType& tileType, wxDC* dc, int x, int y, int width, int height);
// The face at unit size (100 x 100 device units) drawn straight onto dc.
void DrawTileDirect(const QorTileType& tileType, wxDC& dc, int x, int y, int mask);
