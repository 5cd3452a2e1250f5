#include "SimulatorFrame.h"

#include "BreakpointWindow.h"
#include "CellValueWin.h"
#include "Environment.h"
#include "MessageEvents.h"
#include "NotebookWin.h"
#include "QorApp.h"
#include "Questions.h"
#include "Resources.h"
#include "SimulatorDialogs.h"
#include "SimulatorIds.h"
#include "TileOverviewWin.h"
#include "TilePanel.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace {
// The placeholder centre pane of three-dimensional mode, until its view exists.
wxWindow* MakeThreeDimensionalPlaceholder(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(new wxStaticText(panel, wxID_ANY,
                                "The three-dimensional view is not available in this version of Qor.\n"
                                "The assembly is kept and grows; switch to 2-D (Option menu) to see a plane of it."),
               0, wxALIGN_CENTER | wxALL, 20);
    sizer->AddStretchSpacer();
    panel->SetSizer(sizer);
    return panel;
}
}  // namespace

QorSimulatorFrame::QorSimulatorFrame(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position,
                                     const wxSize& size)
    : QorFrameBase(app, id, title, position, size) {
    app.RegisterSimulatorFrame(this);
    // The simulation thread; it finds the mode Stop and waits at once.
    m_thread = new QorIteratorThread(*this, m_run);
    if (m_thread->Create() != wxTHREAD_NO_ERROR || m_thread->Run() != wxTHREAD_NO_ERROR) {
        QorMessageBox("ERROR:  Failed to create thread for simulation engine.  Exiting.", "Error Creating Thread",
                      wxOK | wxICON_ERROR);
        exit(1);
    }
    UpdateTitle();
    m_auiManager.SetManagedWindow(this);
    SetIcon(QorResourceIcon("Qor.ico"));
    BuildToolBar();
    CreateTileTypeWindow();
    BuildMessagesPane();

    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    m_editMenu = new wxMenu;
    m_appearanceMenu = new wxMenu;
    m_optionMenu = new wxMenu;
    bar->Append(m_fileMenu, "&File");
    m_editMenu->Append(ID_CopyTileType, "Copy current tile type\tCtrl-C");
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_HighlightInEditor, "Highlight current tile type in editor\tCtrl-F",
                       "Find the tile type of the current mouse location in the editor window");
    bar->Append(m_editMenu, "&Edit");
    bar->Append(m_appearanceMenu, "&Appearance");
    bar->Append(m_optionMenu, "&Option");
    BuildControlAndAboutMenus(bar);
    SetMenuBar(bar);

    wxStatusBar* status = CreateStatusBar(5, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    int widths[5] = {-1, -1, -1, -1, -1};
    status->SetStatusWidths(5, widths);

    m_statusTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WriteStatusLine(); }, m_statusTimer.GetId());
    BindCommands();
    SwitchDimensionMode(App().Context().dimensionMode, true);

    if (App().Context().dimensionMode == 0) SetZoomFromFrame(50);
    UpdateStatusLine();
    if (!App().Context().simLayout.empty()) m_auiManager.LoadPerspective(App().Context().simLayout, false);
    m_auiManager.Update();
    SyncWindowChecks();
}

