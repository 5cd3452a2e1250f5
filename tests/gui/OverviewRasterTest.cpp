// The overview's pixels: kept changes replayed in step order, moves backwards
// by dropping the tail, drawing only what is new, and cells mapped and
// clipped by the geometry.
#include "OverviewRaster.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWhite = 0xffffff, kRed = 0xff0000, kBlue = 0x0000ff;

QorOverviewRaster::Colours TwoColours() {
    QorOverviewRaster::Colours colours;
    colours.tileTypes = {kRed, kBlue};
    colours.background = kWhite;
    return colours;
}

// Cells 0..3 in both directions, one pixel each (y grows downwards: maxY 3
// is the top row).
QorOverviewRaster::Geometry FourByFour(double pixelsPerCell = 1) {
    QorOverviewRaster::Geometry geometry;
    geometry.width = geometry.height = int(4 * pixelsPerCell);
    geometry.minX = 0;
    geometry.maxY = 3;
    geometry.pixelsPerCellX = geometry.pixelsPerCellY = pixelsPerCell;
    return geometry;
}

uint32_t PixelAt(const std::vector<uint8_t>& pixels, const QorOverviewRaster::Geometry& g, int x, int y) {
    const size_t i = 3 * (size_t(y) * size_t(g.width) + size_t(x));
    return uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2];
}

// A tile placed at step 1, replaced by another type at step 2 and taken out
// at step 3; a second tile stays from step 1 on.
void AddHistory(QorOverviewRaster& raster) {
    raster.Append({1, 0, 3, 0, 0});
    raster.Append({1, 3, 0, 0, 1});
    raster.Append({2, 0, 3, 0, 1});
    raster.Append({3, 0, 3, 0, -1});
}

TEST(OverviewRasterTest, ReplayShowsEachStepAndDroppingTheTailGoesBack) {
    const auto geometry = FourByFour();
    const struct {
        uint32_t step;
        uint32_t topLeft;  // cell (0, 3)
    } cases[] = {{3, kWhite}, {2, kBlue}, {1, kRed}, {0, kWhite}};
    QorOverviewRaster raster;
    AddHistory(raster);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        raster.DropAfter(c.step);
        const auto& pixels = raster.Render(geometry, TwoColours(), {});
        EXPECT_EQ(PixelAt(pixels, geometry, 0, 0), c.topLeft);
        EXPECT_EQ(PixelAt(pixels, geometry, 3, 3), c.step >= 1 ? kBlue : kWhite);
        EXPECT_EQ(PixelAt(pixels, geometry, 1, 1), kWhite);
    }
}

TEST(OverviewRasterTest, DrawingOnlyTheNewChangesGivesTheSamePixelsAsAFullReplay) {
    const auto geometry = FourByFour(5);
    QorOverviewRaster step;
    step.Render(geometry, TwoColours(), {});
    step.Append({1, 0, 3, 0, 0});
    step.Render(geometry, TwoColours(), {});
    step.Append({1, 3, 0, 0, 1});
    step.Append({2, 0, 3, 0, 1});
    step.Render(geometry, TwoColours(), {});
    step.Append({3, 0, 3, 0, -1});
    const std::vector<uint8_t> incremental = step.Render(geometry, TwoColours(), {});

    QorOverviewRaster whole;
    AddHistory(whole);
    EXPECT_EQ(whole.Render(geometry, TwoColours(), {}), incremental);
    // The same after the geometry changed back and forth (a full replay).
    step.Render(FourByFour(2), TwoColours(), {});
    EXPECT_TRUE(step.Replayed());
    EXPECT_EQ(step.Render(geometry, TwoColours(), {}), incremental);
    EXPECT_TRUE(step.Replayed());
    EXPECT_EQ(step.Render(geometry, TwoColours(), {}), incremental);
    EXPECT_FALSE(step.Replayed());
}

