// The overview: the whole assembly scaled into a small side window, with a
// frame around the part the main view shows. Its cells are kept in a bitmap of
// the window's size, so that moving the frame only copies it again.
#pragma once
#include "DockableWin.h"
#include "TilePanel.h"

#include <wx/bitmap.h>

class QorTileOverviewWin : public QorTilePanel, public QorDockableWin {
public:
    // The menu item that shows the overview window.
    static constexpr int kMenuItemId = 2197;

    QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel* mainView,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(40, 40));

    void ApplyScale(wxDC& dc) override;
    void DrawViewportFrame(wxDC& dc, bool force) override;
    void RenderTo(wxDC& dc, const wxRegion& damaged) override;
    void DrawStep(unsigned step) override;
    void HandleMouse(wxMouseEvent& event) override;
    void SetTileSize(int size) override;

    // The main view scrolled or changed size: redraws the frame if it moved.
    void ViewportChanged();
    // Everything is drawn anew at the next paint.
    void Invalidate();
    // The frame in overview pixels; empty when the main view shows its whole canvas.
    wxRect ViewportFrame() const;

private:
    void RebuildCells(const wxSize& client);
    void OnSize(wxSizeEvent& event);

    wxBitmap cells;
    bool cellsDirty = true;
    wxSize cellsCanvas;  // the main canvas size the cells were drawn for
    wxRect lastFrame;
};
