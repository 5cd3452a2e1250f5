// The simulator frame in three-dimensional mode, the whole program started
// in-process on the virtual display: restoring a 3-D system at start, the
// dimension switch with its abandon question, the 3-D menu items, the panes
// of 3-D mode, and picking with the "Tile Type" window.
#include "AxesWin3D.h"
#include "Canvas3D.h"
#include "CellValueWin.h"
#include "GuiTestSupport.h"
#include "OverviewWin3D.h"
#include "Panel3D.h"
#include "QorApp.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"
#include "SpaceWin.h"
#include "TilePanel.h"

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>

#include <cstdlib>

namespace {

class Simulator3DTest : public testing::Test {
protected:
    void SetUp() override {
        configHome = ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        InstallQuestions(&questions);
    }
    void TearDown() override {
        wxGetApp().Shutdown();
        PumpEvents(20);
        InstallQuestions(nullptr);
    }
    // Settings as a previous run left them.
    void StoreSettings(const wxString& lines) {
        wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxTextFile file(configHome + "/Qor/Qor.conf");
        file.Create();
        file.AddLine(lines);
        file.Write();
    }
    void Start(int pump = 100) {
        ASSERT_TRUE(wxGetApp().OnInit());
        frame = static_cast<QorSimulatorFrame*>(wxGetApp().SimulatorFrame());
        ASSERT_NE(frame, nullptr);
        PumpEvents(pump);
    }
    void Command(int id, bool checked = false) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        frame->ProcessWindowEvent(event);
    }
    wxString Status(int field) { return frame->GetStatusBar()->GetStatusText(field); }
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }
    Qor3DPanel* View() { return dynamic_cast<Qor3DPanel*>(frame->MainView()); }
    bool WaitForStop(int milliseconds = 30000) {
        PumpEvents(milliseconds, [this] { return frame->GetRunMode() == RunStop; });
        PumpEvents(50);
        return frame->GetRunMode() == RunStop;
    }
    void LoadExample(const wxString& name) {
        questions.files.push_back(ExamplePath(name));
        Command(ID_LoadTileAssemblySystem);
        PumpEvents(100);
    }
    void Grow() {
        Command(ID_RefreshFirst + 9);  // every 100 steps
        Command(ID_FastForward);
        ASSERT_TRUE(WaitForStop(60000));
    }
    wxMenuBar* Bar() { return frame->GetMenuBar(); }

    wxString configHome;
    QorScriptedQuestions questions;
    QorSimulatorFrame* frame = nullptr;
};

TEST_F(Simulator3DTest, AThreeDimensionalSystemRestoredAtStartShowsItsFrontier) {
    StoreSettings("dimMode=1\ntdsFile=" + ExamplePath("cube3d.tds") + "\ntdpFile=" + ExamplePath("cube3d.tdp") +
                  "\nuseEditor=0");
    Start(0);
    // Right after the start, before any event is handled.
    EXPECT_EQ(Space().Dimension(), 3);
    EXPECT_EQ(Space().TileCount(), 1);
    EXPECT_EQ(Space().Frontier().Size(), 3u);
    EXPECT_EQ(Status(1), "Tiles in assembly: 1");
    EXPECT_EQ(Status(2), "Frontier size: 3");
    ASSERT_NE(View(), nullptr);
    PumpEvents(200);
    EXPECT_EQ(Status(2), "Frontier size: 3");
    EXPECT_EQ(View()->Scene().tiles.size(), 1u);
    EXPECT_EQ(View()->Scene().FrontierVertexCount(), 3u * 24);
}

}  // namespace
