// The window's file handling: a failed load says what failed (the file, the
// line, what was expected) and changes nothing; every window save refuses a
// target it must not replace and says why; a saved assembly reopens from
// another folder.
#include "EditorFrame.h"
#include "EditorIds.h"
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"
#include "TextEntryDialog.h"

#include <wx/ffile.h>
#include <wx/radiobox.h>

#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the whole program through its menu commands and then checks the message boxes, the Output
// pane, the files on disk and the paths the program holds as in use. Each test starts from a
// private copy of the counter system, loaded in SetUp. Answers to file choosers and dialogs are
// queued in `questions` before a command is sent, because the command takes them from the front of
// the queue while it runs. An answer that no question took stays queued for the next one.
class FileHandlingTest : public QorProgramTest {
protected:
    void SetUp() override {
        folder = ScratchFolder(TestName());
        UseSettingsIn(folder + "/config");
        // The system in use lives in the test's folder, so that no refused
        // save can ever reach the examples.
        wxFileName::Mkdir(folder + "/system");
        // The assembly names its tile set relative to its own folder, so both copies go side by
        // side under their original names.
        tileSet = folder + "/system/counter.tds";
        assembly = folder + "/system/counter.tdp";
        wxCopyFile(ExamplePath("counter.tds"), tileSet);
        wxCopyFile(ExamplePath("counter.tdp"), assembly);
        // An ASSERT inside a helper leaves only that helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        questions.files.push_back(assembly);
        Command(ID_LoadTileAssemblySystem);
        PumpEvents(100);
        // The streamed text is evaluated only when the assertion fails, so front() is never called
        // on an empty vector.
        ASSERT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
        // Catches a load that ended without a box but also without opening the file.
        ASSERT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), assembly);
    }
    // Without a target the command goes to the simulator's frame.
    void Command(int id, wxWindow* target = nullptr) {
        SendMenuCommand(target ? target : frame, id);
        PumpEvents(20);
    }
    // The output options dialog answered with the seed (or the entire assembly).
    void AnswerOutputOptions(bool entireAssembly) {
        // The flag is captured by value because the lambda runs later, when the dialog opens, and
        // by then this function has returned. Selection 0 is the seed and 1 the entire assembly.
        questions.dialogs.push_back([entireAssembly](wxDialog& dialog) {
            for (wxWindow* child : dialog.GetChildren())
                if (auto* radio = dynamic_cast<wxRadioBox*>(child)) radio->SetSelection(entireAssembly ? 1 : 0);
            return wxID_OK;
        });
    }
    static void Write(const wxString& path, const std::string& bytes) {
        // Binary mode writes zero bytes and line ends unchanged. The file closes when the function
        // returns, so the content is on disk before a command reads it.
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    wxString Output() {
        // Text may still be on its way to the pane through pending events, so these run before it
        // is read.
        PumpEvents(20);
        return frame->OutputText()->GetValue();
    }
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }

    wxString folder, tileSet, assembly;
};

// What the user sees of the system in use, to compare before and after.
struct SystemState {
    wxString title, assemblyFile, tileSetFile;
    unsigned tileTypes = 0, editorTileTypes = 0;
    int tiles = 0, temperature = 0;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further code.
    bool operator==(const SystemState&) const = default;
};

SystemState StateOf(QorSimulatorFrame* frame) {
    QorApp& app = wxGetApp();
    // The values fill the members by position and must keep the order of the declaration. The int
    // casts are needed because braces reject narrowing conversions.
    return {frame->GetTitle(),
            app.Context().assemblyFile.GetFullPath(),
            app.Context().tileSetFile.GetFullPath(),
            app.TileSpace().TileSet().TileTypeCount(),
            app.EditorTileSet().TileTypeCount(),
            int(app.TileSpace().TileCount()),
            int(app.TileSpace().Temperature())};
}

