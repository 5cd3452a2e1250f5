// Saves that never replace what they should not: a system names the tile set
// file in use and leaves it where it is (its unsaved changes go there only
// after a question), a tile set without a file goes
// beside its assembly with only the extension changed (and never onto the
// assembly itself), a name typed without an extension gets ".tdp", an
// existing file is replaced only after a Yes, and a cancelled save changes
// neither the file names nor the title.
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/radiobox.h>

#include <sys/stat.h>

namespace {

class SaveSafetyTest : public QorProgramTest {
protected:
    void SetUp() override {
        QorProgramTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        questions.files.push_back(ExamplePath("counter.tdp"));
        Command(ID_LoadTileAssemblySystem);
        PumpEvents(100);
        questions.boxes.clear();
    }
    void Command(int id) {
        QorProgramTest::Command(id);
        PumpEvents(20);
    }
    // The output options dialog answered with the entire assembly (or Cancel).
    void AnswerOutputOptions(int answer) {
        questions.dialogs.push_back([answer](wxDialog& dialog) {
            for (wxWindow* child : dialog.GetChildren())
                if (auto* radio = dynamic_cast<wxRadioBox*>(child)) radio->SetSelection(1);
            return answer;
        });
    }
    // The file's text; empty (without the toolkit's error box) when it is missing.
    static void Write(const wxString& path, const wxString& text) {
        wxFFile file(path, "w");
        file.Write(text);
    }
    wxString Output() { return frame->OutputText()->GetValue(); }
};

TEST_F(SaveSafetyTest, TheTileSetGoesBesideTheAssemblyWithOnlyItsExtensionChanged) {
    const struct {
        const char* typed;
        const char* assembly;
        const char* tileSet;
    } cases[] = {
        {"Upper.TDP", "Upper.TDP", "Upper.tds"},
        {"run", "run.tdp", "run.tds"},                      // no extension: the filter's
        {"my.tdp.files/a.tdp", "my.tdp.files/a.tdp", "my.tdp.files/a.tds"},  // ".tdp" in a folder name stays
    };
    wxFileName::Mkdir(configHome + "/my.tdp.files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The simulator's tile set in the editor, without a file of its own.
        ASSERT_TRUE(wxGetApp().NewTileSet());
        ASSERT_TRUE(wxGetApp().CopySimulatorTileSetIntoEditor());
        ASSERT_FALSE(wxGetApp().Context().HasTileSetFile());
        questions.files.push_back(configHome + "/" + c.typed);
        AnswerOutputOptions(wxID_OK);
        Command(ID_SaveTileAssemblySystemAs);
        EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
        const wxString assembly = configHome + "/" + c.assembly, tileSet = configHome + "/" + c.tileSet;
        EXPECT_TRUE(Text(assembly).StartsWith(wxFileName(tileSet).GetFullName() + "\n")) << Text(assembly);
        EXPECT_TRUE(Text(tileSet).Contains("TILENAME"));
        EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), assembly);
        EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullPath(), tileSet);
        PumpEvents(20);
        EXPECT_TRUE(Output().Contains(wxString::Format(
            "The tile set had no file of its own, so it was saved beside the tile assembly system as '%s'.\n", tileSet)))
            << Output();
    }
}

// A system saved elsewhere names the tile set file in use, from its own
// folder, and leaves that file as it is: no copy of the tile set starts a
// life of its own beside the assembly, and the editor stays on its file. The
// replace question lists only files the save writes.
TEST_F(SaveSafetyTest, ASystemSavedElsewhereNamesTheTileSetInUse) {
    const wxString example = ExamplePath("counter.tds"), exampleText = Text(example);
    wxFileName::Mkdir(configHome + "/other");
    const wxString target = configHome + "/other/countersys.tdp", beside = configHome + "/other/countersys.tds";
    Write(beside, "unrelated");
    questions.files.push_back(target);
    AnswerOutputOptions(wxID_OK);
    Command(ID_SaveTileAssemblySystemAs);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_EQ(Text(beside), "unrelated");
    EXPECT_EQ(Text(example), exampleText);
    EXPECT_TRUE(wxFileName(wxGetApp().Context().tileSetFile).SameAs(wxFileName(example)));
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), target);
    wxFileName named(Text(target).BeforeFirst('\n'));
    ASSERT_FALSE(named.IsAbsolute()) << Text(target);
    named.MakeAbsolute(configHome + "/other");
    EXPECT_TRUE(named.SameAs(wxFileName(example))) << named.GetFullPath();
}

