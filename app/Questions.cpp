#include "Questions.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {
class ToolkitQuestions : public QorQuestions {
public:
    int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) override {
        return wxMessageBox(text, caption, style, parent);
    }
    wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& directory,
                        const wxString& fileName, const wxString& wildcard, long style) override {
        wxFileDialog dialog(parent, title, directory, fileName, wildcard, style, wxDefaultPosition,
                            wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK) return wxString();
        return dialog.GetPath();
    }
    wxString ChooseDirectory(wxWindow* parent, const wxString& message, const wxString& start) override {
        wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        if (dialog.ShowModal() != wxID_OK) return wxString();
        return dialog.GetPath();
    }
    int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }
};

ToolkitQuestions g_toolkit;
QorQuestions* g_questions = &g_toolkit;
}  // namespace

QorQuestions& Questions() { return *g_questions; }

QorQuestions* InstallQuestions(QorQuestions* questions) {
    QorQuestions* previous = g_questions;
    g_questions = questions ? questions : &g_toolkit;
    return previous == &g_toolkit ? nullptr : previous;
}

int QorMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    return Questions().MessageBox(text, caption, style, parent);
}
