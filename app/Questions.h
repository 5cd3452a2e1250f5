// Every modal question the program asks goes through QorQuestions, so that
// tests can answer them and the toolkit's dialogs are shown otherwise.
//
// No question is asked while the asking thread holds the space mutex: a modal
// box runs an event loop that paints the views, the views take that mutex to
// paint, and the program would wait on itself for good. Questions() checks
// every question it passes on; a question asked under the mutex is a
// violation, which is counted and handed to the installed handler (the GUI
// tests fail the running test) and stops a debug build. A plain box (OK only)
// asked under the mutex is then shown once the event loop runs again, after
// the mutex was released; a question that needs an answer cannot wait.
#pragma once
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/window.h>

#include <functional>
#include <string>

class QorQuestions {
public:
    virtual ~QorQuestions() = default;
    // A message box (wxMessageBox style bits); returns wxOK, wxYES, wxNO or wxCANCEL.
    virtual int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) = 0;
    // A file dialog (wxFileDialog style bits); returns the chosen path, or an
    // empty string when cancelled.
    virtual wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& directory,
                                const wxString& fileName, const wxString& wildcard, long style) = 0;
    // A folder chooser; returns the chosen folder, or an empty string when cancelled.
    virtual wxString ChooseDirectory(wxWindow* parent, const wxString& message, const wxString& start) = 0;
    // Shows a dialog the program built, modally; returns the id it ended with.
    virtual int ShowModal(wxDialog& dialog) = 0;
};

// The installed questions (the toolkit's own unless a test installed others),
// behind the check that the caller holds no space mutex.
QorQuestions& Questions();
// Installs other questions (nullptr: back to the toolkit's); returns the previous.
QorQuestions* InstallQuestions(QorQuestions* questions);

// Who hears of a question asked under the space mutex (with a sentence that
// names the question); returns the previous handler. Without one, a debug
// build stops and a release build writes the sentence to the standard error.
using QorLockViolationHandler = std::function<void(const std::string&)>;
QorLockViolationHandler SetLockViolationHandler(QorLockViolationHandler handler);
// How many questions were asked under the space mutex since the start.
unsigned LockViolationCount();

// Shorthands.
int QorMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);
