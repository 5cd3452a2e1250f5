// The docking manager of the simulator and editor frames. It lets each
// dockable side window know when the user closes its pane, so that the frame's
// show-window menu item follows the pane.
#pragma once
#include <wx/aui/framemanager.h>

class QorAuiManager : public wxAuiManager {
public:
    // The toolkit's default flags: floating allowed, transparent hint, hint
    // fade, no venetian-blind fade.
    explicit QorAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

private:
    // A pane is being closed (its close button, or the close box of its
    // floating frame): a QorDockableWin is told first and may keep the pane
    // open by returning false; the manager then closes the pane and the
    // layout is updated.
    void OnPaneClosing(wxAuiManagerEvent& event);

    bool updatePending = false;

    wxDECLARE_EVENT_TABLE();
};
