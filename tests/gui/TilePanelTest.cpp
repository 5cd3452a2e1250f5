// The two-dimensional tile view in a small host frame: geometry, zoom by
// keys and wheel, scrolling, mouse-over and pinning, seed editing through the
// right-click list, rectangle selection of frontier locations, and
// incremental drawing against full paints.
#include "RightClickWin.h"
#include "ShortText.h"
#include "StepColour.h"
#include "TilePanel.h"
#include "TilePanelTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives the panel through synthetic keys, mouse events and direct calls, then reads the result
// from its geometry, from what the host frame and the message sink recorded, or from rendered
// pixels. A test that changes the space's bounds follows with UpdateCanvasSize or SetZoom, so the
// panel's canvas matches the space before coordinates are converted. Checks of drawing compare
// Render, a full paint at the current step, with DrawStepOver, which draws one step on top of an
// earlier image. The second kind depends on lastStepDrawn, so the order of renders and steps in
// those tests matters.
TEST_F(TilePanelTest, HigherYIsDrawnHigherOnTheCanvas) {
    space().SetSpaceBounds(Location(-3, -2, 0), Location(6, 7, 0));
    panel->UpdateCanvasSize(true, false);
    ASSERT_EQ(panel->TileSize(), 100);
    EXPECT_EQ(panel->CanvasWidth(), 1000);
    EXPECT_EQ(panel->CanvasHeight(), 1000);
    EXPECT_EQ(panel->LocationToPixel(Location(-3, 7, 0)), wxPoint(0, 0));
    EXPECT_EQ(panel->LocationToPixel(Location(-3, -2, 0)), wxPoint(0, 900));
    EXPECT_EQ(panel->LocationToPixel(Location(6, 7, 0)), wxPoint(900, 0));

    struct Case {
        int px, py;
        Location expected;
    };
    // Pixel (150, 250) lies in column 150 / 100 = 1 and row 250 / 100 = 2, so x = -3 + 1 = -2 and,
    // as rows count down from the top, y = 7 - 2 = 5. Pixel 99 still belongs to the first cell,
    // while 1000 and -1 are one pixel off the canvas and give a default Location.
    const Case cases[] = {
        {0, 0, Location(-3, 7, 0)},     {99, 99, Location(-3, 7, 0)}, {150, 250, Location(-2, 5, 0)},
        {999, 999, Location(6, -2, 0)}, {1000, 0, Location()},        {-1, 0, Location()},
        {0, 1000, Location()},
    };
    for (const Case& c : cases) {
        Location got = panel->PixelToLocation(c.px, c.py, false);
        EXPECT_EQ(got, c.expected) << c.px << "," << c.py;
        EXPECT_EQ(panel->PixelToLocation(c.px, c.py, true), got);  // the range is the whole space
    }
}

