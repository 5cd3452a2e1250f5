// The tile set editor frame in the running program: its window, menus and
// title; the questions before discarding changes; undo and redo with the
// change marks, also across a save; the exchange of tile sets with the
// simulator and the selection of used and unused tile types; the simulator's
// editor commands; the find dialog; the dimension switch; and a tile set
// edited, saved, reloaded and grown as the original grows.
#include "ChangeWalk.h"
#include "EditorTestSupport.h"
#include "Environment.h"
#include "FindTiles.h"
#include "PanelBase.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"

#include <wx/aui/auibook.h>

namespace {

// Ids and texts are written as literals here rather than taken from SimulatorIds.h, so renumbering
// a command or rewording a label fails this test even where the rest of the program stays
// consistent.
TEST_F(EditorTest, FrameMenusTitleAndTheNewTileSetMessage) {
    EXPECT_EQ(editor->GetId(), 2216);
    wxMenuBar* bar = editor->GetMenuBar();
    // An ASSERT, because the loop below reads the labels of menus 0 to 4 and needs all five to be
    // there.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* titles[] = {"&File", "&Edit", "&Appearance", "&Tile set", "&Help"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    // The label is the full item text, with the & mnemonic and the accelerator after the tab,
    // since GetItemLabel returns both. The leading space in " 90 degrees" and " West" is part of
    // the expected text.
    struct Item {
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {300, "New tile set\tCtrl-N", "Create a new tile set"},
        {301, "Load tile set...\tCtrl-T", "Load tile set definition file"},
        {306, "Save tile set images...", "Save images of each tile type..."},
        {2012, "Quit\tCtrl-Q", "Exit Vel Qor"},
        {307, "Show &messages window\tCtrl-O", "Show/hide messages window"},
        {320, "Load tile set into simulator\tCtrl-L", "Load the current tile set into the simulator"},
        {814, " 90 degrees", ""},
        {821, " West", ""},
        {822, "Find tiles...\tCtrl-F", ""},
        {825, "Delete\tDel", ""},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        wxMenuItem* found = bar->FindItem(item.id);
        // Guards the two reads through the pointer. A missing item ends the whole test, so later
        // items in the table go unchecked.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetItemLabel(), item.label);
        EXPECT_EQ(found->GetHelp(), item.help);
    }
    EXPECT_TRUE(bar->IsChecked(309) && bar->IsChecked(310) && bar->IsChecked(311));
    Editor(ID_EdNewTileSet);
    PumpEvents(50);
    // Compared whole, so New's line must be the only output so far. The messages of the load below
    // are only looked for with Contains, because the text accumulates.
    EXPECT_EQ(Output(), "New tile set created in editor with 0 tile type definitions.\n");
    EXPECT_TRUE(editor->GetTitle().StartsWith("Vel Qor Tileset Editor: untitled.tds ("));
    wxString path = LoadTileSet(SmallSet());
    PumpEvents(50);
    EXPECT_TRUE(Output().Contains("3 tiletypes being loaded into editor...\n"));
    EXPECT_TRUE(Output().Contains("Tile set 'set.tds' successfully loaded into editor with 3 tile type definitions.\n"));
    EXPECT_EQ(editor->GetTitle(), wxString::Format("Vel Qor Tileset Editor: set.tds (%s)", folder));
}

// The 3 loaded tile types plus 1 inserted give 4, so a count of 4 after a cancelled command shows
// that neither the set nor the edit was lost. Both the editor's own commands and the simulator's
// must ask.
TEST_F(EditorTest, DiscardingUnsavedChangesAsksFirst) {
    wxString path = LoadTileSet(SmallSet());
    Editor(ID_GridInsertNew);
    ASSERT_TRUE(Set().unsavedChanges);
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"editor New", [&] { Editor(ID_EdNewTileSet); }},
        {"editor Load", [&] { questions.files.push_back(path); Editor(ID_EdLoadTileSet); }},
        {"editor Reload", [&] { Editor(ID_EdReloadTileSet); }},
        {"simulator New system", [&] { Simulator(ID_NewTileAssemblySystem); }},
        {"simulator Load system", [&] { Simulator(ID_LoadTileAssemblySystem); }},
    };
    // The two lists are cleared for each case so that front() is this case's first question and a
    // file name left unused by a cancelled load cannot serve the next case. That is also why the
    // editor Load case queues its path inside run, after the clearing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        questions.boxes.clear();
        questions.files.clear();
        questions.boxAnswers.push_back(wxCANCEL);
        c.run();
        // Reading front() of an empty list is undefined, so a command that asks nothing has to
        // stop the test here.
        ASSERT_FALSE(questions.boxes.empty());
        EXPECT_EQ(questions.boxes.front().caption, "Confirm abandon changes");
        EXPECT_EQ(Set().TileTypeCount(), 4u);
        EXPECT_TRUE(Set().unsavedChanges);
        EXPECT_EQ(App().Context().tileSetFile.GetFullPath(), path);
    }
    // OK goes on: New empties the set.
    questions.boxAnswers.push_back(wxOK);
    Editor(ID_EdNewTileSet);
    EXPECT_EQ(Set().TileTypeCount(), 0u);
    EXPECT_FALSE(Set().unsavedChanges);
    // A load of a file that is gone reports it.
    wxRemoveFile(path);
    // The queued answer hands over the path although the file has just been removed, so the
    // failure arises in the load itself. The set was left without unsaved changes by New, so no
    // abandon question is due first.
    questions.files.push_back(path);
    Editor(ID_EdLoadTileSet);
    EXPECT_EQ(questions.boxes.back().caption, "Error loading tile set");
}

