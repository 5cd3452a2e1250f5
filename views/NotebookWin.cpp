#include "NotebookWin.h"

#include <wx/frame.h>

QorNotebookWin::QorNotebookWin(wxWindow* parent, QorViewHost* host, int menuItemId, wxWindowID id,
                               const wxSize& size)
    : wxNotebook(parent, id, wxDefaultPosition, size),
      QorDockableWin(host, menuItemId, host ? nullptr : dynamic_cast<wxFrame*>(parent)) {
    outputText = AddTextPage("Output");
    debugText = AddTextPage("Debug");
}

wxTextCtrl* QorNotebookWin::AddTextPage(const wxString& title) {
    auto* text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
    AddPage(text, title);
    return text;
}

wxTextCtrl* QorNotebookWin::PageText(int page) const {
    switch (page) {
    case OutputPage: return outputText;
    case DebugPage: return debugText;
    default: return nullptr;
    }
}
