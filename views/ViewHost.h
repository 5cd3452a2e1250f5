// What the views and side windows need from the frame that holds them. The
// simulator frame implements it; tests implement it with a small fake frame.
#pragma once
#include "Location.h"
#include "Rotation3D.h"
#include "SpaceMutex.h"

#include <mutex>

class QorTileSpace;
class QorPanelBase;

class QorViewHost {
public:
    virtual ~QorViewHost() = default;
    // The current tile space (the application may replace it between commands).
    virtual QorTileSpace& TileSpace() = 0;
    // Guards the tile space against the simulation thread.
    virtual QorSpaceMutex& SpaceMutex() = 0;
    // Rewrites the status line (step, tiles, frontier, temperature, mouse-over).
    virtual void RefreshStatusLine() = 0;
    // Shows the main view's zoom in the zoom field.
    virtual void ShowZoom(double zoom) = 0;
    // Shows a location (or none) in the "Tile Type" side window, if it exists.
    virtual void ShowLocationInTileTypeWindow(const Location& location) = 0;
    // The user selected a location in the three-dimensional view: the "Tile
    // Type" pane is shown and shows it with its coordinate fields disabled.
    virtual void SelectLocationInTileTypeWindow(const Location& location) { ShowLocationInTileTypeWindow(location); }
    // After a full redraw of the main view: the side windows repaint.
    virtual void RefreshSideWindows() = 0;
    // The main view's canvas size changed (zoom, bounds).
    virtual void OnMainCanvasChanged() = 0;
    // The three-dimensional main view turned (the "Axes" window follows).
    virtual void OnViewRotated(const QorQuaternion&) {}
    // The three-dimensional main view drew a step: the "Space Configuration"
    // window shows the space's bounds.
    virtual void RefreshSpaceBounds() {}
    // The main view now shows the state after step `step` (the simulation
    // run reads it to know whether the display has caught up).
    virtual void OnStepDrawn(unsigned) {}
    // The main view, whatever its kind, or null.
    virtual QorPanelBase* MainView() = 0;
    // A dockable pane was closed by the user: uncheck its menu item and forget
    // the window if the pane destroys it.
    virtual void OnPaneClosed(int menuItemId) = 0;
};