TEST_F(TilePanelTest, ZoomIsClampedAndGivesTheTileSize) {
    // Below one pixel a tile the zoom is the nearest power of two, and a
    // canvas pixel covers that many cells a side (of the ten columns 0 .. 9).
    struct Case {
        double zoom, applied;
        int tileSize;
        int canvasWidth;
    };
    // A fraction survives in the zoom but not in the tile size: 33.7 stays 33.7 and draws 33-pixel
    // tiles, so ten columns take 330 pixels. Below one the canvas width rounds up: 0.3 becomes
    // 0.25, four cells a pixel, and 10 / 4 = 2.5 needs 3 pixels. Out-of-range requests land on the
    // limits, 1000 above and 2 to the power -kMaxShift below.
    const Case cases[] = {{100, 100, 100, 1000}, {1, 1, 1, 10},      {0.5, 0.5, 1, 5},
                          {0.3, 0.25, 1, 3},     {33.7, 33.7, 33, 330}, {2000, 1000, 1000, 10000},
                          {-5, std::ldexp(1.0, -QorTilePanel::kMaxShift), 1, 1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(panel->SetZoom(c.zoom, Location(), false), c.applied);
        EXPECT_DOUBLE_EQ(panel->GetZoom(), c.applied);
        EXPECT_EQ(panel->TileSize(), c.tileSize);
        EXPECT_EQ(panel->CanvasWidth(), c.canvasWidth);
        // back() on an empty vector is undefined, so the test stops here if the host was never
        // told of a zoom.
        ASSERT_FALSE(host->zoomsShown.empty());
        EXPECT_DOUBLE_EQ(host->zoomsShown.back(), c.applied);
    }
}

// From 25 up the keys move along multiples of 25, so 990 goes up to 1000 and then down to 975. The
// two loops run on from each other: the first ends at 0.5, where the second starts climbing.
TEST_F(TilePanelTest, PlusAndMinusKeysStepTheZoomWithinItsLimits) {
    panel->SetZoom(990, Location(), false);
    Key('+');
    EXPECT_DOUBLE_EQ(panel->GetZoom(), 1000);
    Key('-');
    EXPECT_DOUBLE_EQ(panel->GetZoom(), 975);
    // Below 25: 16 and the powers of two, on below one pixel a tile.
    panel->SetZoom(20, Location(), false);
    for (double step : {16.0, 8.0, 4.0, 2.0, 1.0, 0.5}) {
        Key('-');
        EXPECT_DOUBLE_EQ(panel->GetZoom(), step);
    }
    // The way up passes from 16 to 25, not to 32, because the powers of two end where the steps of
    // 25 begin.
    for (double step : {1.0, 2.0, 4.0, 8.0, 16.0, 25.0, 50.0}) {
        Key('+');
        EXPECT_DOUBLE_EQ(panel->GetZoom(), step);
    }
    const double lowest = std::ldexp(1.0, -QorTilePanel::kMaxShift);
    panel->SetZoom(lowest, Location(), false);
    Key('-');
    EXPECT_DOUBLE_EQ(panel->GetZoom(), lowest);
    // A key with no zoom meaning must leave the zoom alone.
    Key('Q');
    EXPECT_DOUBLE_EQ(panel->GetZoom(), lowest);
}

// The 45 is added to or taken from the zoom, not multiplied in: 100 becomes 145 or 55. Below one
// pixel a tile each notch is a factor of two, so two notches down take 0.25 to 1/16 and three up
// take it to 2.
TEST_F(TilePanelTest, WheelNotchesZoomByFortyFivePercent) {
    struct Case {
        int rotation;
        double expected;
    };
    // From one pixel a tile down, a notch halves or doubles.
    struct From {
        double zoom;
        Case c;
    };
    // A notch is a rotation of 120. Three notches down from 100 would give 100 - 135 = -35, and
    // the expected result stops at 1 instead of going on below one pixel a tile. A rotation of 60
    // is half a notch and changes nothing.
    const From cases[] = {{100, {120, 145}}, {100, {-120, 55}}, {100, {-360, 1}}, {100, {60, 100}},
                          {1, {-120, 0.5}},  {0.25, {-240, 1.0 / 16}}, {0.25, {360, 2}}};
    for (const auto& [from, c] : cases) {
        panel->SetZoom(from, Location(), false);
        Wheel(c.rotation, wxPoint(50, 50));
        EXPECT_DOUBLE_EQ(panel->GetZoom(), c.expected) << c.rotation;
    }
}

// The space is widened to 100 by 100 cells so that the canvas is far larger than the window and
// the view has room to scroll. Without that room the panel could not move the canvas to hold the
// cell under the pointer.
TEST_F(TilePanelTest, WheelKeepsTheLocationUnderThePointer) {
    space().SetSpaceBounds(Location(0, 0, 0), Location(99, 99, 0));
    panel->UpdateCanvasSize(true, false);
    panel->ScrollToCenter(Location(50, 50, 0));
    wxPoint pointer(150, 120);
    Location before = UnderClient(pointer);
    ASSERT_TRUE(before.IsSet());
    Wheel(120, pointer);
    EXPECT_DOUBLE_EQ(panel->GetZoom(), 145);
    EXPECT_EQ(UnderClient(pointer), before);
}

TEST_F(TilePanelTest, ScrollToCenterPutsTheCellInTheMiddleAtEveryZoom) {
    // Also when a cell is larger than the window: the centred cell used to
    // land a window height below the middle there, out of sight.
    space().SetSpaceBounds(Location(0, 0, 0), Location(99, 99, 0));
    for (double zoom : {10.0, 100.0, 500.0}) {
        SCOPED_TRACE(zoom);
        panel->SetZoom(zoom, Location(), false);
        // Read after SetZoom, since scrollbars that come or go with the canvas size can change the
        // client area.
        wxSize client = panel->GetClientSize();
        panel->ScrollToCenter(Location(40, 60, 0));
        const int s = panel->TileSize();
        // LocationToPixel gives the cell's top left corner, so half a tile is added to reach its
        // middle. The tolerance of one pixel below allows for the halves lost in integer division.
        wxPoint centre = panel->CalcScrolledPosition(panel->LocationToPixel(Location(40, 60, 0))) + wxPoint(s / 2, s / 2);
        EXPECT_NEAR(centre.x, client.x / 2, 1);
        EXPECT_NEAR(centre.y, client.y / 2, 1);
    }
}

// Pixels are counted from the left column and the top row, so growth there moves the cells already
// present: 40 new columns on the left shift them 4000 pixels right, and 21 new rows on top shift
// them 2100 pixels down. The scroll position has to move by as much to keep the same cell in the
// middle.
TEST_F(TilePanelTest, GrowingBoundsKeepsTheViewWhereItWas) {
    space().SetSpaceBounds(Location(0, 0, 0), Location(99, 99, 0));
    panel->UpdateCanvasSize(true, false);
    panel->ScrollToCenter(Location(50, 50, 0));
    wxSize client = panel->GetClientSize();
    wxPoint middle(client.x / 2, client.y / 2);
    Location before = UnderClient(middle);
    space().SetSpaceBounds(Location(-40, -30, 0), Location(130, 120, 0));
    panel->UpdateCanvasSize(true, true);
    Location after = UnderClient(middle);
    EXPECT_LE(std::abs(after.x - before.x), 1);
    EXPECT_LE(std::abs(after.y - before.y), 1);
    // UpdateCanvasSize ran twice here but one change is counted; the two calls differ in their
    // second argument.
    EXPECT_EQ(host->canvasChanges, 1);
    ASSERT_FALSE(sink.debug.empty());
    // The bounds are inclusive: -40 to 130 is 171 columns and -30 to 120 is 151 rows, each 100
    // pixels.
    EXPECT_EQ(sink.debug.back(), "Setting canvas size to 17100 x 15100 for tilesize 100 and dims (-40, -30) x (130, 120)\n");
}

TEST_F(TilePanelTest, GrowingBoundsKeepsTheViewAlsoAtTheCanvasEdges) {
    // A view at the top edge while the space grows at the bottom and left,
    // and one at the bottom edge while it grows at the top and right: the
    // location in the middle of the view stays there.
    struct Case {
        Location centre, grownMin, grownMax;
    } cases[] = {
        {Location(3, 96, 0), Location(-40, -30, 0), Location(99, 99, 0)},
        {Location(96, 3, 0), Location(0, 0, 0), Location(140, 130, 0)},
    };
    // Each case shifts the old cells along one axis only. The first adds 40 columns on the left,
    // 4000 pixels, and its new rows at the bottom move nothing; the second adds 31 rows on top,
    // 3100 pixels, and its new columns on the right move nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y);
        // Back to the small space first, so that the second case does not start from the bounds
        // the first one grew to.
        space().SetSpaceBounds(Location(0, 0, 0), Location(99, 99, 0));
        panel->UpdateCanvasSize(true, false);
        panel->ScrollToCenter(c.centre);
        wxSize client = panel->GetClientSize();
        wxPoint middle(client.x / 2, client.y / 2);
        Location before = UnderClient(middle);
        ASSERT_TRUE(before.IsSet());
        space().SetSpaceBounds(c.grownMin, c.grownMax);
        panel->UpdateCanvasSize(true, false);
        Location after = UnderClient(middle);
        EXPECT_LE(std::abs(after.x - before.x), 1);
        EXPECT_LE(std::abs(after.y - before.y), 1);
    }
}

