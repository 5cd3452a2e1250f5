// What keeps the assembly in sight and the keys working in a running Qor: the
// run and zoom keys whatever window has the keyboard, zoom commands that keep
// the middle of the view and stop quietly at the lowest step, "Zoom to fit",
// "Follow growth", and a restored system centred on its seed.
#include "PanelBase.h"
#include "ProgramFrames.h"
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"
#include "TilePanel.h"

#include <wx/textfile.h>

#include <cmath>

namespace {

class AssemblyInSightTest : public QorProgramTest {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        frame->SetSize(1000, 760);
        PumpEvents(200);
        view = dynamic_cast<QorTilePanel*>(frame->MainView());
        ASSERT_NE(view, nullptr);
    }
    void LoadExample(const wxString& name) { QorProgramTest::LoadExample(name, 200); }
    unsigned Step() {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        return wxGetApp().TileSpace().CurrentStep();
    }
    void GrowToTheEnd() {
        Command(ID_FastForward);
        PumpEvents(30000, [this] { return frame->GetRunMode() == RunStop; });
        PumpEvents(100);
    }
    // A key as the toolkit sends it to the frame first, from `source`.
    void PressOn(wxWindow* source, int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetControlDown(modifiers & wxMOD_CONTROL);
        event.SetShiftDown(modifiers & wxMOD_SHIFT);
        event.SetEventObject(source);
        frame->ProcessWindowEvent(event);
        PumpEvents(50);
    }
    // The location under the middle of the view's visible part.
    Location Middle() {
        wxSize client = view->GetClientSize();
        wxPoint start = view->GetViewStart();
        return view->PixelToLocation(start.x + client.x / 2, start.y + client.y / 2, true);
    }
    // Whether the whole cell of a location lies in the visible part.
    bool Visible(const Location& at) {
        wxPoint cell = view->CalcScrolledPosition(view->LocationToPixel(at));
        wxSize client = view->GetClientSize();
        int s = view->TileSize();
        return cell.x >= 0 && cell.y >= 0 && cell.x + s <= client.x && cell.y + s <= client.y;
    }

    QorTilePanel* view = nullptr;
};

TEST_F(AssemblyInSightTest, RunAndZoomKeysWorkWhateverWindowHasTheKeyboard) {
    Start();
    LoadExample("sierpinski.tdp");
    ASSERT_EQ(Step(), 0u);
    // The Output pane, a text field, would take Ctrl-Right for itself.
    PressOn(frame->OutputText(), WXK_RIGHT, wxMOD_CONTROL);
    PumpEvents(2000, [this] { return Step() == 1; });
    EXPECT_EQ(Step(), 1u);

    const double zoom = view->GetZoom();
    PressOn(frame->OutputText(), '=', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom + 25);
    PressOn(frame->OutputText(), '-', wxMOD_CONTROL);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom);

    // "-" and "+" alone zoom from the view, and are text in a text field.
    PressOn(view, '-', wxMOD_NONE);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom - 25);
    PressOn(view, '+', wxMOD_SHIFT);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom);
    PressOn(frame->ZoomField(), '-', wxMOD_NONE);
    EXPECT_DOUBLE_EQ(view->GetZoom(), zoom);

    // Ctrl-Shift-Right is left to the text field (it selects words there).
    PressOn(frame->OutputText(), WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT);
    PumpEvents(200);
    EXPECT_EQ(Step(), 1u);

    PressOn(frame->ZoomField(), WXK_UP, wxMOD_CONTROL);
    PumpEvents(30000, [this] { return frame->GetRunMode() == RunStop && Step() > 1; });
    EXPECT_EQ(Step(), 1088u);
}

