// The whole program started in-process on the virtual display: first start,
// loading the examples through the File menu, running the simulation thread
// through the Control commands, the status line, the Output pane, and the
// settings written (or not) at exit.
#include "Environment.h"
#include "FramePlacement.h"
#include "ProgramTestSupport.h"
#include "ReLoadAssemblyDialog.h"
#include "SimulatorIds.h"
#include "TilePanel.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>

#include <cstdlib>

namespace {

// Fixture for tests that run the whole program. A test calls Start, sends menu commands and waits
// for the simulation thread to stop before it reads the results. Whatever a command will ask has
// to be queued in questions beforehand: boxAnswers for message boxes, files for file dialogs and
// dialogs for handlers that return a dialog's result. The configuration store under configHome
// outlasts Shutdown, so a test can start the program twice and see what the first run left behind.
class SimulatorFrameTest : public QorProgramTest {
protected:
    // A fatal failure inside StartProgram ends Start before the pump. The pump gives the new
    // windows 100 ms to handle their first events, so the checks see a settled frame.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        PumpEvents(100);
    }
    // The tests read field 0 for the step count, field 1 for the tile count and field 3 for the
    // temperature.
    wxString Status(int field) { return frame->GetStatusBar()->GetStatusText(field); }
    wxString Output() { return frame->OutputText()->GetValue(); }
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }
    // The simulation thread may be moving the step on, so the number is read under the space
    // mutex. The lock is released on return and the result is a snapshot.
    unsigned Step() {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        return Space().CurrentStep();
    }
    // Returns the stored settings as one string with a newline after each line, so tests can
    // search for key=value pairs. A missing file gives an empty string, which the exit tests take
    // as nothing written.
    wxString StoreText() {
        wxString path = configHome + "/Qor/Qor.conf";
        if (!wxFileExists(path)) return wxString();
        wxTextFile file(path);
        file.Open();
        wxString text;
        for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine()) text += line + "\n";
        return text;
    }
    // The answer must be queued before Close, because the exit box comes up while Close is
    // running. The pump afterwards lets the events that closing leaves pending run, before a test
    // looks at the frame pointer or the store.
    void CloseWith(int answer) {
        questions.boxAnswers.push_back(answer);
        frame->Close();
        PumpEvents(200);
    }
};

