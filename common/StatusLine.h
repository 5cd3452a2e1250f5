// The frame's status line: a status bar whose fields repaint with the rest of
// the window. The toolkit's status bar paints a field at once when its text
// changes (an Update(), which waits for a round trip to the X server); the
// simulator rewrites four fields many times a second during a run, and those
// synchronous paints held up the refreshes the run waits for.
#pragma once
#include <wx/statusbr.h>

class QorStatusLine : public wxStatusBar {
public:
    QorStatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(parent, id, style, name) {}

protected:
    void DoUpdateStatusText(int number) override {
        wxRect rect;
        if (GetFieldRect(number, rect)) Refresh(true, &rect);
    }
};