TEST_F(AssemblyInSightTest, ZoomCommandsKeepTheMiddleAndStopQuietlyAtTheLowestStep) {
    Start();
    LoadExample("sierpinski.tdp");
    GrowToTheEnd();
    view->ScrollToCenter(Location(20, 10, 0));
    const Location middle = Middle();
    for (int id : {ID_ZoomIn, ID_ZoomIn, ID_ZoomIn, ID_ZoomOut, ID_ZoomOut}) {
        Command(id);
        SCOPED_TRACE(view->GetZoom());
        Location now = Middle();
        EXPECT_LE(std::abs(now.x - middle.x), 1);
        EXPECT_LE(std::abs(now.y - middle.y), 1);
    }
    // 75% -> 50% -> 25%, then the powers of two from 16 down, below one
    // pixel a tile; at the lowest step no box, the zoom stays.
    const double steps[] = {50, 25, 16, 8, 4, 2, 1, 0.5, 0.25};
    for (double step : steps) {
        Command(ID_ZoomOut);
        EXPECT_DOUBLE_EQ(view->GetZoom(), step);
    }
    EXPECT_EQ(frame->ZoomField()->GetValue(), "0.25%");
    Command(ID_ZoomIn);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 0.5);
    view->SetZoom(0, Location(), false);
    const double lowest = view->GetZoom();
    EXPECT_DOUBLE_EQ(lowest, std::ldexp(1.0, -QorTilePanel::kMaxShift));
    Command(ID_ZoomOut);
    EXPECT_DOUBLE_EQ(view->GetZoom(), lowest);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
}

TEST_F(AssemblyInSightTest, ZoomToFitBringsEveryTileIntoView) {
    Start();
    LoadExample("sierpinski.tdp");
    GrowToTheEnd();
    view->SetZoom(400, Location(), false);
    view->ScrollToCenter(Location(-8, 18, 0));
    ASSERT_FALSE(Visible(Location(31, 0, 0)));
    Command(ID_ZoomToFit);
    PumpEvents(50);
    for (Location corner : {Location(0, 0, 0), Location(32, 0, 0), Location(0, 32, 0), Location(32, 32, 0)}) {
        SCOPED_TRACE(corner.x * 100 + corner.y);
        EXPECT_TRUE(Visible(corner));
    }
    // Fitted, not merely shrunk: the tiles fill the shorter side of the view.
    EXPECT_GT(35 * view->TileSize(), std::min(view->GetClientSize().x, view->GetClientSize().y) * 8 / 10);
    EXPECT_EQ(frame->ZoomField()->GetValue(), wxString::Format("%.0f%%", view->GetZoom()));
}

TEST_F(AssemblyInSightTest, FollowGrowthKeepsTheNewestTileInSight) {
    Start();
    LoadExample("counter.tdp");
    ASSERT_TRUE(wxGetApp().Context().followGrowth);  // on by default
    view->SetZoom(300, Location(), false);
    for (int i = 0; i < 120; ++i) {
        Command(ID_Forward);
        PumpEvents(2000, [&] { return Step() == unsigned(i + 1) && frame->GetRunMode() == RunStop; });
    }
    PumpEvents(100);
    Location newest;
    {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        const QorTileSpace& space = wxGetApp().TileSpace();
        for (size_t i = 0; i < space.GroupCount(space.CurrentStep(), TileGroup); ++i)
            newest = space.GroupChangeAt(space.CurrentStep(), i, TileGroup)->At();
    }
    ASSERT_TRUE(newest.IsSet());
    EXPECT_TRUE(Visible(newest));

    // Turned off, the view stays where the user put it.
    Command(ID_FollowGrowth, false);
    EXPECT_FALSE(wxGetApp().Context().followGrowth);
    view->ScrollToCenter(Location(-8, -8, 0));
    const wxPoint start = view->GetViewStart();
    Command(ID_Forward);
    PumpEvents(2000, [&] { return Step() == 121 && frame->GetRunMode() == RunStop; });
    PumpEvents(100);
    EXPECT_EQ(view->GetViewStart(), start);
}

TEST_F(AssemblyInSightTest, ARestoredSystemShowsItsSeedInTheMiddle) {
    wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxTextFile store(configHome + "/Qor/Qor.conf");
    store.Create();
    store.AddLine("tdsFile=" + ExamplePath("sierpinski.tds"));
    store.AddLine("tdpFile=" + ExamplePath("sierpinski.tdp"));
    store.Write();
    Start();
    Location anchor;
    {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        anchor = wxGetApp().TileSpace().SeedAnchor();
    }
    ASSERT_TRUE(anchor.IsSet());
    EXPECT_TRUE(Visible(anchor));
    Location middle = Middle();
    EXPECT_LE(std::abs(middle.x - anchor.x), 1);
    EXPECT_LE(std::abs(middle.y - anchor.y), 1);
    // A new size (the window manager's) keeps it there until the user moves the view.
    frame->SetSize(800, 600);
    PumpEvents(200);
    middle = Middle();
    EXPECT_LE(std::abs(middle.x - anchor.x), 1);
    EXPECT_LE(std::abs(middle.y - anchor.y), 1);
}

}  // namespace