// The unsaved mark follows the position in the history relative to the saved state, in both
// directions: with the save at state 1, states 0 and 2 are unsaved and state 1 is not, whether
// reached by undo or redo.
TEST_F(EditorTest, UndoAndRedoKeepTheUnsavedMarkAcrossASave) {
    wxString path = LoadTileSet(SmallSet());
    Editor(ID_GridInsertNew);       // state 1
    EXPECT_TRUE(Set().unsavedChanges);
    Editor(ID_EdSaveTileSet);       // saved at state 1
    EXPECT_FALSE(Set().unsavedChanges);
    Editor(ID_GridInsertNew);       // state 2
    EXPECT_TRUE(Set().unsavedChanges);
    Editor(wxID_UNDO);              // back to the saved state
    EXPECT_FALSE(Set().unsavedChanges);
    Editor(wxID_UNDO);              // before the save
    EXPECT_TRUE(Set().unsavedChanges);
    EXPECT_EQ(Set().TileTypeCount(), 3u);
    Editor(wxID_REDO);
    EXPECT_FALSE(Set().unsavedChanges);
    // A new edit after an undo drops the redo branch; the saved state is then
    // no longer reachable by redo.
    Editor(wxID_UNDO);
    // From state 0 the insert takes the free name New Tile again, so by its names the set equals
    // the saved one. It still counts as unsaved, because this is a new branch of the history and
    // not the state that was saved.
    Editor(ID_GridInsertNew);
    EXPECT_TRUE(Set().unsavedChanges);
    EXPECT_FALSE(editor->History().CanRedo());
    // The saved file holds state 1.
    questions.boxAnswers.push_back(wxOK);
    Editor(ID_EdReloadTileSet);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "New Tile"}));
    // A reload starts a new history, so the edits made before it cannot be undone into the
    // reloaded set.
    EXPECT_FALSE(editor->History().CanUndo());
    // Save without a file is Save as.
    Editor(ID_EdNewTileSet);
    // New leaves the set without a file, so Save has to ask for one; this is the answer it gets.
    questions.files.push_back(folder + "/fresh.tds");
    Editor(ID_EdSaveTileSet);
    EXPECT_EQ(questions.fileTitles.back(), "Save tile set as...");
    EXPECT_TRUE(wxFileExists(folder + "/fresh.tds"));
    EXPECT_TRUE(editor->GetTitle().Contains("fresh.tds"));
}

