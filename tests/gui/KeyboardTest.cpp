// The keyboard goes where the user points, tried with real pointer and key
// input (the X server's test extension) rather than with events made up in
// the test, so that the toolkit's own routing is what is tried: a click in
// the 2-D or 3-D view gives it the keyboard, "+" and "-" (also on the
// keypad) zoom there, and the menus' accelerators run their commands
// whatever pane has the keyboard, except the keys a text field the user
// types in needs.
#include "EditorFrame.h"
#include "EditorIds.h"
#include "PanelBase.h"
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"
#include "TileEditor.h"
#include "TileTypeWin.h"

#include <wx/clipbrd.h>
#include <wx/ffile.h>
#include <wx/uiaction.h>

namespace {

const wxString kLoadTitle = "Load Tile Assembly System from...";
const wxString kSaveAsTitle = "Save Tile Assembly System as...";

class KeyboardTest : public QorProgramTest {
protected:
    // The program with only the frame the test presses keys in on screen,
    // where the pointer will find it.
    void Start(bool editor = false) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        wxFrame* shown = editor ? wxGetApp().EditorFrame() : static_cast<wxFrame*>(frame);
        ASSERT_NE(shown, nullptr);
        wxFrame* other = editor ? static_cast<wxFrame*>(frame) : wxGetApp().EditorFrame();
        if (other) other->Hide();
        shown->SetSize(20, 20, 1000, 760);
        shown->Raise();
        PumpEvents(300);
    }
    // A real click in the middle of a window.
    void ClickIn(wxWindow* window) {
        const wxSize size = window->GetClientSize();
        input.MouseMove(window->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        PumpEvents(100);
        input.MouseClick();
        PumpEvents(200);
    }
    void Press(int key, int modifiers = wxMOD_NONE) {
        input.Char(key, modifiers);
        PumpEvents(200);
    }
    double Zoom() { return frame->MainView()->GetZoom(); }
    // The pointer leaves the screen's corner free of frames, so that it
    // moves no later test's mouse-over.
    void TearDown() override {
        input.MouseMove(wxPoint(1279, 1023));
        PumpEvents(50);
        QorProgramTest::TearDown();
    }
    static bool Selects(wxTextEntry* text) {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        return from != to;
    }

    static wxString Clipboard() {
        wxTextDataObject data;
        if (!wxTheClipboard->Open()) return "(no clipboard)";
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return data.GetText();
    }
    static void SetClipboard(const wxString& text) {
        if (!wxTheClipboard->Open()) return;
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }

    wxUIActionSimulator input;
};

TEST_F(KeyboardTest, AClickGivesTheViewTheKeyboardAndPlusAndMinusZoom) {
    Start();
    LoadExample("sierpinski.tdp", 200);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "2-D" : "3-D");
        if (mode == 1) {
            Command(ID_Dimension3D);
            PumpEvents(500);
        }
        frame->OutputText()->SetFocus();
        PumpEvents(100);
        ClickIn(frame->MainView());
        const double zoom = Zoom();
        Press(WXK_NUMPAD_ADD);
        EXPECT_DOUBLE_EQ(Zoom(), zoom + 25);
        Press('-');
        EXPECT_DOUBLE_EQ(Zoom(), zoom);
        Press('=', wxMOD_SHIFT);  // "+" on a US keyboard
        EXPECT_DOUBLE_EQ(Zoom(), zoom + 25);
        Press(WXK_NUMPAD_SUBTRACT);
        EXPECT_DOUBLE_EQ(Zoom(), zoom);
        // The Output pane kept nothing of the keys.
        EXPECT_FALSE(Selects(frame->OutputText()));
    }
}

