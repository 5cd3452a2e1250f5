// The simulator frame's run, view, appearance and option commands: run
// modes, refresh interval, zoom, what the views show, colours, the dimension
// and the simulation options, help, and closing the frame.
#include "SimulatorFrame.h"

#include "CellValueWin.h"
#include "ChangeWalk.h"
#include "PanelBase.h"
#include "QorApp.h"
#include "Questions.h"
#include "SimulatorDialogs.h"
#include "SimulatorIds.h"

#include <wx/textentry.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <optional>

void QorSimulatorFrame::OnRunCommand(wxCommandEvent& event) {
    if (App().HasRun()) App().Run().Command(event.GetId() - ID_Forward + RunForward);
}

void QorSimulatorFrame::OnRefreshRate(wxCommandEvent& event) {
    int id = event.GetId();
    if (id == ID_RefreshCustom) {
        // An accepted custom rate keeps "Custom Rate..." checked whatever the
        // number; Cancel checks the previous rate's item again.
        const int previous = RefreshInterval();
        if (std::optional<int> rate = EnterCustomRefreshRate(this, previous))
            SetRefreshInterval(*rate, ID_RefreshCustom);
        else
            CheckRefreshRateItem(previous);
        return;
    }
    SetRefreshInterval(id == ID_RefreshManually ? 0 : kRefreshRates[id - ID_RefreshFirst], id);
}

void QorSimulatorFrame::SetRefreshInterval(int rate, int item) {
    m_refreshItem = item;
    if (App().HasRun()) App().Run().refreshInterval = rate;
}

void QorSimulatorFrame::OnAsyncDisplay(wxCommandEvent& event) { App().Context().asyncDisplay = event.IsChecked(); }

void QorSimulatorFrame::OnShowEditor(wxCommandEvent& event) {
    QorContext& context = App().Context();
    context.useEditor = event.IsChecked();
    if (context.useEditor) {
        App().ShowEditorFrame();
    } else if (wxFrame* editor = App().EditorFrame()) {
        editor->Destroy();
        App().OnFrameDestroyed(editor);
    }
    m_toolBar->EnableTool(ID_ToolTileSetFromEditor, context.useEditor);
    m_toolBar->EnableTool(ID_ToolTileSetIntoEditor, context.useEditor);
}

void QorSimulatorFrame::OnMouseOver(wxCommandEvent&) {
    if (!m_panel) return;
    m_panel->processMouseOver = !m_panel->processMouseOver;
    m_panel->Refresh();
}

void QorSimulatorFrame::OnShowFrontier(wxCommandEvent&) {
    if (!m_panel) return;
    m_panel->showFrontier = !m_panel->showFrontier;
    m_panel->Refresh();
}

void QorSimulatorFrame::OnDisplayMaskItem(wxCommandEvent& event) {
    QorContext& context = App().Context();
    int id = event.GetId();
    if (IsThreeD(context.dimension)) {  // the 3-D view's labels belong to that view
        if (id == ID_ShowLabels) Toggle3DLabels();
        return;
    }
    int bit = id == ID_ShowLabels ? 1 : id == ID_ShowNames ? 2 : 4;
    context.simDisplayMask = context.simDisplayMask ^ bit;
    {
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        const QorTileTypeSet& set = App().TileSpace().TileSet();
        for (unsigned i = 0; i < set.TileTypeCount(); ++i) set.TileTypeAt(i).InvalidatePaintCache();
    }
    ShowMainViewStep(true);
}

void QorSimulatorFrame::OnClearDebug(wxCommandEvent&) { App().PostDebugMessage(wxString(), false, false); }

void QorSimulatorFrame::OnRedrawNow(wxCommandEvent&) {
    // Built again from the space, not brought up to date from what the view kept.
    if (m_panel) m_panel->RebuildScene();
    ShowMainViewStep(true);
}

