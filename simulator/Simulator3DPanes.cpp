// The simulator frame's panes of three-dimensional mode: the "Space
// Configuration" and "Axes" windows, built when the frame enters that mode and
// hidden when it leaves it, and what the three-dimensional view asks of the
// frame (a selected location, the rotation, the space's bounds).
#include "SimulatorFrame.h"

#include "AxesWin3D.h"
#include "CellValueWin.h"
#include "PanelBase.h"
#include "QorApp.h"
#include "SimulatorIds.h"
#include "SpaceWin.h"

#include <algorithm>
#include "View3DControls.h"

void QorSimulatorFrame::CreateSpaceWindow() {
    m_spaceWin = new Qor3DCASpaceWin(this, *this);
    // On the right: below the "Tile Type" pane on the left it cut that
    // pane's glue rows off.
    m_auiManager.AddPane(m_spaceWin, wxAuiPaneInfo()
                                         .Name("spaceWin")
                                         .Caption("Space Configuration")
                                         .Right()
                                         .Row(0)
                                         .BestSize(std::max(150, FromDIP(180)), 500)
                                         .CloseButton(true)
                                         .CaptionVisible(true));
    m_spaceWin->SetDisplayMode(DisplayMode::EntireSpace);
    m_spaceWin->ShowBounds();
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowSpaceWin)) m_appearanceMenu->Check(ID_ShowSpaceWin, true);
}

void QorSimulatorFrame::CreateAxesWindow() {
    m_axesWin = new Qor3DAxesWin(this, *this, wxSize(200, 200));
    // Docked beside the overview: floating, it covered the model and the
    // Messages pane. It can be floated from its caption.
    m_auiManager.AddPane(m_axesWin, wxAuiPaneInfo()
                                        .Name("axesWin")
                                        .Caption("Axes")
                                        .Bottom()
                                        .Row(2)
                                        .Position(2)
                                        .BestSize(150, 150)
                                        .FloatingPosition(500, 500)
                                        .FloatingSize(120, 120)
                                        .MinSize(70, 70)
                                        .MaxSize(300, 300)
                                        .DestroyOnClose(true)
                                        .CloseButton(true)
                                        .CaptionVisible(true));
    if (m_panel) m_axesWin->SetView(m_panel->ThreeDimensionalControls());
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowAxesWin)) m_appearanceMenu->Check(ID_ShowAxesWin, true);
}

void QorSimulatorFrame::Prepare3DPanes(QorDimension dimension) {
    // A new view turns only when asked to, and starts in perspective.
    if (m_appearanceMenu->FindItem(ID_AutoRotate)) m_appearanceMenu->Check(ID_AutoRotate, false);
    if (m_viewTypeMenu && m_viewTypeMenu->FindItem(ID_Perspective)) m_viewTypeMenu->Check(ID_Perspective, true);
    if (IsThreeD(dimension)) {
        // Created when absent; shown again when leaving 3-D mode hid them.
        if (!m_spaceWin) CreateSpaceWindow();
        else m_auiManager.GetPane(m_spaceWin).Show();
        if (!m_axesWin) CreateAxesWindow();
        else m_auiManager.GetPane(m_axesWin).Show();
        return;
    }
    if (m_axesWin) {
        m_axesWin->SetView(nullptr);
        m_auiManager.GetPane(m_axesWin).Hide();
    }
    if (m_spaceWin) m_auiManager.GetPane(m_spaceWin).Hide();
}

void QorSimulatorFrame::Connect3DPanes() {
    QorView3DControls* controls = m_panel ? m_panel->ThreeDimensionalControls() : nullptr;
    if (!controls) return;
    // Labels on the cubes start switched off (the caller unchecks their item).
    controls->SetShowLabels(false);
    if (m_axesWin) m_axesWin->SetView(controls);
    if (m_spaceWin) {
        m_spaceWin->SetDisplayMode(DisplayMode::EntireSpace);
        m_spaceWin->ShowBounds();
    }
}

void QorSimulatorFrame::OnShow3DWindow(int id) {
    if (!IsThreeD(App().Context().dimension)) return;
    if (id == ID_ShowSpaceWin) {
        if (m_spaceWin) TogglePane(m_spaceWin);
        else CreateSpaceWindow();
    } else if (id == ID_ShowAxesWin) {
        if (m_axesWin) TogglePane(m_axesWin);
        else CreateAxesWindow();
    }
}

void QorSimulatorFrame::Sync3DWindowChecks() {
    const bool threeD = IsThreeD(App().Context().dimension);
    auto check = [this](int id, wxWindow* window, bool shown) {
        if (m_appearanceMenu->FindItem(id)) m_appearanceMenu->Check(id, window && shown && m_auiManager.GetPane(window).IsShown());
    };
    check(ID_ShowSpaceWin, m_spaceWin, true);
    check(ID_ShowAxesWin, m_axesWin, threeD);
}

// ---- What the three-dimensional view asks of the frame ---------------------------

void QorSimulatorFrame::SelectLocationInTileTypeWindow(const Location& location) {
    if (!m_cellValueWin) {
        CreateTileTypeWindow();
    } else if (!m_auiManager.GetPane(m_cellValueWin).IsShown()) {
        m_auiManager.GetPane(m_cellValueWin).Show();
    }
    m_auiManager.Update();
    SyncWindowChecks();
    m_cellValueWin->ShowLocation(location, false, true);
}

void QorSimulatorFrame::OnViewRotated(const QorQuaternion& rotation) {
    if (m_axesWin) m_axesWin->SetRotation(rotation);
}

void QorSimulatorFrame::RefreshSpaceBounds() {
    if (m_spaceWin) m_spaceWin->ShowBounds();
}
