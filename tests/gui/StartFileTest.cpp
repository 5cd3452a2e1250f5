// A file named on the command line opens at start instead of the previous
// run's files: a tile assembly system, or a tile set into an empty space;
// anything else is refused with a box and the previous run comes back.
#include "ProgramTestSupport.h"

#include <wx/textfile.h>

namespace {

class StartFileTest : public QorProgramTest {
protected:
    void SetUp() override {
        QorProgramTest::SetUp();
        // The previous run had the counter open.
        wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxTextFile store(configHome + "/Qor/Qor.conf");
        store.Create();
        store.AddLine("tdsFile=" + ExamplePath("counter.tds"));
        store.AddLine("tdpFile=" + ExamplePath("counter.tdp"));
        store.Write();
    }
    void StartWith(const wxString& file) {
        wxGetApp().SetStartFile(file);
        ASSERT_TRUE(wxGetApp().OnInit());
        PumpEvents(100);
    }
    int Tiles() {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        return wxGetApp().TileSpace().TileCount();
    }
};

TEST_F(StartFileTest, ASystemOpensInsteadOfThePreviousRun) {
    StartWith(ExamplePath("sierpinski.tdp"));
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "sierpinski.tdp");
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullName(), "sierpinski.tds");
    EXPECT_TRUE(wxGetApp().SimulatorFrame()->GetTitle().StartsWith("Vel Qor Simulation Window: sierpinski.tdp ("));
    EXPECT_EQ(Tiles(), 1);
    // and heads the "Open recent" list.
    ASSERT_EQ(wxGetApp().Context().recentFiles.GetCount(), 1u);
    EXPECT_EQ(wxGetApp().Context().recentFiles.GetHistoryFile(0), ExamplePath("sierpinski.tdp"));
}

TEST_F(StartFileTest, ATileSetOpensIntoAnEmptySpace) {
    StartWith(ExamplePath("sierpinski.tds"));
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullName(), "sierpinski.tds");
    EXPECT_FALSE(wxGetApp().Context().HasAssemblyFile());
    EXPECT_EQ(wxGetApp().TileSpace().TileSet().TileTypeCount(), 69u);
    EXPECT_EQ(Tiles(), 0);
}

TEST_F(StartFileTest, AnythingElseIsRefusedAndThePreviousRunComesBack) {
    const struct {
        wxString file;
        const char* says;
    } cases[] = {{ExamplePath("README.md"), "is neither"}, {configHome + "/missing.tdp", "does not exist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        questions.boxes.clear();
        StartWith(c.file);
        ASSERT_EQ(questions.boxes.size(), 1u);
        EXPECT_EQ(questions.boxes[0].caption, "Error opening file");
        EXPECT_TRUE(questions.boxes[0].text.Contains(c.says)) << questions.boxes[0].text;
        EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "counter.tdp");
        wxGetApp().Shutdown();
        PumpEvents(20);
    }
}

}  // namespace
