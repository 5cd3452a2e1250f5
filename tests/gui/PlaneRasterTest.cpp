// The main view's kept picture below one pixel a tile, against the mean
// colour computed cell by cell from the tiles present, and the canvas
// mapping's round trips at sub-pixel scales.
#include "CanvasScale.h"
#include "PlaneRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Tile {
    int32_t x, y;
    uint32_t colour;
};

using Picture = std::vector<uint8_t>;

// The plain computation: for each pixel of the picture at `level` whose
// top-left block is (left, top), the rounded mean colour of the tiles whose
// cells lie in that block; `background` where none does.
Picture PerTile(const std::vector<Tile>& tiles, int level, int64_t left, int64_t top, int width, int height,
                uint32_t background) {
    Picture picture(size_t(width) * size_t(height) * 3);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            QorPlaneRaster::Sum sum;
            for (const Tile& tile : tiles) {
                // Floor division by 2^level, written out per tile.
                int64_t bx = tile.x, by = tile.y;
                for (int i = 0; i < level; ++i) bx = bx >= 0 ? bx / 2 : -((-bx + 1) / 2), by = by >= 0 ? by / 2 : -((-by + 1) / 2);
                if (bx == left + px && by == top - py) sum.Add(tile.colour);
            }
            const uint32_t colour = sum.Mean(background);
            uint8_t* p = &picture[3 * (size_t(py) * size_t(width) + size_t(px))];
            p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour);
        }
    return picture;
}

Picture Composed(const QorPlaneRaster& raster, int level, int64_t left, int64_t top, int width, int height,
                 uint32_t background) {
    Picture picture(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < picture.size(); i += 3)
        picture[i] = uint8_t(background >> 16), picture[i + 1] = uint8_t(background >> 8), picture[i + 2] = uint8_t(background);
    EXPECT_TRUE(raster.Compose(level, left, top, width, height, picture.data()));
    return picture;
}

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00a000, kBlue = 0x0000ff, kWhite = 0xffffff;

// A filled triangle (a dense corner), a staircase (one tile a column), and
// tiles on both sides of zero, where floor division and truncation differ.
std::vector<Tile> Triangle() {
    std::vector<Tile> tiles;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x <= y; ++x) tiles.push_back({x, y, (x ^ y) & 1 ? kRed : kGreen});
    return tiles;
}
std::vector<Tile> Staircase() {
    std::vector<Tile> tiles;
    for (int i = 0; i < 40; ++i) tiles.push_back({i / 2 + (i & 1), i / 2, i & 1 ? kBlue : kRed});
    return tiles;
}
std::vector<Tile> AroundZero() {
    return {{-1, -1, kRed}, {0, 0, kBlue}, {-5, 3, kGreen}, {4, -7, kRed}, {-8, -8, kBlue}, {7, 7, kGreen},
            {-2, 1, kBlue}, {-1, 0, kRed}};
}

struct Case {
    std::string name;
    std::vector<Tile> tiles;
    size_t maxPixels;  // small ones force the picture up levels as it widens
    int removeLast;    // tiles taken out again at the end (a step back)
};

