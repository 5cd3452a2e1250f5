// The simulator frame in three-dimensional mode, the whole program started
// in-process on the virtual display: restoring a 3-D system at start, the
// stored dimension mode, the dimension switch with its abandon question, the
// 3-D menu items, the panes of 3-D mode, and picking with the "Tile Type"
// window.
#include "AxesWin3D.h"
#include "Canvas3D.h"
#include "CellValueWin.h"
#include "OverviewWin3D.h"
#include "Panel3D.h"
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"
#include "SpaceWin.h"
#include "TilePanel.h"

#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>

#include <cmath>
#include <cstdlib>

namespace {

class Simulator3DTest : public QorProgramTest {
protected:
    // Settings as a previous run left them.
    void StoreSettings(const wxString& lines) {
        wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxTextFile file(configHome + "/Qor/Qor.conf");
        file.Create();
        file.AddLine(lines);
        file.Write();
    }
    void Start(int pump = 100) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        PumpEvents(pump);
    }
    std::string Status(int field) { return frame->GetStatusBar()->GetStatusText(field).utf8_string(); }
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }
    Qor3DPanel* View() { return dynamic_cast<Qor3DPanel*>(frame->MainView()); }
    void Grow() {
        Command(ID_RefreshFirst + 9);  // every 100 steps
        Command(ID_FastForward);
        ASSERT_TRUE(WaitForStop(60000));
    }
    wxMenuBar* Bar() { return frame->GetMenuBar(); }
};

TEST_F(Simulator3DTest, AThreeDimensionalSystemRestoredAtStartShowsItsFrontier) {
    StoreSettings("dimMode=1\ntdsFile=" + ExamplePath("cube3d.tds") + "\ntdpFile=" + ExamplePath("cube3d.tdp") +
                  "\nuseEditor=0");
    Start(0);
    // Right after the start, before any event is handled.
    EXPECT_EQ(Space().Dimension(), QorDimension::Three);
    EXPECT_EQ(Space().TileCount(), 1);
    EXPECT_EQ(Space().Frontier().Size(), 3u);
    EXPECT_EQ(Status(1), "Tiles in assembly: 1");
    EXPECT_EQ(Status(2), "Frontier size: 3");
    ASSERT_NE(View(), nullptr);
    PumpEvents(200);
    EXPECT_EQ(Status(2), "Frontier size: 3");
    EXPECT_EQ(View()->Scene().TileCount(), 1u);
    EXPECT_EQ(View()->Scene().FrontierVertexCount(), 3u * 24);
}

// The stored mode keeps its values 0 and 1: a stored 1 starts in three
// dimensions and is written back as 1, and as 0 after a switch to the plane.
TEST_F(Simulator3DTest, TheStoredDimensionModeIsReadAndWrittenAsZeroOrOne) {
    StoreSettings("dimMode=1\nuseEditor=0");
    Start();
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Three);
    EXPECT_EQ(Space().Dimension(), QorDimension::Three);
    auto stored = [this] {
        wxFileConfig file(wxString(), wxString(), configHome + "/Qor/Qor.conf", wxString(), wxCONFIG_USE_LOCAL_FILE);
        return file.ReadLong("dimMode", -1);
    };
    ASSERT_TRUE(wxGetApp().Context().SaveSettings(wxString(), nullptr));
    EXPECT_EQ(stored(), 1);

    Command(ID_Dimension2D);  // at step 0: nothing to abandon, no question
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Two);
    EXPECT_EQ(Space().Dimension(), QorDimension::Two);
    ASSERT_TRUE(wxGetApp().Context().SaveSettings(wxString(), nullptr));
    EXPECT_EQ(stored(), 0);
}