// A tile set of the user's own with an unsaved change, saved with a system
// elsewhere: its file, which this save did not name, is written only after a
// Yes; No puts the set beside the system (and the editor on that file);
// Cancel saves nothing.
TEST_F(SaveSafetyTest, UnsavedChangesGoToTheTileSetsFileOnlyAfterAYes) {
    const wxString exampleText = Text(ExamplePath("counter.tds"));
    const struct {
        const char* what;
        int answer;
        const char* besideBefore;  // the file beside the system before (nullptr: none)
        int replaceAnswer;         // the answer to replacing it (0: not asked)
        bool ownWritten, besideWritten, systemWritten;
    } cases[] = {
        {"yes", wxYES, nullptr, 0, true, false, true},
        {"no", wxNO, nullptr, 0, false, true, true},
        {"no, replacing the file beside", wxNO, "old", wxYES, false, true, true},
        {"no, keeping the file beside", wxNO, "old", wxNO, false, false, false},
        {"cancel", wxCANCEL, nullptr, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString dir = configHome + "/" + wxString(c.what).Left(2) + wxString::Format("%d", int(&c - cases));
        wxFileName::Mkdir(dir + "/other", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString own = dir + "/mine.tds", target = dir + "/other/sys.tdp", beside = dir + "/other/sys.tds";
        Write(own, exampleText);
        if (c.besideBefore) Write(beside, c.besideBefore);
        ASSERT_TRUE(wxGetApp().LoadTileSetIntoEditor(own));
        QorTileType added;
        added.name = "added";
        ASSERT_TRUE(wxGetApp().EditorTileSet().AddTileType(added, true));
        wxGetApp().EditorTileSet().unsavedChanges = true;
        questions.boxes.clear();
        questions.files.push_back(target);
        questions.boxAnswers.push_back(c.answer);
        if (c.replaceAnswer) questions.boxAnswers.push_back(c.replaceAnswer);
        AnswerOutputOptions(wxID_OK);
        Command(ID_SaveTileAssemblySystemAs);
        std::vector<std::string> captions{"Save tile assembly system"};
        if (c.replaceAnswer) captions.push_back("Confirm file replace");
        ASSERT_EQ(questions.Captions(), captions);
        EXPECT_TRUE(questions.boxes[0].text.StartsWith(
            wxString::Format("The tile set has unsaved changes. Save them to '%s'?", own)))
            << questions.boxes[0].text;
        EXPECT_EQ(Text(own).Contains("TILENAME added"), c.ownWritten);
        EXPECT_EQ(Text(beside).Contains("TILENAME added"), c.besideWritten);
        if (c.besideBefore && !c.besideWritten) {
            EXPECT_EQ(Text(beside), c.besideBefore);
        }
        if (!c.besideBefore && !c.besideWritten) {
            EXPECT_FALSE(wxFileExists(beside));
        }
        EXPECT_EQ(wxFileExists(target), c.systemWritten);
        EXPECT_EQ(wxGetApp().EditorTileSet().unsavedChanges, !c.ownWritten && !c.besideWritten);
        // The editor edits the file written; the system names it.
        const wxString edited = c.besideWritten ? beside : own;
        EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullPath(), edited);
        if (c.systemWritten) {
            EXPECT_EQ(Text(target).BeforeFirst('\n'), c.besideWritten ? "sys.tds" : "../mine.tds");
            EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), target);
        } else {
            EXPECT_NE(wxGetApp().Context().assemblyFile.GetFullPath(), target);
        }
        if (c.besideWritten) {
            PumpEvents(20);
            EXPECT_TRUE(Output().Contains(wxString::Format(
                "The tile set's changes were saved beside the tile assembly system as '%s', which the editor now "
                "edits; '%s' is left as it was.\n",
                beside, own)))
                << Output();
        }
    }
    EXPECT_EQ(Text(ExamplePath("counter.tds")), exampleText);
}

// A tile set file that may not be written is found before the assembly is:
// a Yes that cannot write the set leaves no half of a save.
TEST_F(SaveSafetyTest, ATileSetFileThatMayNotBeWrittenStopsTheSaveBeforeTheSystem) {
    const wxString own = configHome + "/mine.tds", target = configHome + "/sys.tdp";
    Write(own, Text(ExamplePath("counter.tds")));
    ASSERT_TRUE(wxGetApp().LoadTileSetIntoEditor(own));
    wxGetApp().EditorTileSet().unsavedChanges = true;
    ASSERT_EQ(chmod(own.utf8_str(), 0444), 0);
    questions.files.push_back(target);
    questions.boxAnswers.push_back(wxYES);
    AnswerOutputOptions(wxID_OK);
    Command(ID_SaveTileAssemblySystemAs);
    const std::vector<std::string> captions = questions.Captions();
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Save tile assembly system");
    EXPECT_EQ(captions[1], "Error saving tile set");
    EXPECT_FALSE(wxFileExists(target));
    EXPECT_TRUE(wxGetApp().EditorTileSet().unsavedChanges);
}

