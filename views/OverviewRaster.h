// The overview's picture of a two-dimensional assembly: an RGB pixel buffer of
// the window's size, painted from the window's own copy of the tile changes
// made so far, so that neither painting nor rescaling reads the tile space.
//
// Design. The window copies the changes of each new step out of the step
// history while it holds the space mutex (a few nanoseconds per change) and
// draws them here afterwards, so a run far ahead of the screen waits for the
// mutex only for that copy. The copy lands in a chunked array, which never
// moves what it holds: a vector that doubled would copy all of the list,
// tens of megabytes at a million tiles, while the mutex is held. Every change that puts a tile into a cell or takes
// one out is kept in step order, with the value it left; replaying the list
// in order therefore gives the picture of the last step copied, and dropping
// its tail gives the picture of an earlier step (a move backwards). A new
// geometry (the assembly grew, the window or the zoom changed) replays the
// whole list into a fresh buffer: about ten milliseconds for a million tiles,
// all of it on the GUI thread without any lock. Cells are filled with their
// tile type's colour; a cell wider than three pixels gets a darker edge on its
// right and bottom, so neighbouring tiles of one colour stay apart.
#pragma once
#include "ChunkedVector.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class QorOverviewRaster {
public:
    // A cell that got a tile (value: the tile type's position) or lost one
    // (value below 0) at a step.
    struct Change {
        uint32_t step;
        int32_t x, y, z;
        int32_t value;
    };
    // Where cells land: cell (x, y) covers the pixels from
    // ((x - minX) * pixelsPerCellX, (maxY - y) * pixelsPerCellY) on.
    struct Geometry {
        int width = 0, height = 0;
        int64_t minX = 0, maxY = 0;
        double pixelsPerCellX = 1, pixelsPerCellY = 1;
        bool operator==(const Geometry&) const = default;
    };
    // 0xRRGGBB colours: of each tile type by position, and of empty cells.
    struct Colours {
        std::vector<uint32_t> tileTypes;
        uint32_t background = 0xffffff;
        bool operator==(const Colours&) const = default;
    };
    // Which cells are shown; empty: all.
    using Filter = std::function<bool(int32_t x, int32_t y, int32_t z)>;

    // Keeps a change; it is drawn by the next Render.
    void Append(const Change& change) {
        changes_.push_back(change);
        if (change.value >= 0) {
            tiles_.minX = std::min(tiles_.minX, change.x);
            tiles_.maxX = std::max(tiles_.maxX, change.x);
            tiles_.minY = std::min(tiles_.minY, change.y);
            tiles_.maxY = std::max(tiles_.maxY, change.y);
        }
    }
    // The box (in x and y) of every cell a kept change put a tile in; empty
    // (minX > maxX) before the first.
    struct Extent {
        int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        bool Empty() const { return minX > maxX; }
    };
    const Extent& TileExtent() const { return tiles_; }
    // Forgets the changes of the steps after step (a move backwards).
    void DropAfter(uint32_t step);
    // Forgets every change (another assembly).
    void Clear();
    size_t ChangeCount() const { return changes_.size(); }

    // The picture of every change kept, as width x height RGB bytes. Draws
    // only the changes added since the last call when the geometry, the
    // colours and the filter stayed the same; otherwise replays them all.
    // With mayLag, a new geometry of the same pixel size is not taken yet:
    // the new changes are drawn at the old one (a run whose bounds grow with
    // nearly every paint would otherwise replay everything each time), and
    // Lagging() says so until a Render without mayLag.
    const std::vector<uint8_t>& Render(const Geometry& geometry, const Colours& colours, const Filter& filter,
                                       bool mayLag = false);
    bool Lagging() const { return lagging_; }
    // Whether the last Render replayed every change.
    bool Replayed() const { return replayed_; }
    // Makes the next Render replay everything (the filter changed).
    void Invalidate() {
        drawn_ = 0;
        valid_ = false;
    }

private:
    void Plot(const Change& change, const Colours& colours);

    QorChunkedVector<Change> changes_;
    Extent tiles_;
    std::vector<uint8_t> pixels_;
    Geometry geometry_;
    Colours colours_;
    size_t drawn_ = 0;  // changes already in pixels_
    bool valid_ = false;
    bool lagging_ = false;
    bool replayed_ = false;
};
