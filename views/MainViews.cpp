#include "MainViews.h"

#include "PanelBase.h"
#include "TileOverviewWin.h"
#include "TilePanel.h"
#include "ViewHost.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
// The centre pane of three-dimensional mode until its view exists: the
// assembly is kept and grows; the pane says so.
class QorNoThreeDimensionalView : public QorPanelBase {
public:
    QorNoThreeDimensionalView(wxWindow* parent, QorViewHost& host) : QorPanelBase(parent, host, wxID_ANY, "panel") {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->AddStretchSpacer();
        sizer->Add(new wxStaticText(this, wxID_ANY,
                                    "The three-dimensional view is not available in this version of Qor.\n"
                                    "The assembly is kept and grows; switch to 2-D (Option menu) to see a plane of it."),
                   0, wxALIGN_CENTER | wxALL, 20);
        sizer->AddStretchSpacer();
        SetSizer(sizer);
    }
    double GetZoom() const override { return 100; }
    double ZoomStep() const override { return 25; }
    void ShowStep(bool) override { host_.RefreshStatusLine(); }
};
}  // namespace

QorPanelBase* CreateMainView(wxWindow* parent, QorViewHost& host, int dimensionMode) {
    QorPanelBase* view;
    if (dimensionMode == 1)
        view = new QorNoThreeDimensionalView(parent, host);
    else
        view = new QorTilePanel(parent, host, nullptr, wxDefaultPosition, wxDefaultSize, "QorTilePanel");
    view->displayMode = DisplayMode::EntireSpace;
    return view;
}

wxWindow* CreateOverview(wxWindow* parent, QorViewHost& host, QorPanelBase& mainView) {
    auto* tiles = dynamic_cast<QorTilePanel*>(&mainView);
    if (!tiles) return nullptr;
    return new QorTileOverviewWin(parent, host, tiles, wxDefaultPosition, wxSize(40, 40));
}