QorSimulatorFrame::~QorSimulatorFrame() {
    m_statusTimer.Stop();
    // No message is posted to this frame from now on.
    App().OnFrameDestroyed(this);
    if (m_thread) {
        m_run.SetRunMode(RunStop);
        m_thread->RequestStop();
        // Wake the thread wherever it waits: for a run command (signalled while
        // holding runMutex, so the wake-up cannot be lost) or for a refresh.
        while (m_thread->IsAlive()) {
            m_run.SignalRefreshDone();
            if (m_run.runMutex.TryLock() == wxMUTEX_NO_ERROR) {
                m_run.runCondition.Signal();
                m_run.runMutex.Unlock();
                break;
            }
            wxMilliSleep(1);
        }
        m_thread->Wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_auiManager.UnInit();
}

// ---- Building ------------------------------------------------------------------

void QorSimulatorFrame::BuildToolBar() {
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(18, 18));
    m_toolBar->SetMargins(5, 5);
    auto tool = [this](int id, const wxString& label, const wxString& tip, const wxString& bitmap) {
        m_toolBar->AddTool(id, label, QorResourceBitmap(bitmap), tip);
    };
    tool(ID_NewAssembly, "New assembly", "Create a new assembly", "newCA.gif");
    tool(ID_LoadAssembly, "Load assembly", "Load assembly", "loadCA.gif");
    tool(ID_SaveAssembly, "Save assembly", "Save the current assembly", "saveCA.gif");
    tool(ID_ReloadTileAssemblySystem, "Reload tile assembly system",
         "Reload the current tile assembly system from files", "compile.gif");
    m_toolBar->AddSeparator();
    tool(ID_FastBackward, "Fast Backward", "Fast Backward", "fastleft.gif");
    tool(ID_Backward, "Backward", "Backward", "left.gif");
    tool(ID_Stop, "Pause", "Pause", "pause.gif");
    tool(ID_Forward, "Forward", "Forward", "right.gif");
    tool(ID_FastForward, "Fast Forward", "Fast Forward", "fastright.gif");
    m_toolBar->AddSeparator();
    tool(ID_ZoomOut, "Zoom Out", "Decrease magnification", "zoomout.xpm");
    m_zoomField = new wxTextCtrl(m_toolBar, ID_ZoomField, "100%", wxDefaultPosition, wxSize(50, 20),
                                 wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_toolBar->AddControl(m_zoomField);
    tool(ID_ZoomIn, "Zoom In", "Increase magnification", "zoomin.xpm");
    m_toolBar->AddSeparator();
    m_toolBar->AddCheckTool(ID_SelectFrontier, "Activate/deactivate frontier locations",
                            QorResourceBitmap("rectangle.xpm"), wxNullBitmap, "Activate/deactivate frontier locations");
    m_toolBar->AddSeparator();
    tool(ID_ResetAssembly, "Reset assembly", "Reset the current assembly", "reset.xpm");
    tool(ID_ToolTileSetFromEditor, "Load tile set from editor", "Load the current tile set from the editor",
         "undo.xpm");
    tool(ID_ToolTileSetIntoEditor, "Load tile set into editor", "Load the simulation tile set back into the editor",
         "redo.xpm");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_Help, "Help", QorHelpToolBitmap(), "Display help documentation");
    m_toolBar->Realize();
    bool useEditor = App().Context().useEditor;
    m_toolBar->EnableTool(ID_ToolTileSetFromEditor, useEditor);
    m_toolBar->EnableTool(ID_ToolTileSetIntoEditor, useEditor);
    m_auiManager.AddPane(m_toolBar, wxAuiPaneInfo()
                                        .Name("toolbar")
                                        .Caption("Qor Sim Toolbar")
                                        .ToolbarPane()
                                        .Top()
                                        .Row(1)
                                        .Gripper(true)
                                        .Movable(true)
                                        .Floatable(true)
                                        .Dockable(true)
                                        .CaptionVisible(false)
                                        .CloseButton(false)
                                        .MinSize(410, 30)
                                        .FloatingSize(410, 30));
}

void QorSimulatorFrame::BuildMessagesPane() {
    m_notebook = new QorNotebookWin(this, this, ID_ShowMessagesWin, ID_ShowMessagesWin);
    m_notebook->SetSize(300, 150);
    m_outputText = m_notebook->OutputText();
    m_debugText = m_notebook->DebugText();
    m_auiManager.AddPane(m_notebook, wxAuiPaneInfo()
                                         .Name("messagesPane")
                                         .Caption("Messages")
                                         .Bottom()
                                         .Row(2)
                                         .CloseButton(true)
                                         .CaptionVisible(true));
}

void QorSimulatorFrame::CreateTileTypeWindow() {
    m_cellValueWin = new Qor3DCellValueWin(this, this);
    m_auiManager.AddPane(m_cellValueWin, wxAuiPaneInfo()
                                             .Name("cellValWin")
                                             .Caption("Tile Type")
                                             .Left()
                                             .Row(0)
                                             .BestSize(150, 50)
                                             .CloseButton(true)
                                             .CaptionVisible(true));
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowTileTypeWin)) m_appearanceMenu->Check(ID_ShowTileTypeWin, true);
}

void QorSimulatorFrame::CreateOverviewWindow() {
    if (!m_tilePanel) return;
    m_overviewWin = new QorTileOverviewWin(this, *this, m_tilePanel, wxDefaultPosition, wxSize(40, 40));
    m_auiManager.AddPane(m_overviewWin, wxAuiPaneInfo()
                                            .Name("overviewWin")
                                            .Caption("Overview")
                                            .Float()
                                            .FloatingPosition(650, 500)
                                            .FloatingSize(120, 120)
                                            .MinSize(70, 70)
                                            .MaxSize(300, 300)
                                            .DestroyOnClose(true)
                                            .CloseButton(true)
                                            .CaptionVisible(true));
    if (m_appearanceMenu && m_appearanceMenu->FindItem(ID_ShowOverviewWin)) m_appearanceMenu->Check(ID_ShowOverviewWin, true);
}

