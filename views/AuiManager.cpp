#include "AuiManager.h"

#include "DockableWin.h"

wxBEGIN_EVENT_TABLE(QorAuiManager, wxAuiManager)
    EVT_AUI_PANE_CLOSE(QorAuiManager::OnPaneClosing)
wxEND_EVENT_TABLE()

QorAuiManager::QorAuiManager(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags) {}

void QorAuiManager::OnPaneClosing(wxAuiManagerEvent& event) {
    wxAuiPaneInfo* pane = event.GetPane();
    auto* dockable = pane ? dynamic_cast<QorDockableWin*>(pane->window) : nullptr;
    if (dockable) {
        // Handled here: the window has told its frame. (A skipped event comes
        // back to this manager once the frame has passed it on, which would
        // report the close twice.)
        if (!dockable->OnPaneClose()) {
            event.Veto();
            return;
        }
    } else {
        // Panes of other windows: the frame may handle their closing itself.
        event.Skip();
    }
    // The toolkit closes (hides or destroys) the pane once this event has been
    // handled; the layout is updated after that.
    if (!updatePending) {
        updatePending = true;
        CallAfter([this] {
            updatePending = false;
            if (GetManagedWindow()) Update();
        });
    }
}
