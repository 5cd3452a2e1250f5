// Every modal question the program asks goes through QorQuestions, so that
// tests can answer them and the toolkit's dialogs are shown otherwise.
#pragma once
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/window.h>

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

// The installed questions (the toolkit's own unless a test installed others).
QorQuestions& Questions();
// Installs other questions (nullptr: back to the toolkit's); returns the previous.
QorQuestions* InstallQuestions(QorQuestions* questions);

// Shorthands.
int QorMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);
