// The editor frame's construction (menus, the grid's notebook, the tile type
// window, the messages pane), how it presents the application's model
// changes, its title, and its link for the simulator frame. The commands are
// in EditorCommands.cpp.
#include "EditorFrame.h"

#include "EditorIds.h"
#include "NotebookWin.h"
#include "QorApp.h"
#include "Resources.h"
#include "TileEditor.h"
#include "TileTypeWin.h"

#include <wx/aui/auibook.h>
#include <wx/intl.h>

// The history gets a function that fetches the editor's set anew on each use, because a stored
// reference would dangle once the application replaces the object. The second function captures
// this frame and is called only when a command is applied or taken back.
QorEditorFrame::QorEditorFrame(QorApp& app, wxWindowID id, const wxPoint& position, const wxSize& size)
    : QorFrameBase(app, id, "Qor Editor Window", position, size),
      m_history([&app]() -> QorTileTypeSetEx& { return app.EditorTileSet(); },
                [this](const QorTileSetChange& change, bool forward) { OnChangeApplied(change, forward); }) {
    // Messages posted while the frame is being built reach it.
    app.RegisterEditorFrame(this);
    app.AddListener(this);
    app.SetEditorLink(this);
    UpdateTitle();
    SetIcon(QorResourceIcon("Qor.ico"));
    BuildMenuBar();
    m_auiManager.SetManagedWindow(this);
    BuildPanes();
    BindCommands();
    // Takes the set as it stands now for the saved state, and reads its changedSinceTransfer mark
    // to learn whether the simulator already has it.
    m_history.Restart();
    // Comes after BuildPanes because a stored layout is matched to existing panes by their names.
    // The false leaves the layout work to the single Update below.
    if (!app.Context().editorLayout.empty()) m_auiManager.LoadPerspective(app.Context().editorLayout, false);
    m_auiManager.Update();
    // The menu checks follow the restored panes.
    m_appearanceMenu->Check(ID_EdShowMessages, m_auiManager.GetPane(m_notebook).IsShown());
    m_appearanceMenu->Check(ID_EdShowTileTypeWin, m_auiManager.GetPane("tileTypeWin").IsShown());
}

QorEditorFrame::~QorEditorFrame() {
    App().SetEditorLink(nullptr);
    App().RemoveListener(this);
    // No message is posted to this frame from now on.
    App().OnFrameDestroyed(this);
    // The manager hooks itself into the frame's event handling, so it has to let go before the
    // frame is gone.
    m_auiManager.UnInit();
}

void QorEditorFrame::BuildMenuBar() {
    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    m_fileMenu->Append(ID_EdNewTileSet, "New tile set\tCtrl-N", "Create a new tile set");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_EdLoadTileSet, "Load tile set...\tCtrl-T", "Load tile set definition file");
    m_fileMenu->Append(ID_EdReloadTileSet, "Reload tile set\tCtrl-R", "Reload tile set definition file");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_EdSaveTileSet, "Save tile set\tCtrl-S", "Save the current tile set");
    m_fileMenu->Append(ID_EdSaveTileSetAs, "Save tile set as...", "Save the current tile set as...");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_EdSaveImages, "Save tile set images...", "Save images of each tile type...");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_EdQuit, "Quit\tCtrl-Q", "Exit Vel Qor");
    bar->Append(m_fileMenu, "&File");

    m_editMenu = BuildEditMenu();
    // Edit has to stay at index 1 of the bar: RebuildForDimension removes and inserts it by that
    // position.
    bar->Append(m_editMenu, "&Edit");

    const int mask = App().Context().editorDisplayMask;
    m_appearanceMenu = new wxMenu;
    m_appearanceMenu->AppendCheckItem(ID_EdShowMessages, wxGetTranslation("Show &messages window\tCtrl-O"),
                                      wxGetTranslation("Show/hide messages window"));
    m_appearanceMenu->AppendCheckItem(ID_EdShowTileTypeWin, wxGetTranslation("Show tile type editor window"),
                                      wxGetTranslation("Show/hide tile type editor window"));
    m_appearanceMenu->AppendSeparator();
    m_appearanceMenu->AppendCheckItem(ID_EdShowLabels, "Display tile labels");
    m_appearanceMenu->AppendCheckItem(ID_EdShowNames, "Display tile names");
    m_appearanceMenu->AppendCheckItem(ID_EdShowGlues, "Display tile glues");
    // Both pane items start checked; the constructor corrects them once the stored layout has been
    // loaded.
    m_appearanceMenu->Check(ID_EdShowMessages, true);
    m_appearanceMenu->Check(ID_EdShowTileTypeWin, true);
    // The mask holds one bit per item: 1 for labels, 2 for names, 4 for glues. A mask of 5 (1 + 4)
    // checks labels and glues but not names. OnDisplayToggle flips the same bits, so the two must
    // agree.
    m_appearanceMenu->Check(ID_EdShowLabels, (mask & 1) != 0);
    m_appearanceMenu->Check(ID_EdShowNames, (mask & 2) != 0);
    m_appearanceMenu->Check(ID_EdShowGlues, (mask & 4) != 0);
    bar->Append(m_appearanceMenu, "&Appearance");

    m_tileSetMenu = new wxMenu;
    m_tileSetMenu->Append(ID_EdLoadIntoSimulator, "Load tile set into simulator\tCtrl-L",
                          "Load the current tile set into the simulator");
    m_tileSetMenu->AppendSeparator();
    m_tileSetMenu->Append(ID_EdCheckTileSet, "Check tile set",
                          "Look for tile types that can never attach, glues that nothing binds and other likely "
                          "mistakes");
    bar->Append(m_tileSetMenu, "&Tile set");

    auto* help = new wxMenu;
    help->Append(ID_EdHelp, "Help\tF1", "Display help documentation");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
}

