// The tile set editor's grid: its geometry, the data of an edit and where
// pasted tile types go, the searches, and the grid driven by pointer events
// and command ids (selection, rubber band, drag to move, clipboard round
// trip, rotation, delete) with undo and redo.
#include "EditorTestSupport.h"
#include "FindTiles.h"
#include "TileGrid.h"
#include "TileSetChange.h"
#include "TileSetFormat.h"

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

TEST(TileGridGeometry, ColumnsVirtualSizeAndHitTest) {
    EXPECT_EQ(QorTileGrid::ColumnsFor(50, 100), 1);  // narrower than one cell
    EXPECT_EQ(QorTileGrid::ColumnsFor(480, 100), 4);
    QorTileGrid grid{100, 100, 4};
    EXPECT_EQ(grid.VirtualSize(10).y, 3 * 120);
    EXPECT_EQ(grid.VirtualSize(8).y, 3 * 120);  // the extra row is always there
    EXPECT_EQ(grid.VirtualSize(8).x, 4 * 120);
    struct Case {
        wxPoint p;
        int index;
    } cases[] = {
        {{5, 5}, 0},        // the margin belongs to the first cell
        {{139, 20}, 0},     // the gap right of a tile belongs to its cell
        {{140, 20}, 1},
        {{20, 139}, 0},     // the gap below a tile belongs to its cell
        {{20, 140}, 4},     // second row
        {{500, 20}, -1},    // beyond the last column
        {{20, 260}, 8},
        {{140, 260}, 9},
        {{260, 260}, -1},   // beyond the set of 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("(%d,%d)", c.p.x, c.p.y).utf8_string());
        EXPECT_EQ(grid.HitTest(c.p, 10), c.index);
    }
    QorTileGrid net{180, 240, 2};
    EXPECT_EQ(net.Origin(3), wxPoint(200 + 20, 260 + 20));
}

TEST(TileSetChangeData, ApplyAndTakeBackRestoreTheSet) {
    QorTileTypeSet set;
    for (const char* name : {"a", "b", "c", "d"}) {
        QorTileType t(QorDimension::Two);
        t.name = name;
        set.AddTileType(t, false);
    }
    auto names = [&set] {
        std::string out;
        for (unsigned i = 0; i < set.TileTypeCount(); ++i) out += set.TileTypeAt(i).name;
        return out;
    };
    QorTileType x(QorDimension::Two), y(QorDimension::Two);
    x.name = "x";
    y.name = "y";
    QorTileSetChange change;
    change.removed = {{1, set.TileTypeAt(1)}, {3, set.TileTypeAt(3)}};
    change.inserted = {{0, x}, {3, y}};
    ApplyTileSetChange(set, change, true);
    EXPECT_EQ(names(), "xacy");
    EXPECT_EQ(set.IndexOfName("c"), 2);
    ApplyTileSetChange(set, change, false);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(set.IndexOfName("d"), 3);
}

TEST(TileSetChangeData, UniqueNamesAndPastePositions) {
    std::vector<std::string> names = {"New Tile", "New Tile(2)"};
    auto taken = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_EQ(UniqueTileName("Other", taken), "Other");
    EXPECT_EQ(UniqueTileName("New Tile", taken), "New Tile(3)");

    struct Case {
        int hover;
        size_t count, pasted;
        std::vector<size_t> positions;
        int hoverAfter;
    } cases[] = {
        {1, 5, 2, {2, 3}, 1},      // after the hovered cell, in order
        {-1, 5, 2, {5, 6}, 6},     // no cell under the pointer: at the end
        {4, 5, 2, {5, 6}, 6},      // on the last cell: at the end
        {0, 0, 1, {0}, 0},         // into an empty set
    };
    for (const Case& c : cases) {
        int hover = c.hover;
        EXPECT_EQ(PastePositions(hover, c.count, c.pasted), c.positions) << c.hover << " " << c.count;
        EXPECT_EQ(hover, c.hoverAfter);
    }
}

