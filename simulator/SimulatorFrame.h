// The simulator frame: the window that shows the assembly (the main view with
// its side windows and messages pane) and the menus, toolbar and status line
// through which the user drives the simulation. It presents the application's
// model and the simulation run, and forwards the user's commands to them; the
// model rules and the run itself live in app/.
#pragma once
#include "AppListener.h"
#include "FrameBase.h"
#include "SimulationRun.h"
#include "ViewHost.h"

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

class QorPanelBase;
class QorTileType;
class Qor3DCellValueWin;
class Qor3DCASpaceWin;
class Qor3DAxesWin;
class QorView3DControls;

class QorSimulatorFrame : public QorFrameBase, public QorViewHost, public QorAppListener, public QorRunDisplay {
public:
    QorSimulatorFrame(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size);
    ~QorSimulatorFrame() override;

    // The run's mode and control, forwarded to the application's run.
    void SetRunMode(int mode);
    int GetRunMode();
    QorRunControl& RunControl();
    int RefreshInterval();

    void UpdateTitle();
    void UpdateStatusLine();
    void DoRefresh();
    void SyncWindowChecks();
    void UpdateConcentrationMenu();
    void CheckRefreshRateItem(int rate);
    // Sets the zoom of the main view and shows it; false (after the message
    // box) when the view applied another zoom than asked.
    bool SetZoomFromFrame(double zoom);
    // Main view ShowStep (nothing without a main view).
    void ShowMainViewStep(bool full);
    // Centres the main view on the tile space's seed location.
    void ScrollToSeed();
    // The docking layout as a perspective string.
    wxString Perspective() { return m_auiManager.SavePerspective(); }

    Qor3DCellValueWin* TileTypeWindow() { return m_cellValueWin; }
    wxWindow* OverviewWindow() { return m_overviewWin; }
    Qor3DCASpaceWin* SpaceWindow() { return m_spaceWin; }
    Qor3DAxesWin* AxesWindow() { return m_axesWin; }
    wxToolBar* ToolBar() { return m_toolBar; }
    wxTextCtrl* ZoomField() { return m_zoomField; }
    wxMenu* FileMenu() { return m_fileMenu; }
    wxMenu* AppearanceMenu() { return m_appearanceMenu; }

    // QorViewHost
    QorTileSpace& TileSpace() override;
    QorSpaceMutex& SpaceMutex() override;
    void RefreshStatusLine() override { UpdateStatusLine(); }
    void ShowZoom(double zoom) override;
    void ShowLocationInTileTypeWindow(const Location& location) override;
    void RefreshSideWindows() override;
    void OnMainCanvasChanged() override {}
    void OnStepDrawn(unsigned step) override;
    void SelectLocationInTileTypeWindow(const Location& location) override;
    void OnViewRotated(const QorQuaternion& rotation) override;
    void RefreshSpaceBounds() override;
    QorPanelBase* MainView() override { return m_panel; }
    void OnPaneClosed(int menuItemId) override;

    // QorAppListener
    void OnModelChanged(unsigned changes) override;
    void StoreLayout(QorContext& context) override;

    // QorRunDisplay
    void ShowRunStep(bool full, bool synchronous) override;

private:
    // Building (SimulatorMenus.cpp).
    void BuildToolBar();
    void BuildMenuBar();
    void BuildFileMenu();
    void BuildAppearanceMenu();
    void BuildOptionMenu();
    void BuildControlAndAboutMenus(wxMenuBar* bar);
    void BindCommands();
    void BindFileCommands();

    // Panes (SimulatorPanes.cpp).
    void BuildMessagesPane();
    void CreateTileTypeWindow();
    void CreateOverviewWindow();
    void DestroyPane(wxWindow*& window);
    void TogglePane(wxWindow* window);
    // Rebuilds the menus, the main view and the side windows for the
    // application's dimension mode.
    void RebuildForDimension();
    void ShowRestoredState();
    void OnShowWindow(wxCommandEvent& event);

    // Panes and commands of three-dimensional mode (Simulator3DPanes.cpp,
    // Simulator3DCommands.cpp).
    void CreateSpaceWindow();
    void CreateAxesWindow();
    // Before the main view of `dimension` is built: the space configuration
    // and axes windows exist in three-dimensional mode and are hidden otherwise.
    void Prepare3DPanes(QorDimension dimension);
    // After it is built: they follow the new view.
    void Connect3DPanes();
    void OnShow3DWindow(int id);
    void Sync3DWindowChecks();
    QorView3DControls* ThreeDimensionalView();
    void Bind3DCommands();
    void Toggle3DLabels();
    void OnViewType(wxCommandEvent& event);
    void OnAutoRotate(wxCommandEvent& event);

    // View and option commands (SimulatorViewCommands.cpp).
    void OnRunCommand(wxCommandEvent& event);
    void OnRefreshRate(wxCommandEvent& event);
    void OnAsyncDisplay(wxCommandEvent& event);
    void OnShowEditor(wxCommandEvent& event);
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
    void OnZoomToFit(wxCommandEvent& event);
    // The run and zoom keys, whatever window of the frame has the keyboard.
    bool OnFrameKey(wxKeyEvent& event) override;
    // Follow growth: the newest tile of the current step into view.
    void FollowGrowth();
    void OnSelectFrontier(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnToolEnter(wxCommandEvent& event);
    void WriteStatusLine();
    // Repaints what shows a colour after it changed (2207, 2208, 2209).
    void RefreshAfterColourChange(int which);
    // Stores the refresh interval in the run and checks its radio item.
    void SetRefreshInterval(int rate, int item);

    // File and tile set commands (SimulatorCommands.cpp).
    bool NothingToAbandon();
    bool ConfirmAbandon(bool withSeedChoice);
    // The file dialog of a load (open) or save; a save's name gets the
    // extension ".tdp" when it has none, and replacing an existing file (or,
    // withTileSet, the tile set beside it) needs a Yes first.
    wxString AskFile(const wxString& title, bool open, bool withTileSet);
    void AfterLoadRefresh();
    // Confirm abandoning, choose a file with the open dialog titled `title`,
    // load it with the application's `load`, and report a failure.
    void LoadChosenFile(const wxString& title, bool (QorApp::*load)(const wxString&));
    // Choose a file with the save dialog titled `title`, save with the
    // application's `save` and report a failure naming the file.
    void SaveChosenFile(const wxString& title, bool (QorApp::*save)(const wxString&), const char* failure);
    // Adds a file opened or saved to the "Open recent" list.
    void RememberFile(const wxString& path);
    // Opens a file of the "Open recent" list after the questions of Load.
    void OnOpenRecent(wxCommandEvent& event);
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

    QorPanelBase* m_panel = nullptr;  // the main view, the centre pane
    Qor3DCellValueWin* m_cellValueWin = nullptr;
    wxWindow* m_overviewWin = nullptr;
    Qor3DCASpaceWin* m_spaceWin = nullptr;
    Qor3DAxesWin* m_axesWin = nullptr;

    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_recentMenu = nullptr;  // shown by the context's file history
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
};
