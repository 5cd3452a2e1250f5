// The overview: the whole assembly scaled into a small side window, with a
// frame around the part the main view shows. Its cells are kept as pixels of
// the window's size (QorOverviewRaster), so that moving the frame only copies
// them again and a run's new tiles cost the simulation thread only the copy of
// their changes.
#pragma once
#include "DockableWin.h"
#include "OverviewRaster.h"
#include "TilePanel.h"

#include <wx/bitmap.h>
#include <wx/timer.h>

#include <chrono>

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
    void OnCanvasChanged() override;
    void OnRepaint() override { CatchUp(); }
    void OnStepsDrawn(const std::vector<unsigned>&) override { CatchUp(); }
    void OnCellsRedrawn() override { CatchUp(); }
    void OnContentReplaced() override { Invalidate(); }

    void ApplyScale(wxDC& dc) override;
    void DrawViewportFrame(wxDC& dc, bool force) override;
    void RenderTo(wxDC& dc, const wxRegion& damaged) override;
    void DrawStep(unsigned step) override;
    void HandleMouse(wxMouseEvent& event) override;
    void SetTileSize(int size) override;

    // The main view scrolled or changed size: redraws the frame if it moved.
    void ViewportChanged();
    // Everything is read from the tile space and drawn anew at the next paint.
    void Invalidate();
    // After a run moved on: repaints, and the paint first copies the changes
    // of the steps since the step last drawn (or drops those of the steps
    // undone) and draws them into the kept cells.
    void CatchUp();
    // The frame in overview pixels; empty when the main view shows its whole canvas.
    wxRect ViewportFrame() const;
    // The part of the main view's canvas the overview shows, in canvas
    // pixels: the box of the tiles placed so far with a cell around it, so
    // that the assembly fills the overview however large the space has
    // grown; the whole canvas before the first tile.
    wxRect ShownCanvasRect() const;

private:
    // What CatchUp and Invalidate asked for, under the space mutex: the
    // changes the raster lacks, the bounds and the tile colours.
    void CopyChanges();
    void OnSize(wxSizeEvent& event);

    QorOverviewRaster raster;
    // A replay of every change takes milliseconds per hundred thousand
    // tiles: while the bounds keep growing, the kept pixels are redrawn to
    // the new bounds at most once per kReplayPeriod, and a timer finishes the
    // picture when the growth has stopped.
    static constexpr std::chrono::milliseconds kReplayPeriod{500};
    std::chrono::steady_clock::time_point lastReplay;
    wxTimer replayTimer;
    QorOverviewRaster::Colours colours;
    bool copied = false;          // the raster holds the changes up to lastStepDrawn
    uint64_t rewritesSeen = 0;    // the history's rewrite count at the last copy
    bool catchUpPending = false;  // CatchUp asked for the new changes
    wxRect lastFrame;
};