TEST_F(KeyboardTest, MenuAcceleratorsRunWhateverPaneHasTheKeyboard) {
    Start();
    LoadExample("sierpinski.tdp", 200);
    struct Case {
        const char* pane;
        wxWindow* window;
    } cases[] = {{"Output pane (read-only text)", frame->OutputText()},
                 {"2-D view", frame->MainView()},
                 {"toolbar", frame->ZoomField()->GetParent()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        ClickIn(c.window);
        questions.fileTitles.clear();
        Press('A', wxMOD_CONTROL);
        Press('L', wxMOD_CONTROL);
        EXPECT_EQ(questions.fileTitles, (std::vector<wxString>{kSaveAsTitle, kLoadTitle}));
        EXPECT_FALSE(Selects(frame->OutputText()));
    }
}

TEST_F(KeyboardTest, ATextFieldKeepsTheKeysItNeedsAndPassesTheOthersOn) {
    Start();
    LoadExample("sierpinski.tdp", 200);
    wxTextCtrl* field = frame->ZoomField();
    ClickIn(field);
    questions.fileTitles.clear();
    Press('A', wxMOD_CONTROL);  // selects the field's text
    EXPECT_TRUE(questions.fileTitles.empty());
    EXPECT_TRUE(Selects(field));
    Press('L', wxMOD_CONTROL);  // the field has no use for it
    EXPECT_EQ(questions.fileTitles, std::vector<wxString>{kLoadTitle});

    // Ctrl-C copies what the user selected in the read-only Output pane,
    // not the pinned tile's type as the menu's "Copy current tile type".
    frame->MainView()->pinned = Location(0, 0, 0);  // the seed tile
    Command(ID_CopyTileType);
    const wxString tileTypeText = Clipboard();
    ASSERT_TRUE(tileTypeText.Contains("TILENAME"));
    SetClipboard("before");
    ClickIn(frame->OutputText());
    wxTextCtrl* output = frame->OutputText();
    ASSERT_GT(output->GetLastPosition(), 5);
    output->SetSelection(0, 5);
    const wxString selected = output->GetStringSelection();
    ASSERT_EQ(selected.length(), 5u);
    Press('C', wxMOD_CONTROL);
    EXPECT_EQ(Clipboard(), selected);
    EXPECT_TRUE(Selects(output));
}

TEST_F(KeyboardTest, TheEditorsAcceleratorsRunFromItsMessagesButNotWhileTypingAName) {
    Start(true);
    auto* editor = static_cast<QorEditorFrame*>(wxGetApp().EditorFrame());
    ClickIn(editor->OutputText());
    Press('L', wxMOD_CONTROL);
    ASSERT_FALSE(questions.boxes.empty());
    EXPECT_EQ(questions.boxes.back().caption, "Confirm replace tile set and reset assembly");

    // In the tile type's name field Del deletes a letter, not tile types.
    wxTextCtrl* name = editor->TileTypeWindow()->NameField();
    name->Enable();
    name->ChangeValue("typed");
    ClickIn(name);
    name->SetInsertionPoint(0);
    Press(WXK_DELETE);
    EXPECT_EQ(name->GetValue(), "yped");
}

TEST_F(KeyboardTest, EditingKeysInAReadOnlyNameChangeNoTileTypes) {
    Start(true);
    auto* editor = static_cast<QorEditorFrame*>(wxGetApp().EditorFrame());
    // Two tile types, the first with a name too long to edit.
    const std::string longName(5000, 'n');
    std::string text;
    for (const std::string& name : {longName, std::string("b")})
        text += "TILENAME " + name + "\nNORTHBIND 1\nNORTHLABEL x\nCREATE\n\n";
    const wxString path = configHome + "/long.tds";
    wxFFile file(path, "w");
    file.Write(wxString::FromUTF8(text));
    file.Close();
    questions.files.push_back(path);
    SendMenuCommand(editor, ID_EdLoadTileSet);
    PumpEvents(200);
    const QorTileTypeSetEx& set = wxGetApp().EditorTileSet();
    ASSERT_EQ(set.TileTypeCount(), 2u);
    editor->TileEditor()->SelectTileTypeByName("b", true);
    editor->TileTypeWindow()->ShowTileType(0, true);
    editor->TileTypeWindow()->EnableEditing(true);
    wxTextCtrl* name = editor->TileTypeWindow()->NameField();
    ASSERT_FALSE(name->IsEditable());
    ClickIn(name);
    ASSERT_EQ(wxWindow::FindFocus(), name);
    const struct {
        const char* key;
        int code, modifiers;
    } keys[] = {{"Del", WXK_DELETE, wxMOD_NONE}, {"Ctrl-X", 'X', wxMOD_CONTROL}, {"Ctrl-V", 'V', wxMOD_CONTROL}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        Press(k.code, k.modifiers);
        ASSERT_EQ(set.TileTypeCount(), 2u);
        EXPECT_EQ(set.TileTypeAt(1).name, "b");
    }
    EXPECT_TRUE(set.TileTypeAt(0).name == longName);
}

}  // namespace