void QorSimulatorFrame::DestroyPane(wxWindow* window) {
    if (!window) return;
    m_auiManager.DetachPane(window);
    window->Destroy();
}

static void ClearMenu(wxMenu* menu) {
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
}

void QorSimulatorFrame::BuildFileMenu() {
    ClearMenu(m_fileMenu);
    wxMenu* m = m_fileMenu;
    m->Append(ID_NewTileAssemblySystem, "New tile assembly system\tCtrl-N", "Create a new tile assembly system");
    m->AppendSeparator();
    m->Append(ID_LoadTileAssemblySystem, "Load tile assembly system...\tCtrl-L", "Load a tile assebmly system");
    m->Append(ID_ReloadTileAssemblySystem, "Reload tile assembly system\tCtrl-R",
              "Reload the current tile assembly system");
    m->AppendSeparator();
    m->Append(ID_SaveTileAssemblySystem, "Save tile assembly system\tCtrl-S", "Save ths tile assembly system");
    m->Append(ID_SaveTileAssemblySystemAs, "Save tile assembly system as...\tCtrl-A",
              "Save ths tile assembly system as...");
    m->AppendSeparator();
    m->Append(ID_NewAssembly, "New assembly", "Create a new assembly");
    m->AppendSeparator();
    m->Append(ID_LoadAssembly, "Load assembly...", "Load an assembly");
    m->Append(ID_ReloadAssembly, "Reload assembly", "Reload the assembly from file");
    m->AppendSeparator();
    m->Append(ID_SaveAssembly, "Save assembly", "Save the current assembly");
    m->Append(ID_SaveAssemblyAs, "Save assembly as...", "Save the current assembly as...");
    m->AppendSeparator();
    m->Append(ID_SavePoints, "Save a set of assembled points...", "Save a selected set of the assembled points...");
    m->AppendSeparator();
    m->Append(ID_Quit, "&Quit\tCtrl-Q", "Exit Qor");
}

void QorSimulatorFrame::BuildAppearanceMenu() {
    QorContext& context = App().Context();
    wxMenu* m = m_appearanceMenu;
    if (m->GetMenuItemCount() == 0) {
        m->AppendCheckItem(ID_ShowEditor, "Show tile type editor");
        m->Check(ID_ShowEditor, context.useEditor);
        m->AppendSeparator();
        m_refreshMenu = new wxMenu;
        for (int i = 0; i < 10; ++i)
            m_refreshMenu->AppendRadioItem(ID_RefreshFirst + i, wxString::Format("%d", kRefreshRates[i]) + " simulation steps");
        m_refreshMenu->AppendRadioItem(ID_RefreshCustom, "Custom Rate...");
        m_refreshMenu->AppendRadioItem(ID_RefreshManually, "Manually");
        m_refreshMenu->Check(ID_RefreshFirst, true);
        m->AppendSubMenu(m_refreshMenu, "Refresh every")->SetId(ID_RefreshEvery);
        m->AppendCheckItem(ID_AsyncDisplay, "Asynchronously update display", "Update simulation window asynchronously");
        m->Check(ID_AsyncDisplay, context.asyncDisplay);
        m->AppendSeparator();
        m->AppendCheckItem(ID_ShowTileTypeWin, "Show tile type window", "Show tile type window");
        m->AppendCheckItem(ID_ShowSpaceWin, "Show space configuration window",
                           "Show the window displaying space configuration options");
        m->AppendCheckItem(ID_ShowAxesWin, "Show axes window", "Show axis orientation window");
        m->AppendCheckItem(ID_ShowOverviewWin, "Show overview window", "Show space overview window");
        m->AppendCheckItem(ID_ShowMessagesWin, "Show messages window", "Show messages window");
        m->AppendSeparator();
        m->AppendCheckItem(ID_MouseOver, "Process mouse over coordinates");
        m->Check(ID_MouseOver, true);
        m->AppendCheckItem(ID_ShowFrontier, "Display frontier locations");
        m->Check(ID_ShowFrontier, true);
        m->AppendSeparator();
        int mask = context.simDisplayMask;
        m->AppendCheckItem(ID_ShowLabels, "Display tile labels");
        m->Check(ID_ShowLabels, mask & 1);
        m->AppendCheckItem(ID_ShowNames, "Display tile names");
        m->Check(ID_ShowNames, mask & 2);
        m->AppendCheckItem(ID_ShowGlues, "Display tile glues");
        m->Check(ID_ShowGlues, mask & 4);
        m_viewTypeMenu = new wxMenu;
        m_viewTypeMenu->AppendRadioItem(ID_Perspective, "Perspective");
        m_viewTypeMenu->AppendRadioItem(ID_Orthographic, "Orthographic (experimental)");
        m->AppendSubMenu(m_viewTypeMenu, "Set 3-D view type")->SetId(ID_ViewTypeMenu);
        m->AppendCheckItem(ID_AutoRotate, "Auto rotate", "Automatcally rotate model");
        m->AppendSeparator();
        m->Append(ID_BackgroundColour, "Background color...");
        m->Append(ID_TileColour, "Default tile color...");
        m->Append(ID_TextColour, "Default tile text color...");
        m->AppendSeparator();
        m->Append(ID_ClearDebug, "Clear debug messages", "Clear all messages from debug pane");
        m->AppendSeparator();
        m->Append(ID_RedrawNow, "&Redraw screen now\tF5", "Refresh screen");
    }
    bool threeD = context.dimensionMode == 1;
    m->Enable(ID_ShowSpaceWin, threeD);
    m->Enable(ID_ShowAxesWin, threeD);
    m->Enable(ID_AutoRotate, threeD);
    m->Enable(ID_ShowNames, !threeD);
    m->Enable(ID_ShowGlues, !threeD);
    m->Enable(ID_ViewTypeMenu, false);
}

