// The overview: the whole assembly scaled into a small side window, with a
// frame around the part the main view shows. Its cells are kept as pixels of
// the window's size (QorOverviewRaster), so that moving the frame only copies
// them again and a run's new tiles cost the simulation thread only the copy of
// their changes. It maps the plane as the main view does (QorPlaneGeometry:
// the bounds, the main view's tile size and display range) and hears of the
// main view's changes as its companion; it has no scrolling, zoom, mouse-over
// or editing of its own: a click centres the main view.
#pragma once
#include "DockableWin.h"
#include "OverviewRaster.h"
#include "PlaneGeometry.h"
#include "TilePanel.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <chrono>

class QorViewHost;

class QorTileOverviewWin : public wxPanel,
                           public QorPlaneGeometry,
                           public QorDockableWin,
                           public QorTileViewCompanion {
public:
    // The menu item that shows the overview window.
    static constexpr int kMenuItemId = 2197;

    // Follows mainView from now on (its companion).
    QorTileOverviewWin(wxWindow* parent, QorViewHost& host, QorTilePanel& mainView,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(40, 40));

    // QorTileViewCompanion
    void OnTileSizeChanged(int size) override { SetTileSize(size); }
    void OnViewportChanged() override { ViewportChanged(); }
    void OnCanvasChanged() override;
    void OnRepaint() override { CatchUp(); }
    void OnStepsDrawn(const std::vector<unsigned>&) override { CatchUp(); }
    void OnCellsRedrawn() override { CatchUp(); }
    void OnContentReplaced() override { Invalidate(); }

    // The whole window's picture: the kept cells (after copying what they
    // lack) and the frame. The paint handler and tests call it.
    void RenderTo(wxDC& dc);
    // The main view's tile size; a new one redraws everything.
    void SetTileSize(int size);
    // The step whose state the kept cells show.
    unsigned StepShown() const { return stepShown_; }

    // The main view scrolled or changed size: redraws the frame if it moved.
    void ViewportChanged();
    // Everything is read from the tile space and drawn anew at the next paint.
    void Invalidate();
    // After a run moved on: repaints, and the paint first copies the changes
    // of the steps since the step last drawn (or drops those of the steps
    // undone) and draws them into the kept cells.
    void CatchUp();
    // The frame in overview pixels, inside the overview and at least
    // kMinFrame pixels a side; empty when the main view shows its whole canvas.
    wxRect ViewportFrame() const;
    static constexpr int kMinFrame = 6;
    // Whether the last paint drew every kept change anew (rather than only
    // the new ones onto the kept pixels).
    bool LastPaintReplayed() const { return raster_.Replayed(); }
    // The part of the main view's canvas the overview shows, in canvas
    // pixels: the box of the tiles placed so far with a cell around it, so
    // that the assembly fills the overview however large the space has
    // grown; the whole canvas before the first tile.
    wxRect ShownCanvasRect() const;

private:
    // The cells the overview shows (inclusive): the box of the tiles placed
    // so far with a cell around it inside the bounds, or the bounds before
    // the first tile; false before the bounds are known. It does not depend
    // on the main view's zoom, so zooming keeps the kept pixels.
    struct Cells {
        int64_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    };
    bool ShownCells(Cells& cells) const;
    // What CatchUp and Invalidate asked for, under the space mutex: the
    // changes the raster lacks, the bounds and the tile colours.
    void CopyChanges();
    // The frame over the cells (none while the main view shows everything).
    void DrawViewportFrame(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

    QorViewHost& host_;
    QorTilePanel& mainView_;
    unsigned stepShown_ = 0;
    QorOverviewRaster raster_;
    // A replay of every change takes milliseconds per hundred thousand
    // tiles: while the bounds keep growing, the kept pixels are redrawn to
    // the new bounds at most once per kReplayPeriod, and a timer finishes the
    // picture when the growth has stopped.
    static constexpr std::chrono::milliseconds kReplayPeriod{500};
    std::chrono::steady_clock::time_point lastReplay_;
    wxTimer replayTimer_;
    QorOverviewRaster::Colours colours_;
    bool copied_ = false;         // the raster holds the changes up to stepShown_
    uint64_t rewritesSeen_ = 0;   // the history's rewrite count at the last copy
    bool catchUpPending_ = false; // CatchUp asked for the new changes
    wxRect lastFrame_;
    // The main view's display range the kept pixels were filtered by.
    DisplayMode shownMode_ = DisplayMode::EntireSpace;
    Location shownFirst_, shownSecond_;
};