// Two marks are kept apart: unsavedChanges relates the editor's set to its file,
// changedSinceTransfer relates it to the simulator's set. Set() is the editor's set and
// App().TileSpace().TileSet() the simulator's, and a transfer in either direction clears the
// second mark.
TEST_F(EditorTest, TransferToTheSimulatorAndBackWithTheChangeMarks) {
    LoadTileSet(SmallSet());
    EXPECT_TRUE(Set().changedSinceTransfer);
    // Used and unused can only be told while both sets agree. Here the simulator has not received
    // the set, so the request ends in a message box and selects nothing.
    grid->SelectUsedTileTypes(false);
    EXPECT_EQ(questions.boxes.back().caption, "Modified tile set");
    EXPECT_TRUE(grid->Selection().empty());

    questions.boxAnswers.push_back(wxCANCEL);
    Editor(ID_EdLoadIntoSimulator);
    EXPECT_EQ(questions.boxes.back().caption, "Confirm replace tile set and reset assembly");
    // The count is read from the simulator's set: still 0 after the cancelled transfer, 3 after
    // the one that goes through.
    EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), 0u);
    Editor(ID_EdLoadIntoSimulator);
    EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), 3u);
    EXPECT_FALSE(Set().changedSinceTransfer);
    // An edit makes the sets differ; undoing it makes them equal again.
    Editor(ID_GridInsertNew);
    EXPECT_TRUE(Set().changedSinceTransfer);
    Editor(wxID_UNDO);
    EXPECT_FALSE(Set().changedSinceTransfer);

    // Back from the simulator: the editor gets the simulator's set.
    Editor(ID_GridInsertNew);
    // The inserted tile type is an unsaved change that the incoming set would discard, so an
    // answer is queued for the question about it.
    questions.boxAnswers.push_back(wxOK);
    Simulator(ID_TileSetIntoEditor);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Set().changedSinceTransfer);
    EXPECT_FALSE(editor->History().CanUndo());
}

TEST_F(EditorTest, SelectUsedAndUnusedTileTypesOfAGrownAssembly) {
    questions.files.push_back(ExamplePath("sierpinski.tdp"));
    Simulator(ID_LoadTileAssemblySystem);
    ASSERT_GT(Set().TileTypeCount(), 3u);
    App().Context().debugMsgs = true;
    // Grow a few steps: only some tile types are placed.
    // (A step takes the space mutex itself.)
    for (int i = 0; i < 3; ++i) App().TileSpace().AdvanceOneStep();
    std::set<std::string> placed;
    {
        // The lock covers only this block and is released before the grid is asked to search. In a
        // placed tile, position is the index of its type in the tile set; its place in the
        // assembly is the separate member at.
        std::lock_guard<QorSpaceMutex> lock(App().SpaceMutex());
        for (const QorPlacedTile& tile : TilesNow(App().TileSpace(), QorBox::Everything()))
            placed.insert(App().TileSpace().TileSet().TileTypeAt(size_t(tile.position)).name);
    }
    grid->SelectUsedTileTypes(true);
    // Sets of names make the comparison independent of selection order and count a type once
    // however many tiles of it were placed.
    std::set<std::string> used;
    for (int i : grid->Selection()) used.insert(Set().TileTypeAt(size_t(i)).name);
    EXPECT_EQ(used, placed);
    grid->SelectUsedTileTypes(false);
    // Used and unused must split the set without overlap: with 7 types of which 4 are placed, 3
    // would be selected. The loop below checks that none of them is a placed one.
    EXPECT_EQ(grid->Selection().size(), Set().TileTypeCount() - placed.size());
    for (int i : grid->Selection()) EXPECT_EQ(placed.count(Set().TileTypeAt(size_t(i)).name), 0u);
    PumpEvents(50);
    auto* simulator = static_cast<QorSimulatorFrame*>(App().SimulatorFrame());
    EXPECT_TRUE(simulator->DebugText()->GetValue().Contains(
        wxString::Format("Currently there are %d unused tiles types:\n", int(Set().TileTypeCount() - placed.size()))));
    // Any edit blocks it.
    grid->ClearSelection();
    // With the selection emptied first, the rotation changes tile type 0 alone. One rotated type
    // is enough to make the editor's set differ from the simulator's, and the search is refused
    // again.
    grid->AddToSelection(0);
    Editor(ID_GridRotate90);
    grid->SelectUsedTileTypes(true);
    EXPECT_EQ(questions.boxes.back().caption, "Modified tile set");
}

