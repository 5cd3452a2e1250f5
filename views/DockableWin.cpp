/*
 * Unchecks the closed pane's menu item through the host, or without one in the menu frame's own
 * menu bar.
 */
#include "DockableWin.h"

#include "ViewHost.h"

#include <wx/frame.h>
#include <wx/menu.h>

bool QorDockableWin::OnPaneClose() {
    if (dockHost) {
        dockHost->OnPaneClosed(dockMenuItemId);
    } else if (dockMenuFrame && dockMenuFrame->GetMenuBar()) {
        wxMenuItem* item = dockMenuFrame->GetMenuBar()->FindItem(dockMenuItemId);
        if (item && item->IsCheckable()) item->Check(false);
    }
    return true;
}