void QorSimulatorFrame::BuildOptionMenu() {
    QorContext& context = App().Context();
    ClearMenu(m_optionMenu);
    wxMenu* m = m_optionMenu;
    auto* dimension = new wxMenu;
    dimension->AppendRadioItem(ID_Dimension2D, "2-D");
    dimension->AppendRadioItem(ID_Dimension3D, "3-D");
    dimension->Check(context.dimensionMode == 1 ? ID_Dimension3D : ID_Dimension2D, true);
    m->AppendSubMenu(dimension, "Set dimension mode")->SetId(ID_DimensionMenu);
    m->AppendSeparator();
    m->Append(ID_SetTemperature, "Set temperature value...");
    m->AppendSeparator();
    m->AppendCheckItem(ID_Concentrations, "Process tile type concentations");
    m->Check(ID_Concentrations, context.concentrationMode == 1);
    m->AppendSeparator();
    m->AppendCheckItem(ID_MaximizeAdditions, "Do maximum tile additions per step");
    m->Check(ID_MaximizeAdditions, context.maximizeTileAdditions);
    m->AppendSeparator();
    m->Append(ID_RandomSeed, "Seed for random number generation...");
    m->AppendSeparator();
    m->AppendCheckItem(ID_ReportNondeterminism, "Report nondeterminism");
    m->Check(ID_ReportNondeterminism, context.reportNondeterminism);
    m->Enable(ID_ReportNondeterminism, context.concentrationMode != 1);
    m->AppendCheckItem(ID_ReportLDFirst, "Report violations of LD first condition");
    m->Check(ID_ReportLDFirst, context.report1stCondLD);
    m->AppendSeparator();
    m->Append(ID_DeleteSettings, "Delete user settings (Reset to default)");
    m->AppendSeparator();
    m->AppendCheckItem(ID_DebugMessages, "Output debug messages");
    m->Check(ID_DebugMessages, context.debugMsgs);
}

void QorSimulatorFrame::BuildControlAndAboutMenus(wxMenuBar* bar) {
    m_controlMenu = new wxMenu;
    m_controlMenu->Append(ID_Forward, "Forward\tCtrl-Right");
    m_controlMenu->Append(ID_FastForward, "Fast forward\tCtrl-Up");
    m_controlMenu->Append(ID_Stop, "Stop\tCtrl-Space");
    m_controlMenu->Append(ID_Backward, "Backward\tCtrl-Left");
    m_controlMenu->Append(ID_FastBackward, "Fast backward\tCtrl-Down");
    m_controlMenu->AppendSeparator();
    m_controlMenu->Append(ID_ResetAssembly, "Reset assembly", "Reset the current assembly");
    m_controlMenu->AppendSeparator();
    m_controlMenu->Append(ID_TileSetFromEditor, "Load tile set from editor");
    m_controlMenu->Append(ID_TileSetIntoEditor, "Load tile set into editor");
    m_controlMenu->AppendSeparator();
    m_controlMenu->Append(ID_Breakpoints, "Manage breakpoints...\tCtrl-B");
    bar->Append(m_controlMenu, "&Control");
    m_aboutMenu = new wxMenu;
    m_aboutMenu->Append(ID_AboutQor, "About Vel Qor...");
    m_aboutMenu->Append(ID_AboutLab, "About the Ostrel...");
    m_aboutMenu->Append(ID_AboutTileAssembly, "About Tile Assembly...");
    m_aboutMenu->AppendSeparator();
    m_aboutMenu->Append(ID_Help, "Help\tF1");
    bar->Append(m_aboutMenu, "A&bout");
}

