// The simulator frame's commands of three-dimensional mode: tile labels on
// the cubes, perspective or orthographic projection, and auto rotation. Each
// reaches the view through its three-dimensional controls.
#include "SimulatorFrame.h"

#include "PanelBase.h"
#include "QorApp.h"
#include "SimulatorIds.h"
#include "View3DControls.h"

QorView3DControls* QorSimulatorFrame::ThreeDimensionalView() {
    return m_panel ? m_panel->ThreeDimensionalControls() : nullptr;
}

void QorSimulatorFrame::Bind3DCommands() {
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnViewType, this, ID_Perspective, ID_Orthographic);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnAutoRotate, this, ID_AutoRotate);
}

void QorSimulatorFrame::Toggle3DLabels() {
    QorView3DControls* view = ThreeDimensionalView();
    if (!view) return;
    view->SetShowLabels(!view->ShowsLabels());
    if (m_appearanceMenu->FindItem(ID_ShowLabels)) m_appearanceMenu->Check(ID_ShowLabels, view->ShowsLabels());
}

void QorSimulatorFrame::OnViewType(wxCommandEvent& event) {
    if (QorView3DControls* view = ThreeDimensionalView()) view->SetViewType(event.GetId() == ID_Orthographic ? 1 : 0);
}

void QorSimulatorFrame::OnAutoRotate(wxCommandEvent& event) {
    QorView3DControls* view = ThreeDimensionalView();
    if (!view) {
        m_appearanceMenu->Check(ID_AutoRotate, false);
        return;
    }
    view->SetAutoRotate(event.IsChecked());
    m_appearanceMenu->Check(ID_AutoRotate, view->AutoRotating());
}