TEST(TileSearch, TextSearchCombinesCheckedRowsCaseSensitively) {
    QorTileTypeSet set;
    for (auto [name, label] : {std::pair{"cab", "y1"}, {"abc", "x"}, {"AB", "y"}, {"xab", "zy"}}) {
        QorTileType t(QorDimension::Two);
        t.name = name;
        t.label = label;
        set.AddTileType(t, false);
    }
    QorTileSearch byName;
    byName.searchFlags[0] = true;
    byName.searchTexts[0] = "ab";
    EXPECT_EQ(FindTilesMatching(set, byName), (std::vector<int>{0, 1, 3}));
    QorTileSearch empty;
    empty.searchFlags[0] = true;
    EXPECT_EQ(FindTilesMatching(set, empty).size(), 4u);
    QorTileSearch both = byName;
    both.searchFlags[1] = true;
    both.searchTexts[1] = "y";
    EXPECT_EQ(FindTilesMatching(set, both), (std::vector<int>{0, 3}));
}

TEST(TileSearch, BindingSearchMatchesStrengthAndLabelOfTheFacingSide) {
    QorTileTypeSet set;
    auto add = [&set](const char* name, int north, const char* northLabel, int south, const char* southLabel) {
        QorTileType t(QorDimension::Two);
        t.name = name;
        t.glues[North] = {north, northLabel, -1};
        t.glues[South] = {south, southLabel, -1};
        set.AddTileType(t, false);
    };
    add("source", 2, "a", 0, "");
    add("match", 0, "", 2, "a");
    add("weaker", 0, "", 1, "a");
    add("blank", 0, "", 0, "");
    EXPECT_EQ(FindTilesBindingTo(set, {0}, North), (std::vector<int>{1}));
    // An empty glue binds to every empty facing glue; two sources report each result once.
    EXPECT_EQ(FindTilesBindingTo(set, {3}, North), (std::vector<int>{0, 3}));
    EXPECT_EQ(FindTilesBindingTo(set, {3, 0}, North), (std::vector<int>{0, 3, 1}));
}

// ---- The grid in the running program ---------------------------------------------------

TEST_F(EditorTest, ClickSelectsAndASecondClickClearsTheSelection) {
    LoadTileSet(SmallSet());
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    Click(1);
    EXPECT_EQ(grid->Selection(), std::vector<int>{1});
    EXPECT_EQ(Window()->ShownIndex(), 1);
    EXPECT_TRUE(Window()->NameField()->IsEnabled());
    Click(1);
    EXPECT_TRUE(grid->Selection().empty());
    EXPECT_FALSE(Window()->NameField()->IsEnabled());
    // Outside every cell the selection is cleared.
    Click(0);
    Mouse(wxEVT_LEFT_UP, wxPoint(2000, 2000));
    EXPECT_TRUE(grid->Selection().empty());
}

TEST_F(EditorTest, RubberBandSelectsTheCellsOfTheRectangleOnly) {
    std::string text;
    for (int i = 0; i < 7; ++i) text += TileBlock("t" + std::to_string(i), "", {0, 0, 0, 0}, {"", "", "", ""});
    LoadTileSet(text);
    const int columns = grid->Columns();
    ASSERT_GE(columns, 2);
    // From cell 0 to the cell below cell 1: two columns by two rows.
    Mouse(wxEVT_MOTION, Centre(0), true, true);
    Mouse(wxEVT_MOTION, Centre(columns + 1), true, true);
    EXPECT_EQ(grid->Selection(), (std::vector<int>{0, 1, columns, columns + 1}));
    Mouse(wxEVT_LEFT_UP, Centre(columns + 1));
    EXPECT_FALSE(grid->IsRubberBanding());
    // Far below the set: only positions that hold tile types.
    Mouse(wxEVT_MOTION, Centre(0), true, true);
    Mouse(wxEVT_MOTION, Centre(0) + wxPoint(0, 5 * grid->Grid().PitchY()), true, true);
    for (int index : grid->Selection()) EXPECT_LT(index, 7);
    EXPECT_EQ(grid->Selection().size(), size_t((7 + columns - 1) / columns));
}