TEST_F(Simulator3DTest, SwitchingDimensionAsksBeforeAbandoningStepsAndResetsToTheSeeds) {
    Start();
    LoadExample("cube3d.tdp");
    ASSERT_NE(View(), nullptr);
    for (int i = 0; i < 3; ++i) {
        Command(ID_Forward);
        ASSERT_TRUE(WaitForStop());
    }
    ASSERT_EQ(Status(0), "Simulation steps: 3");

    // Cancel: nothing changes, and the 3-D item stays checked.
    questions.dialogs.push_back([](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Confirm abandoning assembly?");
        return int(wxID_CANCEL);
    });
    Command(ID_Dimension2D);
    EXPECT_TRUE(questions.dialogs.empty());
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Three);
    EXPECT_EQ(Space().CurrentStep(), 3u);
    EXPECT_TRUE(Bar()->IsChecked(ID_Dimension3D));
    ASSERT_NE(View(), nullptr);

    // OK: two dimensions, the space back at its seed, and the status line
    // right at once, before any event is handled.
    questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); });
    Command(ID_Dimension2D);
    EXPECT_TRUE(questions.dialogs.empty());
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Two);
    EXPECT_EQ(Space().Dimension(), QorDimension::Two);
    EXPECT_EQ(Space().CurrentStep(), 0u);
    EXPECT_EQ(Status(0), "Simulation steps: 0");
    EXPECT_EQ(Status(1), "Tiles in assembly: 1");
    EXPECT_EQ(Status(2), "Frontier size: 2");  // north and east: up has no place in the plane
    EXPECT_EQ(Status(4), "");
    auto* plane = dynamic_cast<QorTilePanel*>(frame->MainView());
    ASSERT_NE(plane, nullptr);
    // The seed in sight, not off at an edge of the new view.
    const wxPoint seed = plane->CalcScrolledPosition(plane->LocationToPixel(Space().SeedAnchor()));
    EXPECT_GT(seed.x, 0);
    EXPECT_GT(seed.y, 0);
    EXPECT_LT(seed.x + plane->TileSize(), plane->GetClientSize().x);
    EXPECT_LT(seed.y + plane->TileSize(), plane->GetClientSize().y);
    // The panes of three-dimensional mode are hidden, the Tile Type window has
    // no Up and Down rows.
    ASSERT_NE(frame->SpaceWindow(), nullptr);
    EXPECT_FALSE(frame->AuiManager().GetPane(frame->SpaceWindow()).IsShown());
    ASSERT_NE(frame->AxesWindow(), nullptr);
    EXPECT_FALSE(frame->AuiManager().GetPane(frame->AxesWindow()).IsShown());
    EXPECT_FALSE(frame->TileTypeWindow()->RowShown(QorCellRow::Up));
    EXPECT_FALSE(Bar()->IsChecked(ID_ShowSpaceWin));
    EXPECT_FALSE(Bar()->IsEnabled(ID_ShowAxesWin));

    // Back to three dimensions at step 0: nothing to abandon, no question.
    Command(ID_Dimension3D);
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Three);
    EXPECT_EQ(Status(2), "Frontier size: 3");
    EXPECT_TRUE(frame->AuiManager().GetPane(frame->SpaceWindow()).IsShown());
    EXPECT_TRUE(frame->TileTypeWindow()->RowShown(QorCellRow::Up));
    EXPECT_EQ(questions.boxes.size(), 0u);
}

