// The overview of the two-dimensional view: it keeps up with the main view's
// full and step-by-step refreshes and with tiles placed by hand, shows the
// main view's viewport as a frame, and centres the main view on a click.
#include "TileOverviewWin.h"
#include "TilePanelTestSupport.h"

#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace {

class TileOverviewTest : public TilePanelTest {
protected:
    // An overview beside the main view of a 41 x 41 space holding one tile
    // at the origin (null when the tile could not be placed).
    QorTileOverviewWin* OverviewOfOneTile() {
        space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
        if (!space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeAt(0))) return nullptr;
        panel->SetZoom(10, Location(), false);
        return new QorTileOverviewWin(container, *host, *panel, wxPoint(410, 0), wxSize(200, 200));
    }
    // The overview's picture, painted as its paint handler would.
    wxImage Picture(QorTileOverviewWin* overview) {
        wxBitmap bitmap(overview->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            overview->RenderTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    // Whether the overview's picture, kept up to date step by step, is the
    // one it draws from scratch.
    bool SameAsRebuilt(QorTileOverviewWin* overview) {
        const wxImage kept = Picture(overview);
        overview->Invalidate();
        return SameImage(kept, Picture(overview));
    }
};

// The overview draws the tiles of a full refresh at its next paint; steps
// drawn one by one meanwhile must not make it skip any of them.
TEST_F(TileOverviewTest, KeepsUpWithFullAndStepRefreshesOfTheMainView) {
    QorTileOverviewWin* overview = OverviewOfOneTile();
    ASSERT_NE(overview, nullptr);
    const struct {
        const char* name;
        std::vector<bool> refreshes;  // after each group of 3 steps: full or step by step
    } cases[] = {
        {"full", {true}},
        {"full, then steps before a paint", {true, false}},
        {"full twice, then steps", {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture(overview);  // the cells are up to date
        for (bool full : c.refreshes) {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(space().AdvanceOneStep());
            panel->ShowStep(full);
        }
        // New tiles widen the part shown; the overview redraws to the new
        // scale at most twice a second.
        wxMilliSleep(600);
        EXPECT_TRUE(SameAsRebuilt(overview));
        EXPECT_EQ(overview->StepShown(), space().CurrentStep());
    }
}

// A tile placed or removed by hand in the seed (the right-click list and the
// tile type window redraw its cells afterwards) reaches the overview at its
// next paint, although the step it belongs to was copied before.
TEST_F(TileOverviewTest, ShowsTheSeedEditedByHand) {
    QorTileOverviewWin* overview = OverviewOfOneTile();
    ASSERT_NE(overview, nullptr);
    const struct {
        const char* name;
        Location at;
        int tileType;  // -1: remove the tile there
    } cases[] = {{"a tile placed", Location(-5, 3, 0), 1}, {"a tile removed", Location(0, 0, 0), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage before = Picture(overview);
        if (c.tileType >= 0) {
            ASSERT_TRUE(space().AddTile(c.at, space().TileSet().TileTypeAt(size_t(c.tileType))));
        } else {
            ASSERT_TRUE(space().RemoveTile(c.at));
        }
        panel->RedrawAround(c.at, true);
        EXPECT_TRUE(SameAsRebuilt(overview));
        EXPECT_FALSE(SameImage(before, Picture(overview))) << "the edit shows in a fresh overview";
    }
}

TEST_F(TileOverviewTest, ShowsAFrameOnlyWhenTheMainViewDoesNotShowEverything) {
    auto* overview = new QorTileOverviewWin(container, *host, *panel, wxPoint(410, 0), wxSize(100, 100));
    ASSERT_TRUE(space().AddTile(Location(4, 4, 0), space().TileSet().TileTypeAt(0)));
    auto blackPixels = [&] {
        wxImage image = Picture(overview);
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
        return count;
    };

    panel->SetZoom(20, Location(), false);  // 200 x 200 pixels: all of it in view
    EXPECT_EQ(overview->TileSize(), 20);
    EXPECT_TRUE(overview->ViewportFrame().IsEmpty());
    EXPECT_EQ(blackPixels(), 0);
    // The tile at (4, 4) appears scaled in the overview.
    wxImage scaled = Picture(overview);
    wxSize client = overview->GetClientSize();
    EXPECT_EQ(PixelAt(scaled, wxPoint(client.x * 45 / 100, client.y * 55 / 100)), wxColour(0, 160, 0));

    panel->SetZoom(300, Location(), false);
    panel->CenterOn(Location(4, 4, 0));  // the frame lies over the part the overview shows
    EXPECT_EQ(overview->TileSize(), 300);
    EXPECT_FALSE(overview->ViewportFrame().IsEmpty());
    EXPECT_GT(blackPixels(), 0);

    // A click in the overview centres the main view on that point of the
    // part it shows: the tile's cell with a cell around it (900 to 1800 by
    // 1200 to 2100 canvas pixels: the cells (3, 5) to (5, 3)). The main view
    // is scrolled to its corner first and the click is a quarter of the way
    // in, so that neither where the view was nor the middle of the part shown
    // can pass for the point clicked.
    const wxRect shown = overview->ShownCanvasRect();
    EXPECT_EQ(shown, wxRect(900, 1200, 900, 900));
    panel->ScrollToPixel(0, 0);
    const wxPoint click(client.x / 4, client.y / 4);
    const double expectedX = shown.x + double(shown.width) * click.x / client.x;
    const double expectedY = shown.y + double(shown.height) * click.y / client.y;
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(click);
    up.SetEventObject(overview);
    overview->ProcessWindowEvent(up);
    wxSize mainClient = panel->GetClientSize();
    wxPoint start = panel->GetViewStart();
    EXPECT_NEAR(start.x + mainClient.x / 2.0, expectedX, 2);
    EXPECT_NEAR(start.y + mainClient.y / 2.0, expectedY, 2);
}

// However large the space has grown, the overview shows the assembly with a
// cell around it, filling its window (a small assembly in a large space was
// a dot in a corner).
TEST_F(TileOverviewTest, TheAssemblyFillsTheOverviewInALargeSpace) {
    space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
    ASSERT_TRUE(space().AddTile(Location(15, 15, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(10, Location(), false);
    auto* overview = new QorTileOverviewWin(container, *host, *panel, wxPoint(410, 0), wxSize(90, 90));
    const wxImage picture = Picture(overview);
    const wxSize client = overview->GetClientSize();
    // The tile's cell is the middle third.
    EXPECT_EQ(PixelAt(picture, wxPoint(client.x / 2, client.y / 2)), wxColour(0, 160, 0));
    EXPECT_EQ(PixelAt(picture, wxPoint(client.x * 35 / 100, client.y * 65 / 100)), wxColour(0, 160, 0));
    EXPECT_NE(PixelAt(picture, wxPoint(client.x / 10, client.y / 10)), wxColour(0, 160, 0));
}

// Stepping back shrinks the part shown to what is left: after growing and
// going back to step 0, the seed fills the overview again.
TEST_F(TileOverviewTest, SteppingBackFramesTheOverviewOnWhatIsLeft) {
    QorTileOverviewWin* overview = OverviewOfOneTile();
    ASSERT_NE(overview, nullptr);
    const wxColour seed(0, 160, 0);
    const wxSize client = overview->GetClientSize();
    const wxPoint inSeedCell(client.x * 35 / 100, client.y * 65 / 100);
    EXPECT_EQ(PixelAt(Picture(overview), inSeedCell), seed);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(space().AdvanceOneStep());
    panel->ShowStep(true);
    wxMilliSleep(600);
    Picture(overview);
    while (space().CurrentStep() > 0) ASSERT_TRUE(space().UndoOneStep());
    panel->ShowStep(true);
    wxMilliSleep(600);
    const wxImage picture = Picture(overview);
    EXPECT_EQ(PixelAt(picture, wxPoint(client.x / 2, client.y / 2)), seed);
    EXPECT_EQ(PixelAt(picture, inSeedCell), seed);
    EXPECT_NE(PixelAt(picture, wxPoint(client.x / 10, client.y / 10)), seed);
}

TEST_F(TileOverviewTest, ClosingTheOverviewPaneUnchecksItsMenuItem) {
    auto* overview = new QorTileOverviewWin(container, *host, *panel);
    EXPECT_TRUE(overview->OnPaneClose());
    EXPECT_EQ(host->closedPanes, std::vector<int>{2197});
}

// However small the main view is beside the assembly, its frame stays in
// the overview and at least a few pixels a side, also at the assembly's
// corners; a zoom step keeps the overview's picture (only the frame moves).
TEST_F(TileOverviewTest, TheFrameStaysVisibleAndInsideHoweverSmallTheViewIs) {
    space().SetSpaceBounds(Location(-5000, -5000, 0), Location(5000, 5000, 0));
    ASSERT_TRUE(space().AddTile(Location(-3000, -3000, 0), space().TileSet().TileTypeAt(0)));
    ASSERT_TRUE(space().AddTile(Location(3000, 3000, 0), space().TileSet().TileTypeAt(1)));
    panel->OnSpaceReplaced();
    panel->SetZoom(100, Location(), false);  // a few cells of 6000 in view
    auto* overview = new QorTileOverviewWin(container, *host, *panel, wxPoint(410, 0), wxSize(120, 120));
    const wxRect all(overview->GetClientSize());
    Picture(overview);
    struct Case {
        const char* name;
        Location centre;
        double zoom;
    };
    const Case cases[] = {
        {"middle", Location(0, 0, 0), 100},
        {"bottom-left tile", Location(-3000, -3000, 0), 100},
        {"top-right tile", Location(3000, 3000, 0), 1},
        {"outside the tiles, at the bounds' corner", Location(5000, -5000, 0), 26},
        {"below one pixel a tile", Location(1000, 0, 0), 1.0 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetZoom(c.zoom, Location(), false);
        panel->CenterOn(c.centre);
        const wxRect frame = overview->ViewportFrame();
        ASSERT_FALSE(frame.IsEmpty());
        EXPECT_GE(frame.width, QorTileOverviewWin::kMinFrame);
        EXPECT_GE(frame.height, QorTileOverviewWin::kMinFrame);
        EXPECT_TRUE(all.Contains(frame.GetTopLeft()) && all.Contains(frame.GetBottomRight()))
            << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
        // Where the view is: the frame's middle over the centre's place in
        // the overview (cells -3001 .. 3001 over 120 pixels), as far as the
        // frame can stay inside.
        const double cellX = 120.0 * (c.centre.x + 3001 + 0.5) / 6003, cellY = 120.0 * (3001 - c.centre.y + 0.5) / 6003;
        const double middleX = frame.x + frame.width / 2.0, middleY = frame.y + frame.height / 2.0;
        EXPECT_NEAR(middleX, std::clamp(cellX, frame.width / 2.0, 120 - frame.width / 2.0), 2);
        EXPECT_NEAR(middleY, std::clamp(cellY, frame.height / 2.0, 120 - frame.height / 2.0), 2);
        Picture(overview);
        EXPECT_FALSE(overview->LastPaintReplayed()) << "the cells' picture does not change with the zoom";
    }
}

}  // namespace