TEST_F(EditorTest, DraggingFourPixelsDoesNotMoveFiveDoesAndDropsAfterTheTarget) {
    LoadTileSet(SmallSet());
    Click(0);
    Mouse(wxEVT_MOTION, Centre(0), true);
    Mouse(wxEVT_MOTION, Centre(0) + wxPoint(4, 0), true);
    EXPECT_FALSE(grid->IsDragMoving());
    Mouse(wxEVT_LEFT_UP, Centre(0) + wxPoint(4, 0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

    Click(0);
    Mouse(wxEVT_MOTION, Centre(0), true);
    Mouse(wxEVT_MOTION, Centre(0) + wxPoint(0, 5), true);
    EXPECT_TRUE(grid->IsDragMoving());
    Mouse(wxEVT_MOTION, Centre(1), true);
    Mouse(wxEVT_LEFT_UP, Centre(1));
    EXPECT_FALSE(grid->IsDragMoving());
    // Dropped on b: a goes after b as b stands once a is gone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(Set().unsavedChanges);
    // The move is one step of the history.
    Editor(wxID_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Set().unsavedChanges);
}

TEST_F(EditorTest, CutAndPasteThroughTheClipboardIntoAnotherTileSet) {
    LoadTileSet(SmallSet());
    grid->AddToSelection(0);
    grid->AddToSelection(2);
    Editor(ID_GridCut);
    EXPECT_EQ(Names(), std::vector<std::string>{"b"});
    // The clipboard holds the tile set text of what was cut.
    wxString clip;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    clip = data.GetText();
    EXPECT_TRUE(clip.Contains("TILENAME a\n") && clip.Contains("TILENAME c\n"));

    // A second tile set that already has a tile type named a.
    questions.boxAnswers.push_back(wxOK);  // abandon the cut set's changes
    LoadTileSet(TileBlock("a", "other", {0, 0, 0, 0}, {"", "", "", ""}), "second.tds");
    ASSERT_EQ(Names(), std::vector<std::string>{"a"});
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));  // no cell under the pointer: pasted at the end
    Editor(ID_GridPaste);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a(2)", "c"}));
    EXPECT_EQ(Set().TileTypeAt(1).glues[East].strength, 2);
    EXPECT_EQ(Set().TileTypeAt(1).glues[East].label, "y");
    EXPECT_EQ(grid->Selection(), std::vector<int>{2});

    // An empty cut leaves an empty clipboard, and then paste pastes nothing.
    grid->ClearSelection();
    Editor(ID_GridCut);
    EXPECT_TRUE(grid->LastCopiedText().empty());
    Editor(ID_GridPaste);
    EXPECT_EQ(Set().TileTypeCount(), 3u);
}

TEST_F(EditorTest, InsertNewNamesUniquelyAndGoesAtTheContextCell) {
    LoadTileSet(SmallSet());
    Editor(ID_GridInsertNew);
    Editor(ID_GridInsertNew);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "New Tile", "New Tile(2)"}));
    grid->SetContextIndex(1);
    Editor(ID_GridInsertNew);
    EXPECT_EQ(Names()[1], "New Tile(3)");
    EXPECT_EQ(Set().IndexOfName("b"), 2);
    EXPECT_TRUE(grid->IsSelected(1));
}

