// The base of the main views (two-dimensional tile panel, three-dimensional
// panel): what the frame, the side windows and the simulation control need of
// any view, so that none of them depends on the kind of view shown.
#pragma once
#include <wx/image.h>
#include "Location.h"

#include <wx/scrolwin.h>

#include <atomic>

class QorViewHost;
class QorTileType;
class QorView3DControls;

enum class CellKind { Empty = 0, Frontier = 1, DeadFrontier = 2, Tile = 3 };
enum class DisplayMode { Range, Neighbourhood, EntireSpace };

class QorPanelBase : public wxScrolledWindow {
public:
    QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxString& name);
    QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxPoint& position, const wxSize& size,
                 const wxString& name);

    virtual void HandleMouse(wxMouseEvent& event);
    // A pop-up window the view owns (the 2-D view's list of tile types) is no
    // part of its client area: the toolkit would otherwise count it as a child
    // that takes the keyboard and never let the view itself have it.
    bool IsClientAreaChild(const wxWindow* child) const override;
    virtual wxString MouseOverText() const;
    // Range: the box between the two corners; Neighbourhood: first is the
    // centre; EntireSpace: the whole space (the corners follow its bounds).
    virtual void SetDisplayRange(const Location& first, const Location& second, DisplayMode mode, bool refresh);
    virtual double GetZoom() const = 0;
    virtual double ZoomStep() const = 0;
    // The zoom one step in and one step out from the current one; ZoomedOut
    // is 0 when the view goes no further out.
    virtual double ZoomedIn() const { return GetZoom() + ZoomStep(); }
    virtual double ZoomedOut() const { return GetZoom() - ZoomStep() >= 1 ? GetZoom() - ZoomStep() : 0; }
    // Sets the zoom (clamped); location none = centre of the visible part.
    virtual double SetZoom(double zoom, const Location& location, bool keepUnderPointer);
    // full: repaint everything and refresh the side windows; otherwise draw the
    // cells changed since the last step drawn. Both end by refreshing the status line.
    virtual void ShowStep(bool full) = 0;
    // The next paint builds what the view draws from the space again, from
    // scratch, rather than from what it kept (nothing for a view that keeps
    // nothing beyond what ShowStep(true) repaints).
    virtual void RebuildScene() {}

    // Brings a location into the middle of the view (nothing by default).
    virtual void CenterOn(const Location&) {}
    // The box of the tiles placed, when the view can tell it faster than a
    // walk of every tile (false otherwise, and for no tile).
    virtual bool FindTileBounds(Location&, Location&) { return false; }
    // Zooms and scrolls so that the box of locations fills the view.
    virtual void ZoomToFit(const Location&, const Location&) {}
    // Scrolls a location into view when it is not visible.
    virtual void BringIntoView(const Location&) {}
    // Redraws a location (and its neighbours) at once, after the "Tile Type"
    // window changed it.
    virtual void RedrawAround(const Location&, bool) { Refresh(); }
    // The pseudo tile type the view paints for frontier (or dead frontier)
    // cells, or null when it paints none.
    virtual const QorTileType* FrontierMarkerTile(bool) const { return nullptr; }
    // The tile space was replaced or reset: the view takes its new bounds.
    virtual void OnSpaceReplaced() { Refresh(); }
    // The simulator's tile set was replaced.
    virtual void OnTileSetReplaced() {}
    // 1: the mouse selects frontier locations by rectangle; 0: it does not.
    virtual void SetSelectionMode(int) {}
    // The controls of a three-dimensional view (labels, projection, auto
    // rotation, reset), or null for a view that has none.
    virtual QorView3DControls* ThreeDimensionalControls() { return nullptr; }
    // What the view shows now, as a picture, for views whose picture cannot
    // be drawn from the plane (the 3-D view); an invalid image otherwise.
    virtual wxImage ViewPicture() { return wxImage(); }

    QorViewHost& Host() { return host_; }

    // The step whose state the view shows (read by the frame for the run).
    std::atomic<unsigned> lastStepDrawn{0};

    DisplayMode displayMode = DisplayMode::EntireSpace;
    bool processMouseOver = true;
    bool showFrontier = true;
    Location mouseOver;
    Location pinned;
    Location rangeFirst{-2147483647, -2147483647, -2147483647};
    Location rangeSecond{2147483647, 2147483647, 2147483647};
    Location neighbourhoodCentre;

protected:
    // Sets lastStepDrawn; a main view also tells its host.
    void SetLastStepDrawn(unsigned step, bool tellHost);

    QorViewHost& host_;
};