// Two outputs are followed separately: MouseOverText tracks the pointer at all times, while the
// location sent to the host stays on the pinned cell until the pin is released.
TEST_F(TilePanelTest, PointerTracksPinsAndUnpins) {
    panel->SetZoom(30, Location(), false);
    Mouse(wxEVT_MOTION, Middle(Location(2, 2, 0)));
    EXPECT_EQ(panel->MouseOverText(), "X:2   Y:2");
    ASSERT_FALSE(host->locationsShown.empty());
    EXPECT_EQ(host->locationsShown.back(), Location(2, 2, 0));

    // A click without motion pins the location; the "Tile Type" window keeps it.
    Mouse(wxEVT_LEFT_DOWN, Middle(Location(2, 2, 0)), true);
    Mouse(wxEVT_LEFT_UP, Middle(Location(2, 2, 0)));
    EXPECT_EQ(panel->pinned, Location(2, 2, 0));
    Mouse(wxEVT_MOTION, Middle(Location(5, 6, 0)));
    EXPECT_EQ(panel->MouseOverText(), "X:5   Y:6");
    EXPECT_EQ(host->locationsShown.back(), Location(2, 2, 0));

    // A drag unpins.
    Mouse(wxEVT_LEFT_DOWN, Middle(Location(5, 6, 0)), true);
    Mouse(wxEVT_MOTION, Middle(Location(6, 6, 0)), true);
    Mouse(wxEVT_LEFT_UP, Middle(Location(6, 6, 0)));
    EXPECT_TRUE(panel->pinned.AnyUnset());

    // With no pin left, leaving the window clears both outputs: the text becomes empty and the
    // host is sent an unset location.
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_EQ(panel->MouseOverText(), "");
    EXPECT_TRUE(host->locationsShown.back().AnyUnset());
    EXPECT_GT(host->statusRefreshes, 0);
}