void QorSimulatorFrame::BindCommands() {
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnRunCommand, this, ID_Forward, ID_FastBackward);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnRefreshRate, this, ID_RefreshFirst, ID_RefreshManually);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnAsyncDisplay, this, ID_AsyncDisplay);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnShowEditor, this, ID_ShowEditor);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnShowWindow, this, ID_ShowTileTypeWin, ID_ShowMessagesWin);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnMouseOver, this, ID_MouseOver);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnShowFrontier, this, ID_ShowFrontier);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnDisplayMaskItem, this, ID_ShowLabels, ID_ShowGlues);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnClearDebug, this, ID_ClearDebug);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnRedrawNow, this, ID_RedrawNow);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnDimension, this, ID_Dimension2D, ID_Dimension3D);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnConcentrations, this, ID_Concentrations);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_MaximizeAdditions);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_ReportNondeterminism, ID_ReportLDFirst);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_DebugMessages);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnZoomIn, this, ID_ZoomIn);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnZoomOut, this, ID_ZoomOut);
    Bind(wxEVT_TEXT_ENTER, &QorSimulatorFrame::OnZoomEnter, this, ID_ZoomField);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSelectFrontier, this, ID_SelectFrontier);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnHelp, this, ID_Help);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnQuit, this, ID_Quit);
    Bind(wxEVT_CLOSE_WINDOW, &QorSimulatorFrame::OnClose, this);
    Bind(wxEVT_TOOL_ENTER, &QorSimulatorFrame::OnToolEnter, this);
    // Remember the normal geometry for the settings (see WindowPlacement).
    auto rememberNormal = [this](wxEvent& event) {
        event.Skip();
        if (!IsMaximized() && !IsIconized()) App().Context().simPlacement.normalRect = GetRect();
    };
    Bind(wxEVT_SIZE, [rememberNormal](wxSizeEvent& event) { rememberNormal(event); });
    Bind(wxEVT_MOVE, [rememberNormal](wxMoveEvent& event) { rememberNormal(event); });
    Bind(QOR_EVT_REFRESH_ASYNC_FULL, &QorSimulatorFrame::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_ASYNC_STEP, &QorSimulatorFrame::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_SYNC_FULL, &QorSimulatorFrame::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_SYNC_STEP, &QorSimulatorFrame::OnRefreshEvent, this);

    Bind(wxEVT_MENU, &QorSimulatorFrame::OnNewTileAssemblySystem, this, ID_NewTileAssemblySystem);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnLoadTileAssemblySystem, this, ID_LoadTileAssemblySystem);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnReloadTileAssemblySystem, this, ID_ReloadTileAssemblySystem);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSaveTileAssemblySystem, this, ID_SaveTileAssemblySystem);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSaveTileAssemblySystemAs, this, ID_SaveTileAssemblySystemAs);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnNewAssembly, this, ID_NewAssembly);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnLoadAssembly, this, ID_LoadAssembly);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnReloadAssembly, this, ID_ReloadAssembly);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSaveAssembly, this, ID_SaveAssembly);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSaveAssemblyAs, this, ID_SaveAssemblyAs);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnResetAssembly, this, ID_ResetAssembly);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnTileSetFromEditor, this, ID_TileSetFromEditor);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnTileSetFromEditor, this, ID_ToolTileSetFromEditor);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnTileSetIntoEditor, this, ID_TileSetIntoEditor);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnTileSetIntoEditor, this, ID_ToolTileSetIntoEditor);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnCopyTileType, this, ID_CopyTileType);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnHighlightInEditor, this, ID_HighlightInEditor);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ManageBreakpoints(this, App().Context().breakpoints, App().Context().dimensionMode == 1);
    }, ID_Breakpoints);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { DeleteUserSettings(*this); }, ID_DeleteSettings);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EnterTemperature(*this); }, ID_SetTemperature);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EnterRandomSeed(*this); }, ID_RandomSeed);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ChooseColour(*this, event.GetId()); }, ID_BackgroundColour,
         ID_TextColour);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SaveAssembledPoints(*this); }, ID_SavePoints);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ShowAbout(*this, event.GetId()); }, ID_AboutQor,
         ID_AboutTileAssembly);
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
    std::unique_lock<std::mutex> lock(SpaceMutex(), std::try_to_lock);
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
    lock.unlock();
    status->SetStatusText(steps, 0);
    status->SetStatusText(tiles, 1);
    status->SetStatusText(frontier, 2);
    status->SetStatusText(temperature, 3);
    if (m_panel) status->SetStatusText(m_panel->MouseOverText(), 4);
}