// Returns a new menu that belongs to the caller until it is put into the menu bar. Called at
// construction and again on each dimension rebuild.
wxMenu* QorEditorFrame::BuildEditMenu() {
    // Undo and redo first, then the grid's command list.
    wxMenu* menu = QorTileEditor::BuildCommandMenu();
    menu->Insert(0, wxID_UNDO, "&Undo\tCtrl-Z");
    menu->Insert(1, wxID_REDO, "&Redo\tCtrl-Y");
    menu->InsertSeparator(2);
    // The history keeps this pointer and rewrites the undo and redo items through it after each
    // command. They are found by their ids, so they must be in the menu before SetMenuStrings
    // runs.
    m_history.SetEditMenu(menu);
    m_history.SetMenuStrings();
    return menu;
}

// The pane names given here and in CreateTileTypeWindow are the keys of the stored layout: with a
// renamed pane, an older stored layout no longer restores its place.
void QorEditorFrame::BuildPanes() {
    m_pages = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(300, 400),
                                wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS);
    auto* grid = new QorTileEditor(m_pages, *this);
    // The first entry is what TileEditor returns. The pointers do not own the grids; their parent
    // window does.
    m_editorPanels.push_back(grid);
    m_pages->AddPage(grid, "Tiletype editor", true);
    m_auiManager.AddPane(m_pages, wxAuiPaneInfo().Name("topPane").CenterPane().CaptionVisible(false));

    m_notebook = new QorNotebookWin(this, nullptr, ID_EdShowMessages);
    m_notebook->SetSize(300, 150);
    m_outputText = m_notebook->OutputText();
    m_debugText = m_notebook->DebugText();
    // Clicked output lines come back to OutputLineClicked, which looks them up among the lines of
    // the last checks.
    m_notebook->SetOutputLineListener(this);
    m_auiManager.AddPane(m_notebook, wxAuiPaneInfo()
                                         .Name("messagesPane")
                                         .Caption("Messages")
                                         .Bottom()
                                         .BestSize(300, 150)
                                         .CloseButton(true)
                                         .CaptionVisible(true));
    CreateTileTypeWindow();
}

void QorEditorFrame::CreateTileTypeWindow() {
    m_tileTypeWin = new QorTileTypeWin(this, *this);
    // Wide enough for its controls; the left pane spans the frame's height
    // (an outer layer), so the whole form shows beside the grid.
    wxSize best = m_tileTypeWin->GetSizer()->CalcMin();
    // The width is the form's minimum plus 30, but at least 150: a minimum of 200 gives 230, one
    // of 100 gives 150. The same width serves as best and as minimum size.
    m_auiManager.AddPane(m_tileTypeWin, wxAuiPaneInfo()
                                            .Name("tileTypeWin")
                                            .Caption("Tile Type Definition")
                                            .Left()
                                            .Layer(1)
                                            .BestSize(std::max(150, best.x + 30), 50)
                                            .MinSize(std::max(150, best.x + 30), 100)
                                            .CloseButton(true)
                                            .CaptionVisible(true));
}

// ---- Model changes --------------------------------------------------------------------

void QorEditorFrame::OnModelChanged(unsigned changes) {
    // The order matters. A replaced set restarts the history in ShowNewTileSet, so the transfer
    // and save marks below must come later to be recorded against the new history. ChangedTileSet
    // alone does not prove that the simulator got the editor's set, hence the test of
    // changedSinceTransfer.
    if (changes & ChangedDimension) RebuildForDimension();
    if (changes & ChangedEditorTileSet) ShowNewTileSet();
    if ((changes & ChangedTileSet) && !App().EditorTileSet().changedSinceTransfer) m_history.MarkTransferred();
    if (changes & SavedEditorTileSet) m_history.MarkSaved();
    if (m_tileTypeWin && (changes & ChangedTemperature)) m_tileTypeWin->RefreshStrengthChoices();
    if (m_tileTypeWin && (changes & ChangedConcentrations)) m_tileTypeWin->UpdateConcentrationRow();
    if (changes & ChangedFileNames) UpdateTitle();
}