TEST_F(TilePanelTest, EscapeClosesTheRightClickListWithoutAChoice) {
    // Message boxes are recorded in boxes, which lets the test assert at the end that none was
    // raised.
    QorScriptedQuestions scripted;
    InstallQuestions(&scripted);
    context.enhancementsEnabled = 1;
    panel->SetZoom(30, Location(), false);
    panel->RefillRightClickList();
    QorRightClickWin* popup = panel->RightClickWindow();
    const Location at(3, 3, 0);
    Mouse(wxEVT_MOTION, Middle(at));
    Mouse(wxEVT_RIGHT_DOWN, Middle(at), false, true);
    ASSERT_TRUE(popup->IsShown());
    // Arrow keys only mark an entry; Escape closes without placing it.
    auto key = [&](int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(popup->List());
        popup->List()->ProcessWindowEvent(event);
    };
    key(WXK_DOWN);
    key(WXK_ESCAPE);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(space().TileAt(at), nullptr);
    // The next click in the view places nothing either.
    Mouse(wxEVT_LEFT_DOWN, Middle(at), true);
    Mouse(wxEVT_LEFT_UP, Middle(at));
    EXPECT_EQ(space().TileAt(at), nullptr);
    EXPECT_TRUE(scripted.boxes.empty());
    InstallQuestions(nullptr);
}

// Entry 0 stands for no tile and the tile types follow, so entry 2 is the second type, "B". A tile
// already in the cell may be replaced while the step is 0. After a step the list still opens, and
// the refusal comes only when an entry is chosen.
TEST_F(TilePanelTest, RightClickListEditsTheSeedAtStepZeroOnly) {
    QorScriptedQuestions scripted;
    InstallQuestions(&scripted);
    context.enhancementsEnabled = 1;
    panel->SetZoom(30, Location(), false);
    panel->RefillRightClickList();
    QorRightClickWin* popup = panel->RightClickWindow();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->List()->GetCount(), 3u);
    EXPECT_EQ(popup->List()->GetString(0), "<empty>");
    EXPECT_EQ(popup->List()->GetString(1), "A");
    EXPECT_EQ(popup->List()->GetString(2), "B");

    const Location at(3, 3, 0);
    auto rightClick = [&] {
        Mouse(wxEVT_MOTION, Middle(at));
        Mouse(wxEVT_RIGHT_DOWN, Middle(at), false, true);
    };
    // SetSelection does not send an event in wxWidgets, so the list box event a real click would
    // cause is built and delivered by hand.
    auto choose = [&](int index) {
        popup->List()->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, popup->List()->GetId());
        event.SetInt(index);
        event.SetEventObject(popup->List());
        popup->List()->ProcessWindowEvent(event);
    };

    rightClick();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->List()->GetSelection(), 0);
    choose(2);
    EXPECT_FALSE(popup->IsShown());
    ASSERT_NE(space().TileAt(at), nullptr);
    EXPECT_EQ(space().TileAt(at)->name, "B");
    EXPECT_EQ(host->locationsShown.back(), at);

    rightClick();
    EXPECT_EQ(popup->List()->GetSelection(), 2);  // what is there
    choose(1);
    ASSERT_NE(space().TileAt(at), nullptr);
    EXPECT_EQ(space().TileAt(at)->name, "A");
    EXPECT_TRUE(scripted.boxes.empty());

    ASSERT_TRUE(space().AdvanceOneStep());
    ASSERT_EQ(space().CurrentStep(), 1u);
    rightClick();
    ASSERT_TRUE(popup->IsShown());
    // Asks for the tile to be removed at step 1: one box must appear and the "A" placed earlier
    // must stay.
    choose(0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].caption, "Unable to modify assembly");
    EXPECT_EQ(scripted.boxes[0].text,
              "The tile assembly can only be manually\nmodified in the seed state (i.e. before\nany simulation steps)");
    ASSERT_NE(space().TileAt(at), nullptr);
    EXPECT_EQ(space().TileAt(at)->name, "A");

    // Without the enhancements the right click does nothing.
    context.enhancementsEnabled = 0;
    rightClick();
    EXPECT_FALSE(popup->IsShown());
}