TEST_F(FileHandlingTest, AFailedLoadSaysWhatFailedAndChangesNothing) {
    // The messages must name the third line, "COLOUR red", and this file, although the user chose
    // badset.tdp.
    Write(folder + "/bad.tds", "TILENAME a\nNORTHBIND 1\nCOLOUR red\nCREATE\n");
    const struct {
        const char* name;       // the file chosen
        // A std::string built with an explicit length of 14 keeps the zero bytes of the first
        // case; built from a plain C string, it would end after three bytes.
        std::string bytes;      // its content
        int command;
        // Differs from the chosen file where the fault lies in the tile set: missing.tdp leads to
        // missing.tds, and badset.tdp to bad.tds.
        const char* file;       // the file the messages name
        const char* says;       // what they say of it
    } cases[] = {
        {"garbage.tdp", std::string("\x89\x01\xff\0\x13 tds\x7f\n\0\0q", 14), ID_LoadTileAssemblySystem,
         "garbage.tdp", "is a zero byte, so this is no text file"},
        {"missing.tdp", "missing.tds\nTemperature=2\nseed_left 0 0\n", ID_LoadTileAssemblySystem, "missing.tds",
         "does not exist"},
        {"empty.tdp", "", ID_LoadTileAssemblySystem, "empty.tdp", "the file is empty"},
        {"lines.tdp", "system/counter.tds\nTemperature=2\nseed_left 0 zero\nseed_left 0 0\n",
         ID_LoadTileAssemblySystem, "lines.tdp", "line 3 (seed_left 0 zero): 'zero' is not a whole number; expected"},
        {"unknown.tdp", "system/counter.tds\nTemperature=2\nno_such_tile 0 0\n", ID_LoadTileAssemblySystem,
         "unknown.tdp", "line 3"},
        {"badset.tdp", "bad.tds\nTemperature=2\na 0 0\n", ID_LoadTileAssemblySystem, "bad.tds", "line 3"},
        {"assembly.tdp", "counter.tds\nTemperature=x\nseed_left 0 0\n", ID_LoadAssembly, "assembly.tdp",
         "line 2"},
    };
    // Taken once for all cases, so a change left by any failed load also shows in the cases after
    // it.
    const SystemState before = StateOf(frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder + "/" + c.name;
        Write(path, c.bytes);
        // The pane keeps the messages of earlier cases; Mid() from this length gives just the new
        // ones.
        const size_t outputBefore = Output().size();
        questions.boxes.clear();
        questions.files.push_back(path);
        Command(c.command);
        // Exactly one box is expected. This has to be an ASSERT, since the next line reads
        // boxes[0].
        ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Error loading tile assembly"});
        const wxString box = questions.boxes[0].text;
        // The closing quote ties the name to the end of the quoted path, so the scratch folder
        // before it need not be spelled out.
        EXPECT_TRUE(box.Contains(wxString(c.file) + "'")) << box;
        EXPECT_TRUE(box.Contains(c.says)) << box;
        EXPECT_FALSE(box.Contains("Please see")) << box;  // the detail is in the box itself
        const wxString output = Output().Mid(outputBefore);
        EXPECT_TRUE(output.Contains(wxString(c.file) + "'")) << output;
        EXPECT_TRUE(output.Contains(c.says)) << output;
        EXPECT_FALSE(output.Contains("successfully loaded")) << output;
        EXPECT_FALSE(output.Contains("loaded into simulator.")) << output;
        EXPECT_TRUE(StateOf(frame) == before);
    }
}

