// The simulator frame's toolbar and menus, rebuilt where the dimension mode
// changes what they offer, and the binding of every command to its handler.
#include "SimulatorFrame.h"

#include "BreakpointWindow.h"
#include "ExportCommand.h"
#include "GoToStep.h"
#include "QorApp.h"
#include "Resources.h"
#include "PictureCommand.h"
#include "SimulatorDialogs.h"
#include "SimulatorIds.h"

#include <wx/menu.h>

// Runs once, from the constructor, after the docking manager has been given its window and before
// the menus exist. Most tools carry the id of a menu command, and wxWidgets reports a tool click
// as the same event type as a menu choice, so one binding in BindCommands or BindFileCommands
// serves both the button and the menu item.
void QorSimulatorFrame::BuildToolBar() {
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL);
    // The bitmap size has to be known before tools are added, since the toolbar lays its buttons
    // out by it.
    m_toolBar->SetToolBitmapSize(wxSize(18, 18));
    m_toolBar->SetMargins(5, 5);
    // Swaps the last two arguments into AddTool's order, bitmap before tip. The label is not
    // drawn, because the toolbar is created without wxTB_TEXT; what the user reads is the tip.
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
    // The field's parent is the toolbar, as AddControl requires. wxTE_PROCESS_ENTER makes Enter
    // send wxEVT_TEXT_ENTER, which travels up to the frame and reaches OnZoomEnter; without the
    // style that handler would not run. ShowZoom later replaces the initial text through
    // ChangeValue, which sends no text event.
    m_zoomField = new wxTextCtrl(m_toolBar, ID_ZoomField, "100%", wxDefaultPosition, wxSize(50, 20),
                                 wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_toolBar->AddControl(m_zoomField);
    tool(ID_ZoomIn, "Zoom In", "Increase magnification", "zoomin.xpm");
    m_toolBar->AddSeparator();
    // A two-state tool: the button stays down until it is clicked again. The null bitmap leaves
    // the greyed picture to the library.
    m_toolBar->AddCheckTool(ID_SelectFrontier, "Activate/deactivate frontier locations",
                            QorResourceBitmap("rectangle.xpm"), wxNullBitmap, "Activate/deactivate frontier locations");
    m_toolBar->AddSeparator();
    tool(ID_ResetAssembly, "Reset assembly", "Reset the current assembly", "reset.xpm");
    // The two editor tools have ids of their own, unlike the tools that share one with a menu
    // item. They can therefore be named separately from the Control menu's entries, and
    // BindFileCommands has to bind both ids of each pair to the same handler.
    tool(ID_ToolTileSetFromEditor, "Load tile set from editor", "Load the current tile set from the editor",
         "undo.xpm");
    tool(ID_ToolTileSetIntoEditor, "Load tile set into editor", "Load the simulation tile set back into the editor",
         "redo.xpm");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_Help, "Help", QorHelpToolBitmap(), "Display help documentation");
    // Tools become visible only with Realize, so it follows the last addition. A tool added after
    // this point needs another Realize call.
    m_toolBar->Realize();
    bool useEditor = App().Context().useEditor;
    m_toolBar->EnableTool(ID_ToolTileSetFromEditor, useEditor);
    m_toolBar->EnableTool(ID_ToolTileSetIntoEditor, useEditor);
    // The pane name is the key under which a stored perspective finds the toolbar again. With
    // another name, layouts saved earlier would no longer place it. The pane is only registered
    // here; the constructor's later m_auiManager.Update() lays it out.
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

// Sets up the bar's fixed order: File, Edit, Appearance, Option, Control, About. File, Appearance
// and Option are appended empty and get their items from their own Build methods, because their
// contents or enabled items depend on state that can change. Edit, Control and About are filled
// once. The bar owns the menus and the frame owns the bar, so the member pointers must not be
// deleted.
void QorSimulatorFrame::BuildMenuBar() {
    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    m_editMenu = new wxMenu;
    m_appearanceMenu = new wxMenu;
    m_optionMenu = new wxMenu;
    bar->Append(m_fileMenu, "&File");
    // The text after the tab is the accelerator, which wxWidgets parses out of the label. It must
    // be unique in the whole bar, so a new shortcut has to be checked against the other Build
    // methods too.
    m_editMenu->Append(ID_CopyTileType, "Copy current tile type\tCtrl-C");
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_HighlightInEditor, "Highlight current tile type in editor\tCtrl-F",
                       "Find the tile type of the current mouse location in the editor window");
    bar->Append(m_editMenu, "&Edit");
    bar->Append(m_appearanceMenu, "&Appearance");
    bar->Append(m_optionMenu, "&Option");
    BuildControlAndAboutMenus(bar);
    SetMenuBar(bar);
}