// The name has 1 + 100000 + 3 = 100004 characters. The list shows it cut in the middle with both
// ends kept, so choosing and preselecting must work by position and not by the text shown. The
// type is added before RefillRightClickList, which makes it entry 3.
TEST_F(TilePanelTest, TheRightClickListShowsALongNameShortenedAndPlacesItsTileType) {
    const std::string longName = "L" + std::string(100000, 'n') + "end";
    space().TileSet().AddTileType(SquareTile(longName, 0, 0, 160), false);
    context.enhancementsEnabled = 1;
    panel->SetZoom(30, Location(), false);
    panel->RefillRightClickList();
    QorRightClickWin* popup = panel->RightClickWindow();
    ASSERT_EQ(popup->List()->GetCount(), 4u);
    const wxString shown = popup->List()->GetString(3);
    EXPECT_EQ(shown.length(), kShownTextLimit);
    EXPECT_TRUE(shown.StartsWith("Lnnn") && shown.EndsWith("nnend") && shown.Contains("..."));

    const Location at(3, 3, 0);
    Mouse(wxEVT_MOTION, Middle(at));
    Mouse(wxEVT_RIGHT_DOWN, Middle(at), false, true);
    popup->Choose(3);
    ASSERT_NE(space().TileAt(at), nullptr);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both long strings.
    EXPECT_TRUE(space().TileAt(at)->name == longName);
    Mouse(wxEVT_RIGHT_DOWN, Middle(at), false, true);
    EXPECT_EQ(popup->List()->GetSelection(), 3);  // what is there
    popup->Dismiss();
}