// Without stored placements the simulator takes 760 pixels at the left and the editor the rest,
// both 40 short of the screen height: on 1280 x 1024 that is 760 and 520 wide, 984 high. At 1160
// the editor still fits with 400. At 1024 only 264 would remain, so the editor is laid over the
// simulator, offset by 40 each way.
TEST(FramePlacementTest, FirstStartSideBySideAndStoredPlacementsMovedOntoTheScreen) {
    const wxRect large(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        wxRect screen;
        // Stored placements keep their size where the screen allows and are shifted inside it. A
        // simulator at x 1500, 800 wide, moves to 1280 - 800 = 480, and its height of 1200 is cut
        // to 1024. An editor 2000 wide is cut to 1280 at x 0, and 700 high at y 900 moves up to
        // 1024 - 700 = 324.
        bool stored;
        wxRect simulatorBefore, editorBefore, simulatorAfter, editorAfter;
    } cases[] = {
        {"first start", large, false, {20, 20, 700, 700}, {320, 20, 700, 700}, {0, 0, 760, 984}, {760, 0, 520, 984}},
        {"first start, room for a narrow editor", {0, 0, 1160, 900}, false, {20, 20, 700, 700}, {320, 20, 700, 700},
         {0, 0, 760, 860}, {760, 0, 400, 860}},
        // The simulator keeps its smallest width; the editor opens over it.
        {"first start, 1024 wide", {0, 0, 1024, 768}, false, {20, 20, 700, 700}, {320, 20, 700, 700},
         {0, 0, 760, 728}, {40, 40, 984, 688}},
        {"first start, narrower than the simulator", {10, 0, 640, 480}, false, {20, 20, 700, 700},
         {320, 20, 700, 700}, {10, 0, 640, 440}, {50, 40, 600, 400}},
        {"stored, on the screen", large, true, {20, 20, 700, 700}, {720, 20, 500, 700}, {20, 20, 700, 700},
         {720, 20, 500, 700}},
        {"stored on a larger screen", large, true, {1500, -40, 800, 1200}, {-300, 900, 2000, 700},
         {480, 0, 800, 1024}, {0, 324, 1280, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both windows of a row share its stored flag; no row mixes a stored placement with a
        // fresh one.
        auto placement = [&](const wxRect& r) {
            WindowPlacement p;
            p.x = r.x, p.y = r.y, p.width = r.width, p.height = r.height, p.stored = c.stored;
            return p;
        };
        WindowPlacement simulator = placement(c.simulatorBefore), editor = placement(c.editorBefore);
        // The two placements are changed in place, so the checks below read the same objects that
        // went in.
        QorPlaceFramesOnScreen(simulator, editor, c.screen);
        EXPECT_EQ(wxRect(simulator.x, simulator.y, simulator.width, simulator.height), c.simulatorAfter);
        EXPECT_EQ(wxRect(editor.x, editor.y, editor.width, editor.height), c.editorAfter);
    }
}

TEST_F(SimulatorFrameTest, FirstStartOnAnEmptyStoreHasEveryDefault) {
    Start();
    QorContext& context = wxGetApp().Context();
    EXPECT_EQ(context.dimension.load(), QorDimension::Two);
    EXPECT_EQ(context.tileSetFile.GetFullName(), "untitled.tds");
    EXPECT_EQ(context.assemblyFile.GetFullName(), "untitled.tdp");
    EXPECT_FALSE(context.HasTileSetFile());
    EXPECT_EQ(context.BackgroundColour().GetAsString(wxC2S_HTML_SYNTAX), "#F3F77D");
    EXPECT_EQ(context.DefaultTileColour().GetAsString(wxC2S_HTML_SYNTAX), "#FFFFFF");
    EXPECT_EQ(context.DefaultTextColour().GetAsString(wxC2S_HTML_SYNTAX), "#000000");
    // 15 has the four lowest bits set, so every one of those display options starts switched on.
    // The reset test clears the lowest one and expects 14.
    EXPECT_EQ(context.simDisplayMask, 15);
    EXPECT_EQ(context.editorDisplayMask, 15);
    EXPECT_TRUE(context.useEditor);
    EXPECT_FALSE(context.debugMsgs);
    EXPECT_FALSE(context.maximizeTileAdditions);  // absent key reads as false
    // The two frames side by side, both wholly on the screen.
    const wxRect screen = wxDisplay().GetClientArea();
    const wxRect simulator(context.simPlacement.x, context.simPlacement.y, context.simPlacement.width,
                           context.simPlacement.height);
    const wxRect editor(context.editorPlacement.x, context.editorPlacement.y, context.editorPlacement.width,
                        context.editorPlacement.height);
    // wxRect::Contains needs both opposite corners inside, so a frame hanging over any edge of the
    // client area fails.
    EXPECT_TRUE(screen.Contains(simulator) && screen.Contains(editor));
    // Frames that merely touch do not intersect: a simulator covering x 0 to 759 and an editor
    // starting at 760 pass.
    EXPECT_FALSE(simulator.Intersects(editor));
    // Side by side, the two minimum widths add up to 760 + 520 = 1280, so the virtual display has
    // to offer at least that much client width.
    EXPECT_GE(simulator.width, 760);
    EXPECT_GE(editor.width, 520);
    EXPECT_TRUE(context.followGrowth);
    EXPECT_EQ(frame->GetId(), 2215);
    // The title is compared up to its first parenthesis, which leaves the trailing space in the
    // expected text. What follows the parenthesis is not checked.
    EXPECT_EQ(frame->GetTitle().BeforeFirst('('), "Vel Qor Simulation Window: untitled.tdp ");
    EXPECT_EQ(Status(0), "Simulation steps: 0");
    EXPECT_EQ(Status(1), "Tiles in assembly: 0");
    EXPECT_EQ(Status(3), "Temperature: 2");
    EXPECT_EQ(frame->ZoomField()->GetValue(), "50%");
    EXPECT_TRUE(Output().Contains("Setting dimension mode to 2-D\n"));
    // Nothing is written until an exit is confirmed.
    EXPECT_FALSE(wxFileExists(configHome + "/Qor/Qor.conf"));
}

TEST_F(SimulatorFrameTest, MenusCarryTheirLabelsHelpAndStates) {
    Start();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    const char* titles[] = {"&File", "&Edit", "&Appearance", "&Option", "&Control", "A&bout"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    // The ids are plain numbers, so renumbering a command fails here even if its constant is
    // updated everywhere. Labels and help texts are compared letter for letter, spelling included,
    // and must be changed together with the menu.
    struct Item {
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {2001, "Load tile assembly system...\tCtrl-L", "Load a tile assebmly system"},
        {2003, "Save tile assembly system\tCtrl-S", "Save ths tile assembly system"},
        {2011, "Save a set of assembled points...", "Save a selected set of the assembled points..."},
        {2012, "&Quit\tCtrl-Q", "Exit Qor"},
        {2104, "Highlight current tile type in editor\tCtrl-F",
         "Find the tile type of the current mouse location in the editor window"},
        {2155, "10 simulation steps", ""},
        {2210, "Asynchronously update display", "Update simulation window asynchronously"},
        {2166, "Process tile type concentations", ""},
        {2175, "Fast forward\tCtrl-Up", ""},
        {2179, "Manage breakpoints...\tCtrl-B", ""},
        {2186, "Help\tF1", ""},
        {2101, "&Redraw screen now\tF5", "Refresh screen"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        wxMenuItem* found = bar->FindItem(item.id);
        // Ends the test on a missing id, since the next lines dereference the item.
        ASSERT_NE(found, nullptr);
        // GetItemLabel keeps the mnemonic ampersand and the accelerator after the tab, so a
        // changed shortcut fails here as well.
        EXPECT_EQ(found->GetItemLabel(), item.label);
        EXPECT_EQ(found->GetHelp(), item.help);
    }
    // States right after a first start, with no files loaded. An item can be disabled and
    // unchecked at once, so both flags are compared for each id.
    struct State {
        int id;
        bool enabled, checked;
    } states[] = {
        {2150, true, true},  {2195, false, false}, {2196, false, false}, {2192, false, false},
        {2199, true, true},  {2200, true, true},   {2201, true, true},   {2202, true, true},
        {2163, true, true},  {2164, true, false},  {2169, true, false},  {2193, true, true},
        {2194, true, true},  {2197, true, true},   {2198, true, true},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.id);
        EXPECT_EQ(bar->IsEnabled(state.id), state.enabled);
        EXPECT_EQ(bar->IsChecked(state.id), state.checked);
    }
    EXPECT_FALSE(bar->IsEnabled(2206));
}

TEST_F(SimulatorFrameTest, LoadingAnExampleReportsItAndCentresOnTheSeed) {
    Start();
    LoadExample("sierpinski.tdp");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_EQ(questions.fileTitles.front(), "Load Tile Assembly System from...");
    wxString output = Output();
    EXPECT_TRUE(output.StartsWith("69 tiletypes being loaded into simulator...\n")) << output;
    EXPECT_TRUE(output.Contains("Tile set 'sierpinski.tds' successfully loaded into simulator with 69 tile type "
                                "definitions.\n"));
    EXPECT_TRUE(output.Contains("Use of tile type concentrations has been disabled\n"));
    EXPECT_TRUE(output.Contains("Tile space 'sierpinski.tdp' loaded into simulator.\n"));
    // The match stops at the opening parenthesis; the rest of the title is left open.
    EXPECT_TRUE(frame->GetTitle().StartsWith("Vel Qor Simulation Window: sierpinski.tdp ("));
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullName(), "sierpinski.tds");
    EXPECT_GT(Space().TileCount(), 0);
    EXPECT_EQ(Status(0), "Simulation steps: 0");
}

TEST_F(SimulatorFrameTest, ForwardFastForwardAndBackwardDriveTheThread) {
    Start();
    LoadExample("sierpinski.tdp");
    // Taken after loading and before the first step. It is the base for the count after one step
    // and the count the backward run must return to.
    int seedTiles = Space().TileCount();

    Command(ID_Forward);
    // An assertion rather than an expectation: if the thread does not stop in time, the reads
    // below would race with it.
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Status(0), "Simulation steps: 1");
    // One forward step attaches exactly one tile.
    EXPECT_EQ(Status(1), wxString::Format("Tiles in assembly: %d", seedTiles + 1));
    EXPECT_EQ(frame->MainView()->lastStepDrawn.load(), 1u);

    // Refresh every 10 steps: the view shows multiples of 10 while it runs.
    Command(ID_RefreshFirst + 5);
    // The refresh commands are addressed by offset from ID_RefreshFirst: offset 0 sets an interval
    // of 1, offset 4 sets 5 and offset 5 sets 10.
    EXPECT_EQ(frame->RefreshInterval(), 10);
    Command(ID_FastForward);
    ASSERT_TRUE(WaitForStop(60000));
    // The last step is read rather than written as a constant, and the later checks are relative
    // to it.
    unsigned end = Step();
    EXPECT_EQ(Space().TileCount(), 1089);  // the terminal 32 x 32 triangle with its arms
    // The run redraws at multiples of 10 only; a paint the window system asks
    // for (an expose) may show the last step as well.
    unsigned drawn = frame->MainView()->lastStepDrawn.load();
    // The first form rounds down to a multiple of 10; an end of 1088, for example, would give
    // 1080.
    EXPECT_TRUE(drawn == end - end % 10 || drawn == end) << drawn << " of " << end;
    // With an empty frontier there is no place left to attach a tile, which is why the fast run
    // ended without a Stop command.
    EXPECT_TRUE(Space().Frontier().Empty());

    // Single steps are drawn (and the status line rewritten) at every step
    // only with the interval back at 1.
    Command(ID_RefreshFirst);
    Command(ID_Backward);
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), end - 1);
    Command(ID_Forward);
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), end);
    // This step was already computed before the Backward, so going forward again reports it as
    // cached. The very first forward step above had no such suffix.
    EXPECT_EQ(Status(0), wxString::Format("Simulation steps: %u (cached)", end));

    Command(ID_RefreshFirst + 4);  // every 5 steps
    Command(ID_FastBackward);
    ASSERT_TRUE(WaitForStop(60000));
    EXPECT_EQ(Step(), 0u);
    // Step 0 is a multiple of the interval 5, so the end of the backward run is drawn as well.
    EXPECT_EQ(frame->MainView()->lastStepDrawn.load(), 0u);
    EXPECT_EQ(Space().TileCount(), seedTiles);
    // A prefix match, because a suffix such as the cached mark may follow the number.
    EXPECT_TRUE(Status(0).StartsWith("Simulation steps: 0"));

    // Backward at step 0 does nothing and leaves the mode at Stop.
    Command(ID_Backward);
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), 0u);
}