TEST_F(EditorTest, RotationTurnsGluesAndUndoRestoresThem) {
    LoadTileSet(SmallSet());
    grid->AddToSelection(0);
    Editor(ID_GridRotate90);
    const QorTileType& a = Set().TileTypeAt(0);
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.glues[East].strength, 1);
    EXPECT_EQ(a.glues[East].label, "x");
    EXPECT_EQ(a.glues[South].strength, 2);
    EXPECT_EQ(a.glues[South].label, "y");
    // The indexes follow the rotation: a's South is now 2:y, which no North
    // glue matches (its empty South matched b and c before).
    EXPECT_EQ(FindTilesBindingTo(Set(), {0}, South), std::vector<int>{});
    Editor(ID_GridRotate270);
    Editor(ID_GridRotate180);
    Editor(ID_GridRotate180);
    EXPECT_EQ(Set().TileTypeAt(0).glues[North].label, "x");
    EXPECT_EQ(Set().TileTypeAt(0).glues[East].strength, 2);
    Editor(wxID_UNDO);  // the second 180
    Editor(wxID_UNDO);  // the first 180
    Editor(wxID_UNDO);  // the 270
    EXPECT_EQ(Set().TileTypeAt(0).glues[East].label, "x");
    Editor(wxID_REDO);
    EXPECT_EQ(Set().TileTypeAt(0).glues[North].label, "x");
}

TEST_F(EditorTest, BindingSearchScrollsToWhatItFoundAndShowsIt) {
    // Forty tile types; only the last binds to the first's East glue.
    std::string text = TileBlock("first", "", {0, 1, 0, 0}, {"", "far", "", ""});
    for (int i = 1; i < 39; ++i) text += TileBlock("t" + std::to_string(i), "", {0, 0, 0, 0}, {"", "", "", ""});
    text += TileBlock("last", "", {0, 0, 0, 1}, {"", "", "", "far"});
    LoadTileSet(text);
    ASSERT_EQ(Set().TileTypeCount(), 40u);
    grid->Scroll(0, 0);
    grid->AddToSelection(0);
    Editor(ID_GridBindEast);
    ASSERT_EQ(grid->Selection(), std::vector<int>{39});
    // The found cell lies in the visible part of the grid.
    const wxPoint cell = grid->CalcScrolledPosition(grid->Grid().Origin(39));
    const wxSize client = grid->GetClientSize();
    EXPECT_TRUE(cell.y >= 0 && cell.y + grid->Grid().cellHeight <= client.y) << cell.y << " of " << client.y;
    EXPECT_EQ(Window()->ShownIndex(), 39);
}

TEST_F(EditorTest, DeleteAsksAndRemovesExactlyTheBindingSearchResult) {
    LoadTileSet(SmallSet() + TileBlock("d", "D", {0, 0, 1, 0}, {"", "", "x", ""}));
    grid->AddToSelection(0);
    grid->AddToSelection(3);  // d: its North glue is empty
    Editor(ID_GridBindNorth);
    // a's North 1:x finds b and d; d's empty North finds a, the only empty South.
    std::vector<int> found = grid->Selection();
    EXPECT_EQ(found, (std::vector<int>{1, 3, 0}));
    EXPECT_TRUE(Output().Contains("Found 3 tiles that can bind\n"));

    questions.boxAnswers.push_back(wxNO);
    Editor(ID_GridDelete);
    EXPECT_EQ(questions.boxes.back().caption, "Confirm Delete");
    EXPECT_EQ(questions.boxes.back().text, "Are you sure you want to delete the 3 selected tile types?");
    EXPECT_EQ(Set().TileTypeCount(), 4u);
    Editor(ID_GridDelete);
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});
    EXPECT_TRUE(grid->Selection().empty());
    Editor(wxID_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(EditorTest, CtrlShiftTabOnTheFirstPageSelectsTheLast) {
    auto* pages = editor->PageNotebook();
    pages->AddPage(new wxPanel(pages), "second");
    pages->SetSelection(0);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_TAB;
    key.m_controlDown = true;
    key.m_shiftDown = true;
    grid->ProcessWindowEvent(key);
    EXPECT_EQ(pages->GetSelection(), 1);
    key.m_shiftDown = false;
    grid->ProcessWindowEvent(key);
    EXPECT_EQ(pages->GetSelection(), 0);
}

}  // namespace
