// The simulator frame's construction, how it presents the application's model
// changes and the run's refreshes, the title and status line, and the views'
// host. Menus are built in SimulatorMenus.cpp, panes in SimulatorPanes.cpp,
// commands in SimulatorViewCommands.cpp and SimulatorCommands.cpp.
#include "SimulatorFrame.h"

#include "CellValueWin.h"
#include "ChangeWalk.h"
#include "PanelBase.h"
#include "QorApp.h"
#include "Resources.h"
#include "SimulatorIds.h"
#include "StatusLine.h"
#include "TileOrigin.h"

#include <wx/statusbr.h>

QorSimulatorFrame::QorSimulatorFrame(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position,
                                     const wxSize& size)
    : QorFrameBase(app, id, title, position, size) {
    // Messages posted while the frame is being built reach it.
    app.RegisterSimulatorFrame(this);
    app.AddListener(this);
    if (app.HasRun()) app.Run().SetDisplay(this);
    UpdateTitle();
    m_auiManager.SetManagedWindow(this);
    SetIcon(QorResourceIcon("Qor.ico"));
    BuildToolBar();
    CreateTileTypeWindow();
    BuildMessagesPane();
    BuildMenuBar();

    auto* status = new QorStatusLine(this, wxID_ANY, wxSTB_DEFAULT_STYLE, "status_line");
    status->SetFieldsCount(5);
    SetStatusBar(status);
    // Each field as wide as its longest text, the mouse-over field taking
    // the rest; menu and tool help appears in the mouse-over field, so that
    // opening a menu never hides the step count.
    const char* longest[4] = {"Simulation steps: 00000000 (cached)", "Tiles in assembly: 00000000",
                              "Frontier size: 0000000", "Temperature: 0000"};
    int widths[5] = {0, 0, 0, 0, -1};
    for (int i = 0; i < 4; ++i) widths[i] = status->GetTextExtent(longest[i]).x + 16;
    status->SetStatusWidths(5, widths);
    SetStatusBarPane(4);
    SetMinSize(FromDIP(wxSize(760, 560)));

    m_statusTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WriteStatusLine(); }, m_statusTimer.GetId());
    BindCommands();
    // The views of the stored dimension mode (OnModelChanged builds them).
    app.SetDimensionMode(app.Context().dimension, true);

    if (!IsThreeD(app.Context().dimension)) SetZoomFromFrame(50);
    UpdateStatusLine();
    if (!app.Context().simLayout.empty()) m_auiManager.LoadPerspective(app.Context().simLayout, false);
    m_auiManager.Update();
    SyncWindowChecks();
    // Floating panes made before the frame is shown (the "Axes" window of a
    // 3-D start) would stay under it: once it is on screen they come on top.
    CallAfter([this] {
        wxAuiPaneInfoArray& panes = m_auiManager.GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].IsFloating() && panes[i].IsShown() && panes[i].frame) panes[i].frame->Raise();
    });
}

QorSimulatorFrame::~QorSimulatorFrame() {
    m_statusTimer.Stop();
    if (m_recentMenu) App().Context().recentFiles.RemoveMenu(m_recentMenu);
    App().RemoveListener(this);
    // No message is posted to this frame from now on, and the run (which
    // lives with this frame) is stopped and joined.
    App().OnFrameDestroyed(this);
    m_auiManager.UnInit();
}

// ---- The run ---------------------------------------------------------------------

void QorSimulatorFrame::SetRunMode(int mode) {
    if (App().HasRun()) App().Run().SetRunMode(mode);
}

int QorSimulatorFrame::GetRunMode() { return App().HasRun() ? App().Run().GetRunMode() : int(RunStop); }

QorRunControl& QorSimulatorFrame::RunControl() { return App().Run().Control(); }

int QorSimulatorFrame::RefreshInterval() { return App().HasRun() ? App().Run().refreshInterval.load() : 1; }

void QorSimulatorFrame::ShowRunStep(bool full, bool synchronous) {
    if (!m_panel) return;
    m_panel->ShowStep(full);
    if (App().Context().followGrowth)
        FollowGrowth();
    else if (full && synchronous)
        m_panel->CenterOn(Location(7, 7, 0));
}

void QorSimulatorFrame::FollowGrowth() {
    Location newest;
    {
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        const QorTileSpace& space = App().TileSpace();
        const uint32_t step = space.CurrentStep();
        WalkChanges(
            space.History(), step, step, QorBox::Everything(), QorWalkDirection::Forward,
            [&](uint32_t, const QorCellChange& change, int32_t) { newest = change.At(); }, TileGroup);
    }
    if (newest.IsSet()) m_panel->BringIntoView(newest);
}

void QorSimulatorFrame::OnStepDrawn(unsigned step) {
    if (App().HasRun()) App().Run().lastStepDrawn = step;
}

// ---- Model changes -----------------------------------------------------------------

void QorSimulatorFrame::OnModelChanged(unsigned changes) {
    if (changes & ChangedDimension) RebuildForDimension();
    if ((changes & (ChangedTileSet | ChangedConcentrations)) && m_cellValueWin) {
        m_cellValueWin->Refill();
        m_cellValueWin->Refresh();
        if (changes & ChangedTileSet) m_auiManager.Update();
    }
    if ((changes & ChangedTileSet) && m_panel) m_panel->OnTileSetReplaced();
    if (changes & (ChangedConcentrations | ChangedTileSet)) UpdateConcentrationMenu();
    if (changes & ChangedTemperature) ShowMainViewStep(true);
    if (changes & (ChangedFileNames | ChangedSpace)) UpdateTitle();
    if (changes & RestoredAtStart) ShowRestoredState();
    if (changes & ShowSeedAssembly) AfterLoadRefresh();
    // The status line tells the space's state at once, whatever the view does.
    if (changes & (ChangedDimension | ChangedSpace | ChangedTemperature | RestoredAtStart)) WriteStatusLine();
}

