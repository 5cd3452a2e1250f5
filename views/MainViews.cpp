/*
 * Chooses the view class from the dimension mode, and the overview class from the view's runtime
 * type, so callers handle base types only.
 */
#include "MainViews.h"

#include "OverviewWin3D.h"
#include "Panel3D.h"
#include "PanelBase.h"
#include "TileOverviewWin.h"
#include "TilePanel.h"
#include "ViewHost.h"

QorPanelBase* CreateMainView(wxWindow* parent, QorViewHost& host, QorDimension dimension) {
    QorPanelBase* view;
    if (IsThreeD(dimension))
        view = new Qor3DPanel(parent, host, "panel");
    else
        view = new QorTilePanel(parent, host, wxDefaultPosition, wxDefaultSize, "QorTilePanel");
    view->displayMode = DisplayMode::EntireSpace;
    return view;
}

// Testing the view itself hands each overview a reference to the concrete class it follows; a view
// of another kind falls through to null.
wxWindow* CreateOverview(wxWindow* parent, QorViewHost& host, QorPanelBase& mainView) {
    if (auto* tiles = dynamic_cast<QorTilePanel*>(&mainView))
        return new QorTileOverviewWin(parent, host, *tiles, wxDefaultPosition, wxSize(40, 40));
    if (auto* cubes = dynamic_cast<Qor3DPanel*>(&mainView))
        return new Qor3DOverviewWin(parent, host, *cubes, wxDefaultPosition, wxSize(40, 40));
    return nullptr;
}