void QorSimulatorFrame::ShowMainViewStep(bool full) {
    if (m_panel) m_panel->ShowStep(full);
}

void QorSimulatorFrame::OnRefreshEvent(wxThreadEvent& event) {
    wxEventType type = event.GetEventType();
    bool full = type == QOR_EVT_REFRESH_ASYNC_FULL || type == QOR_EVT_REFRESH_SYNC_FULL;
    bool synchronous = type == QOR_EVT_REFRESH_SYNC_FULL || type == QOR_EVT_REFRESH_SYNC_STEP;
    if (!synchronous) {
        // Requests that came while this one waited were folded into it.
        full = m_asyncFullPending.exchange(false) || full;
        m_asyncRefreshPending = false;
    }
    if (m_panel) {
        m_panel->ShowStep(full);
        if (type == QOR_EVT_REFRESH_SYNC_FULL && m_tilePanel) m_tilePanel->ScrollToCenter(Location(7, 7, 0));
    }
    if (synchronous) m_run.SignalRefreshDone();
}

void QorSimulatorFrame::DoRefresh() {
    UpdateTitle();
    UpdateStatusLine();
    if (m_tilePanel) m_tilePanel->UpdateCanvasSize(false, false);
    Refresh();
}

void QorSimulatorFrame::ScrollToSeed() {
    if (!m_tilePanel) return;
    Location anchor;
    {
        std::lock_guard<std::mutex> lock(SpaceMutex());
        anchor = App().TileSpace().SeedAnchor();
    }
    m_tilePanel->ScrollToCenter(anchor);
}

void QorSimulatorFrame::ShowRestoredState() {
    if (m_panel) m_panel->displayMode = DisplayMode::EntireSpace;
    if (m_cellValueWin) m_cellValueWin->Refill();
    if (m_tilePanel) {
        m_tilePanel->UpdateCanvasSize(false, false);
        ScrollToSeed();
        m_tilePanel->ShowStep(true);
    }
}

void QorSimulatorFrame::OnTileSpaceLoaded() {
    UpdateTitle();
    wxString name = App().Context().assemblyFile.GetFullName();
    if (name == "untitled.tdp" || name.empty())
        App().PostOutputMessage("New tile space loaded into simulator.\n", true, false);
    else
        App().PostOutputMessage(wxString::Format("Tile space '%s' loaded into simulator.\n", name), true, false);
}

void QorSimulatorFrame::OnTileSetLoaded() {
    QorContext& context = App().Context();
    const QorTileTypeSet& set = App().TileSpace().TileSet();
    wxString name = context.tileSetFile.GetFullName();
    int count = int(set.TileTypeCount());
    if (name == "untitled.tds" || name.empty())
        App().PostOutputMessage(
            wxString::Format("New tile set loaded into simulator with %d tile type definitions.\n", count), true, false);
    else
        App().PostOutputMessage(wxString::Format("Tile set '%s' successfully loaded into simulator with %d tile type "
                                                 "definitions.\n",
                                                 name, count),
                                true, false);
    if (m_cellValueWin) {
        m_cellValueWin->Refill();
        m_cellValueWin->Refresh();
        m_auiManager.Update();
    }
    if (m_tilePanel) m_tilePanel->RefillRightClickList();
    bool weighted = false;
    for (unsigned i = 0; i < set.TileTypeCount() && !weighted; ++i) weighted = set.TileTypeAt(i).concentration > 1;
    context.concentrationMode = weighted ? 1 : 0;
    UpdateConcentrationMenu();
}

void QorSimulatorFrame::UpdateConcentrationMenu() {
    bool on = App().Context().concentrationMode == 1;
    if (m_optionMenu->FindItem(ID_Concentrations)) m_optionMenu->Check(ID_Concentrations, on);
    App().PostOutputMessage(
        wxString::Format("Use of tile type concentrations has been %s\n", on ? "enabled" : "disabled"), true, false);
    if (m_optionMenu->FindItem(ID_ReportNondeterminism)) m_optionMenu->Enable(ID_ReportNondeterminism, !on);
}