TEST_F(SimulatorFrameTest, AsynchronousDisplayAndStopDuringAFastRun) {
    Start();
    LoadExample("counter.tdp");
    Command(ID_AsyncDisplay, true);
    EXPECT_TRUE(wxGetApp().Context().asyncDisplay);
    Command(ID_FastForward);
    // A short pump, so that Stop can arrive while tiles are still being added. The checks below
    // also hold if the run has already finished.
    PumpEvents(30);
    Command(ID_Stop);
    ASSERT_TRUE(WaitForStop());
    // Comparing the step before and after another 100 ms shows that the thread is at rest, not
    // just that the mode says so.
    unsigned stopped = Step();
    PumpEvents(100);
    EXPECT_EQ(Step(), stopped);  // nothing runs after Stop
    // A file command in the middle of a run stops it first.
    Command(ID_FastForward);
    PumpEvents(20);
    // Resetting a grown assembly asks for confirmation; the handler has to be waiting before the
    // command is sent.
    questions.dialogs.push_back([](wxDialog&) { return wxID_OK; });
    Command(ID_ResetAssembly);
    // Checked without WaitForStop: the run must already be stopped when the command returns.
    EXPECT_EQ(frame->GetRunMode(), RunStop);
    PumpEvents(50);
    EXPECT_EQ(Step(), 0u);
}

