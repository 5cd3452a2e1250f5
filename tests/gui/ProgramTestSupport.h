// The base fixture of the tests that start the whole program in-process: its
// settings in a scratch folder, scripted questions, shutdown after each test,
// and menu commands to the simulator frame.
#pragma once
#include "GuiTestSupport.h"
#include "QorApp.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <cstdlib>
#include <string>

// Sends the menu command `id` to `target` as its menu does (`checked`: the
// new state of a check item).
inline void SendMenuCommand(wxWindow* target, int id, bool checked = false) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(checked ? 1 : 0);
    target->ProcessWindowEvent(event);
}

class QorProgramTest : public testing::Test {
protected:
    // Settings in a fresh folder named after the test.
    void SetUp() override { UseSettingsIn(ScratchFolder(TestName())); }
    void TearDown() override {
        wxGetApp().Shutdown();
        PumpEvents(20);
        InstallQuestions(nullptr);
    }

    static std::string TestName() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // The text of the file at `path`; empty when there is none (quietly: a
    // test that expects no file reads one that is missing).
    static wxString Text(const wxString& path) {
        wxLogNull quiet;
        wxString text;
        wxFFile file(path);
        if (file.IsOpened()) file.ReadAll(&text);
        return text;
    }
    // The program keeps its settings in `home` (its XDG_CONFIG_HOME) and has
    // its modal questions answered from `questions`.
    void UseSettingsIn(const wxString& home) {
        configHome = home;
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        InstallQuestions(&questions);
    }
    // Starts the program and finds its simulator frame.
    void StartProgram() {
        ASSERT_TRUE(wxGetApp().OnInit());
        frame = static_cast<QorSimulatorFrame*>(wxGetApp().SimulatorFrame());
        ASSERT_NE(frame, nullptr);
    }
    void Command(int id, bool checked = false) { SendMenuCommand(frame, id, checked); }
    // Pumps events until the simulation thread is back in Stop (or the time is up).
    bool WaitForStop(int milliseconds = 30000) {
        PumpEvents(milliseconds, [this] { return frame->GetRunMode() == RunStop; });
        PumpEvents(50);
        return frame->GetRunMode() == RunStop;
    }
    // Loads an example system through the File menu's load command.
    void LoadExample(const wxString& name, int pumpMilliseconds = 100) {
        questions.files.push_back(ExamplePath(name));
        Command(ID_LoadTileAssemblySystem);
        PumpEvents(pumpMilliseconds);
    }

    wxString configHome;
    QorScriptedQuestions questions;
    QorSimulatorFrame* frame = nullptr;
};
