// The overview of the two-dimensional view: it keeps up with the main view's
// full and step-by-step refreshes and with tiles placed by hand, shows the
// main view's viewport as a frame, and centres the main view on a click.
#include "TileOverviewWin.h"
#include "TilePanelTestSupport.h"

#include <vector>

namespace {

// The overview draws the tiles of a full refresh at its next paint; steps
// drawn one by one meanwhile must not make it skip any of them.
TEST_F(TilePanelTest, OverviewKeepsUpWithFullAndStepRefreshesOfTheMainView) {
    space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
    ASSERT_TRUE(space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(10, Location(), false);
    auto* overview = new QorTileOverviewWin(container, *host, panel, wxPoint(410, 0), wxSize(200, 200));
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
        Render(overview, overview->GetClientSize());  // the cells are up to date
        for (bool full : c.refreshes) {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(space().AdvanceOneStep());
            panel->ShowStep(full);
        }
        wxImage kept = Render(overview, overview->GetClientSize());
        overview->Invalidate();
        wxImage rebuilt = Render(overview, overview->GetClientSize());
        EXPECT_TRUE(SameImage(kept, rebuilt));
        EXPECT_EQ(overview->lastStepDrawn.load(), space().CurrentStep());
    }
}

// A tile placed or removed by hand in the seed (the right-click list and the
// tile type window redraw its cells afterwards) reaches the overview at its
// next paint, although the step it belongs to was copied before.
TEST_F(TilePanelTest, OverviewShowsTheSeedEditedByHand) {
    space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
    ASSERT_TRUE(space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(10, Location(), false);
    auto* overview = new QorTileOverviewWin(container, *host, panel, wxPoint(410, 0), wxSize(200, 200));
    const struct {
        const char* name;
        Location at;
        int tileType;  // -1: remove the tile there
    } cases[] = {{"a tile placed", Location(-5, 3, 0), 1}, {"a tile removed", Location(0, 0, 0), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage before = Render(overview, overview->GetClientSize());
        if (c.tileType >= 0) {
            ASSERT_TRUE(space().AddTile(c.at, space().TileSet().TileTypeAt(size_t(c.tileType))));
        } else {
            ASSERT_TRUE(space().RemoveTile(c.at));
        }
        panel->RedrawAround(c.at, true);
        const wxImage kept = Render(overview, overview->GetClientSize());
        overview->Invalidate();
        const wxImage rebuilt = Render(overview, overview->GetClientSize());
        EXPECT_FALSE(SameImage(before, rebuilt)) << "the edit shows in a fresh overview";
        EXPECT_TRUE(SameImage(kept, rebuilt));
    }
}

TEST_F(TilePanelTest, OverviewShowsAFrameOnlyWhenTheMainViewDoesNotShowEverything) {
    auto* overview = new QorTileOverviewWin(container, *host, panel, wxPoint(410, 0), wxSize(100, 100));
    ASSERT_TRUE(space().AddTile(Location(4, 4, 0), space().TileSet().TileTypeAt(0)));
    auto blackPixels = [&] {
        wxImage image = Render(overview, overview->GetClientSize());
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
    wxImage scaled = Render(overview, overview->GetClientSize());
    wxSize client = overview->GetClientSize();
    EXPECT_EQ(PixelAt(scaled, wxPoint(client.x * 45 / 100, client.y * 55 / 100)), wxColour(0, 160, 0));

    panel->SetZoom(300, Location(), false);
    EXPECT_EQ(overview->TileSize(), 300);
    EXPECT_FALSE(overview->ViewportFrame().IsEmpty());
    EXPECT_GT(blackPixels(), 0);

    // A click in the overview centres the main view on that point of the canvas.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(client.x / 2, client.y / 2));
    up.SetEventObject(overview);
    overview->ProcessWindowEvent(up);
    wxSize mainClient = panel->GetClientSize();
    wxPoint start = panel->GetViewStart();
    EXPECT_NEAR(start.x + mainClient.x / 2, 1500, 2);
    EXPECT_NEAR(start.y + mainClient.y / 2, 1500, 2);
}

TEST_F(TilePanelTest, ClosingTheOverviewPaneUnchecksItsMenuItem) {
    auto* overview = new QorTileOverviewWin(container, *host, panel);
    EXPECT_TRUE(overview->OnPaneClose());
    EXPECT_EQ(host->closedPanes, std::vector<int>{2197});
}

}  // namespace
