// The simulator's file and tile set commands: new, load, reload and save of
// tile assembly systems and assemblies, reset, and the exchange of tile sets
// and tile types with the editor and the clipboard. Each command that replaces
// or resets the tile space first stops the run and waits for the step in
// progress (QorRunPause), so no step runs while the space is replaced.
#include "EditorLink.h"
#include "FormatFilters.h"
#include "PanelBase.h"
#include "QorApp.h"
#include "Questions.h"
#include "ReLoadAssemblyDialog.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"
#include "TileSetFormat.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>

namespace {
constexpr long kErrorBox = wxOK | wxICON_ERROR;

// The error box of a failed load: its first line, then what the load found
// wrong (the file, the line, what was expected), or the general advice when
// it found nothing to name.
void ShowLoadFailure(QorApp& app, const wxString& first, const char* advice, const char* caption) {
    const wxString problems = LoadReportText(app.LastLoadReport(), 8);
    QorMessageBox(problems.empty() ? first + advice : first + "\n" + problems + "\nNothing was changed.", caption,
                  kErrorBox);
}
}  // namespace

bool QorSimulatorFrame::NothingToAbandon() { return App().NothingToAbandon(); }

bool QorSimulatorFrame::ConfirmAbandon(bool withSeedChoice) {
    return withSeedChoice ? QorReLoadAssemblyDialogEx::Confirm(this) : QorReLoadAssemblyDialog::Confirm(this);
}

