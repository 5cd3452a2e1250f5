// Support for the GUI tests: a scratch settings folder, scripted answers to
// modal questions, and event pumping on the real (virtual) display.
#pragma once
#include "Questions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Answers modal questions from a script; records every question asked.
class QorScriptedQuestions : public QorQuestions {
public:
    struct Box { wxString text, caption; long style; };
    std::vector<Box> boxes;                  // every message box shown
    std::deque<int> boxAnswers;              // answers; empty: wxOK / wxYES
    std::deque<wxString> files;              // answers of file dialogs; empty: cancel
    std::vector<wxString> fileTitles;
    std::deque<wxString> directories;        // answers of folder choosers; empty: cancel
    // Called with each dialog instead of showing it; returns its end id.
    std::deque<std::function<int(wxDialog&)>> dialogs;

    int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow*) override {
        boxes.push_back({text, caption, style});
        if (!boxAnswers.empty()) {
            int answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        }
        return (style & wxYES_NO) ? wxYES : wxOK;
    }
    wxString ChooseFile(wxWindow*, const wxString& title, const wxString&, const wxString&, const wxString&,
                        long) override {
        fileTitles.push_back(title);
        if (files.empty()) return wxString();
        wxString file = files.front();
        files.pop_front();
        return file;
    }
    wxString ChooseDirectory(wxWindow*, const wxString&, const wxString&) override {
        if (directories.empty()) return wxString();
        wxString folder = directories.front();
        directories.pop_front();
        return folder;
    }
    int ShowModal(wxDialog& dialog) override {
        if (dialogs.empty()) return wxID_CANCEL;
        auto answer = dialogs.front();
        dialogs.pop_front();
        return answer(dialog);
    }
    // The captions of the boxes shown, in order.
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (auto& box : boxes) out.push_back(box.caption.utf8_string());
        return out;
    }
};

// Runs pending events (and idle handlers) for about `milliseconds`, or until
// `done` returns true.
void PumpEvents(int milliseconds, const std::function<bool()>& done = nullptr);

// A fresh scratch folder, used as XDG_CONFIG_HOME for the test's settings.
wxString ScratchFolder(const std::string& name);

// The examples folder of the source tree.
inline wxString ExamplePath(const wxString& file) { return wxString(QOR_EXAMPLES_DIR) + "/" + file; }
