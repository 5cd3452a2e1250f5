// Starts the toolkit once per test process (on the display given by DISPLAY),
// then runs the tests. Listing the tests needs no display.
#include "GuiTestSupport.h"
#include "ProgramFrames.h"
#include "QorApp.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>
#include <thread>

void PumpEvents(int milliseconds, const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (std::chrono::steady_clock::now() < end) {
        if (done && done()) return;
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        if (loop) {
            while (loop->Pending()) loop->Dispatch();
            loop->ProcessIdle();
        } else {
            wxYield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

wxString ScratchFolder(const std::string& name) {
    wxString base = wxFileName::GetTempDir() + "/qor-gui-tests-" + wxString::Format("%ld", long(wxGetProcessId()));
    wxString folder = base + "/" + wxString::FromUTF8(name);
    if (wxFileName::DirExists(folder)) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

// Under AddressSanitizer: GTK keeps caches that LeakSanitizer would report at
// exit, and a fault stops the test at once. An ASAN_OPTIONS in the
// environment wins over these; ctest sets the same for these tests, since
// the test command sets leak checks on for all the others.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=0:abort_on_error=1";
}

int main(int argc, char** argv) {
    // No accessibility bus: without one, GTK waits for it and warns.
    setenv("NO_AT_BRIDGE", "1", 1);
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // A modal question asked while the space mutex is held fails the test
    // that asked it: the program would wait on itself there.
    SetLockViolationHandler([](const std::string& what) { ADD_FAILURE() << what; });
    // Settings never go to the user's real store.
    wxString scratch = ScratchFolder("default-config");
    setenv("XDG_CONFIG_HOME", scratch.utf8_str(), 1);
    // The application object is the program's own (QorApp); its start-up
    // (OnInit) runs only in the tests that start the whole program.
    QorApp::SetFrameFactory(&ProgramFrames());
    wxApp::SetInstance(new QorApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "gui_tests: cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxInitAllImageHandlers();
    // Tests close frames and start the program again in the same process.
    wxTheApp->SetExitOnFrameDelete(false);
    int result;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
