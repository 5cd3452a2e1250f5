// What the window benchmarks share: the program's questions answered, its
// menu commands sent, and its event loop run, as a user's session would.
#pragma once
#include "Questions.h"

#include <wx/string.h>

#include <chrono>
#include <functional>

class QorSimulatorFrame;

using Clock = std::chrono::steady_clock;

// The .tdp the file dialog answers with (the unbounded Sierpinski system
// unless a benchmark chose another), and the scratch folder it lives in.
extern wxString systemPath;
extern wxString scratchFolder;

// Answers every question the program asks: the file dialog with systemPath,
// confirmations with OK / Yes.
class QorBenchQuestions : public QorQuestions {
public:
    int MessageBox(const wxString&, const wxString&, long style, wxWindow*) override;
    wxString ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&, long) override;
    wxString ChooseDirectory(wxWindow*, const wxString&, const wxString&) override { return wxString(); }
    int ShowModal(wxDialog&) override;
};

QorSimulatorFrame* Frame();
// Sends the simulator's menu command id (checked for check items).
void Command(int id, bool checked = false);
// Handles what is pending (events, window messages, idle work) under the
// active loop, for the given time or until done() holds.
void PumpEvents(int milliseconds, const std::function<bool()>& done = {});
// Works off everything queued.
void Drain();
// Writes text to a file; false when it could not.
bool WriteText(const wxString& path, const std::string& text);