void QorSimulatorFrame::StoreLayout(QorContext& context) { context.simLayout = Perspective(); }

void QorSimulatorFrame::UpdateConcentrationMenu() {
    bool on = App().Context().concentrationMode == 1;
    if (m_optionMenu->FindItem(ID_Concentrations)) m_optionMenu->Check(ID_Concentrations, on);
    if (m_optionMenu->FindItem(ID_ReportNondeterminism)) m_optionMenu->Enable(ID_ReportNondeterminism, !on);
}

void QorSimulatorFrame::CheckRefreshRateItem(int rate) {
    int item = ID_RefreshCustom;
    for (int i = 0; i < 10; ++i)
        if (kRefreshRates[i] == rate) item = ID_RefreshFirst + i;
    m_refreshItem = item;
    if (m_refreshMenu) m_refreshMenu->Check(item, true);
}

// ---- Title, status, refresh ------------------------------------------------------

void QorSimulatorFrame::UpdateTitle() {
    const wxFileName& file = App().Context().assemblyFile;
    SetTitle(wxString::Format("Vel Qor Simulation Window: %s (%s)", file.GetFullName(), file.GetFullPath()));
}

void QorSimulatorFrame::UpdateStatusLine() {
    wxLongLong now = wxGetLocalTimeMillis();
    if (now - m_lastStatusWrite < kStatusInterval) {
        if (!m_statusTimer.IsRunning()) m_statusTimer.StartOnce(kStatusInterval);
        return;
    }
    WriteStatusLine();
}

void QorSimulatorFrame::WriteStatusLine() {
    m_lastStatusWrite = wxGetLocalTimeMillis();
    wxStatusBar* status = GetStatusBar();
    if (!status || !App().HasTileSpace()) return;
    std::unique_lock<QorSpaceMutex> lock(SpaceMutex(), std::try_to_lock);
    if (!lock.owns_lock()) {
        // A step is in progress (or this thread is painting): try again soon.
        if (!m_statusTimer.IsRunning()) m_statusTimer.StartOnce(1);
        return;
    }
    QorTileSpace& space = App().TileSpace();
    wxString steps = wxString::Format("Simulation steps: %d", int(space.CurrentStep()));
    if (space.IsReplay()) steps += " (cached)";
    wxString tiles = wxString::Format("Tiles in assembly: %d", int(space.TileCount()));
    wxString frontier = wxString::Format("Frontier size: %d", int(space.Frontier().Size()));
    wxString temperature = wxString::Format("Temperature: %d", int(space.Temperature()));
    // Where the tile under the pointer (or the one clicked) came from.
    wxString origin;
    if (m_panel) {
        const Location at = m_panel->pinned.IsSet() ? m_panel->pinned : m_panel->mouseOver;
        if (std::optional<QorTileOrigin> found = TileOriginAt(space, at))
            origin = "   " + wxString::FromUTF8(TileOriginText(*found));
    }
    lock.unlock();
    status->SetStatusText(steps, 0);
    status->SetStatusText(tiles, 1);
    status->SetStatusText(frontier, 2);
    status->SetStatusText(temperature, 3);
    if (m_panel) status->SetStatusText(m_panel->MouseOverText() + origin, 4);
}

void QorSimulatorFrame::ShowMainViewStep(bool full) {
    if (m_panel) m_panel->ShowStep(full);
}

void QorSimulatorFrame::DoRefresh() {
    UpdateTitle();
    UpdateStatusLine();
    if (m_panel) m_panel->OnSpaceReplaced();
    Refresh();
}

void QorSimulatorFrame::ScrollToSeed() {
    if (!m_panel) return;
    Location anchor;
    {
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        anchor = App().TileSpace().SeedAnchor();
    }
    m_panel->CenterOn(anchor);
}

void QorSimulatorFrame::ShowRestoredState() {
    if (m_panel) m_panel->displayMode = DisplayMode::EntireSpace;
    if (m_cellValueWin) m_cellValueWin->Refill();
    if (m_panel) {
        m_panel->OnSpaceReplaced();
        ScrollToSeed();
        m_panel->ShowStep(true);
        m_panel->SetFocus();
    }
}

// ---- QorViewHost ---------------------------------------------------------------------

QorTileSpace& QorSimulatorFrame::TileSpace() { return App().TileSpace(); }
QorSpaceMutex& QorSimulatorFrame::SpaceMutex() { return App().SpaceMutex(); }

void QorSimulatorFrame::ShowZoom(double zoom) {
    // Below one pixel a tile the zoom is a power of two: shown as it is.
    if (m_zoomField) m_zoomField->ChangeValue(wxString::Format(zoom < 1 ? "%g%s" : "%.0f%s", zoom, "%"));
}

void QorSimulatorFrame::ShowLocationInTileTypeWindow(const Location& location) {
    if (m_cellValueWin) m_cellValueWin->ShowLocation(location.x, location.y, location.z, false, false);
}

void QorSimulatorFrame::RefreshSideWindows() {
    // The overview follows the main view by itself.
    if (m_cellValueWin) m_cellValueWin->RefreshShown();
}
