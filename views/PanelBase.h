// The base of the main views (two-dimensional tile panel, three-dimensional
// panel): what the frame and the simulation control need of any view.
#pragma once
#include "Location.h"

#include <wx/scrolwin.h>

#include <atomic>

class QorViewHost;

enum class CellKind { Empty = 0, Frontier = 1, DeadFrontier = 2, Tile = 3 };
enum class DisplayMode { Range, Neighbourhood, EntireSpace };

class QorPanelBase : public wxScrolledWindow {
public:
    QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxString& name);
    QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxPoint& position, const wxSize& size,
                 const wxString& name);

    virtual void HandleMouse(wxMouseEvent& event);
    virtual wxString MouseOverText() const;
    // Range: the box between the two corners; Neighbourhood: first is the
    // centre; EntireSpace: the whole space (the corners follow its bounds).
    virtual void SetDisplayRange(const Location& first, const Location& second, DisplayMode mode, bool refresh);
    virtual double GetZoom() const = 0;
    virtual double ZoomStep() const = 0;
    // Sets the zoom (clamped); location none = centre of the visible part.
    virtual double SetZoom(double zoom, const Location& location, bool keepUnderPointer);
    // full: repaint everything and refresh the side windows; otherwise draw the
    // cells changed since the last step drawn. Both end by refreshing the status line.
    virtual void ShowStep(bool full) = 0;

    QorViewHost& Host() { return host_; }

    // Read by the simulation thread, set by the frame.
    std::atomic<int> refreshInterval{1};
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
    QorViewHost& host_;
};
