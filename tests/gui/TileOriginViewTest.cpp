// Where a tile came from, in the window: the status line names the step,
// the temperature and the sides that bound the tile clicked; "Colour by
// attachment step" is kept with the other Appearance settings.
#include "ProgramTestSupport.h"

#include "ChangeWalk.h"
#include "PanelBase.h"

#include <fstream>
#include <sstream>

namespace {

class TileOriginViewTest : public QorProgramTest {
protected:
    std::string Status(int field) { return frame->GetStatusBar()->GetStatusText(field).utf8_string(); }
    // The status line once it was written again (it is written at most so often).
    std::string StatusAfterClickOn(const Location& at) {
        // A click pins the cell under the pointer.
        frame->MainView()->mouseOver = at;
        frame->MainView()->pinned = at;
        frame->RefreshStatusLine();
        PumpEvents(400);
        return Status(4);
    }
};

TEST_F(TileOriginViewTest, TheStatusLineSaysWhereTheClickedTileCameFrom) {
    wxGetApp().SetStartArguments({ExamplePath("sierpinski.tdp").utf8_string(), "--seed", "3", "--step", "40"});
    StartProgram();
    ASSERT_TRUE(WaitForStop());
    // The tile of step 40, and the seed's corner tile.
    Location last;
    {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        const QorTileSpace& space = wxGetApp().TileSpace();
        ASSERT_EQ(space.CurrentStep(), 40u);
        WalkChanges(
            space.History(), 40, 40, QorBox::Everything(), QorWalkDirection::Forward,
            [&](uint32_t, const QorCellChange& change, int32_t) { last = change.At(); }, TileGroup);
    }
    ASSERT_TRUE(last.IsSet());
    const std::string said = StatusAfterClickOn(last);
    EXPECT_NE(said.find("   step 40 (tau 2): "), std::string::npos) << said;
    const std::string seed = StatusAfterClickOn(Location(0, 0, 0));
    EXPECT_TRUE(seed.size() >= 20 && seed.substr(seed.size() - 20) == "   seed tile (tau 2)") << seed;
    // An empty cell says nothing of an origin.
    EXPECT_EQ(StatusAfterClickOn(Location(-5, -5, 0)).find("step"), std::string::npos);
}

TEST_F(TileOriginViewTest, ColourByAttachmentStepIsKeptWithTheSettings) {
    StartProgram();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar->FindItem(ID_ColourByStep), nullptr);
    EXPECT_FALSE(bar->IsChecked(ID_ColourByStep));
    bar->Check(ID_ColourByStep, true);
    Command(ID_ColourByStep, true);
    EXPECT_TRUE(wxGetApp().Context().colourByStep.load());
    wxGetApp().SaveSettingsIfLoaded();
    std::ifstream store((configHome + "/Qor/Qor.conf").utf8_string());
    std::stringstream text;
    text << store.rdbuf();
    EXPECT_NE(text.str().find("\ncolourByStep=1\n"), std::string::npos) << text.str();
    // The next start reads it back and checks the item.
    wxGetApp().Shutdown();
    PumpEvents(20);
    StartProgram();
    EXPECT_TRUE(wxGetApp().Context().colourByStep.load());
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_ColourByStep));
}

}  // namespace