TEST_F(FileHandlingTest, WindowSavesRefuseTargetsTheyMustNotReplaceAndSayWhy) {
    const wxString tileSetText = Text(tileSet), assemblyText = Text(assembly);
    const wxString link = folder + "/link.tdp", readOnly = folder + "/locked.tdp", points = folder + "/points.txt";
    // The link leads to the assembly in use, so a save that followed it would change that file and
    // fail the text comparison below.
    ASSERT_EQ(symlink(assembly.utf8_str(), link.utf8_str()), 0);
    // The editor's saves add ".tds" to any other name, so its link is a .tds.
    const wxString tileSetLink = folder + "/link.tds";
    ASSERT_EQ(symlink(tileSet.utf8_str(), tileSetLink.utf8_str()), 0);
    Write(readOnly, "kept");
    // Locked only after writing, as the file could not ordinarily be opened for writing
    // afterwards.
    chmod(readOnly.utf8_str(), 0444);
    // The case for this folder types "/folder" without an extension; the added ".tdp" makes the
    // target collide with it.
    wxFileName::Mkdir(folder + "/folder.tdp");
    Write(points, "old points");
    ASSERT_TRUE(wxGetApp().ShowEditorFrame());
    wxWindow* editor = wxGetApp().EditorFrame();

    const struct {
        const char* what;
        int command;
        bool inEditor;
        wxString target;
        const char* says;
    } cases[] = {
        // The tile set's .tds name holds no assembly: refused before the in-use check.
        {"an assembly onto the tile set in use", ID_SaveAssemblyAs, false, tileSet,
         "TDS files do not hold a tile assembly system"},
        {"an assembly onto a link", ID_SaveAssemblyAs, false, link, "is a symbolic link, not a regular file"},
        {"an assembly onto a folder", ID_SaveAssemblyAs, false, folder + "/folder", "is a folder, not a regular file"},
        {"an assembly onto a read-only file", ID_SaveAssemblyAs, false, readOnly, "read-only"},
        {"a system onto a link", ID_SaveTileAssemblySystemAs, false, link, "is a symbolic link, not a regular file"},
        {"the editor's tile set onto a link", ID_EdSaveTileSetAs, true, tileSetLink,
         "is a symbolic link, not a regular file"},
        {"points onto the tile set in use", ID_SavePoints, false, tileSet,
         "is the tile set file of the tile assembly system in use"},
        // A name of a format that holds no system: nothing in Qor's format under it.
        {"a system under a tile set's name", ID_SaveTileAssemblySystemAs, false, folder + "/other.tds",
         "TDS files do not hold a tile assembly system"},
        {"an assembly under a tile set's name", ID_SaveAssemblyAs, false, folder + "/other.tds",
         "TDS files do not hold a tile assembly system"},
    };
    // The file exists beforehand, so the checks also show that a refused save leaves another's
    // content in place.
    Write(folder + "/other.tds", "theirs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        questions.boxes.clear();
        // A save refused early never opens its options dialog, and its unused answer would
        // otherwise reach the next case's dialog.
        questions.dialogs.clear();
        if (c.command == ID_SavePoints) {
            const wxString target = c.target;
            // The points command takes its path from a text field in a dialog rather than from a
            // file chooser. The cast to a reference throws if some other dialog opens.
            questions.dialogs.push_back([target](wxDialog& dialog) {
                dynamic_cast<QorTextEntryDialog&>(dialog).TextField(0)->SetValue(target);
                return wxID_OK;
            });
        } else {
            questions.files.push_back(c.target);
            if (!c.inEditor) AnswerOutputOptions(false);
        }
        const size_t outputBefore = Output().size();
        Command(c.command, c.inEditor ? editor : nullptr);
        // Said in a box, or (why a write failed) in the Output pane.
        bool said = Output().Mid(outputBefore).Contains(c.says);
        for (const auto& box : questions.boxes) said = said || box.text.Contains(c.says);
        EXPECT_TRUE(said) << (questions.boxes.empty() ? wxString("no box") : questions.boxes.back().text);
        // These files are compared after each case, whichever was the target, so damage done
        // through a link shows too.
        EXPECT_EQ(Text(tileSet), tileSetText);
        EXPECT_EQ(Text(assembly), assemblyText);
        EXPECT_EQ(Text(readOnly), "kept");
        EXPECT_EQ(Text(folder + "/other.tds"), "theirs");
        struct stat st {};
        // lstat looks at the link itself. A save that replaced the link with a regular file would
        // leave the assembly's text intact and be caught only here.
        EXPECT_TRUE(lstat(link.utf8_str(), &st) == 0 && S_ISLNK(st.st_mode));
        EXPECT_TRUE(lstat(tileSetLink.utf8_str(), &st) == 0 && S_ISLNK(st.st_mode));
        // A refused "save as" must not make its target the file in use.
        EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), assembly);
        EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullPath(), tileSet);
    }
}