wxString QorSimulatorFrame::AskFile(const wxString& title, bool open, bool withTileSet) {
    // Start in the assembly file's folder when it has one, else in the working folder.
    const wxFileName& file = App().Context().assemblyFile;
    wxString directory = file.GetPath(wxPATH_GET_VOLUME);
    if (directory.empty()) directory = wxGetCwd();
    long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR) : (wxFD_SAVE | wxFD_CHANGE_DIR);
    const QorFormatAbility ability = open ? &QorFormatAbilities::readsSystem : &QorFormatAbilities::writesSystem;
    wxString path = Questions().ChooseFile(this, title, directory, file.GetFullName(), FileDialogFilter(ability), style);
    if (open || path.empty()) return path;
    // A name without the extension of a format Qor knows ("run", "run.v2")
    // gets the first of the filter's; an existing file (which the filter may
    // have hidden) is replaced only after a question.
    wxFileName chosen(path);
    if (!FormatOfPath(chosen.GetFullPath().utf8_string()))
        chosen.SetFullName(chosen.GetFullName() + "." + DefaultExtension(ability));
    // A name the save will refuse (a tile set file's) is handed on without a
    // replace question: the save says why not.
    if (!WriteRefusal(chosen.GetFullPath().utf8_string(), ability).empty()) return chosen.GetFullPath();
    wxArrayString existing;
    if (chosen.FileExists()) existing.Add(chosen.GetFullPath());
    // Only a tile set file this save will write is listed (the app says which).
    const wxString tileSet = withTileSet ? App().TileSetWrittenBeside(chosen.GetFullPath()) : wxString();
    if (!tileSet.empty() && wxFileName::FileExists(tileSet)) existing.Add(tileSet);
    if (!existing.empty() &&
        QorMessageBox(wxString::Format("%s already exist%s:\n'%s'\nDo you want to replace %s?",
                                       existing.size() == 1 ? "This file" : "These files",
                                       existing.size() == 1 ? "s" : "", wxJoin(existing, '\n', '\0'),
                                       existing.size() == 1 ? "it" : "them"),
                      "Confirm file replace", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return wxString();
    return chosen.GetFullPath();
}

// The commands that replace the editor's tile set ask first when it has
// unsaved changes (its own commands ask the same).
static bool EditorChangesMayGo(QorApp& app, const char* action) {
    if (!app.EditorTileSet().unsavedChanges) return true;
    wxString text = wxString::Format("Are you sure you want to %s and\nabandon any unsaved changes you have made "
                                     "to the tile set in the editor?",
                                     action);
    return QorMessageBox(text, "Confirm abandon changes", wxOK | wxCANCEL | wxCENTRE) == wxOK;
}

void QorSimulatorFrame::AfterLoadRefresh() {
    DoRefresh();
    ScrollToSeed();
    // The keyboard goes to the view, whose keys and the frame's run keys
    // work from there.
    if (m_panel) m_panel->SetFocus();
}

void QorSimulatorFrame::OnNewTileAssemblySystem(wxCommandEvent&) {
    if (!EditorChangesMayGo(App(), "create a new tile set")) return;
    if (!NothingToAbandon() && !ConfirmAbandon(false)) return;
    QorRunPause pause(&RunControl());
    App().NewTileAssemblySystem();
    AfterLoadRefresh();
}

void QorSimulatorFrame::LoadChosenFile(const wxString& title, bool (QorApp::*load)(const wxString&)) {
    if (!NothingToAbandon() && !ConfirmAbandon(false)) return;
    wxString path = AskFile(title, true, false);
    if (path.empty()) return;
    QorRunPause pause(&RunControl());
    if (!(App().*load)(path)) {
        ShowLoadFailure(App(), wxString::Format("There has been an error opening the tile assembly file:\n'%s'.\n", path),
                        "Please check to make sure the file exists and permissions allow this.",
                        "Error loading tile assembly");
        return;
    }
    RememberFile(path);
    AfterLoadRefresh();
}

void QorSimulatorFrame::RememberFile(const wxString& path) {
    App().Context().recentFiles.AddFileToHistory(wxFileName(path).GetAbsolutePath());
}

void QorSimulatorFrame::OnOpenRecent(wxCommandEvent& event) {
    wxFileHistory& history = App().Context().recentFiles;
    const size_t index = size_t(event.GetId() - wxID_FILE1);
    if (index >= history.GetCount()) return;
    const wxString path = history.GetHistoryFile(index);
    if (!EditorChangesMayGo(App(), "load a new tile set")) return;
    if (!NothingToAbandon() && !ConfirmAbandon(false)) return;
    QorRunPause pause(&RunControl());
    // Opens as a file named on the command line does: a system with its tile
    // set, or a tile set into an empty space; a failure has its box there.
    if (!App().OpenFile(path)) {
        // A file that is gone leaves the list; one that failed to read stays,
        // so that it can be tried again once mended.
        if (!wxFileName::FileExists(path)) history.RemoveFileFromHistory(index);
        return;
    }
    RememberFile(path);
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnLoadTileAssemblySystem(wxCommandEvent&) {
    if (!EditorChangesMayGo(App(), "load a new tile set")) return;
    LoadChosenFile("Load Tile Assembly System from...", &QorApp::LoadQor);
}

void QorSimulatorFrame::OnReloadTileAssemblySystem(wxCommandEvent&) {
    QorContext& context = App().Context();
    const char* caption = "Error reloading tile assembly system";
    if (!context.HasAssemblyFile() || !context.HasTileSetFile()) {
        QorMessageBox("There is no current tile assembly system to reload!", caption, kErrorBox);
        return;
    }
    if (!EditorChangesMayGo(App(), "reload the tile set file") || !ConfirmAbandon(true)) return;
    QorRunPause pause(&RunControl());
    if (!App().ReloadTileAssemblySystem()) {
        ShowLoadFailure(App(), "There has been an error reloading the tile assembly system.\n",
                        "Please check to make sure the files exist and permissions allow this.", caption);
        return;
    }
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnSaveTileAssemblySystem(wxCommandEvent&) {
    QorContext& context = App().Context();
    // Saving reads the tile space: no step may run meanwhile.
    QorRunPause pause(&RunControl());
    if (context.HasAssemblyFile() && context.HasTileSetFile()) {
        wxString path = context.assemblyFile.GetFullPath();
        if (!App().SaveTileAssemblySystemInPlace())
            QorMessageBox(wxString::Format("There has been an error saving the tile assembly system to file:\n'%s'.\n"
                                           "Please check to make sure the file exists and permissions allow this.",
                                           path),
                          "Error saving tile assembly", kErrorBox);
        return;
    }
    if (!App().SaveTileAssemblySystem())
        QorMessageBox("There has been an error saving the tile assembly system.\nPlease check to make sure the file "
                      "permissions allow this.",
                      "Error saving tile assembly system", kErrorBox);
}

void QorSimulatorFrame::SaveChosenFile(const wxString& title, bool (QorApp::*save)(const wxString&),
                                       const char* failure) {
    wxString path = AskFile(title, false, save == &QorApp::SaveTileAssemblySystemToFile);
    if (path.empty()) return;
    QorRunPause pause(&RunControl());
    if ((App().*save)(path)) {
        RememberFile(path);
        UpdateTitle();
        return;
    }
    QorMessageBox(wxString::Format(wxString(failure) +
                                       " to file:\n'%s'.\nPlease check to make sure the file exists and permissions "
                                       "allow this.",
                                   path),
                  "Error saving tile assembly", kErrorBox);
}

void QorSimulatorFrame::OnSaveTileAssemblySystemAs(wxCommandEvent&) {
    SaveChosenFile("Save Tile Assembly System as...", &QorApp::SaveTileAssemblySystemToFile,
                   "There has been an error saving the tile assembly system");
}

void QorSimulatorFrame::OnNewAssembly(wxCommandEvent&) {
    if (!NothingToAbandon() && !ConfirmAbandon(false)) return;
    QorRunPause pause(&RunControl());
    App().NewTileSpace();
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnLoadAssembly(wxCommandEvent&) {
    // Reads the assembly into the current tile set, without loading a tile set.
    LoadChosenFile("Load tile assembly from...", &QorApp::LoadAssembly);
}

void QorSimulatorFrame::OnReloadAssembly(wxCommandEvent&) {
    if (!App().Context().HasAssemblyFile()) {
        QorMessageBox("There is no current assembly file to reload!", "Error reloading assembly", kErrorBox);
        return;
    }
    if (!ConfirmAbandon(true)) return;
    QorRunPause pause(&RunControl());
    if (!App().ReloadAssembly()) {
        ShowLoadFailure(App(), "There has been an error reloading the tile assembly. ",
                        "Please\ncheck to make sure the files exist and permissions allow this.",
                        "Error reloading tile assembly");
        return;
    }
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnSaveAssembly(wxCommandEvent& event) {
    if (!App().Context().HasAssemblyFile()) {
        OnSaveAssemblyAs(event);
        return;
    }
    QorRunPause pause(&RunControl());
    if (!App().SaveAssembly())
        QorMessageBox("There has been an error saving the tile assembly. Please\ncheck to make sure the file permissions "
                      "allow this.",
                      "Error saving tile assembly", kErrorBox);
}

void QorSimulatorFrame::OnSaveAssemblyAs(wxCommandEvent&) {
    SaveChosenFile("Save tile assembly as...", &QorApp::SaveAssemblyToFile,
                   "There has been an error saving the tile assembly");
}

void QorSimulatorFrame::OnResetAssembly(wxCommandEvent&) {
    if (!ConfirmAbandon(true)) return;
    QorRunPause pause(&RunControl());
    App().RestoreSeedAssembly();
    AfterLoadRefresh();
}

void QorSimulatorFrame::OnTileSetFromEditor(wxCommandEvent&) {
    if (!NothingToAbandon() && !ConfirmAbandon(true)) return;
    QorRunPause pause(&RunControl());
    // A seed that the set cannot place: a new untitled system, so that no
    // save lands on the files of the one in use.
    if (!App().SeedFitsEditorTileSet()) {
        App().NewSystemFromEditorTileSet();
        AfterLoadRefresh();
        return;
    }
    App().LoadTileSetIntoSimulator();
    App().RestoreSeedAssembly();
    DoRefresh();
}

void QorSimulatorFrame::OnTileSetIntoEditor(wxCommandEvent&) {
    int answer = QorMessageBox("Are you sure you want to replace the tile set in the\neditor and lose any modifications "
                               "you may have made?",
                               "Confirm replace tile set", wxOK | wxCANCEL | wxICON_ERROR);
    if (answer != wxOK) return;
    QorRunPause pause(&RunControl());
    App().CopySimulatorTileSetIntoEditor();
}

const QorTileType* QorSimulatorFrame::CurrentTileType() {
    if (!m_panel) return nullptr;
    Location location = m_panel->pinned.IsSet() ? m_panel->pinned : m_panel->mouseOver;
    if (!location.IsSet()) return nullptr;
    std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
    return App().TileSpace().TileAt(location);
}

void QorSimulatorFrame::OnCopyTileType(wxCommandEvent&) {
    std::string text;
    {
        const QorTileType* tileType = CurrentTileType();
        if (!tileType) return;
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        text = TileTypeToText(*tileType);
    }
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
}

void QorSimulatorFrame::OnHighlightInEditor(wxCommandEvent&) {
    QorTileSetEditorLink* editor = App().EditorLink();
    if (!editor || !editor->HasTileSetGrid()) return;
    wxString name;
    {
        const QorTileType* tileType = CurrentTileType();
        if (!tileType) return;
        std::lock_guard<QorSpaceMutex> lock(SpaceMutex());
        name = wxString::FromUTF8(tileType->name);
    }
    editor->SelectTileTypeByName(name, true);
}
