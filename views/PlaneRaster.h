// The main view's kept picture of the plane for zooms below one pixel a cell:
// for each aligned block of 2^Level() x 2^Level() cells, how many tiles it
// holds and the sum of their colours, so that a pixel shows the mean colour of
// the tiles under it (empty cells do not dilute it: a thin line of tiles stays
// as visible as a filled area).
//
// Design. Tiles are added and removed one by one as the view reads the steps'
// changes (a step back removes exactly what its step added), so the picture
// is never rebuilt while the assembly grows. The blocks are held densely over
// a box that widens as tiles arrive; when the box would need more than
// MaxPixels() blocks, the level goes up by one and every four blocks merge
// into one (sums add exactly). A picture at a coarser level adds the blocks
// under each of its pixels; a finer one cannot be made from here (the view
// reads the cells for it). The mean is the choice because it is exact under
// removal and the same whatever order tiles came in, unlike "the most recent";
// a block of one tile type shows that type's colour unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class QorPlaneRaster {
public:
    // The tile count and colour sums of one pixel.
    struct Sum {
        uint64_t red = 0, green = 0, blue = 0;
        uint32_t count = 0;
        void Add(uint32_t colour) {
            red += colour >> 16 & 0xff;
            green += colour >> 8 & 0xff;
            blue += colour & 0xff;
            ++count;
        }
        // The mean colour (0xRRGGBB), rounded; `empty` when no tile.
        uint32_t Mean(uint32_t empty) const;
    };

    static constexpr int kFirstLevel = 1;  // two cells a pixel side

    // At most maxPixels blocks (32 bytes each): the default, 4 Mi, holds a
    // square assembly of 10^7 tiles at a pixel for 4 x 4 cells.
    explicit QorPlaneRaster(size_t maxPixels = size_t(1) << 22) : maxPixels_(maxPixels) {}

    // Forgets every tile (back to the first level).
    void Clear();
    // A tile of colour 0xRRGGBB arrived at (x, y), or left it.
    void Add(int32_t x, int32_t y, uint32_t colour);
    void Remove(int32_t x, int32_t y, uint32_t colour);

    int Level() const { return level_; }
    // The first and last block column and row (at Level()) that hold a
    // tile; false when none does.
    bool BlockBounds(int64_t& left, int64_t& right, int64_t& bottom, int64_t& top) const;
    size_t MaxPixels() const { return maxPixels_; }
    uint64_t TileCount() const { return tiles_; }

    // The picture at `level` (at least Level()) of `width` x `height` pixels
    // whose top-left pixel is block (column, row) = (left, top) at that level
    // (blocks count x >> level and y >> level; rows go down as y does) into
    // `rgb` (3 bytes a pixel, row by row): the mean colour of the tiles under
    // each pixel, and pixels without tiles left as they were. False, and
    // nothing drawn, for a level finer than Level().
    bool Compose(int level, int64_t left, int64_t top, int width, int height, uint8_t* rgb) const;

private:
    Sum* At(int64_t bx, int64_t by);
    // Widens the box of blocks to hold block (bx, by) at the current level,
    // going up levels while it would exceed maxPixels_.
    void Include(int64_t bx, int64_t by);
    void Rebin(int level, int64_t left, int64_t bottom, int64_t width, int64_t height);

    size_t maxPixels_;
    int level_ = kFirstLevel;
    int64_t left_ = 0, bottom_ = 0;  // the box's first block column and row
    int64_t width_ = 0, height_ = 0;
    std::vector<Sum> sums_;  // row by row from bottom_ up
    // The tiles in each column and each row of blocks, for BlockBounds.
    std::vector<uint64_t> columnTiles_, rowTiles_;
    mutable std::vector<Sum> composed_;  // Compose's sums, kept between calls (no page faults each time)
    uint64_t tiles_ = 0;
};