void QorSimulatorFrame::CheckRefreshRateItem(int rate) {
    int item = ID_RefreshCustom;
    for (int i = 0; i < 10; ++i)
        if (kRefreshRates[i] == rate) item = ID_RefreshFirst + i;
    m_refreshItem = item;
    if (m_refreshMenu) m_refreshMenu->Check(item, true);
}

// ---- Dimension mode and side windows --------------------------------------------

void QorSimulatorFrame::SwitchDimensionMode(int mode, bool force) {
    QorContext& context = App().Context();
    if (!force && mode == context.dimensionMode) return;
    // The tile space changes dimension: no step may run meanwhile.
    QorRunPause pause(&m_run);
    context.dimensionMode = mode;
    App().PostOutputMessage(wxString::Format("Setting dimension mode to %s\n", mode == 1 ? "3-D" : "2-D"), true, false);
    BuildFileMenu();
    BuildAppearanceMenu();
    BuildOptionMenu();

    if (m_overviewWin) {
        m_auiManager.DetachPane(m_overviewWin);
        m_overviewWin->Destroy();
        m_overviewWin = nullptr;
    }
    if (m_centreWindow) {
        m_auiManager.DetachPane(m_centreWindow);
        m_centreWindow->Destroy();
        m_centreWindow = nullptr;
        m_panel = nullptr;
        m_tilePanel = nullptr;
    }
    if (m_cellValueWin) {
        m_auiManager.DetachPane(m_cellValueWin);
        m_cellValueWin->Destroy();
        m_cellValueWin = nullptr;
    }

    {
        std::lock_guard<std::mutex> lock(SpaceMutex());
        App().TileSpace().SetDimension(mode == 1 ? 3 : 2);
    }
    wxAuiPaneInfo centre = wxAuiPaneInfo()
                               .Name("simPane")
                               .Caption("Simulation space")
                               .CenterPane()
                               .CaptionVisible(true)
                               .PaneBorder(true)
                               .Resizable(true)
                               .CloseButton(false);
    if (mode == 0) {
        m_tilePanel = new QorTilePanel(this, *this, nullptr, wxDefaultPosition, wxDefaultSize, "QorTilePanel");
        m_tilePanel->displayMode = DisplayMode::EntireSpace;
        m_panel = m_tilePanel;
        m_centreWindow = m_tilePanel;
        m_auiManager.AddPane(m_tilePanel, centre);
        SetZoomFromFrame(50);
    } else {
        m_centreWindow = MakeThreeDimensionalPlaceholder(this);
        m_auiManager.AddPane(m_centreWindow, centre);
        if (m_appearanceMenu->FindItem(ID_ShowLabels)) m_appearanceMenu->Check(ID_ShowLabels, false);
    }
    CreateTileTypeWindow();
    CreateOverviewWindow();
    if (m_panel) ShowZoom(m_panel->GetZoom());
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
        break;
    }
    m_auiManager.Update();
    SyncWindowChecks();
}

void QorSimulatorFrame::OnPaneClosed(int menuItemId) {
    if (m_appearanceMenu->FindItem(menuItemId)) m_appearanceMenu->Check(menuItemId, false);
    // The overview pane is destroyed when closed; the others are only hidden.
    if (menuItemId == ID_ShowOverviewWin) m_overviewWin = nullptr;
}

// ---- QorViewHost ---------------------------------------------------------------------

QorTileSpace& QorSimulatorFrame::TileSpace() { return App().TileSpace(); }
std::mutex& QorSimulatorFrame::SpaceMutex() { return App().SpaceMutex(); }

void QorSimulatorFrame::ShowZoom(double zoom) {
    if (m_zoomField) m_zoomField->ChangeValue(wxString::Format("%.0f%s", zoom, "%"));
}

void QorSimulatorFrame::ShowLocationInTileTypeWindow(const Location& location) {
    if (m_cellValueWin) m_cellValueWin->ShowLocation(location.x, location.y, location.z, false, false);
}

void QorSimulatorFrame::RefreshSideWindows() {
    if (m_cellValueWin) m_cellValueWin->RefreshShown();
    if (m_overviewWin) m_overviewWin->Refresh();
}

void QorSimulatorFrame::OnMainCanvasChanged() {
    if (m_overviewWin) m_overviewWin->Refresh();
}

// ---- QorRunHost (simulation thread) ------------------------------------------------

QorTileSpace& QorSimulatorFrame::RunSpace() { return App().TileSpace(); }

