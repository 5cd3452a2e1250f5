// How the two-dimensional view maps cells to canvas pixels at a zoom: from one
// pixel a cell up, a cell is tileSize pixels wide; below that (shift > 0) one
// pixel covers an aligned block of 2^shift x 2^shift cells, the block of cell
// (x, y) being (x >> shift, y >> shift), so that the blocks do not move when
// the assembly grows and a kept picture of the plane at that scale stays
// valid. The origin is the cell at the canvas's top left (smallest x, largest
// y); below one pixel a cell it is the block that holds it.
#pragma once
#include "PixelMath.h"

#include <cstdint>

struct QorCanvasScale {
    int tileSize = 100;  // pixels a cell side, when shift is 0
    int shift = 0;       // above 0: a pixel is 2^shift cells a side

    // Canvas pixels of one cell side (1 below one pixel a cell).
    int CellPixels() const { return shift > 0 ? 1 : tileSize; }
    double PixelsPerCell() const { return shift > 0 ? 1.0 / double(int64_t(1) << shift) : double(tileSize); }

    // The canvas column of cell x (its first pixel), and the canvas row of
    // cell y, for a canvas whose top-left cell is (left, top).
    int64_t Column(int64_t x, int64_t left) const {
        return shift > 0 ? (x >> shift) - (left >> shift) : (x - left) * tileSize;
    }
    int64_t Row(int64_t y, int64_t top) const { return shift > 0 ? (top >> shift) - (y >> shift) : (top - y) * tileSize; }
    // The smallest x under canvas column px, and the largest y under row py.
    int64_t FirstX(int64_t px, int64_t left) const {
        return shift > 0 ? ((left >> shift) + px) * (int64_t(1) << shift) : FloorDiv(px, tileSize) + left;
    }
    int64_t TopY(int64_t py, int64_t top) const {
        return shift > 0 ? ((top >> shift) - py + 1) * (int64_t(1) << shift) - 1 : top - FloorDiv(py, tileSize);
    }
    // The largest x under canvas column px, and the smallest y under row py.
    int64_t LastX(int64_t px, int64_t left) const {
        return shift > 0 ? FirstX(px + 1, left) - 1 : FirstX(px, left);
    }
    int64_t BottomY(int64_t py, int64_t top) const {
        return shift > 0 ? TopY(py + 1, top) + 1 : TopY(py, top);
    }
    // The canvas's width for the columns left .. right and its height for
    // the rows top down to bottom, in pixels.
    int64_t Width(int64_t left, int64_t right) const {
        return shift > 0 ? Column(right, left) + 1 : Column(right + 1, left);
    }
    int64_t Height(int64_t top, int64_t bottom) const {
        return shift > 0 ? Row(bottom, top) + 1 : Row(bottom - 1, top);
    }
    // The same in fractions of a cell: cell x spans [x, x + 1), cell y spans
    // [y, y + 1), and canvas pixel px spans [px, px + 1).
    double SpaceX(double px, int64_t left) const { return double(FirstX(0, left)) + px / PixelsPerCell(); }
    double SpaceY(double py, int64_t top) const { return double(TopY(0, top) + 1) - py / PixelsPerCell(); }
    double CanvasX(double x, int64_t left) const { return (x - double(FirstX(0, left))) * PixelsPerCell(); }
    double CanvasY(double y, int64_t top) const { return (double(TopY(0, top) + 1) - y) * PixelsPerCell(); }

    bool operator==(const QorCanvasScale&) const = default;
};