TEST_F(SimulatorFrameTest, ExitWithYesWritesTheSettingsAndNoDoesNot) {
    Start();
    LoadExample("sierpinski.tdp");
    Command(ID_DebugMessages, true);
    // No still closes the program, but leaves the store unwritten. Cancel, tested further down,
    // keeps it open.
    CloseWith(wxNO);
    EXPECT_TRUE(StoreText().empty());
    EXPECT_EQ(wxGetApp().SimulatorFrame(), nullptr);

    // Started again on the same (still empty) store, then Yes.
    wxGetApp().Shutdown();
    Start();
    // The debug setting was switched on in the first run. Finding it off shows that a refused save
    // does not carry over through the store or through memory.
    EXPECT_FALSE(wxGetApp().Context().debugMsgs);
    LoadExample("sierpinski.tdp");
    Command(ID_DebugMessages, true);
    CloseWith(wxYES);
    wxString store = StoreText();
    EXPECT_TRUE(store.Contains("debugMsgs=1")) << store;
    EXPECT_TRUE(store.Contains("tdpFile=" + ExamplePath("sierpinski.tdp"))) << store;
    EXPECT_TRUE(store.Contains("bgColor=#F3F77D"));
    EXPECT_TRUE(store.Contains("simWinSizeX="));
    // The key was absent at first start and read as false; a confirmed exit writes it out
    // explicitly.
    EXPECT_TRUE(store.Contains("maximizeTileAdditions=0"));
    EXPECT_TRUE(store.Contains("simFramePersp="));
    EXPECT_FALSE(store.Contains("["));  // every key in the root group

    // The next start restores the files of that run.
    wxGetApp().Shutdown();
    Start();
    EXPECT_TRUE(wxGetApp().Context().debugMsgs);
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "sierpinski.tdp");
    EXPECT_GT(Space().TileCount(), 0);
}

