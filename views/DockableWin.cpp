#include "DockableWin.h"

#include "ViewHost.h"

bool QorDockableWin::OnPaneClose() {
    if (dockHost) dockHost->OnPaneClosed(dockMenuItemId);
    return true;
}
