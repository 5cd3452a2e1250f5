/*
 * Builds two read-only text pages and passes clicks on the first to a listener. A click is turned
 * into a text position, then a line number, then that line's text.
 */
#include "NotebookWin.h"

#include <wx/frame.h>

// Without a host, the parent must be a wxFrame: otherwise the cast gives null and closing the pane
// unchecks nothing.
QorNotebookWin::QorNotebookWin(wxWindow* parent, QorViewHost* host, int menuItemId, wxWindowID id,
                               const wxSize& size)
    : wxNotebook(parent, id, wxDefaultPosition, size),
      QorDockableWin(host, menuItemId, host ? nullptr : dynamic_cast<wxFrame*>(parent)) {
    outputText = AddTextPage("Output");
    debugText = AddTextPage("Debug");
    outputText->Bind(wxEVT_LEFT_UP, &QorNotebookWin::OnOutputClick, this);
}

void QorNotebookWin::OnOutputClick(wxMouseEvent& event) {
    // The text field still places its caret and ends a selection.
    event.Skip();
    long position = 0;
    if (!outputLineListener || outputText->HitTest(event.GetPosition(), &position) == wxTE_HT_UNKNOWN) return;
    long column = 0, line = 0;
    if (outputText->PositionToXY(position, &column, &line)) ClickOutputLine(line);
}

void QorNotebookWin::ClickOutputLine(long line) {
    // The range is checked here because callers can pass a line number directly, without a click
    // that hit text.
    if (!outputLineListener || line < 0 || line >= outputText->GetNumberOfLines()) return;
    outputLineListener->OutputLineClicked(outputText->GetLineText(line));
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