TEST(PlaneRasterTest, ComposesTheMeanOfTheTilesUnderEachPixelAtEveryLevel) {
    const std::vector<Case> cases = {
        {"triangle", Triangle(), 1 << 20, 0},
        {"triangle, stepped back", Triangle(), 1 << 20, 30},
        {"staircase, small picture", Staircase(), 64, 0},
        {"staircase, small picture, stepped back", Staircase(), 64, 25},
        {"around zero", AroundZero(), 1 << 20, 0},
        {"around zero, small picture, stepped back", AroundZero(), 16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorPlaneRaster raster(c.maxPixels);
        for (const Tile& tile : c.tiles) raster.Add(tile.x, tile.y, tile.colour);
        std::vector<Tile> kept = c.tiles;
        for (int i = 0; i < c.removeLast; ++i) {
            raster.Remove(kept.back().x, kept.back().y, kept.back().colour);
            kept.pop_back();
        }
        EXPECT_EQ(raster.TileCount(), kept.size());
        // From the kept level up: a window a little larger than the tiles,
        // so that the empty pixels around them are compared too.
        for (int level = raster.Level(); level <= raster.Level() + 3; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const int64_t left = (-9 >> level) - 1, top = (24 >> level) + 1;
            const int width = int((40 >> level) + 3), height = int((40 >> level) + 3);
            EXPECT_EQ(Composed(raster, level, left, top, width, height, kWhite),
                      PerTile(kept, level, left, top, width, height, kWhite));
        }
        EXPECT_FALSE(raster.Compose(raster.Level() - 1, 0, 0, 1, 1, nullptr)) << "finer than kept";
        // The outermost blocks holding tiles.
        int64_t left, right, bottom, top;
        ASSERT_TRUE(raster.BlockBounds(left, right, bottom, top));
        int64_t want[4] = {INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN};
        for (const Tile& tile : kept) {
            const int64_t bx = int64_t(tile.x) >> raster.Level(), by = int64_t(tile.y) >> raster.Level();
            want[0] = std::min(want[0], bx), want[1] = std::max(want[1], bx);
            want[2] = std::min(want[2], by), want[3] = std::max(want[3], by);
        }
        EXPECT_EQ(std::vector<int64_t>({left, right, bottom, top}), std::vector<int64_t>(want, want + 4));
    }
}

// Growing far in one direction raises the level instead of the memory, and
// keeps every tile counted.
TEST(PlaneRasterTest, StaysWithinItsPixelsHoweverFarTheTilesReach) {
    QorPlaneRaster raster(1 << 12);
    for (int32_t i = 0; i < 1000000; i += 7) raster.Add(i, i, kRed);
    raster.Add(-2000000000, 2000000000, kBlue);
    EXPECT_GT(raster.Level(), QorPlaneRaster::kFirstLevel);
    EXPECT_EQ(raster.TileCount(), 1000000 / 7 + 2);
    // One pixel at a level covering everything holds all of them.
    uint8_t red[3] = {0, 0, 0}, blue[3] = {0, 0, 0};
    ASSERT_TRUE(raster.Compose(31, 0, 0, 1, 1, red));
    ASSERT_TRUE(raster.Compose(31, -1, 0, 1, 1, blue));
    EXPECT_EQ(red[0], 0xff);
    EXPECT_EQ(blue[2], 0xff);
}

// Canvas pixels and cells map back and forth at sub-pixel scales: a cell lies
// in the pixel whose block holds it, the pixel's cells come back to it, and
// fractional points survive the trip.
TEST(PlaneRasterTest, CanvasScaleRoundTripsBelowOnePixelACell) {
    const int64_t lefts[] = {-1000, -17, 0, 5};
    const int64_t tops[] = {1000, 3, 0, -9};
    for (int shift : {0, 1, 3, 7}) {
        QorCanvasScale scale{shift == 0 ? 3 : 1, shift};
        for (int64_t left : lefts)
            for (int64_t top : tops) {
                SCOPED_TRACE(testing::Message() << "shift " << shift << " left " << left << " top " << top);
                for (int64_t x = left; x < left + 300; x += 13) {
                    const int64_t column = scale.Column(x, left);
                    EXPECT_GE(column, 0);
                    EXPECT_LE(scale.FirstX(column, left), x);
                    EXPECT_GE(scale.LastX(column + scale.CellPixels() - 1, left), x);
                    EXPECT_NEAR(scale.CanvasX(scale.SpaceX(column + 0.25, left), left), column + 0.25, 1e-9);
                }
                for (int64_t y = top; y > top - 300; y -= 11) {
                    const int64_t row = scale.Row(y, top);
                    EXPECT_GE(row, 0);
                    EXPECT_GE(scale.TopY(row, top), y);
                    EXPECT_LE(scale.BottomY(row + scale.CellPixels() - 1, top), y);
                    EXPECT_NEAR(scale.CanvasY(scale.SpaceY(row + 0.75, top), top), row + 0.75, 1e-9);
                }
                // The canvas holds the last cell: its pixel is inside the width.
                EXPECT_LT(scale.Column(left + 299, left), scale.Width(left, left + 299));
                EXPECT_EQ(scale.Column(left + 299, left) + scale.CellPixels(), scale.Width(left, left + 299));
                EXPECT_EQ(scale.Row(top - 299, top) + scale.CellPixels(), scale.Height(top, top - 299));
            }
    }
}

}  // namespace