// Empties a menu but keeps the wxMenu object, so the menu bar and the member pointers to it stay
// valid. Position 0 is taken each time because the remaining items move up. Destroy, unlike
// Delete, also destroys an item's submenu, so pointers to submenus are dangling afterwards.
static void ClearMenu(wxMenu* menu) {
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
}

// Fills the File menu from nothing and can be called repeatedly: the old items go first, so a
// second call leaves no duplicates.
void QorSimulatorFrame::BuildFileMenu() {
    // The history outlives the menu: it must forget the submenu before the
    // submenu is destroyed.
    if (m_recentMenu) App().Context().recentFiles.RemoveMenu(m_recentMenu);
    // Reset before ClearMenu destroys the submenu, so the pointer never refers to a destroyed menu
    // that the destructor or the next rebuild would hand to RemoveMenu.
    m_recentMenu = nullptr;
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
    m->Append(ID_ExportTileAssemblySystem, "Export tile assembly system...",
              "Write the tile assembly system as a file of another simulator (xgrow .tiles)");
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
    m->Append(ID_SavePicture, "Save assembly picture...", "Save a picture of the assembly as PNG or SVG");
    m->AppendSeparator();
    m_recentMenu = new wxMenu;
    m->AppendSubMenu(m_recentMenu, "Open recent", "Open a tile assembly system or tile set used lately");
    // UseMenu makes later changes of the history appear in this submenu, and AddFilesToMenu puts
    // in the files already known. With the first call alone, the new submenu would start without
    // the existing entries.
    App().Context().recentFiles.UseMenu(m_recentMenu);
    App().Context().recentFiles.AddFilesToMenu(m_recentMenu);
    m->AppendSeparator();
    m->Append(ID_Quit, "&Quit\tCtrl-Q", "Exit Qor");
}