TEST_F(Simulator3DTest, MenuItemsOfThreeDimensionalModeReachTheView) {
    Start();
    LoadExample("cube3d.tdp");
    Qor3DPanel* view = View();
    ASSERT_NE(view, nullptr);
    struct State {
        int id;
        bool enabled, checked;
    } states[] = {
        {ID_ShowSpaceWin, true, true}, {ID_ShowAxesWin, true, true},   {ID_AutoRotate, true, false},
        {ID_ShowNames, false, true},   {ID_ShowGlues, false, true},    {ID_ShowLabels, true, false},
        {ID_ViewTypeMenu, true, false}, {ID_Perspective, true, true},  {ID_Orthographic, true, false},
        {ID_MouseOver, true, true},    {ID_ShowFrontier, true, true},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.id);
        EXPECT_EQ(Bar()->IsEnabled(state.id), state.enabled);
        if (state.id != ID_ViewTypeMenu) {
            EXPECT_EQ(Bar()->IsChecked(state.id), state.checked);
        }
    }
    // Switched off when the view was built.
    EXPECT_FALSE(view->ShowsLabels());
    const int maskBefore = wxGetApp().Context().simDisplayMask;

    Bar()->Check(ID_ShowLabels, true);
    Command(ID_ShowLabels, true);
    EXPECT_TRUE(view->ShowsLabels());
    EXPECT_TRUE(Bar()->IsChecked(ID_ShowLabels));
    EXPECT_EQ(wxGetApp().Context().simDisplayMask, maskBefore);  // the 2-D mask is not the 3-D labels' business
    Command(ID_ShowLabels);
    EXPECT_FALSE(view->ShowsLabels());

    Command(ID_Orthographic);
    EXPECT_EQ(view->ViewType(), 1);
    Command(ID_Perspective);
    EXPECT_EQ(view->ViewType(), 0);

    Command(ID_MouseOver);
    EXPECT_FALSE(view->processMouseOver);
    Command(ID_ShowFrontier);
    EXPECT_FALSE(view->showFrontier);
    EXPECT_EQ(view->Scene().FrontierVertexCount(), 0u);
    Command(ID_ShowFrontier);
    EXPECT_EQ(view->Scene().FrontierVertexCount(), 3u * 24);

    // Zoom through the toolbar and the field.
    Command(ID_ZoomIn);
    EXPECT_EQ(view->GetZoom(), 125);
    EXPECT_EQ(frame->ZoomField()->GetValue(), "125%");
    Command(ID_ZoomOut);
    EXPECT_EQ(view->GetZoom(), 100);
    frame->ZoomField()->ChangeValue("1500");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_ZoomField);
    frame->ProcessWindowEvent(enter);
    EXPECT_EQ(view->GetZoom(), 1000);
    EXPECT_EQ(frame->ZoomField()->GetValue(), "1000%");
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].caption, "Invalid zoom factor");

    // Redraw builds the scene again from scratch, where showing the step
    // again keeps it.
    const unsigned builds = (view->Scene(), view->WholeBuilds());
    view->ShowStep(true);
    EXPECT_EQ((view->Scene(), view->WholeBuilds()), builds);
    Command(ID_RedrawNow);
    EXPECT_EQ(view->Scene().TileCount(), 1u);
    EXPECT_EQ(view->WholeBuilds(), builds + 1);
}

TEST_F(Simulator3DTest, AutoRotateTurnsTheModelAndTheAxesUntilSwitchedOff) {
    Start();
    LoadExample("cube3d.tdp");
    Qor3DPanel* view = View();
    ASSERT_NE(view, nullptr);
    PumpEvents(300);  // the main canvas sets up OpenGL at its first paint
    ASSERT_TRUE(view->IsInitialised());
    const QorQuaternion start = view->Rotation();
    Bar()->Check(ID_AutoRotate, true);
    Command(ID_AutoRotate, true);
    EXPECT_TRUE(view->AutoRotating());
    EXPECT_TRUE(Bar()->IsChecked(ID_AutoRotate));
    // A tick at once, then one a second: 30 degrees about -z each.
    PumpEvents(1500, [&] { return std::fabs(view->Rotation().w - start.w) > 0.01f; });
    const QorQuaternion turned = view->Rotation();
    EXPECT_NEAR(turned.z, -std::sin(M_PI / 12), 1e-3);
    EXPECT_NEAR(turned.w, std::cos(M_PI / 12), 1e-3);
    EXPECT_NEAR(frame->AxesWindow()->Canvas()->Rotation().z, turned.z, 1e-6);

    Bar()->Check(ID_AutoRotate, false);
    Command(ID_AutoRotate, false);
    EXPECT_FALSE(view->AutoRotating());
    const QorQuaternion stopped = view->Rotation();
    PumpEvents(1300);
    EXPECT_EQ(view->Rotation().w, stopped.w);

    // Leaving three-dimensional mode stops it too and unchecks the item.
    Bar()->Check(ID_AutoRotate, true);
    Command(ID_AutoRotate, true);
    ASSERT_TRUE(view->AutoRotating());
    Command(ID_Dimension2D);
    EXPECT_FALSE(Bar()->IsChecked(ID_AutoRotate));
    EXPECT_FALSE(Bar()->IsEnabled(ID_AutoRotate));
    PumpEvents(200);
}

