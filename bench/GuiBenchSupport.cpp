/*
 * Stands in for the user in the window benchmarks: menu commands go straight to the simulator
 * frame, and questions are answered at once without a dialog. A command's handler runs before
 * Command returns, so systemPath must be set beforehand. What it queues waits for PumpEvents or
 * Drain, which both need an active event loop.
 */
#include "GuiBenchSupport.h"

#include "QorApp.h"
#include "SimulatorFrame.h"

#include <wx/evtloop.h>

#include <fstream>
#include <thread>

wxString systemPath;
wxString scratchFolder;

int QorBenchQuestions::MessageBox(const wxString&, const wxString&, long style, wxWindow*) {
    return (style & wxYES_NO) ? wxYES : wxOK;
}

wxString QorBenchQuestions::ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&,
                                       long) {
    return systemPath;
}

int QorBenchQuestions::ShowModal(wxDialog&) { return wxID_OK; }

QorSimulatorFrame* Frame() { return static_cast<QorSimulatorFrame*>(wxGetApp().SimulatorFrame()); }

void Command(int id, bool checked) {
    wxCommandEvent event(wxEVT_MENU, id);
    // wxCommandEvent::IsChecked() reads this integer.
    event.SetInt(checked ? 1 : 0);
    Frame()->ProcessWindowEvent(event);
}

// The deadline is tested only between passes, so a slow handler can overrun it; with 0
// milliseconds nothing is handled and done is not called.
void PumpEvents(int milliseconds, const std::function<bool()>& done) {
    auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (Clock::now() < end) {
        if (done && done()) return;
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending()) loop->Dispatch();
        loop->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Drain() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Handlers may queue more work, so both sources are tested again until neither has any.
    while (wxTheApp->HasPendingEvents() || loop->Pending()) {
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending()) loop->Dispatch();
    }
    loop->ProcessIdle();
}

bool WriteText(const wxString& path, const std::string& text) {
    std::ofstream out(path.utf8_str().data());
    out << text;
    return bool(out);
}