TEST_F(EditorTest, SimulatorHighlightsTheTileTypeAndShowsOrHidesTheEditor) {
    questions.files.push_back(ExamplePath("sierpinski.tdp"));
    Simulator(ID_LoadTileAssemblySystem);
    auto* simulator = static_cast<QorSimulatorFrame*>(App().SimulatorFrame());
    Location seed;
    {
        std::lock_guard<QorSpaceMutex> lock(App().SpaceMutex());
        seed = App().TileSpace().SeedAnchor();
    }
    // Setting the pinned location stands in for pointing at a tile; the highlight command looks up
    // the tile type there.
    simulator->MainView()->pinned = seed;
    Simulator(ID_HighlightInEditor);
    ASSERT_EQ(grid->Selection().size(), 1u);
    EXPECT_EQ(Set().TileTypeAt(size_t(grid->Selection()[0])).name, "corner");

    wxCommandEvent off(wxEVT_MENU, ID_ShowEditor);
    // A check item's command event carries its new state in its int value, so 0 means unchecked
    // (hide) and 1 checked (show).
    off.SetInt(0);
    simulator->ProcessWindowEvent(off);
    PumpEvents(50);
    EXPECT_EQ(App().EditorFrame(), nullptr);
    EXPECT_EQ(App().EditorLink(), nullptr);
    EXPECT_FALSE(simulator->ToolBar()->GetToolEnabled(ID_ToolTileSetIntoEditor));
    Simulator(ID_HighlightInEditor);  // nothing to highlight in, nothing happens
    wxCommandEvent on(wxEVT_MENU, ID_ShowEditor);
    on.SetInt(1);
    simulator->ProcessWindowEvent(on);
    PumpEvents(50);
    ASSERT_NE(App().EditorFrame(), nullptr);
    EXPECT_TRUE(simulator->ToolBar()->GetToolEnabled(ID_ToolTileSetIntoEditor));
    // Showing the editor again creates a new frame, so the fixture's pointer must be fetched anew.
    // Its grid pointer is not renewed here, which is why the last check reaches the grid through
    // the new frame.
    editor = static_cast<QorEditorFrame*>(App().EditorFrame());
    EXPECT_EQ(editor->TileEditor()->Grid().columns, editor->TileEditor()->Columns());
}

TEST_F(EditorTest, FindDialogSearchesTheCheckedRows) {
    LoadTileSet(SmallSet());
    // Builds a callback that plays the user in the find dialog: it counts the rows, checks and
    // fills the given ones and presses OK. It runs only when the dialog opens, after this call has
    // returned, so rows is captured by value, while rowCount must point to a variable that
    // outlives the dialog.
    auto answer = [](std::vector<std::pair<int, const char*>> rows, int* rowCount) {
        return [rows, rowCount](wxDialog& dialog) {
            auto& find = static_cast<QorFindTilesWindow&>(dialog);
            *rowCount = 0;
            // QorFindRowCount is the largest number of rows; RowCheck gives null for a row the
            // current mode lacks. The count is thus 6 in two dimensions and 8 in three, with the
            // Up and Down glues added.
            for (int k = 0; k < QorFindRowCount; ++k) *rowCount += find.RowCheck(k) ? 1 : 0;
            for (auto [k, text] : rows) {
                find.RowCheck(k)->SetValue(true);
                find.RowText(k)->SetValue(text);
            }
            // The event goes through the dialog's own OK handler, which reads the rows and sets
            // the return code passed on below.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            find.ProcessWindowEvent(ok);
            return find.GetReturnCode();
        };
    };
    int rows = 0;
    questions.dialogs.push_back(answer({{3, "y"}}, &rows));  // East glue
    Editor(ID_GridFind);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(grid->Selection(), std::vector<int>{0});
    PumpEvents(50);
    EXPECT_TRUE(Output().Contains("Found 1 tiles matching the search string(s)\n"));
    // Cancel keeps the selection and posts nothing.
    questions.dialogs.push_back([](wxDialog&) { return int(wxID_CANCEL); });
    Editor(ID_GridFind);
    EXPECT_EQ(grid->Selection(), std::vector<int>{0});

    App().SetDimensionMode(QorDimension::Three, true);
    PumpEvents(50);
    // No row is filled in, so nothing restricts the search and all 3 tile types are found. Had the
    // earlier East glue condition still applied, only one would be.
    questions.dialogs.push_back(answer({}, &rows));
    Editor(ID_GridFind);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(grid->Selection().size(), 3u);
}

