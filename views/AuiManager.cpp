#include "AuiManager.h"

#include "DockableWin.h"

wxBEGIN_EVENT_TABLE(QorAuiManager, wxAuiManager)
    EVT_AUI_PANE_CLOSE(QorAuiManager::OnPaneClosing)
wxEND_EVENT_TABLE()

QorAuiManager::QorAuiManager(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags) {}

void QorAuiManager::OnPaneClosing(wxAuiManagerEvent& event) {
    wxAuiPaneInfo* pane = event.GetPane();
    if (pane && pane->window) {
        if (auto* dockable = dynamic_cast<QorDockableWin*>(pane->window)) {
            if (!dockable->OnPaneClose() && event.CanVeto()) {
                event.Veto();
                return;
            }
        }
    }
    // The toolkit closes (hides or destroys) the pane once this event returns;
    // the layout is updated after that, when the event has been handled.
    event.Skip();
    CallAfter([this] {
        if (GetManagedWindow()) Update();
    });
}
