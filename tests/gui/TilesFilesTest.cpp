// xgrow tile files in the window: one opens as a tile assembly system (by
// the load command, Open recent and the editor's Load tile set), the system
// it gives has no Qor files of its own, so that no save writes Qor's text into
// it, and Export tile assembly system... writes a .tiles file or says why not.
#include "EditorTestSupport.h"
#include "FormatFilters.h"

#include <wx/ffile.h>
#include <wx/log.h>

namespace {

const char kLine[] = "num tile types=3\nnum binding types=2\nbinding type names={ a b }\ntile edges={\n"
                     "{0 a 0 0}[0](gold)<S>\n{0 b 0 a}(blue)<A>\n{0 0 0 b}(green)<B>\n}\n"
                     "binding strengths={2 2}\nT=2\nseed=10,4,1\nsize=32\n";

class TilesFilesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        frame = static_cast<QorSimulatorFrame*>(wxGetApp().SimulatorFrame());
        ASSERT_NE(frame, nullptr);
    }
    wxString Write(const wxString& name, const char* text) {
        const wxString path = folder + "/" + name;
        wxFFile file(path, "w");
        file.Write(wxString::FromUTF8(text));
        return path;
    }
    // The output options of an assembly save answered OK.
    void AnswerOutputOptions() { questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); }); }
    wxString SimulatorOutput() {
        return static_cast<QorSimulatorFrame*>(wxGetApp().SimulatorFrame())->OutputText()->GetValue();
    }
};

TEST_F(TilesFilesTest, AnImportedSystemIsUntitledAndNoSaveWritesIntoItsFile) {
    const wxString tiles = Write("line.tiles", kLine);
    questions.files.push_back(tiles);
    Simulator(ID_LoadTileAssemblySystem);
    PumpEvents(100);
    ASSERT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), 3u);
    EXPECT_EQ(App().TileSpace().Temperature(), 2);
    EXPECT_EQ(App().EditorTileSet().TileTypeCount(), 3u);
    EXPECT_FALSE(App().Context().HasAssemblyFile());
    EXPECT_FALSE(App().Context().HasTileSetFile());
    EXPECT_EQ(App().Context().recentFiles.GetHistoryFile(0), tiles);
    EXPECT_TRUE(SimulatorOutput().Contains("(an xgrow tile file)")) << SimulatorOutput();
    // The load dialog's filter lists the format.
    EXPECT_TRUE(FileDialogFilter(&QorFormatAbilities::readsSystem).Contains("xgrow tile files (*.tiles)|*.tiles"));

    // A save as named like the .tiles file is refused, pointing to the export.
    questions.files.push_back(tiles);
    AnswerOutputOptions();
    Simulator(ID_SaveAssemblyAs);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_TRUE(questions.boxes[0].text.Contains("Export tile assembly system...")) << questions.boxes[0].text;
    EXPECT_EQ(Text(tiles), kLine);
    EXPECT_FALSE(App().Context().HasAssemblyFile());
    questions.boxes.clear();
    questions.dialogs.clear();

    // Save tile assembly system asks for a name, and writes a .tdp and .tds pair.
    questions.files.push_back(tiles);
    Simulator(ID_LoadTileAssemblySystem);
    PumpEvents(100);
    ASSERT_FALSE(App().Context().HasAssemblyFile());
    questions.fileTitles.clear();
    questions.files.push_back(folder + "/line");
    AnswerOutputOptions();
    Simulator(ID_SaveTileAssemblySystem);
    EXPECT_EQ(questions.fileTitles.size(), 1u);
    EXPECT_TRUE(Text(folder + "/line.tdp").StartsWith("line.tds\n")) << Text(folder + "/line.tdp");
    EXPECT_TRUE(Text(folder + "/line.tds").Contains("TILENAME A"));
    EXPECT_EQ(Text(tiles), kLine);

    // Open recent imports it again, untitled again.
    const wxFileHistory& recent = App().Context().recentFiles;
    size_t index = 0;
    while (index < recent.GetCount() && recent.GetHistoryFile(index) != tiles) ++index;
    ASSERT_LT(index, recent.GetCount());
    questions.boxes.clear();
    Simulator(wxID_FILE1 + int(index));
    PumpEvents(100);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_EQ(App().TileSpace().TileSet().TileTypeCount(), 3u);
    EXPECT_FALSE(App().Context().HasAssemblyFile());
}

TEST_F(TilesFilesTest, ExportWritesATilesFileOrSaysWhyNot) {
    LoadExample("sierpinski.tdp");
    const wxString system = App().Context().assemblyFile.GetFullPath();
    // A name without an extension gets .tiles.
    questions.files.push_back(folder + "/sierpinski");
    Simulator(ID_ExportTileAssemblySystem);
    const wxString exported = Text(folder + "/sierpinski.tiles");
    EXPECT_TRUE(exported.Contains("\nT=2\n")) << exported;
    EXPECT_TRUE(exported.Contains("\nseed=128,128,")) << exported;
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    // The files in use stay what they were.
    EXPECT_EQ(App().Context().assemblyFile.GetFullPath(), system);

    // Replacing a file asks first; No keeps it.
    questions.boxAnswers.push_back(wxNO);
    Write("sierpinski.tiles", "mine");
    questions.files.push_back(folder + "/sierpinski.tiles");
    Simulator(ID_ExportTileAssemblySystem);
    EXPECT_EQ(questions.Captions(), std::vector<std::string>{"Confirm file replace"});
    EXPECT_EQ(Text(folder + "/sierpinski.tiles"), "mine");

    // Several seed tiles: refused, saying so.
    questions.boxes.clear();
    LoadExample("counter.tdp");
    const size_t seeds = App().TileSpace().SeedList().size();
    ASSERT_GT(seeds, 1u);
    questions.files.push_back(folder + "/counter.tiles");
    Simulator(ID_ExportTileAssemblySystem);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_TRUE(questions.boxes[0].text.Contains(wxString::Format("its seed has %zu tiles", seeds)))
        << questions.boxes[0].text;
    EXPECT_FALSE(wxFileName::FileExists(folder + "/counter.tiles"));
}

TEST_F(TilesFilesTest, TheEditorOpensAKineticFilesTileSetAndSavesItUnderANewName) {
    const char kinetic[] = "num tile types=2\nnum binding types=1\ntile edges={\n{1 1 1 1}<X>\n{1 0 0 1}<Y>\n}\n"
                           "binding strengths={1}\nGmc=17\nGse=8.6\n";
    const wxString tiles = Write("kinetic.tiles", kinetic);
    // As a system it is refused, naming what is missing.
    questions.files.push_back(tiles);
    Simulator(ID_LoadTileAssemblySystem);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_TRUE(questions.boxes[0].text.Contains("kinetic model")) << questions.boxes[0].text;
    questions.boxes.clear();

    questions.files.push_back(tiles);
    Editor(ID_EdLoadTileSet);
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_FALSE(App().Context().HasTileSetFile());
    questions.files.push_back(folder + "/kinetic");
    Editor(ID_EdSaveTileSet);
    EXPECT_TRUE(Text(folder + "/kinetic.tds").Contains("TILENAME X"));
    EXPECT_EQ(Text(tiles), kinetic);
}

}  // namespace
