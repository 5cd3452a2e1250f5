// The "Overview" window of three-dimensional mode: a small canvas that shows
// the main panel's scene, turned with the main view but at its own zoom and
// rendered fast (no labels, no frontier cubes, no picking), with a blue frame
// around the part of the main canvas that the main panel shows; a click
// scrolls the main panel there.
#pragma once
#include "Canvas3D.h"
#include "DockableWin.h"

#include <wx/scrolwin.h>

class Qor3DPanel;

class Qor3DOVCanvas : public Qor3DCanvas {
public:
    Qor3DOVCanvas(wxWindow* parent, Qor3DPanel& mainPanel, QorViewHost& host, const wxSize& size = wxDefaultSize);
    void DrawOverlay() override;
    bool OnKey(const QorKeyPress&) override { return false; }

    // The frame in the canvas's pixels (x right, y down); empty while the
    // main panel shows its whole canvas.
    wxRect ViewportFrame() const;
    // Scrolls the main panel so that the canvas point (x, y), y down, comes
    // into the middle of what it shows.
    void ScrollMainTo(int x, int y);

private:
    void OnLeftUp(wxMouseEvent& event);
};

class Qor3DOverviewWin : public wxScrolledWindow, public QorDockableWin {
public:
    static constexpr int kMenuItemId = 2197;

    Qor3DOverviewWin(wxWindow* parent, QorViewHost& host, Qor3DPanel& mainPanel,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(40, 40));
    Qor3DOVCanvas* Canvas() { return canvas_; }
    // Repaints the canvas too.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    void OnSize(wxSizeEvent& event);
    Qor3DOVCanvas* canvas_;
};