// The items are created on the first call only. Later calls leave them in place, so check marks
// and the chosen refresh rate survive a change of dimension mode, and just the enabling at the end
// is done again. The Option menu works the other way: it is rebuilt each time and takes its marks
// from the context.
void QorSimulatorFrame::BuildAppearanceMenu() {
    QorContext& context = App().Context();
    wxMenu* m = m_appearanceMenu;
    if (m->GetMenuItemCount() == 0) {
        m->AppendCheckItem(ID_ShowEditor, "Show tile type editor");
        m->Check(ID_ShowEditor, context.useEditor);
        m->AppendSeparator();
        m_refreshMenu = new wxMenu;
        // The item for kRefreshRates[i] has the id ID_RefreshFirst + i, the mapping
        // CheckRefreshRateItem relies on: the rate at index 3 checks ID_RefreshFirst + 3, and a
        // rate missing from the table checks "Custom Rate...". The table's length, this loop and
        // the one there must change together. Adjacent radio items form one group, so checking one
        // clears the others.
        for (int i = 0; i < 10; ++i)
            m_refreshMenu->AppendRadioItem(ID_RefreshFirst + i, wxString::Format("%d", kRefreshRates[i]) + " simulation steps");
        m_refreshMenu->AppendRadioItem(ID_RefreshCustom, "Custom Rate...");
        m_refreshMenu->AppendRadioItem(ID_RefreshManually, "Manually");
        m_refreshMenu->Check(ID_RefreshFirst, true);
        // AppendSubMenu gives the entry an automatic id. SetId replaces it with a known one, so
        // that the entry itself can be addressed.
        m->AppendSubMenu(m_refreshMenu, "Refresh every")->SetId(ID_RefreshEvery);
        m->AppendCheckItem(ID_AsyncDisplay, "Asynchronously update display", "Update simulation window asynchronously");
        m->Check(ID_AsyncDisplay, context.asyncDisplay);
        m->AppendSeparator();
        // The window items get no check mark here, because whether a pane is shown depends on the
        // stored layout. The constructor calls SyncWindowChecks after that layout has been loaded.
        m->AppendCheckItem(ID_ShowTileTypeWin, "Show tile type window", "Show tile type window");
        m->AppendCheckItem(ID_ShowSpaceWin, "Show space configuration window",
                           "Show the window displaying space configuration options");
        m->AppendCheckItem(ID_ShowAxesWin, "Show axes window", "Show axis orientation window");
        m->AppendCheckItem(ID_ShowOverviewWin, "Show overview window", "Show space overview window");
        m->AppendCheckItem(ID_ShowMessagesWin, "Show messages window", "Show messages window");
        m->AppendSeparator();
        // This item and the frontier item start checked in every new frame; their marks do not
        // come from the context.
        m->AppendCheckItem(ID_MouseOver, "Process mouse over coordinates");
        m->Check(ID_MouseOver, true);
        m->AppendCheckItem(ID_ShowFrontier, "Display frontier locations");
        m->Check(ID_ShowFrontier, true);
        m->Append(ID_ZoomToFit, "Zoom to fit\tCtrl-0", "Zoom and scroll so that the whole assembly is in view");
        m->AppendCheckItem(ID_FollowGrowth, "Follow growth",
                           "Scroll the view to the newest tile when it grows out of sight");
        m->Check(ID_FollowGrowth, context.followGrowth);
        m->AppendCheckItem(ID_ColourByStep, "Colour by attachment step",
                           "Shade each tile by the step at which it attached, dark blue to yellow (seed tiles grey)");
        m->Check(ID_ColourByStep, context.colourByStep);
        m->AppendSeparator();
        // Bit 1 stands for labels, 2 for names and 4 for glues. A mask of 5 (1 + 4) checks labels
        // and glues and leaves names unchecked.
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
        // The known id is what lets the end of this method grey the whole submenu in
        // two-dimensional mode.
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
    // Done on every call, since the mode may have changed since the items were made. Names and
    // glues are offered in 2-D; the space and axes windows, auto rotation and the view type in
    // 3-D. Enable only greys an item and keeps its check mark, so a choice is still there when the
    // mode returns.
    bool threeD = IsThreeD(context.dimension);
    m->Enable(ID_ShowSpaceWin, threeD);
    m->Enable(ID_ShowAxesWin, threeD);
    m->Enable(ID_AutoRotate, threeD);
    m->Enable(ID_ShowNames, !threeD);
    m->Enable(ID_ShowGlues, !threeD);
    // The projection is the 3-D view's: offered in three-dimensional mode.
    m->Enable(ID_ViewTypeMenu, threeD);
}

// Destroys and recreates all items, reading each mark from the context. An option must therefore
// be stored in the context by its handler, or its mark would be lost at the next rebuild.
void QorSimulatorFrame::BuildOptionMenu() {
    QorContext& context = App().Context();
    ClearMenu(m_optionMenu);
    wxMenu* m = m_optionMenu;
    auto* dimension = new wxMenu;
    dimension->AppendRadioItem(ID_Dimension2D, "2-D");
    dimension->AppendRadioItem(ID_Dimension3D, "3-D");
    dimension->Check(IsThreeD(context.dimension) ? ID_Dimension3D : ID_Dimension2D, true);
    m->AppendSubMenu(dimension, "Set dimension mode")->SetId(ID_DimensionMenu);
    m->AppendSeparator();
    m->Append(ID_SetTemperature, "Set temperature value...");
    m->AppendSeparator();
    m->AppendCheckItem(ID_Concentrations, "Process tile type concentations");
    // Concentration mode 1 checks this item and greys "Report nondeterminism" below, which keeps
    // its own mark meanwhile. UpdateConcentrationMenu applies the same rule when the mode changes
    // without a rebuild, so the two places must agree.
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

// Called once, from BuildMenuBar, as nothing in these two menus depends on the dimension mode. The
// run items and "Reset assembly" reuse the toolbar's ids and so need no bindings of their own.
void QorSimulatorFrame::BuildControlAndAboutMenus(wxMenuBar* bar) {
    m_controlMenu = new wxMenu;
    m_controlMenu->Append(ID_Forward, "Forward\tCtrl-Right");
    m_controlMenu->Append(ID_FastForward, "Fast forward\tCtrl-Up");
    m_controlMenu->Append(ID_Stop, "Stop\tCtrl-Space");
    m_controlMenu->Append(ID_Backward, "Backward\tCtrl-Left");
    m_controlMenu->Append(ID_FastBackward, "Fast backward\tCtrl-Down");
    m_controlMenu->Append(ID_GoToStep, "Go to step...\tCtrl-G", "Go forward or back to a step of the run");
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

// Binds by id, not by item, so it can run before the File, Appearance and Option menus have items
// and stays valid when they are rebuilt. Where two ids are given, the range includes both ends and
// everything between: an id inserted into such a range in SimulatorIds.h goes to that range's
// handler.
void QorSimulatorFrame::BindCommands() {
    // Stop, Fast forward and Backward have no binding of their own here, so their ids have to lie
    // between these two. OnRunCommand receives them all and must tell them apart by the event's
    // id.
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnRunCommand, this, ID_Forward, ID_FastBackward);
    // The ids wxWidgets reserves for file history entries, nine in all; the entry chosen is the
    // event's id minus wxID_FILE1.
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOpenRecent, this, wxID_FILE1, wxID_FILE9);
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
    // Three bindings lead to one handler because the option ids are not bound as a single range. A
    // new flag needs a binding here, an item in BuildOptionMenu and its case in OnOptionFlag.
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_MaximizeAdditions);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_ReportNondeterminism, ID_ReportLDFirst);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnOptionFlag, this, ID_DebugMessages);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnZoomIn, this, ID_ZoomIn);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnZoomToFit, this, ID_ZoomToFit);
    // Only the flag is stored. ShowRunStep reads it, so the view starts following with the next
    // step shown, not at the click.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { App().Context().followGrowth = event.IsChecked(); },
         ID_FollowGrowth);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnZoomOut, this, ID_ZoomOut);
    // The shading of tiles already on screen changes as well, so a full redraw is requested at
    // once instead of waiting for the next step.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        App().Context().colourByStep = event.IsChecked();
        ShowMainViewStep(true);
    }, ID_ColourByStep);
    Bind(wxEVT_TEXT_ENTER, &QorSimulatorFrame::OnZoomEnter, this, ID_ZoomField);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnSelectFrontier, this, ID_SelectFrontier);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnHelp, this, ID_Help);
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnQuit, this, ID_Quit);
    Bind(wxEVT_CLOSE_WINDOW, &QorSimulatorFrame::OnClose, this);
    // Bound without an id, because this event carries the toolbar's id. The tool under the pointer
    // is in the event's selection, which is -1 when the pointer leaves the tools.
    Bind(wxEVT_TOOL_ENTER, &QorSimulatorFrame::OnToolEnter, this);
    // Remember the normal geometry for the settings (see WindowPlacement).
    auto rememberNormal = [this](wxEvent& event) {
        // Lets the frame's default size and move handling go on; without Skip these handlers would
        // end the processing of the event.
        event.Skip();
        // Keeps the last rectangle the window had while neither maximised nor minimised. A frame
        // of 1000 by 700 that is then maximised still has 1000 by 700 stored, so it can be
        // restored to that size.
        if (!IsMaximized() && !IsIconized()) App().Context().simPlacement.normalRect = GetRect();
    };
    // Both events are needed, since the rectangle holds position and size and either can change
    // alone.
    Bind(wxEVT_SIZE, [rememberNormal](wxSizeEvent& event) { rememberNormal(event); });
    Bind(wxEVT_MOVE, [rememberNormal](wxMoveEvent& event) { rememberNormal(event); });
    Bind(wxEVT_MENU, &QorSimulatorFrame::OnColour, this, ID_BackgroundColour, ID_TextColour);
    BindFileCommands();
    Bind3DCommands();
}