int QorSimulatorFrame::RefreshInterval() { return m_panel ? m_panel->refreshInterval.load() : -1; }

unsigned QorSimulatorFrame::LastStepDrawn() { return m_panel ? m_panel->lastStepDrawn.load() : 0; }

bool QorSimulatorFrame::AsyncDisplay() { return App().Context().asyncDisplay; }

std::string QorSimulatorFrame::CheckBreakpoints() {
    // The tiles of the step just made; the space mutex keeps out the view's
    // own edits (frontier selection) while they are read.
    QorContext& context = App().Context();
    std::lock_guard<std::mutex> lock(SpaceMutex());
    QorTileSpace& space = App().TileSpace();
    return context.breakpoints.Check(space, space.CurrentStep(), context.dimensionMode == 1);
}

void QorSimulatorFrame::PostRefresh(bool full, bool asynchronous) {
    if (asynchronous) {
        // One asynchronous refresh in the queue at a time: a run far ahead of
        // the display would otherwise bury the window under its events.
        if (full) m_asyncFullPending = true;
        if (m_asyncRefreshPending.exchange(true)) return;
    }
    wxEventType type = asynchronous ? (full ? QOR_EVT_REFRESH_ASYNC_FULL : QOR_EVT_REFRESH_ASYNC_STEP)
                                    : (full ? QOR_EVT_REFRESH_SYNC_FULL : QOR_EVT_REFRESH_SYNC_STEP);
    wxQueueEvent(this, new wxThreadEvent(type, GetId()));
}

// ---- Commands ---------------------------------------------------------------------------

void QorSimulatorFrame::OnRunCommand(wxCommandEvent& event) { m_run.Command(event.GetId() - 2173); }

void QorSimulatorFrame::OnRefreshRate(wxCommandEvent& event) {
    int id = event.GetId();
    if (id == ID_RefreshCustom) {
        // An accepted custom rate keeps "Custom Rate..." checked whatever the
        // number; Cancel has checked the previous rate's item again.
        if (EnterCustomRefreshRate(*this)) m_refreshItem = ID_RefreshCustom;
        return;
    }
    int rate = id == ID_RefreshManually ? 0 : kRefreshRates[id - ID_RefreshFirst];
    m_refreshItem = id;
    if (m_panel) m_panel->refreshInterval = rate;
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
    if (context.dimensionMode == 1) return;  // the 3-D view's labels belong to that view
    int bit = id == ID_ShowLabels ? 1 : id == ID_ShowNames ? 2 : 4;
    context.simDisplayMask = context.simDisplayMask ^ bit;
    {
        std::lock_guard<std::mutex> lock(SpaceMutex());
        const QorTileTypeSet& set = App().TileSpace().TileSet();
        for (unsigned i = 0; i < set.TileTypeCount(); ++i) set.TileTypeAt(i).InvalidatePaintCache();
    }
    ShowMainViewStep(true);
}

void QorSimulatorFrame::OnClearDebug(wxCommandEvent&) { App().PostDebugMessage(wxString(), false, false); }

void QorSimulatorFrame::OnRedrawNow(wxCommandEvent&) { ShowMainViewStep(true); }

void QorSimulatorFrame::OnDimension(wxCommandEvent& event) {
    SwitchDimensionMode(event.GetId() == ID_Dimension3D ? 1 : 0, true);
}

void QorSimulatorFrame::OnConcentrations(wxCommandEvent& event) {
    App().Context().concentrationMode = event.IsChecked() ? 1 : 0;
    if (m_cellValueWin) m_cellValueWin->Refill();
    UpdateConcentrationMenu();
}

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
    if (!m_panel || !m_tilePanel) return false;
    double applied = m_tilePanel->SetZoom(zoom, Location(), false);
    bool same = applied == zoom;
    if (!same) QorMessageBox("The zooming factor is not valid.", "Invalid zoom factor", wxOK | wxICON_ERROR, this);
    ShowZoom(m_panel->GetZoom());
    return same;
}

void QorSimulatorFrame::OnZoomIn(wxCommandEvent&) {
    if (m_panel) SetZoomFromFrame(m_panel->GetZoom() + m_panel->ZoomStep());
}

void QorSimulatorFrame::OnZoomOut(wxCommandEvent&) {
    if (m_panel) SetZoomFromFrame(m_panel->GetZoom() - m_panel->ZoomStep());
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
    if (m_tilePanel) m_tilePanel->selectionMode = event.IsChecked() ? 1 : 0;
}

void QorSimulatorFrame::OnHelp(wxCommandEvent&) {
    if (m_helpBookLoaded) {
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