// The string kept here is the one the constructor loads the next time an editor frame is built.
void QorEditorFrame::StoreLayout(QorContext& context) { context.editorLayout = Perspective(); }

void QorEditorFrame::UpdateTitle() {
    const wxFileName& file = App().Context().tileSetFile;
    SetTitle(wxString::Format("Vel Qor Tileset Editor: %s (%s)", file.GetFullName(), file.GetPath()));
}

void QorEditorFrame::ShowNewTileSet() {
    UpdateTitle();
    Refresh();
    QorTileTypeSetEx& set = App().EditorTileSet();
    wxString name = App().Context().tileSetFile.GetFullName();
    int count = int(set.TileTypeCount());
    if (name == "untitled.tds" || name.empty())
        App().PostEditorMessage(wxString::Format("New tile set created in editor with %d tile type definitions.\n",
                                                 count),
                                true, false);
    else
        App().PostEditorMessage(wxString::Format("Tile set '%s' successfully loaded into editor with %d tile type "
                                                 "definitions.\n",
                                                 name, count),
                                true, false);
    // The change marks were set by the application; the history starts anew.
    m_history.Restart();
    // The tile type window has one glue row per side: 6 in three-dimensional mode, 4 otherwise. On
    // a mismatch it is replaced, so the code below has to read m_tileTypeWin afresh.
    const int rows = IsThreeD(App().GetDimensionMode()) ? 6 : 4;
    if (m_tileTypeWin && m_tileTypeWin->GlueRowCount() != rows) RebuildForDimension();
    if (m_tileTypeWin) {
        m_tileTypeWin->UpdateConcentrationRow();
        m_tileTypeWin->RefreshLists();
        // -1 is no index in the set: the window must not keep pointing at a tile type of the
        // replaced one.
        m_tileTypeWin->ShowTileType(-1, true);
    }
    if (QorTileEditor* grid = CurrentTileEditor()) grid->UpdateLayout();
}

// Replaces the Edit menu and the tile type window, then lays out the grid again. The history's
// commands are kept; only its link to the menu is renewed.
void QorEditorFrame::RebuildForDimension() {
    wxMenuBar* bar = GetMenuBar();
    // The history must drop its pointer before the menu is deleted, or its next label update would
    // write to freed memory. Remove hands the menu back to the caller, which is why it is deleted
    // here.
    m_history.SetEditMenu(nullptr);
    delete bar->Remove(1);
    m_editMenu = BuildEditMenu();
    bar->Insert(1, m_editMenu, "&Edit");

    if (m_tileTypeWin) {
        // Detached first, so that the manager does not keep a pane for a destroyed window. The
        // pointer stays null until CreateTileTypeWindow sets it again.
        m_auiManager.DetachPane(m_tileTypeWin);
        m_tileTypeWin->Destroy();
        m_tileTypeWin = nullptr;
    }
    // Glue ids of the Up and Down sides exist only in three-dimensional mode.
    App().EditorTileSet().Rebuild();
    CreateTileTypeWindow();
    // The new pane starts out visible even if the user had hidden the old one, so the menu item is
    // checked to match.
    m_appearanceMenu->Check(ID_EdShowTileTypeWin, true);
    m_auiManager.Update();
    if (QorTileEditor* grid = CurrentTileEditor()) grid->UpdateLayout();
    Refresh();
}

// Falls back to the first page's grid when no page is selected or the selected page is not a grid.
// The result is null if no grid has been created, so callers test it.
QorTileEditor* QorEditorFrame::CurrentTileEditor() const {
    if (!m_pages || m_pages->GetSelection() < 0) return TileEditor();
    auto* grid = dynamic_cast<QorTileEditor*>(m_pages->GetPage(size_t(m_pages->GetSelection())));
    return grid ? grid : TileEditor();
}

void QorEditorFrame::SelectTileTypeByName(const wxString& name, bool scroll) {
    // Uses the grid of the first page, whichever page is current.
    if (QorTileEditor* grid = TileEditor()) grid->SelectTileTypeByName(name, scroll);
}

void QorEditorFrame::OnChangeApplied(const QorTileSetChange& change, bool forward) {
    // Only undo and redo come here with the history replaying; the commands
    // that perform a change set the selection themselves.
    if (!m_history.IsReplaying()) return;
    // Forward is true for a redo and false for an undo, so the grid can tell which side of the
    // change now holds.
    if (QorTileEditor* grid = CurrentTileEditor()) grid->OnChangeApplied(change, forward);
}