TEST_F(FileHandlingTest, ASavedAssemblyReopensFromAnotherFolder) {
    // Grow a little, save the whole assembly into another folder.
    for (int i = 0; i < 5; ++i) Command(ID_Forward);
    // Ends as soon as 12 tiles are reached, or quietly after about 500 ms; the assertion on the
    // count is what fails if growth stalls.
    PumpEvents(500, [&] { return Space().TileCount() >= 12; });
    const int tiles = int(Space().TileCount());
    ASSERT_GT(tiles, 7);
    wxFileName::Mkdir(folder + "/saved");
    const wxString saved = folder + "/saved/grown.tdp";
    questions.files.push_back(saved);
    AnswerOutputOptions(true);
    Command(ID_SaveAssemblyAs);
    ASSERT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    // The tile set is written relative to the saved file: from saved/, one folder up and into
    // system/ gives "../system/counter.tds".
    EXPECT_TRUE(Text(saved).StartsWith("../system/counter.tds\n")) << Text(saved);

    // Start afresh from yet another working folder and open the saved file
    // (New abandons the grown assembly after the question).
    questions.dialogs.push_back([](wxDialog&) { return wxID_OK; });
    Command(ID_NewTileAssemblySystem);
    // With the space empty, the tiles counted at the end can only come from the saved file.
    ASSERT_EQ(Space().TileCount(), 0);
    const wxString cwd = wxGetCwd();
    wxFileName::Mkdir(folder + "/elsewhere");
    wxSetWorkingDirectory(folder + "/elsewhere");
    questions.files.push_back(saved);
    Command(ID_LoadTileAssemblySystem);
    // The working directory belongs to the whole process, so it is restored before the checks;
    // later tests would otherwise run in this folder.
    wxSetWorkingDirectory(cwd);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), saved);
    // The ".." of the saved line must be resolved, giving the same full path as before the save.
    EXPECT_EQ(wxGetApp().Context().tileSetFile.GetFullPath(), tileSet);
    EXPECT_EQ(int(Space().TileCount()), tiles);
    EXPECT_TRUE(frame->GetTitle().Contains("grown.tdp")) << frame->GetTitle();
}

TEST_F(FileHandlingTest, AnAssemblySavedUnderANameOfNoKnownFormatGetsTheExtensionTdp) {
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"grown", "grown.tdp"},
        {"grown.v2", "grown.v2.tdp"},  // an extension no format has: ".tdp" is added
        {"Grown.TDP", "Grown.TDP"},    // the format's own, in any case, stays as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        questions.boxes.clear();
        questions.files.push_back(folder + "/" + c.typed);
        AnswerOutputOptions(true);
        Command(ID_SaveAssemblyAs);
        EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
        EXPECT_TRUE(Text(folder + "/" + c.saved).Contains("Temperature=")) << c.saved;
        // A successful save makes the new file the one in use, under the name with its added
        // extension, so the next case starts from there.
        EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), folder + "/" + c.saved);
    }
    // The extended name must replace the typed one, not come as a second file beside it.
    EXPECT_FALSE(wxFileExists(folder + "/grown"));
    EXPECT_FALSE(wxFileExists(folder + "/grown.v2"));
}

// The files on disk, each read counted under its full path.
class CountingDisk : public QorDiskFiles {
public:
    QorLoadReport Read(const std::string& path, std::string& bytes) override {
        // Counted before reading, so failed attempts count too. Keying by full path joins relative
        // and absolute spellings of one file in a single entry.
        ++reads[FullPath(path)];
        return QorDiskFiles::Read(path, bytes);
    }
    std::map<std::string, int> reads;
};

TEST_F(FileHandlingTest, EachLoadReadsEachOfItsFilesOnce) {
    CountingDisk disk;
    // Installed after SetUp, so the load done there is not counted.
    wxGetApp().SetFileAccess(&disk);
    const std::string tds = tileSet.utf8_string(), tdp = assembly.utf8_string();
    const struct {
        const char* name;
        int command;
        bool asksForFile;
        // The maps are compared whole: a second read, a missing one or a read of some other file
        // each fails the case. Loading just an assembly must not read the tile set again.
        std::map<std::string, int> reads;
    } cases[] = {
        {"load system", ID_LoadTileAssemblySystem, true, {{tdp, 1}, {tds, 1}}},
        {"reload system", ID_ReloadTileAssemblySystem, false, {{tdp, 1}, {tds, 1}}},
        {"load assembly", ID_LoadAssembly, true, {{tdp, 1}}},
        {"reload assembly", ID_ReloadAssembly, false, {{tdp, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the counts would add up, and the second case would find 2 for each file.
        disk.reads.clear();
        questions.boxes.clear();
        if (c.asksForFile)
            questions.files.push_back(assembly);
        else  // a reload asks before it abandons the assembly in view
            questions.dialogs.push_back([](wxDialog&) { return wxID_OK; });
        Command(c.command);
        EXPECT_TRUE(questions.boxes.empty()) << questions.boxes.front().text;
        EXPECT_EQ(disk.reads, c.reads);
        EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullPath(), assembly);
        // Reading the right files is not enough; tiles must have been placed as well.
        EXPECT_GT(Space().TileCount(), 0);
    }
    // `disk` is a local, so the program must let go of it before the test returns. The loop uses
    // only EXPECT checks, since a failing ASSERT would return early and skip this line.
    wxGetApp().SetFileAccess(nullptr);
}

}  // namespace
