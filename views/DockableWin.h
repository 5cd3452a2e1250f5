// The contract of every dockable side window: closing its pane unchecks the
// frame's menu item that shows it.
#pragma once

class QorViewHost;
class wxFrame;

class QorDockableWin {
public:
    // host: the frame that owns the pane; menuItemId: its show-window item.
    // A window whose frame is no view host (the tile set editor) gives that
    // frame as menuFrame instead; its menu bar's item is then unchecked here.
    QorDockableWin(QorViewHost* host, int menuItemId, wxFrame* menuFrame = nullptr)
        : dockHost(host), dockMenuItemId(menuItemId), dockMenuFrame(menuFrame) {}
    virtual ~QorDockableWin() = default;
    // Called by the docking manager when the user closes the pane: unchecks the
    // menu item (through the host) and returns true. Returning false keeps the
    // pane open.
    virtual bool OnPaneClose();

protected:
    QorViewHost* dockHost;
    int dockMenuItemId;
    wxFrame* dockMenuFrame;
};
