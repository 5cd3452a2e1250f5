// No modal question while the space mutex is held: the views take it to
// paint, and a box's event loop paints them. The check in Questions() reports
// a question asked under the mutex (the test main turns every report into a
// failure of the running test); a plain box asked there waits until the
// mutex is free. Every path that can show a box during a load, a switch of
// dimension mode, a reload, a temperature change and a save runs here with
// the check on, and must show its box without a report.
#include "EditorTestSupport.h"
#include "SimulatorIds.h"

#include <gtest/gtest-spi.h>
#include <wx/textdlg.h>

#include <functional>

namespace {

void PlainBoxUnderTheSpaceMutex() {
    std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
    QorMessageBox("Planted under the mutex.", "Planted box", wxOK | wxICON_ERROR);
}

int QuestionUnderTheSpaceMutex() {
    std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
    return QorMessageBox("Planted under the mutex?", "Planted question", wxYES_NO | wxICON_QUESTION);
}

class LockCheckTest : public QorProgramTest {};

TEST_F(LockCheckTest, AQuestionUnderTheSpaceMutexIsReportedAndAPlainBoxWaitsForTheMutex) {
    const unsigned before = LockViolationCount();
    EXPECT_NONFATAL_FAILURE(PlainBoxUnderTheSpaceMutex(),
                            "The message box 'Planted box' was asked for while this thread holds the space mutex");
    EXPECT_EQ(LockViolationCount(), before + 1);
    // Not shown under the mutex; shown when the event loop runs again.
    EXPECT_TRUE(questions.boxes.empty());
    PumpEvents(50);
    EXPECT_EQ(questions.Captions(), std::vector<std::string>{"Planted box"});

    // A question needs its answer at once: reported, and asked.
    questions.boxAnswers.push_back(wxNO);
    EXPECT_NONFATAL_FAILURE(QuestionUnderTheSpaceMutex(), "'Planted question'");
    EXPECT_EQ(LockViolationCount(), before + 2);
    EXPECT_EQ(questions.Captions(), (std::vector<std::string>{"Planted box", "Planted question"}));

    // Without the mutex nothing is reported.
    QorMessageBox("Not under the mutex.", "Free box", wxOK);
    EXPECT_EQ(LockViolationCount(), before + 2);
}

class LockDisciplineTest : public EditorTest {
protected:
    // A line of three tile types, none of them named like a tile type of the examples.
    static std::string LineSet() {
        return TileBlock("L0", "0", {0, 2, 0, 0}, {"", "a", "", ""}) +
               TileBlock("L1", "1", {0, 2, 0, 2}, {"", "b", "", "a"}) +
               TileBlock("L2", "2", {0, 0, 0, 2}, {"", "", "", "b"});
    }
    wxString Write(const wxString& name, const std::string& text) {
        const wxString path = folder + "/" + name;
        wxFFile file(path, "w");
        file.Write(wxString::FromUTF8(text));
        return path;
    }
    void LoadCube() {
        if (App().TileSpace().CurrentStep() > 0) questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); });
        questions.files.push_back(ExamplePath("cube3d.tdp"));
        Simulator(ID_LoadTileAssemblySystem);
        ASSERT_EQ(App().Context().assemblyFile.GetFullName(), "cube3d.tdp");
    }
    // The seed of cube3d.tdp with the line's tile set in the simulator (in
    // two dimensions, which the line's set calls for): placing that seed
    // again fails with "Invalid Seed".
    void ForeignSeed() {
        ASSERT_TRUE(App().LoadTileSetIntoEditor(Write("line.tds", LineSet())));
        ASSERT_TRUE(App().LoadTileSetIntoSimulator());
        ASSERT_FALSE(App().TileSpace().SeedList().empty());
        ASSERT_EQ(App().GetDimensionMode(), QorDimension::Two);
    }
    void AnswerOk() { questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); }); }
};

TEST_F(LockDisciplineTest, EveryPathThatShowsABoxShowsItWithoutTheSpaceMutex) {
    const struct {
        const char* name;
        bool foreignSeed;
        std::function<void()> action;
        std::vector<std::string> boxes;  // the boxes the path shows
    } cases[] = {
        {"a switch of dimension mode that places a seed the tile set lacks", true,
         [this] { Simulator(ID_Dimension3D); }, {"Invalid Seed"}},
        {"a tile set loaded into the editor that switches the dimension mode", true,
         [this] {
             questions.files.push_back(ExamplePath("cube3d.tds"));
             Editor(ID_EdLoadTileSet);
         },
         {"Invalid Seed"}},
        {"a reset to a seed the tile set lacks", true,
         [this] {
             AnswerOk();
             Simulator(ID_ResetAssembly);
         },
         {"Invalid Seed"}},
        {"a reload of an assembly the tile set cannot place", true,
         [this] {
             AnswerOk();
             Simulator(ID_ReloadAssembly);
         },
         {"Error reloading tile assembly"}},
        {"a temperature the tile space refuses", false,
         [this] {
             questions.dialogs.push_back([](wxDialog& dialog) {
                 dynamic_cast<wxTextEntryDialog&>(dialog).SetValue("0");
                 return int(wxID_OK);
             });
             Simulator(ID_SetTemperature);
         },
         {"Invalid temperature"}},
        {"a save into a folder that does not exist", false,
         [this] {
             questions.files.push_back(folder + "/missing/cube.tdp");
             Simulator(ID_SaveAssemblyAs);
         },
         {"Error saving tile assembly", "Error saving tile assembly"}},
        {"a load of a system with an invalid line", false,
         [this] {
             Write("bad.tds", LineSet());
             questions.files.push_back(Write("bad.tdp", "bad.tds\nTemperature=2\nL0 0 0\nnot a tile line\n"));
             Simulator(ID_LoadTileAssemblySystem);
         },
         {"Error loading tile assembly"}},
        {"the editor's tile set into the simulator, then a switch of dimension mode", false,
         [this] {
             LoadTileSet(LineSet(), "line.tds");
             Editor(ID_EdLoadIntoSimulator);
             Simulator(ID_Dimension3D);
         },
         {"Confirm replace tile set and reset assembly"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(LoadCube());
        if (c.foreignSeed) {
            ASSERT_NO_FATAL_FAILURE(ForeignSeed());
        }
        questions.boxes.clear();
        const unsigned before = LockViolationCount();
        c.action();
        PumpEvents(100);  // boxes that waited for the mutex
        EXPECT_EQ(LockViolationCount(), before);
        EXPECT_EQ(questions.Captions(), c.boxes);
        EXPECT_TRUE(questions.dialogs.empty());
    }
}

}  // namespace
