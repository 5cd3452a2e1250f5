// From a tile set designed in the editor to an assembly grown from it, without
// putting the files in use at risk: a set whose seed does not fit starts a
// new untitled system in its own dimension (after the abandon question), so
// no save lands on the system that was open; the editor's saves give a name
// typed without an extension ".tds".
#include "EditorTestSupport.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"

#include <wx/ffile.h>
#include <wx/log.h>

namespace {

class DesignToGrowthTest : public EditorTest {
protected:
    // The file's text; empty (without the toolkit's error box) when it is missing.
    wxString SimulatorOutput() {
        PumpEvents(20);
        return static_cast<QorSimulatorFrame*>(App().SimulatorFrame())->OutputText()->GetValue();
    }
    // cube3d.tdp grown two steps, and a new tile set of three tile types
    // (none of cube3d's names, no Up or Down glue) designed in the editor,
    // which stays in three dimensions as New leaves it.
    void CubeAndANewLine() {
        questions.files.push_back(ExamplePath("cube3d.tdp"));
        Simulator(ID_LoadTileAssemblySystem);
        ASSERT_EQ(App().Context().assemblyFile.GetFullName(), "cube3d.tdp");
        ASSERT_TRUE(App().TileSpace().AdvanceOneStep());
        ASSERT_TRUE(App().TileSpace().AdvanceOneStep());
        Editor(ID_EdNewTileSet);
        for (const char* name : {"L0", "L1", "L2"}) {
            QorTileType t;
            t.name = name;
            t.label = name;
            t.glues[East].strength = 2;
            t.glues[East].label = "a";
            ASSERT_TRUE(Set().AddTileType(t, true));
        }
        ASSERT_EQ(App().GetDimensionMode(), QorDimension::Three);
        questions.boxes.clear();
    }
};

TEST_F(DesignToGrowthTest, ATileSetWhoseSeedDoesNotFitStartsANewUntitledSystem) {
    const wxString cubeSystem = Text(ExamplePath("cube3d.tdp")), cubeSet = Text(ExamplePath("cube3d.tds"));
    const struct {
        const char* from;
        bool inEditor;
        int command;
        const char* question;                // the abandon question asked
        std::vector<std::string> boxes;      // the boxes shown
    } cases[] = {
        {"the editor", true, ID_EdLoadIntoSimulator, "Confirm abandoning assembly?",
         {"Confirm replace tile set and reset assembly"}},
        {"the simulator", false, ID_TileSetFromEditor, "Confirm abandoning assembly?", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_NO_FATAL_FAILURE(CubeAndANewLine());
        // The new set saved to a file the user chose: the system's save below
        // writes it (and would have written cube3d's files with it).
        const wxString line = folder + "/line.tds";
        questions.files.push_back(line);
        Editor(ID_EdSaveTileSetAs);
        ASSERT_EQ(App().Context().tileSetFile.GetFullPath(), line);
        questions.boxes.clear();
        const size_t cubeTypes = App().TileSpace().TileSet().TileTypeCount();
        wxWindow* target = c.inEditor ? static_cast<wxWindow*>(editor) : App().SimulatorFrame();

        // Cancelled: nothing changes.
        std::vector<wxString> asked;
        questions.dialogs.push_back([&asked](wxDialog& dialog) {
            asked.push_back(dialog.GetTitle());
            return int(wxID_CANCEL);
        });
        Command(target, c.command);
        EXPECT_EQ(asked, std::vector<wxString>{c.question});
        EXPECT_EQ(App().Context().assemblyFile.GetFullName(), "cube3d.tdp");
        EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), cubeTypes);
        EXPECT_EQ(App().TileSpace().CurrentStep(), 2u);

        // OK: a new untitled system in two dimensions, with the new set and
        // no seed, and no "Invalid Seed".
        questions.boxes.clear();
        asked.clear();
        questions.dialogs.push_back([&asked](wxDialog& dialog) {
            asked.push_back(dialog.GetTitle());
            return int(wxID_OK);
        });
        Command(target, c.command);
        PumpEvents(50);
        EXPECT_EQ(asked, std::vector<wxString>{c.question});
        EXPECT_EQ(questions.Captions(), c.boxes);
        EXPECT_EQ(App().Context().assemblyFile.GetFullName(), "untitled.tdp");
        EXPECT_TRUE(App().SimulatorFrame()->GetTitle().Contains("untitled.tdp"));
        EXPECT_EQ(App().GetDimensionMode(), QorDimension::Two);
        EXPECT_EQ(App().TileSpace().Dimension(), QorDimension::Two);
        EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), 3u);
        EXPECT_TRUE(App().TileSpace().SeedList().empty());
        EXPECT_EQ(App().TileSpace().CurrentStep(), 0u);
        EXPECT_TRUE(SimulatorOutput().Contains(
            wxString::Format("The seed of the tile assembly system does not fit this tile set, so a new untitled tile "
                             "assembly system in two dimensions was started with it; '%s' is left as it was.\n",
                             ExamplePath("cube3d.tdp"))))
            << SimulatorOutput();

        // A save can no longer reach cube3d's files: Ctrl-S writes the tile
        // set's change to the file the user chose, and the untitled system
        // has no file to write.
        QorTileType more;
        more.name = "L3";
        ASSERT_TRUE(Set().AddTileType(more, true));
        App().EditorTileSet().unsavedChanges = true;
        questions.boxes.clear();
        // Were an assembly written, its output options would be answered OK.
        questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); });
        Simulator(ID_SaveTileAssemblySystem);
        questions.dialogs.clear();
        EXPECT_EQ(Text(ExamplePath("cube3d.tdp")), cubeSystem);
        EXPECT_EQ(Text(ExamplePath("cube3d.tds")), cubeSet);
        EXPECT_TRUE(Text(line).Contains("TILENAME L3")) << Text(line);
        EXPECT_FALSE(questions.boxes.empty());
    }
}

TEST_F(DesignToGrowthTest, TheEditorsSavesGiveANameWithoutExtensionTds) {
    LoadTileSet(SmallSet());
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"line", "line.tds"},
        {"line.v2", "line.v2.tds"},      // another extension: ".tds" is added
        {"line.v2.tds", "line.v2.tds"},  // a name ending in ".tds" stays as typed
        {"Upper.TDS", "Upper.TDS"},      // in any case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        questions.boxes.clear();
        questions.files.push_back(folder + "/" + c.typed);
        Editor(ID_EdSaveTileSetAs);
        EXPECT_TRUE(questions.boxes.empty());
        EXPECT_TRUE(Text(folder + "/" + c.saved).Contains("TILENAME a"));
        EXPECT_EQ(App().Context().tileSetFile.GetFullPath(), folder + "/" + c.saved);
        EXPECT_TRUE(editor->GetTitle().Contains(c.saved));
    }
    EXPECT_FALSE(wxFileExists(folder + "/line"));

    // "line" again: line.tds, which the dialog did not offer, is replaced
    // only after a Yes.
    wxFFile(folder + "/line.tds", "w").Write("kept");
    for (int answer : {wxNO, wxYES}) {
        questions.boxes.clear();
        questions.boxAnswers.push_back(answer);
        questions.files.push_back(folder + "/line");
        Editor(ID_EdSaveTileSetAs);
        ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Confirm file replace"});
        EXPECT_TRUE(questions.boxes[0].text.Contains(folder + "/line.tds"));
        EXPECT_EQ(Text(folder + "/line.tds") == "kept", answer == wxNO);
    }
}

}  // namespace
