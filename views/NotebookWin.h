// The "Messages" pane: a tabbed notebook with the "Output" page (0) and the
// "Debug" page (1), each a read-only multi-line text field. The frame that owns
// the notebook fills the pages from its message events, and may listen to
// clicks on the Output page's lines.
#pragma once
#include "DockableWin.h"
#include "OutputLineListener.h"

#include <wx/notebook.h>
#include <wx/textctrl.h>

class QorNotebookWin : public wxNotebook, public QorDockableWin {
public:
    enum Page { OutputPage = 0, DebugPage = 1 };

    // host: the simulator frame (null for the tile set editor, whose frame is
    // then `parent` and whose menu item menuItemId is unchecked on close).
    QorNotebookWin(wxWindow* parent, QorViewHost* host, int menuItemId, wxWindowID id = wxID_ANY,
                   const wxSize& size = wxSize(300, 150));

    wxTextCtrl* OutputText() const { return outputText; }
    wxTextCtrl* DebugText() const { return debugText; }
    // The text field of a page (OutputPage or DebugPage), or null.
    wxTextCtrl* PageText(int page) const;

    // Who hears of clicks on the Output page's lines (null: nobody).
    void SetOutputLineListener(QorOutputLineListener* listener) { outputLineListener = listener; }
    // Tells the listener of the Output page's line (from 0), as a click on it does.
    void ClickOutputLine(long line);

private:
    wxTextCtrl* AddTextPage(const wxString& title);
    void OnOutputClick(wxMouseEvent& event);

    wxTextCtrl* outputText;
    wxTextCtrl* debugText;
    QorOutputLineListener* outputLineListener = nullptr;
};
