// Makes the main view of a dimension mode and the overview that follows it, so
// that the frames never need to know the kinds of view.
#pragma once
#include "Dimension.h"

#include <wx/window.h>

class QorPanelBase;
class QorViewHost;

// The main view of a dimension mode, window name "QorTilePanel" (2-D) or
// "panel" (3-D), showing the entire space.
QorPanelBase* CreateMainView(wxWindow* parent, QorViewHost& host, QorDimension dimension);
// The overview window that follows `mainView` (it shows the whole assembly
// scaled down), or null when that kind of view has none.
wxWindow* CreateOverview(wxWindow* parent, QorViewHost& host, QorPanelBase& mainView);
