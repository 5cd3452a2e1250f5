// The editor frame's commands: new, load, reload, save and save as of the
// editor's tile set, the image export, loading the set into the simulator,
// the check of the tile set, the panes and display options, undo and redo,
// help, and closing. Each asks
// what needs asking, calls the application's operation and reports failure.
#include "EditorFrame.h"

#include "EditorIds.h"
#include "FormatFilters.h"
#include "NotebookWin.h"
#include "QorApp.h"
#include "Questions.h"
#include "ReLoadAssemblyDialog.h"
#include "TileEditor.h"
#include "TileImageExport.h"
#include "TileTypeWin.h"

#include <wx/filedlg.h>

namespace {
constexpr long kErrorBox = wxOK | wxICON_ERROR;
}  // namespace

void QorEditorFrame::BindCommands() {
    Bind(wxEVT_MENU, &QorEditorFrame::OnNew, this, ID_EdNewTileSet);
    Bind(wxEVT_MENU, &QorEditorFrame::OnLoad, this, ID_EdLoadTileSet);
    Bind(wxEVT_MENU, &QorEditorFrame::OnReload, this, ID_EdReloadTileSet);
    Bind(wxEVT_MENU, &QorEditorFrame::OnSave, this, ID_EdSaveTileSet);
    Bind(wxEVT_MENU, &QorEditorFrame::OnSaveAs, this, ID_EdSaveTileSetAs);
    Bind(wxEVT_MENU, &QorEditorFrame::OnSaveImages, this, ID_EdSaveImages);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, ID_EdQuit);
    Bind(wxEVT_MENU, &QorEditorFrame::OnShowPane, this, ID_EdShowMessages, ID_EdShowTileTypeWin);
    Bind(wxEVT_MENU, &QorEditorFrame::OnDisplayToggle, this, ID_EdShowLabels, ID_EdShowGlues);
    Bind(wxEVT_MENU, &QorEditorFrame::OnLoadIntoSimulator, this, ID_EdLoadIntoSimulator);
    Bind(wxEVT_MENU, &QorEditorFrame::OnCheckTileSet, this, ID_EdCheckTileSet);
    Bind(wxEVT_MENU, &QorEditorFrame::OnHelp, this, ID_EdHelp);
    Bind(wxEVT_MENU, &QorEditorFrame::OnUndoRedo, this, wxID_UNDO, wxID_REDO);
    Bind(wxEVT_UPDATE_UI, &QorEditorFrame::OnUpdateUndoRedo, this, wxID_UNDO, wxID_REDO);
    // The grid's commands, and the toolkit's standard edit commands, go to the
    // current page (the grid ignores the latter).
    Bind(wxEVT_MENU, &QorEditorFrame::OnGridCommand, this, ID_GridEdit, ID_GridLast);
    for (int id : std::initializer_list<int>{wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL, 317, 318, 319, 321, 322, 323})
        Bind(wxEVT_MENU, &QorEditorFrame::OnGridCommand, this, id);
    // Printing is not offered.
    for (int id : std::initializer_list<int>{wxID_PRINT, wxID_PRINT_SETUP, wxID_PREVIEW}) Bind(wxEVT_MENU, [](wxCommandEvent&) {}, id);
    Bind(wxEVT_CLOSE_WINDOW, &QorEditorFrame::OnClose, this);
    // Remember the normal geometry for the settings (see WindowPlacement).
    auto rememberNormal = [this](wxEvent& event) {
        event.Skip();
        if (!IsMaximized() && !IsIconized()) App().Context().editorPlacement.normalRect = GetRect();
    };
    Bind(wxEVT_SIZE, [rememberNormal](wxSizeEvent& event) { rememberNormal(event); });
    Bind(wxEVT_MOVE, [rememberNormal](wxMoveEvent& event) { rememberNormal(event); });
}

void QorEditorFrame::OnGridCommand(wxCommandEvent& event) {
    // Handled by the page alone: an event it does not handle must not come
    // back up to this frame.
    if (wxWindow* page = CurrentTileEditor()) page->ProcessWindowEventLocally(event);
}

bool QorEditorFrame::ConfirmAbandon(const wxString& text) {
    if (!App().EditorTileSet().unsavedChanges) return true;
    return QorMessageBox(text, "Confirm abandon changes", wxOK | wxCANCEL | wxCENTRE, this) == wxOK;
}