TEST_F(SimulatorFrameTest, ResetPrefsToolGivesTheNextStartEveryDefault) {
    Start();
    LoadExample("counter.tdp");
    Command(ID_DebugMessages, true);
    // Together with the debug setting this puts values that differ from the defaults into the
    // store.
    Command(ID_ShowLabels);  // display mask 15 -> 14
    CloseWith(wxYES);
    // Confirms that a changed value really was stored. Without it, the defaults found after the
    // reset would prove nothing.
    ASSERT_TRUE(StoreText().Contains("simTileDisplayMask=14"));
    wxGetApp().Shutdown();

    // The tool sees the same XDG_CONFIG_HOME as this process.
    int status = std::system(QOR_BINARY_DIR "/Qor_reset_prefs");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(wxFileExists(configHome + "/Qor/Qor.conf"));

    Start();
    QorContext& context = wxGetApp().Context();
    EXPECT_FALSE(context.debugMsgs);
    EXPECT_EQ(context.simDisplayMask, 15);
    EXPECT_FALSE(context.HasTileSetFile());
    EXPECT_FALSE(context.HasAssemblyFile());
    // With the stored file names gone, the start has no tile set to restore, so no tile types are
    // loaded.
    EXPECT_EQ(wxGetApp().TileSpace().TileSet().TileTypeCount(), 0u);
}

TEST_F(SimulatorFrameTest, ATileSetWithUpOrDownGluesSwitchesToThreeDimensionsAndBack) {
    Start();
    LoadExample("cube3d.tdp");
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Three);
    EXPECT_EQ(Space().Dimension(), QorDimension::Three);
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_TRUE(bar->IsChecked(ID_Dimension3D));
    EXPECT_FALSE(bar->IsEnabled(ID_ShowNames));
    // The labels item is checked after a plain start in 2-D; switching to 3-D clears its mark.
    EXPECT_FALSE(bar->IsChecked(ID_ShowLabels));
    EXPECT_TRUE(bar->IsEnabled(ID_AutoRotate));
    // The cast gives null for a view of another class and also for no view at all, so either state
    // passes.
    EXPECT_EQ(dynamic_cast<QorTilePanel*>(frame->MainView()), nullptr);
    EXPECT_GT(Space().TileCount(), 0);
    // The run still works without a view to draw.
    Command(ID_Forward);
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), 1u);

    // This time an assembly is already loaded, so the load asks before dropping it. No answer was
    // needed for the first load.
    questions.dialogs.push_back([](wxDialog&) { return wxID_OK; });  // confirm abandoning
    LoadExample("sierpinski.tdp");
    EXPECT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Two);
    EXPECT_EQ(Space().Dimension(), QorDimension::Two);
    // Back in 2-D the main view is a tile panel again, and the zoom field shows its starting value
    // of 50%.
    ASSERT_NE(dynamic_cast<QorTilePanel*>(frame->MainView()), nullptr);
    EXPECT_EQ(frame->ZoomField()->GetValue(), "50%");
    EXPECT_TRUE(bar->IsEnabled(ID_ShowNames));
}