// Loading is enough to switch modes: the cube's Up glue of strength 2 makes the set
// three-dimensional without any command. The tile window is replaced on the way, so Window() is
// called afresh each time instead of being kept in a variable.
TEST_F(EditorTest, ThreeDimensionalModeRebuildsTheWindowAndTheGrid) {
    EXPECT_EQ(Window()->GlueRowCount(), 4);
    std::string up = "TILENAME cube\nLABEL\nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nUPBIND 2\nDOWNBIND 0\n"
                     "UPLABEL z\nCREATE\n\n";
    LoadTileSet(SmallSet() + up);
    EXPECT_EQ(App().GetDimensionMode(), QorDimension::Three);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GlueRowCount(), 6);
    EXPECT_EQ(grid->Grid().cellWidth, 180);
    EXPECT_EQ(grid->Grid().cellHeight, 240);
    EXPECT_EQ(editor->GetMenuBar()->GetMenuLabel(1), "&Edit");
    ASSERT_NE(editor->GetMenuBar()->FindItem(ID_GridFind), nullptr);
    // A strength of 1 on the Up side makes the applied tile type three-dimensional.
    Click(0);
    // Selecting an entry from code sends no event in wxWidgets, so the window has to be told of
    // the change by hand before Apply takes it over into the tile type.
    Window()->StrengthField(Up)->Choice()->SetSelection(1);
    Window()->OnControlChanged();
    Window()->Apply();
    EXPECT_EQ(Set().TileTypeAt(0).dimension, QorDimension::Three);
    EXPECT_EQ(Set().TileTypeAt(0).glues[Up].strength, 1);
    // The cells are nets in this mode; the painting reaches them.
    grid->Refresh();
    // Refresh only marks the grid for repainting; Update makes the painting happen now, within the
    // test.
    grid->Update();
    PumpEvents(50);
}

TEST_F(EditorTest, ClosingTheEditorAsksTheExitQuestion) {
    questions.boxAnswers.push_back(wxCANCEL);
    // Close returns false when the frame vetoes it, so a cancelled question must leave the same
    // editor frame in place.
    EXPECT_FALSE(editor->Close());
    EXPECT_EQ(questions.boxes.back().caption, "Are you sure you want to exit Qor?");
    EXPECT_EQ(App().EditorFrame(), editor);
}

// A tile set edited (with changes undone or turned back), saved, reloaded and
// loaded into the simulator grows the same assembly as the original.
TEST_F(EditorTest, AnEditedAndSavedTileSetGrowsTheSameAssembly) {
    // Restarts both the random numbers and the assembly, since otherwise the second run would
    // continue from the first and the two could not be compared. Growth runs until a step reports
    // that nothing more happened, so the system used here must come to a stop by itself.
    auto grow = [this](uint32_t seed) {
        SeedRandom(seed, false);
        App().RestoreSeedAssembly();
        // (A step takes the space mutex itself.)
        while (App().TileSpace().AdvanceOneStep()) {}
        std::lock_guard<QorSpaceMutex> lock(App().SpaceMutex());
        // Each cell is recorded by location and tile type name, in the order listed, so equality
        // means the same types in the same places.
        std::vector<std::pair<Location, std::string>> cells;
        for (const QorPlacedTile& tile : TilesNow(App().TileSpace(), QorBox::Everything()))
            cells.emplace_back(tile.at, App().TileSpace().TileSet().TileTypeAt(size_t(tile.position)).name);
        return cells;
    };
    questions.files.push_back(ExamplePath("counter.tdp"));
    Simulator(ID_LoadTileAssemblySystem);
    auto original = grow(4242);
    // Rules out a trivial match between two assemblies that hardly grew.
    ASSERT_GT(original.size(), 10u);

    grid->AddToSelection(1);
    grid->AddToSelection(2);
    // The edits cancel out: 90 and 270 degrees make a full turn, and the inserted tile type is
    // undone. What gets saved should therefore equal the original set.
    Editor(ID_GridRotate90);
    Editor(ID_GridRotate270);
    Editor(ID_GridInsertNew);
    Editor(wxID_UNDO);
    questions.files.push_back(folder + "/edited.tds");
    Editor(ID_EdSaveTileSetAs);
    // Reading the file back makes the second assembly grow from what was written to disk rather
    // than from the set still in memory.
    Editor(ID_EdReloadTileSet);
    EXPECT_EQ(App().Context().tileSetFile.GetFullName(), "edited.tds");
    Editor(ID_EdLoadIntoSimulator);
    EXPECT_EQ(grow(4242), original);
}

}  // namespace