wxString QorEditorFrame::AskTileSetFile(const wxString& title, bool open) {
    const wxFileName& file = App().Context().tileSetFile;
    wxString directory = file.GetFullPath().empty() ? wxGetCwd() : file.GetPath(wxPATH_GET_VOLUME);
    long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR) : (wxFD_SAVE | wxFD_CHANGE_DIR);
    const QorFormatAbility ability = open ? &QorFormatAbilities::readsTileSet : &QorFormatAbilities::writesTileSet;
    const wxString path =
        Questions().ChooseFile(this, title, directory, file.GetFullName(), FileDialogFilter(ability), style);
    if (open || path.empty()) return path;
    // A name typed without the extension of a tile set format (in any case)
    // gets ".tds", so that the tile set can be found and opened as one
    // ("line.v2" becomes "line.v2.tds"); a file of that name, which the
    // dialog never offered as the choice, is replaced only after a question.
    const QorFileFormat* format = FormatOfPath(path.utf8_string());
    if (format && format->Abilities().writesTileSet) return path;
    wxFileName chosen(path);
    chosen.SetFullName(chosen.GetFullName() + "." + DefaultExtension(ability));
    if (chosen.FileExists() &&
        QorMessageBox(wxString::Format("This file already exists:\n'%s'\nDo you want to replace it?",
                                       chosen.GetFullPath()),
                      "Confirm file replace", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return wxString();
    return chosen.GetFullPath();
}

void QorEditorFrame::ShowLoadFailure(const wxString& first, const char* advice, const char* caption) {
    // What the load found wrong (the file, the line, what was expected), or
    // the general advice when it found nothing to name.
    const wxString problems = LoadReportText(App().LastLoadReport(), 8);
    QorMessageBox(problems.empty() ? first + advice : first + "\n" + problems + "\nNothing was changed.", caption,
                  kErrorBox, this);
}

void QorEditorFrame::OnNew(wxCommandEvent&) {
    if (!ConfirmAbandon("Are you sure you want to create a new tile set file and\nabandon any unsaved changes you "
                        "have made to this one?"))
        return;
    App().NewTileSet();
}

void QorEditorFrame::OnLoad(wxCommandEvent&) {
    if (!ConfirmAbandon("Are you sure you want to load a new tile set file and\nabandon any unsaved changes you have "
                        "made?"))
        return;
    wxString path = AskTileSetFile("Load tile set from...", true);
    if (path.empty()) return;
    if (!App().LoadTileSetIntoEditor(path))
        ShowLoadFailure(wxString::Format("There has been an error opening the tile set file:\n'%s'.\n", path),
                        "Please check to make sure the file exists and permissions allow this.",
                        "Error loading tile set");
}

void QorEditorFrame::OnReload(wxCommandEvent&) {
    const char* caption = "Error reloading tile set";
    if (!App().Context().HasTileSetFile()) {
        QorMessageBox("There is no current tile set file to reload!", caption, kErrorBox, this);
        return;
    }
    if (!ConfirmAbandon("Are you sure you want to reload the tile set file and\nabandon any unsaved changes you have "
                        "made?"))
        return;
    if (!App().ReloadTileSetIntoEditor())
        ShowLoadFailure("There has been an error reloading the tile set. ",
                        "Please\ncheck to make sure the file exists and permissions allow this.", caption);
}

void QorEditorFrame::OnSave(wxCommandEvent& event) {
    if (!App().Context().HasTileSetFile()) {
        OnSaveAs(event);
        return;
    }
    if (!App().SaveTileSet())
        QorMessageBox("There has been an error saving the tile set. Please\ncheck to make sure the file permissions "
                      "allow this.",
                      "Error saving tile set", kErrorBox, this);
}

void QorEditorFrame::OnSaveAs(wxCommandEvent&) {
    wxString path = AskTileSetFile("Save tile set as...", false);
    if (path.empty()) return;
    if (App().SaveTileSetToFile(path)) {
        UpdateTitle();
        return;
    }
    QorMessageBox(wxString::Format("There has been an error saving the tile set to file:\n'%s'.\nPlease check to make "
                                   "sure the file exists and permissions allow this.",
                                   path),
                  "Error saving tile set", kErrorBox, this);
}

void QorEditorFrame::OnSaveImages(wxCommandEvent&) {
    QorTileImageDialog dialog(this);
    if (Questions().ShowModal(dialog) != wxID_OK) return;
    ExportTileImages(App(), this, dialog.OutputPath(), dialog.ImageType(), dialog.Extension(), dialog.ImageSize());
}

void QorEditorFrame::OnLoadIntoSimulator(wxCommandEvent&) {
    if (QorMessageBox("Are you sure you want to replace the tile set in the\nsimulator and reset the current "
                      "assembly?",
                      "Confirm replace tile set and reset assembly", wxOK | wxCANCEL | wxCENTRE, this) != wxOK)
        return;
    // A seed that the set cannot place starts a new system, which abandons
    // the assembly grown from the file in use: asked as for a new system,
    // with the run paused first so that no step is grown after the answer.
    auto pause = App().PauseRun();
    if (!App().SeedFitsEditorTileSet() && !App().NothingToAbandon() && !QorReLoadAssemblyDialog::Confirm(this))
        return;
    App().LoadEditorTileSetIntoSimulator();
}

void QorEditorFrame::OnCheckTileSet(wxCommandEvent&) {
    const QorLintReport report = App().LintEditorTileSet();
    size_t warnings = 0;
    for (const QorLintFinding& finding : report.findings) warnings += finding.warning;
    wxString text;
    if (report.Clean())
        text = "Check tile set: nothing found.\n";
    else
        text = wxString::Format("Check tile set: %zu finding(s), %zu of them warnings; click a line to select its "
                                "tile type.\n",
                                report.findings.size(), warnings);
    for (const QorLintFinding& finding : report.findings) {
        const wxString line = wxString::FromUTF8((finding.warning ? "Warning: " : "") + finding.message);
        text += line + "\n";
        const std::vector<std::string> names = finding.TileTypes();
        if (!names.empty()) m_checkLines[line] = wxString::FromUTF8(names.front());
    }
    for (const std::string& note : report.notes) text += "Note: " + wxString::FromUTF8(note) + "\n";
    // The findings are read where they are written: the pane is shown.
    wxAuiPaneInfo& pane = m_auiManager.GetPane(m_notebook);
    if (pane.IsOk() && !pane.IsShown()) {
        pane.Show();
        m_auiManager.Update();
        m_appearanceMenu->Check(ID_EdShowMessages, true);
    }
    App().PostEditorMessage(text, true, false);
}

void QorEditorFrame::OutputLineClicked(const wxString& line) {
    auto found = m_checkLines.find(line);
    if (found == m_checkLines.end()) return;
    SelectTileTypeByName(found->second, true);
    const int index = App().EditorTileSet().IndexOfName(found->second.utf8_string());
    if (m_tileTypeWin && index >= 0) m_tileTypeWin->ShowTileType(index, false);
}

void QorEditorFrame::OnShowPane(wxCommandEvent& event) {
    wxWindow* window = event.GetId() == ID_EdShowMessages ? static_cast<wxWindow*>(m_notebook)
                                                          : static_cast<wxWindow*>(m_tileTypeWin);
    if (!window) return;
    wxAuiPaneInfo& pane = m_auiManager.GetPane(window);
    if (!pane.IsOk()) return;
    pane.Show(!pane.IsShown());
    m_auiManager.Update();
    m_appearanceMenu->Check(event.GetId(), pane.IsShown());
}

void QorEditorFrame::OnDisplayToggle(wxCommandEvent& event) {
    QorContext& context = App().Context();
    int bit = event.GetId() == ID_EdShowLabels ? 1 : event.GetId() == ID_EdShowNames ? 2 : 4;
    context.editorDisplayMask = context.editorDisplayMask ^ bit;
    const QorTileTypeSetEx& set = App().EditorTileSet();
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) set.TileTypeAt(i).InvalidatePaintCache();
    Refresh();
}

void QorEditorFrame::OnHelp(wxCommandEvent&) {
    if (m_helpBookLoaded) {
        m_help.DisplayContents();
        return;
    }
    QorMessageBox("The help book \"QorHelp.zip\" was found neither in the working folder nor beside the program.",
                  "Help not found", kErrorBox, this);
}

void QorEditorFrame::OnUndoRedo(wxCommandEvent& event) {
    if (event.GetId() == wxID_UNDO) m_history.Undo();
    else m_history.Redo();
}

void QorEditorFrame::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
    event.Enable(event.GetId() == wxID_UNDO ? m_history.CanUndo() : m_history.CanRedo());
}

void QorEditorFrame::OnClose(wxCloseEvent& event) {
    // Closing the editor is closing the program: the simulator frame asks the
    // exit question (and, on Yes or No, destroys both frames).
    wxFrame* simulator = App().SimulatorFrame();
    if (!simulator) {
        Destroy();
        return;
    }
    if (!simulator->Close(!event.CanVeto())) event.Veto();
}
