// The two-dimensional view drawn as pixels: below one pixel a tile each pixel
// shows the mean colour of the tiles in its block (from the kept picture, or
// from the cells when that picture is coarser), small tile sizes show each
// tile's colour, forwards and after steps back; Zoom to fit goes below one
// pixel a tile for a wide assembly, and zoom steps and the wheel keep places.
#include "TilePanelTestSupport.h"

#include "ChangeWalk.h"
#include "TilePainter.h"

#include <cctype>
#include <map>
#include <string>

namespace {

class TilePanelPixelsTest : public TilePanelTest {
protected:
    // The canvas pixels over the cells lo .. hi (both ways) painted as the
    // paint handler would, and each compared with the mean colour of the
    // tiles whose cells lie under it, read cell by cell from the space.
    void ExpectMeanColours(int lo, int hi) {
        const wxPoint topLeft = panel->LocationToPixel(Location(lo, hi, 0));
        const wxPoint bottomRight = panel->LocationToPixel(Location(hi, lo, 0)) +
                                    wxPoint(panel->Scale().CellPixels() - 1, panel->Scale().CellPixels() - 1);
        const wxRect area(topLeft, bottomRight);
        wxBitmap bitmap(area.GetSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetDeviceOrigin(-area.x, -area.y);
            panel->RenderTo(dc, wxRegion(area));
        }
        const wxImage image = bitmap.ConvertToImage();
        std::map<std::pair<int, int>, QorPlaneRaster::Sum> expected;
        for (int y = lo; y <= hi; ++y)
            for (int x = lo; x <= hi; ++x)
                if (const QorTileType* tile = space().TileAt(Location(x, y, 0))) {
                    const wxPoint at = panel->LocationToPixel(Location(x, y, 0)) - area.GetTopLeft();
                    for (int dy = 0; dy < panel->Scale().CellPixels(); ++dy)
                        for (int dx = 0; dx < panel->Scale().CellPixels(); ++dx)
                            expected[{at.x + dx, at.y + dy}].Add(TileSummaryColour(*tile));
                }
        const wxColour background = context.BackgroundColour();
        const uint32_t empty = uint32_t(background.Red()) << 16 | uint32_t(background.Green()) << 8 | background.Blue();
        int wrong = 0;
        for (int py = 0; py < image.GetHeight(); ++py)
            for (int px = 0; px < image.GetWidth(); ++px) {
                auto found = expected.find({px, py});
                const uint32_t colour = found == expected.end() ? empty : found->second.Mean(empty);
                const wxColour want(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
                if (PixelAt(image, wxPoint(px, py)) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << PixelAt(image, wxPoint(px, py)).GetAsString()
                                  << ", expected " << want.GetAsString();
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(panel->PlaneRaster().TileCount(), uint64_t(space().TileCount()));
        // Zoom to fit's box, found from the kept picture, is the tiles' box.
        Location low, high;
        ASSERT_TRUE(panel->FindTileBounds(low, high));
        const QorBox tiles = TileBoundsNow(space());
        EXPECT_EQ(low, tiles.low);
        EXPECT_EQ(high, tiles.high);
    }
};

struct MeanCase {
    const char* name;
    double zoom;
    int bounds;  // the space spans -bounds .. bounds both ways
    Location seed;
    bool fromCells;  // the kept picture is coarser than the zoom
};

class TilePanelMeanColours : public TilePanelPixelsTest, public testing::WithParamInterface<MeanCase> {};

TEST_P(TilePanelMeanColours, EachPixelShowsTheMeanColourOfItsTilesForwardsAndAfterStepsBack) {
    const MeanCase& c = GetParam();
    space().SetSpaceBounds(Location(-c.bounds, -c.bounds, 0), Location(c.bounds, c.bounds, 0));
    ASSERT_TRUE(space().AddTile(c.seed, space().TileSet().TileTypeAt(0)));
    // A tile at the far corner widens the kept picture beyond its pixels at
    // the finest level.
    if (c.fromCells) ASSERT_TRUE(space().AddTile(Location(c.bounds - 1, c.bounds - 1, 0), space().TileSet().TileTypeAt(1)));
    panel->showFrontier = false;  // tiles only: the frontier's marks are another test's
    panel->OnSpaceReplaced();
    panel->SetZoom(c.zoom, Location(), false);
    EXPECT_EQ(panel->GetZoom(), c.zoom);
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(space().AdvanceOneStep());
    {
        SCOPED_TRACE("grown");
        ExpectMeanColours(-64, 63);
    }
    if (c.zoom < 1) EXPECT_EQ(panel->PlaneRaster().Level() > panel->Scale().shift, c.fromCells);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(space().UndoOneStep());
    {
        SCOPED_TRACE("stepped back");
        ExpectMeanColours(-64, 63);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TilePanelMeanColours,
    testing::Values(MeanCase{"half a pixel a tile", 0.5, 64, Location(0, 0, 0), false},
                    MeanCase{"an eighth, off zero", 0.125, 64, Location(-7, -5, 0), false},
                    MeanCase{"half a pixel, space too wide for the kept picture", 0.5, 3000000, Location(3, -2, 0), true},
                    MeanCase{"two pixels a tile", 2, 64, Location(-1, 1, 0), false}),
    [](const testing::TestParamInfo<MeanCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// A wide assembly fits the window below one pixel a tile, both ends in view;
// a zoom step in and out again comes back to the same place, and the wheel
// keeps the cell under the pointer under it.
TEST_F(TilePanelPixelsTest, ZoomToFitGoesBelowOnePixelATileAndZoomingKeepsPlaces) {
    space().SetSpaceBounds(Location(-5000, -5000, 0), Location(5000, 5000, 0));
    const Location ends[] = {Location(-3000, 5, 0), Location(4000, -2500, 0)};
    for (const Location& end : ends) ASSERT_TRUE(space().AddTile(end, space().TileSet().TileTypeAt(1)));
    panel->OnSpaceReplaced();
    panel->ZoomToFit(Location(-3000, -2500, 0), Location(4000, 5, 0));
    ASSERT_LT(panel->GetZoom(), 1);
    EXPECT_EQ(panel->GetZoom(), 1.0 / 32) << "the finest scale that fits 7003 columns into 400 pixels";
    const wxRect client(panel->GetClientSize());
    for (const Location& end : ends)
        EXPECT_TRUE(client.Contains(panel->CalcScrolledPosition(panel->LocationToPixel(end)))) << end.x;

    const wxPoint start = panel->GetViewStart();
    const double fit = panel->GetZoom();
    panel->SetZoom(panel->ZoomedIn(), Location(), false);
    EXPECT_EQ(panel->GetZoom(), 2 * fit);
    panel->SetZoom(panel->ZoomedOut(), Location(), false);
    EXPECT_EQ(panel->GetZoom(), fit);
    EXPECT_NEAR(panel->GetViewStart().x, start.x, 1);
    EXPECT_NEAR(panel->GetViewStart().y, start.y, 1);

    // The wheel in, at a point off the middle: the cell under it before
    // still lies in the block under it after.
    const wxPoint pointer(client.width / 3, client.height / 4);
    const Location under = UnderClient(pointer);
    ASSERT_TRUE(under.IsSet());
    Wheel(120, pointer);
    EXPECT_EQ(panel->GetZoom(), 2 * fit);
    const wxPoint canvas = panel->CalcUnscrolledPosition(pointer);
    const QorCanvasScale scale = panel->Scale();
    EXPECT_LE(scale.FirstX(canvas.x, -5000), under.x);
    EXPECT_GE(scale.LastX(canvas.x, -5000), under.x);
    EXPECT_GE(scale.TopY(canvas.y, 5000), under.y);
    EXPECT_LE(scale.BottomY(canvas.y, 5000), under.y);
}

}  // namespace