// Binds the file, tile set and dialog commands. The lambdas capture only the frame and call App()
// when the command runs, so they work with the state of that moment, not with that of binding
// time.
void QorSimulatorFrame::BindFileCommands() {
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
    // The dimension is read at the click, so the breakpoint window matches the current mode even
    // after a switch.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ManageBreakpoints(this, App().Context().breakpoints, IsThreeD(App().Context().dimension));
    }, ID_Breakpoints);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { DeleteUserSettings(this, App().Context()); }, ID_DeleteSettings);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EnterTemperature(this, App()); }, ID_SetTemperature);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EnterRandomSeed(this); }, ID_RandomSeed);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { GoToStep(this, App()); }, ID_GoToStep);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SaveAssembledPoints(this, App()); }, ID_SavePoints);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // A named local on purpose: it lives until the lambda returns and so spans the whole
            // export, dialogs included. An unnamed temporary would be destroyed before the export
            // began. RunControl() goes straight to the application's run, without the HasRun()
            // test SetRunMode makes, so a run must exist here.
            QorRunPause pause(&RunControl());
            ExportTileAssemblySystem(this, App());
        },
        ID_ExportTileAssemblySystem);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            QorRunPause pause(&RunControl());
            // m_panel is read when the command runs, because the main view is rebuilt with the
            // dimension mode and a pointer captured at binding time would go stale.
            SaveAssemblyPicture(this, App(), m_panel);
        },
        ID_SavePicture);
    // One lambda serves the three About items and passes the id on, from which ShowAbout picks the
    // dialog. The ids must stay adjacent and inside this range.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ShowAbout(this, event.GetId()); }, ID_AboutQor,
         ID_AboutTileAssembly);
}