void QorSimulatorFrame::OnDimension(wxCommandEvent& event) {
    const QorDimension dimension = DimensionOf(event.GetId() == ID_Dimension3D);
    const QorDimension current = App().Context().dimension;
    // The switch resets the space to its seed: a grown assembly is abandoned
    // only after the question the file commands ask.
    if (dimension != current) {
        unsigned step;
        {
            std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
            step = App().TileSpace().CurrentStep();
        }
        if (step > 0 && !ConfirmAbandon(false)) {
            if (wxMenuItem* item = m_optionMenu->FindItem(IsThreeD(current) ? ID_Dimension3D : ID_Dimension2D))
                item->Check(true);
            return;
        }
    }
    App().SetDimensionMode(dimension, true);
    // The new view shows the seed in its middle and takes the keyboard, as
    // after a load.
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnConcentrations(wxCommandEvent& event) { App().SetConcentrationMode(event.IsChecked()); }

void QorSimulatorFrame::OnOptionFlag(wxCommandEvent& event) {
    QorContext& context = App().Context();
    bool on = event.IsChecked();
    switch (event.GetId()) {
    case ID_MaximizeAdditions: context.maximizeTileAdditions = on; break;
    case ID_ReportNondeterminism: context.reportNondeterminism = on; break;
    case ID_ReportLDFirst: context.report1stCondLD = on; break;
    case ID_DebugMessages: context.debugMsgs = on; break;
    default: break;
    }
}

bool QorSimulatorFrame::SetZoomFromFrame(double zoom) {
    if (!m_panel) return false;
    double applied = m_panel->SetZoom(zoom, Location(), false);
    bool same = applied == zoom;
    if (!same) QorMessageBox("The zooming factor is not valid.", "Invalid zoom factor", wxOK | wxICON_ERROR, this);
    ShowZoom(m_panel->GetZoom());
    return same;
}

void QorSimulatorFrame::OnZoomIn(wxCommandEvent&) {
    if (m_panel) SetZoomFromFrame(m_panel->ZoomedIn());
}

void QorSimulatorFrame::OnZoomOut(wxCommandEvent&) {
    if (!m_panel) return;
    // At the lowest step the view stays where it is: one more step would
    // leave the valid range of zooms.
    double next = m_panel->ZoomedOut();
    if (next <= 0) return;
    SetZoomFromFrame(next);
}

void QorSimulatorFrame::OnZoomToFit(wxCommandEvent&) {
    if (!m_panel) return;
    QorBox tiles;
    Location anchor;
    const bool known = m_panel->FindTileBounds(tiles.low, tiles.high);
    {
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        if (!known) tiles = TileBoundsNow(App().TileSpace());
        anchor = App().TileSpace().SeedAnchor();
    }
    // An empty assembly: the seed's place, or nothing to fit.
    if (tiles.low.x > tiles.high.x) {
        if (!anchor.IsSet()) return;
        tiles.low = tiles.high = anchor;
    }
    m_panel->ZoomToFit(tiles.low, tiles.high);
    ShowZoom(m_panel->GetZoom());
}

bool QorSimulatorFrame::OnFrameKey(wxKeyEvent& event) {
    // Text fields would take these keys for themselves (Ctrl-Right moves a
    // text cursor): the frame handles them before any of its windows does.
    // The run keys with Ctrl alone (Ctrl-Shift-arrows still select text);
    // the zoom keys also with Shift, which "+" needs on most keyboards.
    static const struct {
        int key;
        int command;
        bool shiftToo;
    } kKeys[] = {{WXK_RIGHT, ID_Forward, false},    {WXK_UP, ID_FastForward, false},
                 {WXK_SPACE, ID_Stop, false},       {WXK_LEFT, ID_Backward, false},
                 {WXK_DOWN, ID_FastBackward, false}, {'+', ID_ZoomIn, true},
                 {'=', ID_ZoomIn, true},            {WXK_NUMPAD_ADD, ID_ZoomIn, true},
                 {'-', ID_ZoomOut, true},           {WXK_NUMPAD_SUBTRACT, ID_ZoomOut, true},
                 {'0', ID_ZoomToFit, false}};
    const int modifiers = event.GetModifiers();
    // "+" and "-" alone zoom too, unless a text field has the keyboard (it
    // takes them as text); the toolkit does not always hand them to the view.
    const int code = event.GetKeyCode();
    const bool zoomKey = code == '+' || code == '=' || code == '-' || code == WXK_NUMPAD_ADD ||
                         code == WXK_NUMPAD_SUBTRACT || code == WXK_ADD || code == WXK_SUBTRACT;
    if (zoomKey && (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) &&
        !dynamic_cast<wxTextEntry*>(event.GetEventObject())) {
        const bool in = code == '+' || code == '=' || code == WXK_NUMPAD_ADD || code == WXK_ADD;
        wxCommandEvent command(wxEVT_MENU, in ? ID_ZoomIn : ID_ZoomOut);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
        return true;
    }
    for (const auto& entry : kKeys) {
        if (event.GetKeyCode() != entry.key) continue;
        if (modifiers != wxMOD_CONTROL && !(entry.shiftToo && modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) continue;
        wxCommandEvent command(wxEVT_MENU, entry.command);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
        return true;
    }
    return false;
}

void QorSimulatorFrame::OnZoomEnter(wxCommandEvent&) {
    wxString text = m_zoomField->GetValue();
    if (text.EndsWith("%")) text.RemoveLast();
    double zoom;
    if (!text.ToCDouble(&zoom)) {
        QorMessageBox("The zooming factor is not valid.", "Invalid zoom factor", wxOK | wxICON_ERROR, this);
        if (m_panel) ShowZoom(m_panel->GetZoom());
        return;
    }
    SetZoomFromFrame(zoom);
}

void QorSimulatorFrame::OnSelectFrontier(wxCommandEvent& event) {
    if (m_panel) m_panel->SetSelectionMode(event.IsChecked() ? 1 : 0);
}

void QorSimulatorFrame::OnHelp(wxCommandEvent&) {
    if (m_helpBookLoaded) {
        // On this frame's screen, fully visible, and not larger than it.
        wxRect area = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                           : unsigned(wxDisplay::GetFromWindow(this)))
                          .GetClientArea();
        wxSize size(std::min(900, area.width - 40), std::min(700, area.height - 40));
        wxPoint at(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
        m_help.SetFrameParameters("%s", size, at);
        m_help.DisplayContents();
        return;
    }
    QorMessageBox("The help book \"QorHelp.zip\" was found neither in the working folder nor beside the program.",
                  "Help not found", wxOK | wxICON_ERROR, this);
}

void QorSimulatorFrame::OnQuit(wxCommandEvent&) { Close(); }

void QorSimulatorFrame::OnClose(wxCloseEvent& event) {
    QorContext& context = App().Context();
    int answer = QorMessageBox(
        "Have you saved your work?\nClick 'Cancel' to go back and save your work.\nClick 'Yes' to save the current "
        "environment settings and exit.\nClick 'No' to exit without saving the current environment settings.",
        "Are you sure you want to exit Qor?", wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (answer == wxYES) {
        context.settingsLoaded = true;
        App().SaveSettingsIfLoaded();
    } else {
        context.settingsLoaded = false;
    }
    if (wxFrame* editor = App().EditorFrame()) editor->Destroy();
    Destroy();
}

void QorSimulatorFrame::OnToolEnter(wxCommandEvent& event) {
    event.Skip();
    // The toolbar writes the tool's help text into the status line; put ours back.
    CallAfter([this]() { UpdateStatusLine(); });
}

void QorSimulatorFrame::OnColour(wxCommandEvent& event) {
    if (ChooseColour(this, App(), event.GetId())) RefreshAfterColourChange(event.GetId());
}

void QorSimulatorFrame::RefreshAfterColourChange(int which) {
    if (which == ID_BackgroundColour) {
        wxColour colour = App().Context().BackgroundColour();
        if (m_panel) {
            m_panel->SetBackgroundColour(colour);
            m_panel->ClearBackground();
            m_panel->ShowStep(true);
        }
        if (m_overviewWin) {
            m_overviewWin->SetBackgroundColour(colour);
            m_overviewWin->ClearBackground();
            m_overviewWin->Refresh();
        }
        if (m_cellValueWin) m_cellValueWin->Refresh();
        // The editor frame asks the settings for its colours when it paints.
        if (wxFrame* editor = App().EditorFrame()) editor->Refresh();
    } else if (which == ID_TileColour) {
        if (m_panel) m_panel->ShowStep(true);
    } else {
        if (m_panel) m_panel->ShowStep(true);
        if (m_cellValueWin) m_cellValueWin->Refresh();
    }
}
