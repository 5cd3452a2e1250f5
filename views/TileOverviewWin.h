// The overview: the whole assembly scaled into a small side window, with a
// frame around the part the main view shows. Its cells are kept in a bitmap of
// the window's size, so that moving the frame only copies it again.
#pragma once
#include "DockableWin.h"
#include "TilePanel.h"

#include <wx/bitmap.h>

class QorTileSpace;

class QorTileOverviewWin : public QorTilePanel, public QorDockableWin, public QorTileViewCompanion {
public:
    // The menu item that shows the overview window.
    static constexpr int kMenuItemId = 2197;

    // Follows mainView from now on (its companion).
    QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel* mainView,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(40, 40));

    // QorTileViewCompanion
    void OnTileSizeChanged(int size) override { SetTileSize(size); }
    void OnViewportChanged() override { ViewportChanged(); }
    void OnCanvasChanged() override { Refresh(); }
    void OnRepaint() override { CatchUp(); }
    void OnStepsDrawn(const std::vector<unsigned>& steps) override {
        for (unsigned step : steps) DrawStep(step);
    }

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
    // After a run moved on: repaints, and the paint first draws the tiles
    // placed since the step last drawn into the kept cells (a rebuild only
    // when they cannot be kept: another size, another canvas, or a move
    // backwards).
    void CatchUp();
    // The frame in overview pixels; empty when the main view shows its whole canvas.
    wxRect ViewportFrame() const;

private:
    void RebuildCells(const wxSize& client);
    // The drawing CatchUp asked for.
    void DrawNewTiles();
    // The tiles placed by the steps first..last, as they are now (the caller
    // holds the space mutex).
    void DrawTilesOf(wxDC& dc, QorTileSpace& space, uint32_t first, uint32_t last);
    void OnSize(wxSizeEvent& event);

    wxBitmap cells;
    bool cellsDirty = true;
    bool catchUpPending = false;  // CatchUp asked for the new tiles to be drawn
    wxSize cellsCanvas;  // the main canvas size the cells were drawn for
    wxRect lastFrame;
};
