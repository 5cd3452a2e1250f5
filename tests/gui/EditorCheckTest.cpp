// The editor's "Tile set > Check tile set": the linter's findings on the
// editor's tile set with the simulator's seed and temperature, one line each
// in the Output page, and a click on a line selecting the tile type it names.
#include "EditorTestSupport.h"
#include "NotebookWin.h"
#include "SimulatorIds.h"

#include <gtest/gtest.h>

namespace {

// S seeds a row: A binds to it, B shows only a strength-1 glue, which never
// reaches temperature 2; D repeats A.
std::string CheckedSet() {
    return TileBlock("S", "S", {0, 2, 0, 0}, {"", "a", "", ""}) + TileBlock("A", "A", {1, 0, 0, 2}, {"b", "", "", "a"}) +
           TileBlock("B", "B", {0, 0, 1, 0}, {"", "", "b", ""}) + TileBlock("D", "D", {1, 0, 0, 2}, {"b", "", "", "a"});
}

class EditorCheckTest : public EditorTest {
protected:
    // The system with set.tds loaded into the simulator, which hands the set to the editor.
    void LoadSystem(const std::string& tileSet, const std::string& seedLines) {
        for (const auto& [name, text] : {std::pair<wxString, std::string>{"set.tds", tileSet},
                                         {"sys.tdp", "set.tds\n" + seedLines}}) {
            wxFFile file(folder + "/" + name, "w");
            file.Write(wxString::FromUTF8(text));
        }
        questions.files.push_back(folder + "/sys.tdp");
        Simulator(ID_LoadTileAssemblySystem);
        PumpEvents(50);
    }
    // The Output page's lines from the first that starts with `first`.
    std::vector<wxString> LinesFrom(const wxString& first) {
        wxTextCtrl* text = editor->OutputText();
        std::vector<wxString> lines;
        for (long i = 0; i < text->GetNumberOfLines(); ++i) {
            wxString line = text->GetLineText(i);
            if (!lines.empty() || line.StartsWith(first)) lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    // A left click on the Output page's line, as the pointer makes it.
    void ClickOutputLine(const wxString& wanted) {
        wxTextCtrl* text = editor->OutputText();
        long line = 0;
        while (line < text->GetNumberOfLines() && text->GetLineText(line) != wanted) ++line;
        ASSERT_LT(line, text->GetNumberOfLines()) << wanted;
        text->ShowPosition(text->XYToPosition(0, line));
        PumpEvents(20);
        const wxPoint at = text->PositionToCoords(text->XYToPosition(2, line)) + wxPoint(0, 3);
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetPosition(at);
        event.SetEventObject(text);
        text->ProcessWindowEvent(event);
        PumpEvents(20);
    }
};

TEST_F(EditorCheckTest, FindingsGoToTheOutputPageAndALineSelectsItsTileType) {
    LoadSystem(CheckedSet(), "Temperature=2\nS 0 0\n");
    ASSERT_EQ(Names(), (std::vector<std::string>{"S", "A", "B", "D"}));
    Editor(ID_EdCheckTileSet);
    PumpEvents(50);
    const std::vector<wxString> expected = {
        "Check tile set: 2 finding(s), 0 of them warnings; click a line to select its tile type.",
        "Tile type 'B' can never attach at temperature 2: no combination of its glues that can be matched "
        "reaches 2.",
        "Tile types 'A' and 'D' are duplicates: they have the same glue on every side.",
    };
    EXPECT_EQ(LinesFrom("Check tile set:"), expected);

    ClickOutputLine(expected[1]);
    EXPECT_EQ(grid->Selection(), std::vector<int>{2});
    EXPECT_EQ(Window()->ShownIndex(), 2);
    ClickOutputLine(expected[2]);
    EXPECT_EQ(grid->Selection(), std::vector<int>{1});
    // The summary names no tile type: the selection stays.
    ClickOutputLine(expected[0]);
    EXPECT_EQ(grid->Selection(), std::vector<int>{1});
}

TEST_F(EditorCheckTest, ACleanSetAtTheLowestTemperatureOfTheSimulatorsProgram) {
    // At 1, the program's lowest temperature, B attaches on A's strength-1 glue.
    LoadSystem(TileBlock("S", "S", {0, 2, 0, 0}, {"", "a", "", ""}) +
                   TileBlock("A", "A", {1, 0, 0, 2}, {"b", "", "", "a"}) +
                   TileBlock("B", "B", {0, 0, 1, 0}, {"", "", "b", ""}),
               "Temperature=2;1\nS 0 0\n");
    Editor(ID_EdCheckTileSet);
    PumpEvents(50);
    EXPECT_EQ(LinesFrom("Check tile set:"),
              (std::vector<wxString>{"Check tile set: nothing found.",
                                     "Note: The temperature program runs from 1 to 2: attachment was checked at 1, "
                                     "the lowest, and glue strengths compared with 2, the highest."}));
}

}  // namespace
