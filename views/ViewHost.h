// What the views and side windows need from the frame that holds them. The
// simulator frame implements it; tests implement it with a small fake frame.
#pragma once
#include "Location.h"

#include <mutex>

class QorTileSpace;
class QorTilePanel;
class QorTileOverviewWin;

class QorViewHost {
public:
    virtual ~QorViewHost() = default;
    // The current tile space (the application may replace it between commands).
    virtual QorTileSpace& TileSpace() = 0;
    // Guards the tile space against the simulation thread.
    virtual std::mutex& SpaceMutex() = 0;
    // Rewrites the status line (step, tiles, frontier, temperature, mouse-over).
    virtual void RefreshStatusLine() = 0;
    // Shows the main view's zoom in the zoom field.
    virtual void ShowZoom(double zoom) = 0;
    // Shows a location (or none) in the "Tile Type" side window, if it exists.
    virtual void ShowLocationInTileTypeWindow(const Location& location) = 0;
    // After a full redraw of the main view: the side windows repaint.
    virtual void RefreshSideWindows() = 0;
    // The main view's canvas size changed (zoom, bounds).
    virtual void OnMainCanvasChanged() = 0;
    // The two-dimensional main view and its overview, or null.
    virtual QorTilePanel* MainTileView() = 0;
    virtual QorTileOverviewWin* OverviewWindow() = 0;
    // A dockable pane was closed by the user: uncheck its menu item and forget
    // the window if the pane destroys it.
    virtual void OnPaneClosed(int menuItemId) = 0;
};
