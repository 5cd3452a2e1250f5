// The contract of every dockable side window: closing its pane unchecks the
// frame's menu item that shows it.
#pragma once

class QorViewHost;

class QorDockableWin {
public:
    // host: the frame that owns the pane; menuItemId: its show-window item.
    QorDockableWin(QorViewHost* host, int menuItemId) : dockHost(host), dockMenuItemId(menuItemId) {}
    virtual ~QorDockableWin() = default;
    // Called by the docking manager when the user closes the pane: unchecks the
    // menu item (through the host) and returns true.
    virtual bool OnPaneClose();
    int MenuItemId() const { return dockMenuItemId; }

protected:
    QorViewHost* dockHost;
    int dockMenuItemId;
};