// A tile set whose file is gone is saved beside the system, as one that
// never had a file, and Output says so.
TEST_F(SaveSafetyTest, ATileSetWhoseFileIsGoneGoesBesideTheSystem) {
    const wxString own = configHome + "/mine.tds", target = configHome + "/sys.tdp", beside = configHome + "/sys.tds";
    Write(own, Text(ExamplePath("counter.tds")));
    ASSERT_TRUE(wxGetApp().LoadTileSetIntoEditor(own));
    ASSERT_TRUE(wxRemoveFile(own));
    questions.files.push_back(target);
    AnswerOutputOptions(wxID_OK);
    Command(ID_SaveTileAssemblySystemAs);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_TRUE(Text(beside).Contains("TILENAME"));
    EXPECT_EQ(Text(target).BeforeFirst('\n'), "sys.tds");
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullPath(), beside);
    EXPECT_FALSE(wxFileExists(own));
    PumpEvents(20);
    EXPECT_TRUE(Output().Contains(wxString::Format("The tile set file '%s' no longer exists, so the tile set was saved "
                                                   "beside the tile assembly system as '%s'.\n",
                                                   own, beside)))
        << Output();
}

TEST_F(SaveSafetyTest, ASystemWhoseTwoFilesWouldBeOneIsRefused) {
    const wxString target = configHome + "/system.tds";
    Write(target, "precious");
    questions.files.push_back(target);
    Command(ID_SaveTileAssemblySystemAs);
    // One box that says why, and no replace question for a file that will not be written.
    ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Error saving tile assembly system"});
    EXPECT_TRUE(questions.boxes.front().text.Contains("TDS files do not hold a tile assembly system"));
    EXPECT_EQ(Text(target), "precious");
    EXPECT_TRUE(wxGetApp().Context().assemblyFile.GetFullName() == "counter.tdp");
}

TEST_F(SaveSafetyTest, AnExistingFileIsReplacedOnlyAfterAYes) {
    // "backup" as typed; the dialog's filter hid "backup.tdp".
    const wxString existing = configHome + "/backup.tdp";
    Write(existing, "old");
    questions.files.push_back(configHome + "/backup");
    questions.boxAnswers.push_back(wxNO);
    Command(ID_SaveAssemblyAs);
    ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Confirm file replace"});
    EXPECT_TRUE(questions.boxes.front().text.Contains(existing));
    EXPECT_EQ(Text(existing), "old");

    questions.files.push_back(configHome + "/backup");
    questions.boxAnswers.push_back(wxYES);
    AnswerOutputOptions(wxID_OK);
    Command(ID_SaveAssemblyAs);
    // Replaced by the assembly, which names the example's tile set from its own folder.
    wxFileName named(Text(existing).BeforeFirst('\n'));
    EXPECT_TRUE(named.GetFullName() == "counter.tds" && !named.IsAbsolute()) << Text(existing);
    named.MakeAbsolute(configHome);
    EXPECT_TRUE(named.SameAs(wxFileName(ExamplePath("counter.tds")))) << named.GetFullPath();
}

TEST_F(SaveSafetyTest, ACancelledSaveChangesNeitherNamesNorTitle) {
    const wxString title = frame->GetTitle();
    const wxFileName assembly = wxGetApp().Context().assemblyFile, tileSet = wxGetApp().Context().tileSetFile;
    for (int command : {ID_SaveAssemblyAs, ID_SaveTileAssemblySystemAs}) {
        SCOPED_TRACE(command);
        questions.files.push_back(configHome + "/elsewhere.tdp");
        AnswerOutputOptions(wxID_CANCEL);
        Command(command);
        EXPECT_EQ(frame->GetTitle(), title);
        EXPECT_EQ(wxGetApp().Context().assemblyFile, assembly);
        EXPECT_EQ(wxGetApp().Context().tileSetFile, tileSet);
        EXPECT_FALSE(wxFileExists(configHome + "/elsewhere.tdp"));
        EXPECT_FALSE(wxFileExists(configHome + "/elsewhere.tds"));
    }
}

}  // namespace