// The band runs from the middle of (2,5) to the middle of (6,1), so only the cells with x from 3
// to 5 and y from 2 to 4 lie wholly inside. Tiles sit where x + y is even, which leaves five
// frontier cells there.
TEST_F(TilePanelTest, RectangleSelectionSwitchesOnlyEnclosedFrontierCells) {
    // A checkerboard of tiles makes every other cell a frontier location.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if ((x + y) % 2 == 0) {
                ASSERT_TRUE(space().AddTile(Location(x, y, 0), space().TileSet().TileTypeAt(0)));
            }
    panel->SetZoom(30, Location(), false);
    panel->selectionMode = 1;
    ASSERT_TRUE(space().IsFrontierOrDead(Location(2, 3, 0)));

    // The left button switches cells off and the right one switches them on again. The release
    // carries no held button, and the change is reported once for the whole drag, not once for
    // each motion.
    auto drag = [&](bool right) {
        Mouse(right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, Middle(Location(2, 5, 0)), !right, right);
        Mouse(wxEVT_MOTION, Middle(Location(4, 3, 0)), !right, right);
        Mouse(wxEVT_MOTION, Middle(Location(6, 1, 0)), !right, right);
        Mouse(right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, Middle(Location(6, 1, 0)));
    };
    sink.output.clear();
    drag(false);
    std::vector<Location> dead(space().Dead().begin(), space().Dead().end());
    // Listed row by row from the lowest y, and by x within a row; the dead set is compared in its
    // own iteration order, so this order is part of the check.
    const std::vector<Location> enclosed = {Location(3, 2, 0), Location(5, 2, 0), Location(4, 3, 0),
                                            Location(3, 4, 0), Location(5, 4, 0)};
    EXPECT_EQ(dead, enclosed);
    for (const Location& l : enclosed) {
        EXPECT_EQ(space().GetCellValue(l), DeadCell);
        EXPECT_FALSE(space().Frontier().Contains(l));
    }
    // Frontier cells on the four sides of the band are cut through the middle, and a partly
    // covered cell must not be switched.
    for (const Location& l : {Location(2, 3, 0), Location(6, 3, 0), Location(4, 1, 0), Location(4, 5, 0)})
        EXPECT_EQ(space().GetCellValue(l), FrontierCell);
    ASSERT_EQ(sink.output.size(), 1u);
    EXPECT_EQ(sink.output[0], "Frontier locations (3,2) (5,2) (4,3) (3,4) (5,4)  were turned off.\n");

    drag(true);
    EXPECT_EQ(space().Dead().begin(), space().Dead().end());
    for (const Location& l : enclosed) EXPECT_EQ(space().GetCellValue(l), FrontierCell);
    ASSERT_EQ(sink.output.size(), 2u);
    EXPECT_EQ(sink.output[1], "Frontier locations (3,2) (5,2) (4,3) (3,4) (5,4)  were turned on.\n");

    // A band that encloses no frontier cell writes nothing.
    Mouse(wxEVT_LEFT_DOWN, Middle(Location(2, 5, 0)), true);
    // The band ends in the middle of (3,4), a frontier cell, so it covers only a corner of that
    // cell.
    Mouse(wxEVT_MOTION, Middle(Location(3, 4, 0)), true);
    Mouse(wxEVT_LEFT_UP, Middle(Location(3, 4, 0)));
    EXPECT_EQ(sink.output.size(), 2u);
}