TEST_F(SimulatorFrameTest, ABreakpointStopsAFastRunWithItsMessage) {
    Start();
    LoadExample("sierpinski.tdp");
    // Two active breakpoints that both match at step 5: one for that step alone and a copy that
    // differs just in matching multiples of 5.
    Breakpoint step;
    step.kind = BreakpointStep;
    step.active = true;
    step.step = 5;
    Breakpoint multiple = step;
    multiple.multiple = true;
    wxGetApp().Context().breakpoints.SetRecords({step, multiple});
    Command(ID_FastForward);
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), 5u);
    // When both match, the message of the multiple is the last thing printed. The text searched
    // for in the next line is not part of this message, so the two checks do not overlap.
    EXPECT_TRUE(Output().EndsWith("Stopping simulation:  Hit breakpoint at a multiple of step 5\n")) << Output();
    EXPECT_FALSE(Output().Contains("Hit breakpoint at step 5"));
    // The multiple hits again at 10 when the run goes on.
    Command(ID_FastForward);
    ASSERT_TRUE(WaitForStop());
    // The second run leaves step 5 without stopping there again and halts at 2 x 5 = 10.
    EXPECT_EQ(Step(), 10u);
}

TEST_F(SimulatorFrameTest, CancelInTheExitBoxKeepsQorRunning) {
    Start();
    CloseWith(wxCANCEL);
    // The same frame object must still be registered, not a new one.
    EXPECT_EQ(wxGetApp().SimulatorFrame(), frame);
    EXPECT_EQ(questions.boxes.back().caption, "Are you sure you want to exit Qor?");
    EXPECT_TRUE(StoreText().empty());
}

TEST_F(SimulatorFrameTest, ZoomFieldAcceptsPercentagesAndRejectsOthers) {
    Start();
    // The rows depend on their order, because the zoom carries over. "abc" is refused and the
    // field falls back to the 120% of the row before; "5000" is cut to the limit of 1000% and
    // reported too.
    struct Case {
        const char* text;
        const char* shown;
        bool box;
    } cases[] = {
        {"250", "250%", false},
        {"120%", "120%", false},
        {"abc", "120%", true},
        {"5000", "1000%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Boxes pile up over the rows, so a row's own box shows as growth over this count.
        size_t boxes = questions.boxes.size();
        // ChangeValue sets the text without sending an event, so the Enter key is imitated by
        // handing the frame the event directly.
        frame->ZoomField()->ChangeValue(c.text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_ZoomField);
        frame->ProcessWindowEvent(enter);
        EXPECT_EQ(frame->ZoomField()->GetValue(), c.shown);
        EXPECT_EQ(questions.boxes.size() > boxes, c.box);
        if (c.box) {
            EXPECT_EQ(questions.boxes.back().caption, "Invalid zoom factor");
        }
    }
    Command(ID_ZoomIn);
    // The last row left the zoom at its upper limit, and zooming in stays there.
    EXPECT_EQ(frame->ZoomField()->GetValue(), "1000%");
}

TEST_F(SimulatorFrameTest, CommandsWithoutFilesReportWhatIsMissing) {
    Start();
    Command(ID_ReloadTileAssemblySystem);
    // Guards the call to back(), which is undefined on an empty list.
    ASSERT_FALSE(questions.boxes.empty());
    EXPECT_EQ(questions.boxes.back().text, "There is no current tile assembly system to reload!");
    Command(ID_ReloadAssembly);
    EXPECT_EQ(questions.boxes.back().caption, "Error reloading assembly");
    // Save assembly without a file asks for one.
    Command(ID_SaveAssembly);
    EXPECT_EQ(questions.fileTitles.back(), "Save tile assembly as...");
    // Saving into a folder that does not exist: the save's own message, then the command's.
    size_t before = questions.boxes.size();
    questions.files.push_back(configHome + "/no/such/folder/a.tdp");
    Command(ID_SaveAssemblyAs);
    // Exactly two new boxes, asserted because both are indexed below. Their texts differ by one
    // word, "to the file:" against "to file:", which tells the save's message from the command's.
    ASSERT_EQ(questions.boxes.size(), before + 2);
    EXPECT_TRUE(questions.boxes[before].text.StartsWith("There has been an error saving the tile assembly to the file:"));
    EXPECT_TRUE(questions.boxes[before + 1].text.StartsWith("There has been an error saving the tile assembly to file:"));
    // A failed save must not adopt the new name.
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "untitled.tdp");
    // A load that fails names the file.
    questions.files.push_back(configHome + "/missing.tdp");
    Command(ID_LoadAssembly);
    EXPECT_EQ(questions.boxes.back().caption, "Error loading tile assembly");
}

