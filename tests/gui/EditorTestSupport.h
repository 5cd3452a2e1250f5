// The whole program started in-process with its tile set editor, for the
// editor's GUI tests: commands by id to either frame, pointer events on the
// grid, and small tile sets written as .tds text.
#pragma once
#include "EditorFrame.h"
#include "EditorIds.h"
#include "ProgramTestSupport.h"
#include "QorApp.h"
#include "TileEditor.h"
#include "TileTypeWin.h"

#include <wx/ffile.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

// One tile type block: name, label, N E S W strengths and glue labels.
inline std::string TileBlock(const std::string& name, const std::string& label, std::array<int, 4> strengths,
                             std::array<const char*, 4> labels) {
    const char* sides[4] = {"NORTH", "EAST", "SOUTH", "WEST"};
    std::string text = "TILENAME " + name + "\nLABEL " + label + "\n";
    for (int d = 0; d < 4; ++d) text += std::string(sides[d]) + "BIND " + std::to_string(strengths[size_t(d)]) + "\n";
    for (int d = 0; d < 4; ++d) text += std::string(sides[d]) + "LABEL " + labels[size_t(d)] + "\n";
    return text + "CREATE\n\n";
}

class EditorTest : public QorProgramTest {
protected:
    void SetUp() override {
        folder = ScratchFolder(TestName());
        UseSettingsIn(folder + "/config");
        ASSERT_TRUE(wxGetApp().OnInit());
        editor = static_cast<QorEditorFrame*>(wxGetApp().EditorFrame());
        ASSERT_NE(editor, nullptr);
        grid = editor->TileEditor();
        ASSERT_NE(grid, nullptr);
        // Room for several grid columns, whatever the first start's placement.
        editor->SetSize(700, 700);
        PumpEvents(100);
    }

    QorApp& App() { return wxGetApp(); }
    QorTileTypeSetEx& Set() { return wxGetApp().EditorTileSet(); }
    QorTileTypeWin* Window() { return editor->TileTypeWindow(); }
    void Command(wxWindow* target, int id) {
        SendMenuCommand(target, id);
        PumpEvents(20);
    }
    void Editor(int id) { Command(editor, id); }
    void Simulator(int id) { Command(wxGetApp().SimulatorFrame(), id); }
    // Writes a .tds file into the test's folder and loads it with the editor's Load.
    wxString LoadTileSet(const std::string& text, const wxString& name = "set.tds") {
        wxString path = folder + "/" + name;
        wxFFile file(path, "w");
        file.Write(wxString::FromUTF8(text));
        file.Close();
        questions.files.push_back(path);
        Editor(ID_EdLoadTileSet);
        return path;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (unsigned i = 0; i < Set().TileTypeCount(); ++i) names.push_back(Set().TileTypeAt(i).name);
        return names;
    }
    // A pointer event on the grid at logical position p.
    void Mouse(wxEventType type, wxPoint p, bool left = false, bool shift = false) {
        wxMouseEvent event(type);
        wxPoint device = grid->CalcScrolledPosition(p);
        event.SetPosition(device);
        event.m_leftDown = left;
        event.m_shiftDown = shift;
        event.SetEventObject(grid);
        grid->ProcessWindowEvent(event);
    }
    // The middle of cell i's tile drawing.
    wxPoint Centre(int i) {
        wxPoint o = grid->Grid().Origin(i);
        return o + wxPoint(grid->Grid().cellWidth / 2, grid->Grid().cellHeight / 2);
    }
    void Click(int i) {
        Mouse(wxEVT_MOTION, Centre(i));
        Mouse(wxEVT_LEFT_DOWN, Centre(i), true);
        Mouse(wxEVT_LEFT_UP, Centre(i));
    }
    wxString Output() { return editor->OutputText()->GetValue(); }

    wxString folder;
    QorEditorFrame* editor = nullptr;
    QorTileEditor* grid = nullptr;
};

// Three tile types: a (N 1:x, E 2:y), b (S 1:x), c (W 2:y, S 2:y).
inline std::string SmallSet() {
    return TileBlock("a", "A", {1, 2, 0, 0}, {"x", "y", "", ""}) + TileBlock("b", "B", {0, 0, 1, 0}, {"", "", "x", ""}) +
           TileBlock("c", "C", {0, 0, 2, 2}, {"", "", "y", "y"});
}