// Drawing a single step over the old picture must give the same pixels as painting everything, in
// both directions. Tiles, and the frontier around them, therefore have to be both added and taken
// away correctly.
TEST_F(TilePanelTest, IncrementalStepsMatchFullPaintsForwardAndBackward) {
    space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
    ASSERT_TRUE(space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(10, Location(), false);
    ASSERT_TRUE(space().AdvanceOneStep());
    ASSERT_TRUE(space().AdvanceOneStep());

    wxImage atTwo = Render(panel);
    EXPECT_EQ(panel->lastStepDrawn.load(), 2u);
    ASSERT_TRUE(space().UndoOneStep());
    // Drawn before the next Render, while lastStepDrawn is still 2: a step to draw that is below
    // it tells the panel to restore cells instead of adding them.
    wxImage undone = DrawStepOver(atTwo, 1);
    EXPECT_EQ(panel->lastStepDrawn.load(), 2u);  // still marks the backward direction
    wxImage atOne = Render(panel);
    // Without a visible difference between the two steps, the comparisons around it would pass
    // even if nothing were drawn.
    EXPECT_FALSE(SameImage(atOne, atTwo));
    EXPECT_TRUE(SameImage(undone, atOne));

    ASSERT_TRUE(space().AdvanceOneStep());  // replays step 2
    EXPECT_TRUE(SameImage(DrawStepOver(atOne, 2), atTwo));
    EXPECT_EQ(panel->lastStepDrawn.load(), 2u);
}

// The list leaves out the step already shown and ends with the current one. Equal steps still give
// that one step, so an empty list can mean only that a full repaint is due: from 0 to 64 is 64
// steps, one over the limit of 63.
TEST(TilePanelSteps, StepsToDrawCoverTheGapInDrawingOrder) {
    struct Case {
        unsigned shown, current;
        std::vector<unsigned> steps;
    } cases[] = {
        {10, 13, {11, 12, 13}},  // forwards: the new values of each step
        {13, 10, {12, 11, 10}},  // backwards: DrawStepOn(t) restores step t + 1
        {7, 7, {7}},
        {0, 64, {}},  // more than the limit: repaint instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " -> " << c.current);
        std::vector<unsigned> steps = QorTilePanel::StepsToDraw(c.shown, c.current, 63);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(TilePanelTest, SeveralMissedStepsDrawnInTurnMatchAFullPaint) {
    space().SetSpaceBounds(Location(-20, -20, 0), Location(20, 20, 0));
    ASSERT_TRUE(space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(10, Location(), false);
    wxImage atZero = Render(panel);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(space().AdvanceOneStep());
    wxImage atThree = Render(panel);
    // The full paint at step 3 moved lastStepDrawn on to 3, which would make steps 1 and 2 look
    // like steps back. Setting it to the step atZero shows makes them count as forward.
    panel->lastStepDrawn = 0;
    wxImage drawn = atZero;
    for (unsigned t : QorTilePanel::StepsToDraw(0, 3, 64)) drawn = DrawStepOver(drawn, t);
    EXPECT_TRUE(SameImage(drawn, atThree));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(space().UndoOneStep());
    // No reset is needed here: the forward draws have brought lastStepDrawn to 3, above the steps
    // 2, 1 and 0 drawn on the way back.
    for (unsigned t : QorTilePanel::StepsToDraw(3, 0, 64)) drawn = DrawStepOver(drawn, t);
    EXPECT_TRUE(SameImage(drawn, atZero));
}

// Both ways of drawing are checked, the full paint and the single step. With the option off the
// step must paint the background colour over the cell, not just skip it, or an old frontier mark
// would stay on screen.
TEST_F(TilePanelTest, FrontierCellsAreDrawnEmptyWhileShowFrontierIsOff) {
    ASSERT_TRUE(space().AddTile(Location(4, 4, 0), space().TileSet().TileTypeAt(0)));
    panel->SetZoom(20, Location(), false);
    const wxPoint frontierCell = panel->LocationToPixel(Location(4, 5, 0)) + wxPoint(10, 10);
    ASSERT_TRUE(space().IsFrontierOrDead(Location(4, 5, 0)));
    wxImage blank(panel->CanvasWidth(), panel->CanvasHeight());
    // Magenta is neither of the expected colours, so a cell that the step leaves unpainted fails
    // in both cases.
    blank.SetRGB(wxRect(wxPoint(0, 0), blank.GetSize()), 255, 0, 255);

    struct Case {
        bool showFrontier;
        wxColour expected;
    };
    const Case cases[] = {{true, wxColour(0, 0, 255)}, {false, context.BackgroundColour()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showFrontier);
        panel->showFrontier = c.showFrontier;
        EXPECT_EQ(PixelAt(Render(panel), frontierCell), c.expected);
        panel->lastStepDrawn = 0;
        EXPECT_EQ(PixelAt(DrawStepOver(blank, 0), frontierCell), c.expected);
    }
}

// "Colour by attachment step": each tile in the colour of its step on the
// ramp up to the step shown, the seed grey; switched off, the tile colours.
TEST_F(TilePanelTest, ColourByStepShadesEachTileByTheStepItAttachedAt) {
    ASSERT_TRUE(space().AddTile(Location(4, 4, 0), space().TileSet().TileTypeAt(0)));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(space().AdvanceOneStep());
    panel->SetZoom(20, Location(), false);
    std::vector<Location> tiles;
    // The scan covers the whole space, whose columns and rows run from 0 to 9.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if (space().TileAt(Location(x, y, 0))) tiles.push_back(Location(x, y, 0));
    ASSERT_GE(tiles.size(), 4u);
    // The ramp is scaled to the step shown, so a tile's shade depends on this value as well as on
    // its own step and changes as the assembly grows.
    const uint32_t last = space().CurrentStep();
    auto middle = [&](const Location& l) { return panel->LocationToPixel(l) + wxPoint(10, 10); };

    context.colourByStep = true;
    const wxImage shaded = Render(panel);
    context.colourByStep = false;
    const wxImage plain = Render(panel);
    for (const Location& l : tiles) {
        const uint32_t step = space().Cells().Step(l);
        SCOPED_TRACE(testing::Message() << "step " << step);
        // The expected shade comes from the same StepColour function, so this loop checks that the
        // panel uses the right step for each tile, not the ramp itself. The fixed grey at the end
        // pins the seed's colour independently.
        const QorColour shade = StepColour(step, last);
        EXPECT_EQ(PixelAt(shaded, middle(l)), wxColour(shade.red, shade.green, shade.blue));
        const QorColour own = space().TileAt(l)->tileColour;
        EXPECT_EQ(PixelAt(plain, middle(l)), wxColour(own.red, own.green, own.blue));
    }
    EXPECT_EQ(PixelAt(shaded, middle(Location(4, 4, 0))), wxColour(150, 150, 150));
}

}  // namespace