// The system names the example's tile set, which stays where it is.
TEST_F(SimulatorFrameTest, SaveTileAssemblySystemAsNamesTheTileSetInUseAndLoadsBack) {
    Start();
    LoadExample("counter.tdp");
    Command(ID_Forward);
    ASSERT_TRUE(WaitForStop());
    wxString target = configHome + "/copy.tdp";
    questions.files.push_back(target);
    // "Entire assembly" in the output options.
    questions.dialogs.push_back([](wxDialog& dialog) {
        // Looks through the dialog's direct children for a radio box, since the test has no named
        // access to it. The second entry is selected before the dialog returns OK.
        wxRadioBox* box = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* radio = dynamic_cast<wxRadioBox*>(child)) box = radio;
        if (box) box->SetSelection(1);
        return wxID_OK;
    });
    Command(ID_SaveTileAssemblySystemAs);
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_FALSE(wxFileExists(configHome + "/copy.tds"));
    EXPECT_TRUE(frame->GetTitle().StartsWith("Vel Qor Simulation Window: copy.tdp ("));
    wxTextFile saved(target);
    ASSERT_TRUE(saved.Open());
    // The saved file's first line names the tile set and may be a relative path. It is resolved
    // against configHome, the folder the copy was saved in, before the comparison.
    wxFileName named(saved.GetFirstLine());
    named.MakeAbsolute(configHome);
    EXPECT_TRUE(named.SameAs(wxFileName(ExamplePath("counter.tds")))) << saved.GetFirstLine();
    int tiles = Space().TileCount();
    // The file has two lines more than there are tiles, the tile set's name being one of them; 10
    // tiles would give 12 lines.
    EXPECT_EQ(int(saved.GetLineCount()), tiles + 2);

    questions.dialogs.push_back([](wxDialog&) { return wxID_OK; });  // confirm abandoning
    questions.files.push_back(target);
    Command(ID_LoadTileAssemblySystem);
    // Loading the copy leads back to the example's own tile set, and the tile count matches the
    // one saved.
    EXPECT_TRUE(wxGetApp().Context().tileSetFile.SameAs(wxFileName(ExamplePath("counter.tds"))));
    EXPECT_EQ(Space().TileCount(), tiles);
}

}  // namespace

namespace {
// The two "Confirm abandoning assembly?" questions and the random seed.
TEST_F(SimulatorFrameTest, AbandonConfirmationsReseedAsChosen) {
    Start();
    // Builds the handler for one row. The values are captured by copy because the handler runs
    // later, after choose has returned. A selection of -1 stands for the plain dialog, which has
    // no seed choice to look at; otherwise the cast to a reference throws if the wrong dialog
    // opened.
    auto choose = [](int selection, int end) {
        return [selection, end](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Confirm abandoning assembly?");
            if (selection >= 0) {
                auto& ex = dynamic_cast<QorReLoadAssemblyDialogEx&>(dialog);
                EXPECT_EQ(ex.SeedChoice()->GetLabel(), "Random Seed");
                EXPECT_EQ(ex.SeedChoice()->GetSelection(), 0);  // "Use the current seed" at first
                EXPECT_EQ(ex.SeedChoice()->GetString(1), "Generate a new seed");
                ex.SeedChoice()->SetSelection(selection);
            }
            return end;
        };
    };
    // Plain OK reseeds without asking, while the extended dialog reseeds only if the second entry
    // is chosen. Cancel leaves the seed alone, even with "Generate a new seed" selected.
    struct Case {
        const char* what;
        bool withSeedChoice;
        int selection;
        int end;
        bool confirmed, reseeded;
    } cases[] = {
        {"plain OK", false, -1, wxID_OK, true, true},
        {"plain Cancel", false, -1, wxID_CANCEL, false, false},
        {"keep the seed", true, 0, wxID_OK, true, false},
        {"new seed", true, 1, wxID_OK, true, true},
        {"new seed but Cancel", true, 1, wxID_CANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from the same known seed, so a reseed in one row cannot hide or fake
        // one in the next.
        SeedRandom(12345, false);
        questions.dialogs.push_back(choose(c.selection, c.end));
        bool confirmed = c.withSeedChoice ? QorReLoadAssemblyDialogEx::Confirm(frame)
                                          : QorReLoadAssemblyDialog::Confirm(frame);
        EXPECT_EQ(confirmed, c.confirmed);
        // A reseed is recognised by the current seed no longer being 12345.
        EXPECT_EQ(CurrentSeed() != 12345u, c.reseeded);
    }
}
}  // namespace