// A run's growing bounds: allowed to lag, new changes go to the old geometry
// until a render that may not lag replays them at the new one.
TEST(OverviewRasterTest, ALaggingRenderKeepsTheOldGeometryUntilTheNextFullOne) {
    QorOverviewRaster raster;
    auto geometry = FourByFour(2);
    raster.Append({1, 0, 3, 0, 0});
    raster.Render(geometry, TwoColours(), {});
    auto grown = geometry;
    grown.minX = -1;  // one more column on the left: cell (0, 3) moves right
    raster.Append({2, 1, 3, 0, 1});
    const std::vector<uint8_t> lagging = raster.Render(grown, TwoColours(), {}, true);
    EXPECT_TRUE(raster.Lagging());
    EXPECT_FALSE(raster.Replayed());
    EXPECT_EQ(PixelAt(lagging, geometry, 0, 0), kRed);   // old place of (0, 3)
    EXPECT_EQ(PixelAt(lagging, geometry, 2, 0), kBlue);  // (1, 3) at the old geometry

    const std::vector<uint8_t> current = raster.Render(grown, TwoColours(), {});
    EXPECT_FALSE(raster.Lagging());
    EXPECT_TRUE(raster.Replayed());
    EXPECT_EQ(PixelAt(current, grown, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(current, grown, 2, 0), kRed);
    EXPECT_EQ(PixelAt(current, grown, 4, 0), kBlue);
    // Another size is never drawn at the old geometry.
    auto larger = FourByFour(3);
    raster.Render(larger, TwoColours(), {}, true);
    EXPECT_FALSE(raster.Lagging());
    EXPECT_TRUE(raster.Replayed());
}

TEST(OverviewRasterTest, CellsAreMappedScaledEdgedAndClipped) {
    QorOverviewRaster raster;
    raster.Append({1, 1, 2, 0, 0});      // the second column, the second row
    raster.Append({1, 1000000, 0, 0, 1});  // far right: clipped away
    raster.Append({1, -5, 0, 0, 1});       // left of the picture: clipped away
    raster.Append({1, 2, 0, 0, 7});        // a tile type without a colour: background

    const auto small = FourByFour(1);
    const auto& pixels = raster.Render(small, TwoColours(), {});
    EXPECT_EQ(PixelAt(pixels, small, 1, 1), kRed);
    int blue = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) blue += PixelAt(pixels, small, x, y) == kBlue;
    EXPECT_EQ(blue, 0);

    // Eight pixels per cell: filled, with a darker right and bottom edge.
    const auto large = FourByFour(8);
    const auto& scaled = raster.Render(large, TwoColours(), {});
    EXPECT_EQ(PixelAt(scaled, large, 8, 8), kRed);
    EXPECT_EQ(PixelAt(scaled, large, 14, 14), kRed);
    EXPECT_EQ(PixelAt(scaled, large, 15, 10), 0xbe0000u);
    EXPECT_EQ(PixelAt(scaled, large, 10, 15), 0xbe0000u);
    EXPECT_EQ(PixelAt(scaled, large, 16, 8), kWhite);

    // Fewer pixels than cells: every cell still gets a pixel.
    auto tiny = FourByFour(0.25);
    tiny.width = tiny.height = 1;
    EXPECT_EQ(PixelAt(raster.Render(tiny, TwoColours(), {}), tiny, 0, 0), kWhite);  // the last change wins
}

TEST(OverviewRasterTest, TheFilterHidesCellsAndNothingIsDrawnWithoutAScale) {
    QorOverviewRaster raster;
    AddHistory(raster);
    raster.DropAfter(1);
    const auto geometry = FourByFour();
    const auto& filtered =
        raster.Render(geometry, TwoColours(), [](int32_t x, int32_t, int32_t) { return x > 0; });
    EXPECT_EQ(PixelAt(filtered, geometry, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(filtered, geometry, 3, 3), kBlue);

    auto unscaled = geometry;
    unscaled.pixelsPerCellX = unscaled.pixelsPerCellY = 0;
    const auto& empty = raster.Render(unscaled, TwoColours(), {});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(empty, unscaled, x, y), kWhite);
}

}  // namespace
