// The simulator frame's panes: the centre pane with the main view, the
// "Tile Type", "Overview" and "Messages" side windows, their menu checks, and
// the rebuild of the views when the dimension mode changes.
#include "SimulatorFrame.h"

#include "CellValueWin.h"
#include "MainViews.h"
#include "NotebookWin.h"
#include "PanelBase.h"
#include "QorApp.h"
#include "SimulatorIds.h"

#include <algorithm>

void QorSimulatorFrame::BuildMessagesPane() {
    m_notebook = new QorNotebookWin(this, this, ID_ShowMessagesWin, ID_ShowMessagesWin);
    m_notebook->SetSize(300, 150);
    m_outputText = m_notebook->OutputText();
    m_debugText = m_notebook->DebugText();
    wxAuiPaneInfo pane = wxAuiPaneInfo()
                             .Name("messagesPane")
                             .Caption("Messages")
                             .Bottom()
                             .Row(2)
                             .CloseButton(true)
                             .CaptionVisible(true);
    // The messages take most of the bottom row; the overview docked beside
    // them (its default) the rest.
    pane.dock_proportion = 300000;
    m_auiManager.AddPane(m_notebook, pane);
}

void QorSimulatorFrame::CreateTileTypeWindow() {
    m_cellValueWin = new Qor3DCellValueWin(this, this);
    // Wide enough for its three coordinate fields and its buttons.
    const int width = std::max(150, FromDIP(230));
    m_auiManager.AddPane(m_cellValueWin, wxAuiPaneInfo()
                                             .Name("cellValWin")
                                             .Caption("Tile Type")
                                             .Left()
                                             .Row(0)
                                             .BestSize(width, 50)
                                             .CloseButton(true)
                                             .CaptionVisible(true));
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowTileTypeWin)) m_appearanceMenu->Check(ID_ShowTileTypeWin, true);
}

void QorSimulatorFrame::CreateOverviewWindow() {
    if (!m_panel) return;
    m_overviewWin = CreateOverview(this, *this, *m_panel);
    if (!m_overviewWin) return;
    // Docked beside the messages: a floating pane over the main view of the
    // same colour could not be told from it, and a first start may place it
    // partly off the frame. It can be floated from its caption.
    wxAuiPaneInfo pane = wxAuiPaneInfo()
                             .Name("overviewWin")
                             .Caption("Overview")
                             .Bottom()
                             .Row(2)
                             .Position(1)
                             .BestSize(150, 150)
                             .FloatingPosition(650, 500)
                             .FloatingSize(120, 120)
                             .MinSize(70, 70)
                             .MaxSize(300, 300)
                             .DestroyOnClose(true)
                             .CloseButton(true)
                             .CaptionVisible(true);
    pane.dock_proportion = 100000;
    m_auiManager.AddPane(m_overviewWin, pane);
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowOverviewWin)) m_appearanceMenu->Check(ID_ShowOverviewWin, true);
}

void QorSimulatorFrame::DestroyPane(wxWindow*& window) {
    if (!window) return;
    m_auiManager.DetachPane(window);
    window->Destroy();
    window = nullptr;
}

void QorSimulatorFrame::RebuildForDimension() {
    const QorDimension dimension = App().Context().dimension;
    BuildFileMenu();
    BuildAppearanceMenu();
    BuildOptionMenu();

    DestroyPane(m_overviewWin);
    wxWindow* centre = m_panel;
    m_panel = nullptr;
    DestroyPane(centre);
    wxWindow* tileTypes = m_cellValueWin;
    m_cellValueWin = nullptr;
    DestroyPane(tileTypes);

    Prepare3DPanes(dimension);
    m_panel = CreateMainView(this, *this, dimension);
    m_auiManager.AddPane(m_panel, wxAuiPaneInfo()
                                      .Name("simPane")
                                      .Caption("Simulation space")
                                      .CenterPane()
                                      .CaptionVisible(true)
                                      .PaneBorder(true)
                                      .Resizable(true)
                                      .CloseButton(false));
    if (!IsThreeD(dimension)) {
        SetZoomFromFrame(50);
    } else if (m_appearanceMenu->FindItem(ID_ShowLabels)) {
        // Labels on the cubes start switched off.
        m_appearanceMenu->Check(ID_ShowLabels, false);
    }
    Connect3DPanes();
    CreateTileTypeWindow();
    CreateOverviewWindow();
    ShowZoom(m_panel->GetZoom());
    Layout();
    m_auiManager.Update();
    SyncWindowChecks();
}

void QorSimulatorFrame::SyncWindowChecks() {
    auto check = [this](int id, wxWindow* window) {
        if (!window || !m_appearanceMenu->FindItem(id)) return;
        m_appearanceMenu->Check(id, m_auiManager.GetPane(window).IsShown());
    };
    if (!m_cellValueWin) m_appearanceMenu->Check(ID_ShowTileTypeWin, false);
    if (!m_overviewWin) m_appearanceMenu->Check(ID_ShowOverviewWin, false);
    check(ID_ShowTileTypeWin, m_cellValueWin);
    check(ID_ShowOverviewWin, m_overviewWin);
    check(ID_ShowMessagesWin, m_notebook);
    Sync3DWindowChecks();
}

void QorSimulatorFrame::TogglePane(wxWindow* window) {
    wxAuiPaneInfo& pane = m_auiManager.GetPane(window);
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    m_auiManager.Update();
}

void QorSimulatorFrame::OnShowWindow(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_ShowTileTypeWin:
        if (m_cellValueWin) TogglePane(m_cellValueWin);
        else CreateTileTypeWindow();
        break;
    case ID_ShowOverviewWin:
        if (m_overviewWin) TogglePane(m_overviewWin);
        else CreateOverviewWindow();
        break;
    case ID_ShowMessagesWin:
        TogglePane(m_notebook);
        break;
    default:  // the space configuration and axes windows belong to the 3-D view
        OnShow3DWindow(event.GetId());
        break;
    }
    m_auiManager.Update();
    SyncWindowChecks();
}

void QorSimulatorFrame::OnPaneClosed(int menuItemId) {
    if (m_appearanceMenu->FindItem(menuItemId)) m_appearanceMenu->Check(menuItemId, false);
    // The overview pane is destroyed when closed; the others are only hidden.
    if (menuItemId == ID_ShowOverviewWin) m_overviewWin = nullptr;
    if (menuItemId == ID_ShowAxesWin) m_axesWin = nullptr;
}

