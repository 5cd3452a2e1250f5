// A plain frame that hosts views and side windows in tests, with its own tile
// space and mutex, and records what the views ask of their frame.
#pragma once
#include "QorContext.h"
#include "TilePanel.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/frame.h>

#include <memory>
#include <vector>

// Lets a test run views without the program's real main frame. Each notification a view sends
// through the host interface only raises a counter or appends its argument to a vector, in call
// order, so a test triggers something in a view and then reads the public fields. Nothing resets
// these records, so a test that checks several steps compares differences or clears them itself.
class QorFakeViewHost : public wxFrame, public QorViewHost {
public:
    QorFakeViewHost() : wxFrame(nullptr, wxID_ANY, "test host", wxPoint(0, 0), wxSize(600, 500)) {}

    QorTileSpace& TileSpace() override { return *space; }
    QorSpaceMutex& SpaceMutex() override { return mutex; }
    void RefreshStatusLine() override { ++statusRefreshes; }
    void ShowZoom(double zoom) override { zoomsShown.push_back(zoom); }
    void ShowLocationInTileTypeWindow(const Location& location) override { locationsShown.push_back(location); }
    void SelectLocationInTileTypeWindow(const Location& location) override { locationsSelected.push_back(location); }
    void OnViewRotated(const QorQuaternion& rotation) override { rotations.push_back(rotation); }
    void RefreshSpaceBounds() override { ++boundsRefreshes; }
    void RefreshSideWindows() override { ++sideWindowRefreshes; }
    void OnMainCanvasChanged() override { ++canvasChanges; }
    QorPanelBase* MainView() override { return mainView; }
    void OnPaneClosed(int menuItemId) override { closedPanes.push_back(menuItemId); }

    // Starts in two dimensions. Assigning another space destroys this one, so a reference obtained
    // earlier from TileSpace() must not be used afterwards.
    std::unique_ptr<QorTileSpace> space = std::make_unique<QorTileSpace>(QorDimension::Two);
    QorSpaceMutex mutex;
    // Not owned, and null until a test assigns it.
    QorPanelBase* mainView = nullptr;
    int statusRefreshes = 0;
    int sideWindowRefreshes = 0;
    int canvasChanges = 0;
    std::vector<double> zoomsShown;
    std::vector<Location> locationsShown;
    std::vector<Location> locationsSelected;
    std::vector<QorQuaternion> rotations;
    int boundsRefreshes = 0;
    std::vector<int> closedPanes;
};
