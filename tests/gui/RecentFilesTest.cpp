// The "Open recent" list of the simulator's File menu: files loaded, saved
// or named on the command line come first; the list is kept with the other
// settings across a restart; choosing an entry opens it after the questions
// of Load; an entry whose file is gone leaves the list with a box.
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"

#include <wx/menu.h>

namespace {

// Runs the program with a scratch settings folder and compares the history kept in the context
// with the entries shown in the File menu. Start is separate from SetUp so that a test can shut
// the program down and start it again on the same settings.
class RecentFilesTest : public QorProgramTest {
protected:
    void SetUp() override {
        QorProgramTest::SetUp();
        Start();
    }
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        PumpEvents(50);
    }
    void Command(int id) {
        QorProgramTest::Command(id);
        PumpEvents(50);
    }
    void Load(const wxString& file) {
        questions.files.push_back(ExamplePath(file));
        Command(ID_LoadTileAssemblySystem);
    }
    // Fetched from the application on each call, so it also serves after a restart.
    wxFileHistory& History() { return wxGetApp().Context().recentFiles; }
    std::vector<wxString> Names() {
        std::vector<wxString> names;
        // Index 0 is the newest entry; folders are stripped so that the tests compare plain file
        // names in order.
        for (size_t i = 0; i < History().GetCount(); ++i)
            names.push_back(wxFileName(History().GetHistoryFile(i)).GetFullName());
        return names;
    }
    // The labels of the "Open recent" submenu's items.
    std::vector<wxString> MenuLabels() {
        std::vector<wxString> labels;
        wxMenu* file = frame->FileMenu();
        int id = file->FindItem("Open recent");
        // A missing item or submenu gives the same empty list as a submenu without entries, so
        // tests check the size before indexing.
        wxMenuItem* item = id == wxNOT_FOUND ? nullptr : file->FindItem(id);
        if (!item || !item->GetSubMenu()) return labels;
        for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems()) labels.push_back(entry->GetItemLabelText());
        return labels;
    }
    static bool AnyContains(const std::vector<wxString>& texts, const wxString& part) {
        for (const wxString& text : texts)
            if (text.Contains(part)) return true;
        return false;
    }
};

TEST_F(RecentFilesTest, LoadsComeFirstAndSurviveARestart) {
    Load("sierpinski.tdp");
    Load("counter.tdp");
    EXPECT_EQ(Names(), (std::vector<wxString>{"counter.tdp", "sierpinski.tdp"}));
    std::vector<wxString> labels = MenuLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0].Contains("counter.tdp")) << labels[0];
    EXPECT_TRUE(labels[1].Contains("sierpinski.tdp")) << labels[1];

    // The settings are written before the shutdown. Start does not choose a new folder, so the
    // second run reads the list from the same configHome.
    ASSERT_TRUE(wxGetApp().Context().SaveSettings(wxString(), nullptr));
    wxGetApp().Shutdown();
    PumpEvents(20);
    Start();
    EXPECT_EQ(Names(), (std::vector<wxString>{"counter.tdp", "sierpinski.tdp"}));
    EXPECT_EQ(MenuLabels().size(), 2u);
    EXPECT_TRUE(AnyContains(MenuLabels(), "sierpinski.tdp"));
}

TEST_F(RecentFilesTest, ChoosingAnEntryOpensItAndMovesItFirst) {
    Load("sierpinski.tdp");
    Load("counter.tdp");
    // wxID_FILE2 is the second entry, index 1: after the two loads that is sierpinski.tdp. Opening
    // it swaps the two names and adds no third.
    Command(wxID_FILE2);
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "sierpinski.tdp");
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullName(), "sierpinski.tds");
    EXPECT_EQ(Names(), (std::vector<wxString>{"sierpinski.tdp", "counter.tdp"}));
}

TEST_F(RecentFilesTest, AnEntryAsksBeforeAbandoningSteps) {
    Load("sierpinski.tdp");
    Load("counter.tdp");
    Command(ID_Forward);
    // Waits up to 500 ms for a first step, since the question about abandoning needs an assembly
    // that has moved on. The step counter is read under the space mutex because the simulation
    // runs on its own thread.
    PumpEvents(500, [] {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        return wxGetApp().TileSpace().CurrentStep() > 0;
    });
    // "Confirm abandoning assembly?" answered Cancel: nothing changes.
    questions.dialogs.push_back([](wxDialog&) { return wxID_CANCEL; });
    // Again the second entry, sierpinski.tdp; after Cancel both the open file and the order of the
    // list must be as before.
    Command(wxID_FILE2);
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "counter.tdp");
    EXPECT_EQ(Names(), (std::vector<wxString>{"counter.tdp", "sierpinski.tdp"}));
}

TEST_F(RecentFilesTest, AFileThatIsGoneLeavesTheList) {
    const wxString gone = configHome + "/gone.tdp";
    // The path is put straight into the history and no such file is created, so choosing the entry
    // has to fail.
    History().AddFileToHistory(gone);
    Command(wxID_FILE1);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].caption, "Error opening file");
    EXPECT_TRUE(questions.boxes[0].text.Contains("gone.tdp"));
    // The failed entry was the only one, so removing it leaves both the history and the submenu
    // empty.
    EXPECT_EQ(History().GetCount(), 0u);
    EXPECT_TRUE(MenuLabels().empty());
}

}  // namespace