TEST_F(Simulator3DTest, PanesOfThreeDimensionalModeAndTheirMenuItems) {
    Start();
    LoadExample("cube3d.tdp");
    Qor3DCASpaceWin* space = frame->SpaceWindow();
    ASSERT_NE(space, nullptr);
    wxAuiPaneInfo& spacePane = frame->AuiManager().GetPane(space);
    EXPECT_EQ(spacePane.name, "spaceWin");
    EXPECT_EQ(spacePane.caption, "Space Configuration");
    EXPECT_EQ(spacePane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(space->BoundText(0, false), "-5");
    EXPECT_EQ(space->BoundText(2, true), "10");
    EXPECT_TRUE(space->ModeButton(DisplayMode::EntireSpace)->GetValue());

    ASSERT_NE(frame->AxesWindow(), nullptr);
    wxAuiPaneInfo& axesPane = frame->AuiManager().GetPane(frame->AxesWindow());
    EXPECT_EQ(axesPane.name, "axesWin");
    EXPECT_EQ(axesPane.caption, "Axes");
    EXPECT_TRUE(axesPane.IsDocked());
    EXPECT_EQ(axesPane.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(axesPane.floating_pos, wxPoint(500, 500));  // where it goes when floated
    // The panes are usable: the axes cover neither the messages nor the
    // model, and the "Tile Type" pane shows its glue rows and buttons whole.
    PumpEvents(200);
    const wxRect axes = frame->AxesWindow()->GetScreenRect();
    EXPECT_FALSE(axes.Intersects(frame->OutputText()->GetParent()->GetScreenRect()));
    EXPECT_FALSE(axes.Intersects(frame->MainView()->GetScreenRect()));
    Qor3DCellValueWin* tileType = frame->TileTypeWindow();
    wxWindow* center = tileType->FindWindow(Qor3DCellValueWin::CenterId);
    ASSERT_NE(center, nullptr);
    EXPECT_LE(center->GetRect().GetBottom(), tileType->GetClientSize().y);
    EXPECT_TRUE(tileType->RowShown(QorCellRow::Down));
    EXPECT_EQ(axesPane.min_size, wxSize(70, 70));
    EXPECT_EQ(axesPane.max_size, wxSize(300, 300));
    EXPECT_EQ(frame->AxesWindow()->Canvas()->View(), View());

    ASSERT_NE(frame->OverviewWindow(), nullptr);
    EXPECT_NE(dynamic_cast<Qor3DOverviewWin*>(frame->OverviewWindow()), nullptr);

    // The space configuration pane hides and shows again.
    Command(ID_ShowSpaceWin);
    EXPECT_FALSE(frame->AuiManager().GetPane(space).IsShown());
    EXPECT_FALSE(Bar()->IsChecked(ID_ShowSpaceWin));
    Command(ID_ShowSpaceWin);
    EXPECT_TRUE(frame->AuiManager().GetPane(space).IsShown());
    EXPECT_EQ(frame->SpaceWindow(), space);

    // Closing the axes pane destroys it; showing it builds a new one that
    // follows the view.
    frame->AxesWindow()->OnPaneClose();
    frame->AuiManager().ClosePane(frame->AuiManager().GetPane("axesWin"));
    PumpEvents(50);
    EXPECT_EQ(frame->AxesWindow(), nullptr);
    EXPECT_FALSE(Bar()->IsChecked(ID_ShowAxesWin));
    Command(ID_ShowAxesWin);
    ASSERT_NE(frame->AxesWindow(), nullptr);
    EXPECT_TRUE(Bar()->IsChecked(ID_ShowAxesWin));
    EXPECT_EQ(frame->AxesWindow()->Canvas()->View(), View());

    // Steps refresh the bounds shown.
    Grow();
    EXPECT_EQ(Space().TileCount(), 125);
    EXPECT_EQ(space->BoundText(0, true), "10");
}

TEST_F(Simulator3DTest, DoubleClickingAKnownCubeShowsItInTheTileTypeWindow) {
    Start();
    LoadExample("cube3d.tdp");
    Grow();
    Qor3DPanel* view = View();
    ASSERT_NE(view, nullptr);
    // Hide the pane first (the view takes its room): selecting shows it again.
    Command(ID_ShowTileTypeWin);
    ASSERT_FALSE(frame->AuiManager().GetPane(frame->TileTypeWindow()).IsShown());
    PumpEvents(200);
    Qor3DCanvas& canvas = *view->Canvas();
    // The cube in the middle of the block's front (the layer nearest the eye).
    const QorSceneGeometry& scene = view->Scene();
    ASSERT_EQ(scene.TileCount(), 125u);
    float centre[3];
    scene.CellCentre(Location(2, 2, 4), centre);
    const double front[3] = {centre[0], centre[1], centre[2] + 1};
    // Where that cube is on the canvas as it is now laid out.
    auto cubeAt = [&] {
        double window[2] = {0, 0};
        EXPECT_TRUE(canvas.Camera(scene).Project(front, window));
        return wxPoint(int(window[0]), canvas.GetClientSize().y - 1 - int(window[1]));
    };
    wxPoint at = cubeAt();

    canvas.PickAt(at, Qor3DCanvas::PickMode::Select);
    Qor3DCellValueWin* window3 = frame->TileTypeWindow();
    EXPECT_TRUE(frame->AuiManager().GetPane(window3).IsShown());
    EXPECT_TRUE(Bar()->IsChecked(ID_ShowTileTypeWin));
    EXPECT_EQ(window3->ShownLocation(), Location(2, 2, 4));
    EXPECT_EQ(window3->CoordinateField(0)->GetValue(), "2");
    EXPECT_EQ(window3->CoordinateField(2)->GetValue(), "4");
    EXPECT_FALSE(window3->CoordinateField(0)->IsEnabled());
    EXPECT_EQ(window3->TileTypeList()->GetValue(), "zpil4");
    EXPECT_EQ(view->MouseOverText(), "X:2      Y:2      Z:4   ");
    frame->UpdateStatusLine();
    PumpEvents(100);
    // The coordinates, then where the cube came from: the pillar below it held it.
    const std::string status = Status(4);
    EXPECT_EQ(status.rfind("X:2      Y:2      Z:4      step ", 0), 0u) << status;
    EXPECT_NE(status.find(" (tau 2): Down 2"), std::string::npos) << status;

    // A press on it clears the selection; the window then follows the pointer
    // with its fields enabled. (The pane came back and narrowed the view.)
    PumpEvents(200);
    at = cubeAt();
    canvas.PickAt(at, Qor3DCanvas::PickMode::Press);
    EXPECT_TRUE(view->pinned.AnyUnset());
    canvas.Render(true);
    EXPECT_EQ(window3->ShownLocation(), Location(2, 2, 4));
    EXPECT_TRUE(window3->CoordinateField(0)->IsEnabled());
}

// Whether a location's cube centre projects into the main view's window.
bool InSight(Qor3DPanel& view, const Location& location) {
    const QorSceneGeometry& scene = view.Scene();
    float centre[3];
    scene.CellCentre(location, centre);
    const double point[3] = {centre[0], centre[1], centre[2]};
    double window[2];
    const wxSize client = view.Canvas()->GetClientSize();
    return view.Canvas()->Camera(scene).Project(point, window) && window[0] >= 0 && window[1] >= 0 &&
           window[0] < client.x && window[1] < client.y;
}

TEST_F(Simulator3DTest, FollowGrowthAndZoomToFitKeepTheAssemblyInSight) {
    Start();
    LoadExample("cube3d.tdp");
    Qor3DPanel* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(wxGetApp().Context().followGrowth);  // on by default
    // Zoomed in so far that the view shows a part of the canvas, which still
    // holds the whole block (the space around it is larger).
    view->SetZoom(250, Location(), false);
    ASSERT_GT(view->GetVirtualSize().x, view->GetClientSize().x * 3 / 2);
    // Each forward step brings its new tile into the window.
    for (int i = 0; i < 12; ++i) {
        view->ScrollCanvasTo(wxPoint(0, 0));
        Command(ID_Forward);
        ASSERT_TRUE(WaitForStop());
        PumpEvents(50);
        Location newest;
        {
            std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
            const QorTileSpace& space = Space();
            for (size_t c = 0; c < space.GroupCount(space.CurrentStep(), TileGroup); ++c)
                newest = space.GroupChangeAt(space.CurrentStep(), c, TileGroup)->At();
        }
        ASSERT_TRUE(newest.IsSet());
        EXPECT_TRUE(InSight(*view, newest)) << "step " << i + 1;
    }

    // Zoom to fit: from far in, every cube of the grown block in the window.
    Grow();
    view->SetZoom(1000, Location(), false);
    view->ScrollCanvasTo(wxPoint(0, 0));
    Command(ID_ZoomToFit);
    PumpEvents(50);
    EXPECT_LT(view->GetZoom(), 1000);
    EXPECT_EQ(frame->ZoomField()->GetValue(), wxString::Format("%.0f%%", view->GetZoom()));
    view->Scene().ForEachTile([&](const QorSceneTile& tile) {
        SCOPED_TRACE(tile.at.x * 100 + tile.at.y * 10 + tile.at.z);
        EXPECT_TRUE(InSight(*view, tile.at));
    });
}

}  // namespace
