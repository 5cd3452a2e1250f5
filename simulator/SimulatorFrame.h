// The simulator frame: the main view of the assembly with its side windows and
// messages pane, the menus, toolbar and status line through which the user
// drives the simulation, and the run control shared with the simulation thread.
#pragma once
#include "FrameBase.h"
#include "IteratorThread.h"
#include "ViewHost.h"

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <atomic>

class QorPanelBase;
class QorTileType;
class QorTilePanel;
class QorTileOverviewWin;
class Qor3DCellValueWin;

class QorSimulatorFrame : public QorFrameBase, public QorViewHost, public QorRunHost {
public:
    QorSimulatorFrame(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size);
    ~QorSimulatorFrame() override;

    // Run control (either thread).
    void SetRunMode(int mode) { m_run.SetRunMode(mode); }
    int GetRunMode() { return m_run.GetRunMode(); }
    QorRunControl& RunControl() { return m_run; }

    void UpdateTitle();
    void UpdateStatusLine();
    void OnTileSpaceLoaded();
    void OnTileSetLoaded();
    void DoRefresh();
    void SwitchDimensionMode(int mode, bool force);
    void SyncWindowChecks();
    void UpdateConcentrationMenu();
    void CheckRefreshRateItem(int rate);
    // Sets the zoom of the main view and shows it; false (after the message
    // box) when the view applied another zoom than asked.
    bool SetZoomFromFrame(double zoom);
    // Main view ShowStep (nothing without a main view).
    void ShowMainViewStep(bool full);
    // ScrollToCenter on the tile space's seed location (two-dimensional mode).
    void ScrollToSeed();
    // The end of restoring the previous run's files at start.
    void ShowRestoredState();
    // The docking layout as a perspective string.
    wxString Perspective() { return m_auiManager.SavePerspective(); }

    QorPanelBase* MainView() { return m_panel; }
    Qor3DCellValueWin* TileTypeWindow() { return m_cellValueWin; }
    wxToolBar* ToolBar() { return m_toolBar; }
    wxTextCtrl* ZoomField() { return m_zoomField; }
    wxMenu* FileMenu() { return m_fileMenu; }
    wxMenu* AppearanceMenu() { return m_appearanceMenu; }
    wxMenu* OptionMenu() { return m_optionMenu; }

    // QorViewHost
    QorTileSpace& TileSpace() override;
    std::mutex& SpaceMutex() override;
    void RefreshStatusLine() override { UpdateStatusLine(); }
    void ShowZoom(double zoom) override;
    void ShowLocationInTileTypeWindow(const Location& location) override;
    void RefreshSideWindows() override;
    void OnMainCanvasChanged() override;
    QorTilePanel* MainTileView() override { return m_tilePanel; }
    QorTileOverviewWin* OverviewWindow() override { return m_overviewWin; }
    void OnPaneClosed(int menuItemId) override;

    // QorRunHost (simulation thread)
    QorTileSpace& RunSpace() override;
    int RefreshInterval() override;
    unsigned LastStepDrawn() override;
    bool AsyncDisplay() override;
    void PostRefresh(bool full, bool asynchronous) override;
    std::string CheckBreakpoints() override;

private:
    void BuildToolBar();
    void BuildMessagesPane();
    void BuildFileMenu();
    void BuildAppearanceMenu();
    void BuildOptionMenu();
    void BuildControlAndAboutMenus(wxMenuBar* bar);
    void CreateTileTypeWindow();
    void CreateOverviewWindow();
    void DestroyPane(wxWindow* window);
    void TogglePane(wxWindow* window);
    void BindCommands();

    // Command handlers.
    void OnRunCommand(wxCommandEvent& event);
    void OnRefreshRate(wxCommandEvent& event);
    void OnAsyncDisplay(wxCommandEvent& event);
    void OnShowEditor(wxCommandEvent& event);
    void OnShowWindow(wxCommandEvent& event);
    void OnMouseOver(wxCommandEvent& event);
    void OnShowFrontier(wxCommandEvent& event);
    void OnDisplayMaskItem(wxCommandEvent& event);
    void OnClearDebug(wxCommandEvent& event);
    void OnRedrawNow(wxCommandEvent& event);
    void OnDimension(wxCommandEvent& event);
    void OnConcentrations(wxCommandEvent& event);
    void OnOptionFlag(wxCommandEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnZoomEnter(wxCommandEvent& event);
    void OnSelectFrontier(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnToolEnter(wxCommandEvent& event);
    void OnRefreshEvent(wxThreadEvent& event);
    void WriteStatusLine();

    // File and tile set commands.
    bool NothingToAbandon();
    bool ConfirmAbandon(bool withSeedChoice);
    wxString AskFile(const wxString& title, bool open);
    void AfterLoadRefresh();
    // Confirm abandoning, choose a file with the open dialog titled `title`,
    // load it with the application's `load`, and report a failure.
    void LoadChosenFile(const wxString& title, bool (QorApp::*load)(const wxString&));
    void OnNewTileAssemblySystem(wxCommandEvent& event);
    void OnLoadTileAssemblySystem(wxCommandEvent& event);
    void OnReloadTileAssemblySystem(wxCommandEvent& event);
    void OnSaveTileAssemblySystem(wxCommandEvent& event);
    void OnSaveTileAssemblySystemAs(wxCommandEvent& event);
    void OnNewAssembly(wxCommandEvent& event);
    void OnLoadAssembly(wxCommandEvent& event);
    void OnReloadAssembly(wxCommandEvent& event);
    void OnSaveAssembly(wxCommandEvent& event);
    void OnSaveAssemblyAs(wxCommandEvent& event);
    void OnResetAssembly(wxCommandEvent& event);
    void OnTileSetFromEditor(wxCommandEvent& event);
    void OnTileSetIntoEditor(wxCommandEvent& event);
    void OnCopyTileType(wxCommandEvent& event);
    void OnHighlightInEditor(wxCommandEvent& event);
    const QorTileType* CurrentTileType();

    QorRunControl m_run;
    QorIteratorThread* m_thread = nullptr;

    QorPanelBase* m_panel = nullptr;
    QorTilePanel* m_tilePanel = nullptr;
    wxWindow* m_centreWindow = nullptr;  // the centre pane's window
    Qor3DCellValueWin* m_cellValueWin = nullptr;
    QorTileOverviewWin* m_overviewWin = nullptr;

    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_appearanceMenu = nullptr;
    wxMenu* m_optionMenu = nullptr;
    wxMenu* m_controlMenu = nullptr;
    wxMenu* m_aboutMenu = nullptr;
    wxMenu* m_refreshMenu = nullptr;
    wxMenu* m_viewTypeMenu = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxTextCtrl* m_zoomField = nullptr;
    int m_refreshItem = 2150;  // the checked item of "Refresh every"

    // The status bar repaints (with a round trip to the display) whenever a
    // field changes, so during a run it is written at most every
    // kStatusInterval milliseconds; the timer writes the last state.
    static constexpr int kStatusInterval = 40;
    wxTimer m_statusTimer;
    wxLongLong m_lastStatusWrite = 0;
    // At most one asynchronous refresh waits in the event queue; the next
    // one draws every step missed meanwhile.
    std::atomic<bool> m_asyncRefreshPending{false};
    std::atomic<bool> m_asyncFullPending{false};
};
