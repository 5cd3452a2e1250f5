// The application's file operations: the editor's tile set, the tile space,
// assemblies and tile assembly systems, and restoring the previous run's files
// at start. Each operation tells the frames what changed once, when it ends.
#include "AppEnvironment.h"
#include "QorApp.h"

#include "FileFormats.h"
#include "Questions.h"
#include "SystemFiles.h"
#include "TileSetFormat.h"
#include "WriteTarget.h"

namespace {
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// The reason a save may not write its file, as the end of a message box:
// "'/d/a.tds' is the tile set file of the tile assembly system in use."
wxString Sentence(const std::string& problem) {
    wxString text = wxString::FromUTF8(problem);
    return text.Left(1).Upper() + text.Mid(1) + ".";
}
}  // namespace

bool QorApp::Written(const wxString& path, const QorWriteOutcome& outcome) {
    if (outcome.written) return true;
    const wxString why = outcome.problem.empty() ? wxString("it could not be written") : wxString::FromUTF8(outcome.problem);
    PostOutputMessage(wxString::Format("Nothing was saved to '%s': %s.\n", path, why), true, true);
    return false;
}

// ---- Write targets -------------------------------------------------------------

std::vector<QorKeptFile> QorApp::FilesInUse(bool tileSet, bool assembly) const {
    std::vector<QorKeptFile> kept;
    if (tileSet && context_->HasTileSetFile())
        kept.push_back({Utf8(context_->tileSetFile.GetFullPath()), "the tile set file of the tile assembly system in use"});
    if (assembly && context_->HasAssemblyFile())
        kept.push_back({Utf8(context_->assemblyFile.GetFullPath()), "the tile assembly file in use"});
    return kept;
}

wxString QorApp::WriteTargetProblemFor(const wxString& path) const {
    std::string problem = WriteTargetProblem(Utf8(path), FilesInUse(true, true));
    return problem.empty() ? wxString() : Sentence(problem);
}

bool QorApp::CheckWriteTarget(const wxString& path, const std::vector<QorKeptFile>& kept, const wxString& what,
                              const char* caption) {
    const std::string problem = WriteTargetProblem(Utf8(path), kept);
    if (problem.empty()) return true;
    const wxString text =
        wxString::Format("There has been an error saving the %s to the file:\n'%s'.\n%s", what, path, Sentence(problem));
    PostOutputMessage(text + "\n", true, true);
    QorMessageBox(text, caption, wxOK | wxICON_ERROR);
    return false;
}

// ---- Editor tile set -----------------------------------------------------------

bool QorApp::NewTileSet() {
    ChangeBatch batch(*this);
    context_->tileSetFile = wxFileName("untitled.tds");
    context_->enhancementsEnabled = 1;
    editorTileSet_ = std::make_unique<QorTileTypeSetEx>();
    EditorTileSetReplaced(false);
    Changed(ChangedEditorTileSet | ChangedFileNames);
    return true;
}

void QorApp::EditorTileSetReplaced(bool matchesSimulator) {
    editorTileSet_->unsavedChanges = false;
    editorTileSet_->changedSinceTransfer = !matchesSimulator;
    if (!editorFrame_) return;
    // Concentrations weight the choice as soon as any tile type has one above 1.
    context_->concentrationMode = ConcentrationsCalledFor(*editorTileSet_) ? 1 : 0;
    Changed(ChangedConcentrations);
}

void QorApp::AnnounceEditorLoad(unsigned count) {
    PostEditorMessage(wxString::Format("%u tiletypes being loaded into editor...\n", count), false, false);
    if (count > unsigned(context_->largeTileSetThreshold)) {
        context_->enhancementsEnabled = 0;
        PostEditorMessage("This tileset is very large, so several editor enhancements are disabled.\n", true, false);
    } else {
        context_->enhancementsEnabled = 1;
    }
}

bool QorApp::WriteTileSet(const wxString& path, const char* noun, const char* caption, bool becomesCurrent) {
    // A tile set never replaces the assembly file in use (nor anything else
    // a save must leave alone).
    if (!CheckWriteTarget(path, FilesInUse(false, true), noun, caption)) return false;
    QorWriteRequest request;
    request.tileSet = editorTileSet_.get();
    if (!Written(path, WriteInFormat(Utf8(path), &QorFormatAbilities::writesTileSet, request))) return false;
    // The file becomes the tile set file only once it is written.
    if (becomesCurrent) {
        context_->tileSetFile = wxFileName(path);
        Changed(ChangedFileNames);
    }
    editorTileSet_->unsavedChanges = false;
    Changed(SavedEditorTileSet);
    return true;
}

bool QorApp::SaveTileSetToFile(const wxString& path) {
    ChangeBatch batch(*this);
    return WriteTileSet(path, "tileset", "Error saving tileset", true);
}

bool QorApp::SaveTileSet() {
    ChangeBatch batch(*this);
    if (!context_->HasTileSetFile()) return false;
    return WriteTileSet(context_->tileSetFile.GetFullPath(), "tile set", "Error saving tile set", false);
}

void QorApp::ApplyDimensionFromTileSet() {
    const QorDimension dimension = TileSetDimension(*editorTileSet_);
    if (dimension == context_->dimension) return;
    if (simFrame_) SetDimensionMode(dimension, true);
    else context_->dimension = dimension;
    if (editorFrame_) {
        editorTileSet_->Rebuild();
        if (system_.HasSpace()) system_.Space().TileSet().Rebuild();
    }
}

// ---- Tile space, assemblies, tile assembly systems -------------------------------

void QorApp::AnnounceTileSpaceLoaded() {
    wxString name = context_->assemblyFile.GetFullName();
    if (name == "untitled.tdp" || name.empty())
        PostOutputMessage("New tile space loaded into simulator.\n", true, false);
    else
        PostOutputMessage(wxString::Format("Tile space '%s' loaded into simulator.\n", name), true, false);
}

void QorApp::AnnounceTileSetLoaded() {
    wxString name = context_->tileSetFile.GetFullName();
    int count = int(system_.Space().TileSet().TileTypeCount());
    if (name == "untitled.tds" || name.empty())
        PostOutputMessage(
            wxString::Format("New tile set loaded into simulator with %d tile type definitions.\n", count), true, false);
    else
        PostOutputMessage(wxString::Format("Tile set '%s' successfully loaded into simulator with %d tile type "
                                           "definitions.\n",
                                           name, count),
                          true, false);
}

bool QorApp::NewTileSpace() {
    ChangeBatch batch(*this);
    QorRunPause pause(RunControlIfAny());
    context_->assemblyFile = wxFileName("untitled.tdp");
    SwapInTileSpace(std::make_unique<QorTileSpace>(context_->dimension.load()));
    // The new space's tile set is empty: an editor set with tile types now
    // differs from it.
    if (editorTileSet_ && editorTileSet_->TileTypeCount() > 0) editorTileSet_->changedSinceTransfer = true;
    AnnounceTileSpaceLoaded();
    Changed(ChangedSpace | ChangedTileSet | ChangedFileNames);
    return true;
}

bool QorApp::NewTileAssemblySystem() { return NewTileSet() && NewTileSpace(); }

bool QorApp::CopySimulatorTileSetIntoEditor() {
    ChangeBatch batch(*this);
    AnnounceEditorLoad(system_.Space().TileSet().TileTypeCount());
    editorTileSet_->CopyTileTypes(system_.Space().TileSet());
    EditorTileSetReplaced(true);
    Changed(ChangedEditorTileSet);
    return true;
}

bool QorApp::LoadTileSetIntoSimulator() {
    ChangeBatch batch(*this);
    system_.Space().TileSet().CopyTileTypes(*editorTileSet_);
    editorTileSet_->changedSinceTransfer = false;
    AnnounceSimulatorTileSet();
    return true;
}

void QorApp::AnnounceSimulatorTileSet() {
    const QorTileTypeSet& set = system_.Space().TileSet();
    PostOutputMessage(wxString::Format("%u tiletypes being loaded into simulator...\n", set.TileTypeCount()), false,
                      false);
    if (context_->enhancementsEnabled == 0)
        PostOutputMessage("This tileset is very large, so some seed assembly editing enhancements are disabled.\n", true,
                          false);
    AnnounceTileSetLoaded();
    // Concentrations weight the choice of tile types as soon as any tile type
    // of the set has a concentration above 1.
    SetConcentrationMode(ConcentrationsCalledFor(set));
    Changed(ChangedTileSet);
}

bool QorApp::LoadEditorTileSetIntoSimulator() {
    ChangeBatch batch(*this);
    QorRunPause pause(RunControlIfAny());
    if (!SeedFitsEditorTileSet()) return NewSystemFromEditorTileSet();
    if (!LoadTileSetIntoSimulator()) return false;
    RestoreSeedAssembly();
    Changed(ShowSeedAssembly);
    return true;
}

bool QorApp::SeedFitsEditorTileSet() {
    // The run rebuilds the seed list at its first step, under the mutex.
    std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
    for (const QorSeedTile& seed : system_.Space().SeedList())
        if (editorTileSet_->IndexOfName(seed.name) < 0) return false;
    return true;
}

bool QorApp::NothingToAbandon() {
    std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
    return system_.Space().CurrentStep() == 0 || !context_->HasAssemblyFile();
}

bool QorApp::NewSystemFromEditorTileSet() {
    ChangeBatch batch(*this);
    QorRunPause pause(RunControlIfAny());
    const wxString previous = context_->HasAssemblyFile() ? context_->assemblyFile.GetFullPath() : wxString();
    // The tile set's dimension first, so that the new empty space is made in
    // it (and the switch places no seed of the old space).
    const QorDimension dimension = TileSetDimension(*editorTileSet_);
    const bool switched = dimension != context_->dimension;
    if (switched) {
        context_->dimension = dimension;
        editorTileSet_->Rebuild();
    }
    NewTileSpace();
    // The frames hear of the switch (the space is in that dimension already).
    if (switched && simFrame_) SetDimensionMode(dimension, true);
    if (!LoadTileSetIntoSimulator()) return false;
    PostOutputMessage(
        wxString::Format("The seed of the tile assembly system does not fit this tile set, so a new untitled tile "
                         "assembly system in %s was started with it%s.\n",
                         IsThreeD(dimension) ? "three dimensions" : "two dimensions",
                         previous.empty() ? wxString() : wxString::Format("; '%s' is left as it was", previous)),
        true, true);
    Changed(ShowSeedAssembly);
    return true;
}

bool QorApp::RestoreSeedAssembly() {
    ChangeBatch batch(*this);
    system_.Space().ResetSpace(true);  // places the seed again
    AnnounceTileSpaceLoaded();
    Changed(ChangedSpace);
    return true;
}

bool QorApp::SetTemperature(int value) {
    ChangeBatch batch(*this);
    bool ok;
    {
        // A run may be going on (the temperature dialog does not stop it).
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        ok = system_.Space().ChangeTemperature(value);
    }
    Changed(ChangedTemperature);
    return ok;
}

bool QorApp::SaveAssemblyToFile(const wxString& path) {
    bool cancelled = false;
    return WriteAssemblyFile(path, cancelled);
}

bool QorApp::WriteAssemblyFile(const wxString& path, bool& cancelled) {
    ChangeBatch batch(*this);
    cancelled = false;
    // The engine writes through a temporary file beside the target and renames
    // it only on success, so an existing file survives a cancelled or failed save.
    // An assembly never replaces the tile set file in use.
    if (!CheckWriteTarget(path, FilesInUse(true, false), "tile assembly", "Error saving tile assembly")) return false;
    // The file becomes the assembly file only once it is written: a cancelled
    // or failed save leaves the names and the title as they were.
    const QorAssemblyOutputChoice choice = environment_->AskAssemblyOutputOptions();
    if (choice == QorAssemblyOutputChoice::Cancel) {
        cancelled = true;
        return true;
    }
    QorWriteRequest request;
    request.entireAssembly = choice == QorAssemblyOutputChoice::EntireAssembly;
    if (!Written(path, system_.Save(Utf8(path), request))) return false;
    context_->assemblyFile = wxFileName(path);
    Changed(ChangedFileNames);
    return true;
}

bool QorApp::SaveAssembly() {
    if (!context_->HasAssemblyFile()) return false;
    return SaveAssemblyToFile(context_->assemblyFile.GetFullPath());
}

wxString TileSetPathBeside(const wxString& assemblyPath) {
    const std::string path = Utf8(assemblyPath);
    return wxString::FromUTF8(FormatFor(path, &QorFormatAbilities::writesSystem).TileSetFileBeside(path));
}

bool QorApp::TileSetHasItsFile() const {
    return context_->HasTileSetFile() && context_->tileSetFile.FileExists();
}

wxString QorApp::TileSetWrittenBeside(const wxString& path) const {
    return TileSetHasItsFile() ? wxString() : TileSetPathBeside(path);
}

bool QorApp::SaveTileAssemblySystemToFile(const wxString& path) {
    ChangeBatch batch(*this);
    // A system under a tile set file's name would be read as a tile set, and
    // its tile set, saved beside it, would be written to the same file.
    const wxString tileSetBeside = TileSetPathBeside(path);
    const std::string refusal = WriteRefusal(Utf8(path), &QorFormatAbilities::writesSystem);
    if (!refusal.empty() || wxFileName(tileSetBeside).SameAs(wxFileName(path))) {
        const std::string extension = FormatsThat(&QorFormatAbilities::writesSystem).front()->Extensions().front();
        QorMessageBox(wxString::Format("The tile assembly system cannot be saved as '%s': %s.\nPlease choose a name "
                                       "ending in \".%s\".",
                                       path,
                                       refusal.empty() ? wxString("that is the name of its tile set file")
                                                       : wxString::FromUTF8(refusal),
                                       wxString::FromUTF8(extension)),
                      "Error saving tile assembly system", wxOK | wxICON_ERROR);
        return false;
    }
    if (!TileSetHasItsFile()) {
        const wxString gone = context_->HasTileSetFile() ? context_->tileSetFile.GetFullPath() : wxString();
        return SaveSystemWithTileSetBeside(
            path, gone.empty()
                      ? wxString::Format("The tile set had no file of its own, so it was saved beside the tile "
                                         "assembly system as '%s'.\n",
                                         tileSetBeside)
                      : wxString::Format("The tile set file '%s' no longer exists, so the tile set was saved beside "
                                         "the tile assembly system as '%s'.\n",
                                         gone, tileSetBeside));
    }
    // The tile set keeps its own file, which the assembly names (from its
    // own folder): no copy of it starts a life of its own beside the
    // assembly. That file was not named by this save: its unsaved changes go
    // there only after a Yes; No saves the set beside the assembly instead.
    if (!editorTileSet_->unsavedChanges) return SaveSystemNamingTileSetFile(path, false);
    const wxString tileSetPath = context_->tileSetFile.GetFullPath();
    const int answer =
        QorMessageBox(wxString::Format("The tile set has unsaved changes. Save them to '%s'?\n(No saves the tile set "
                                       "beside the tile assembly system as '%s'.)",
                                       tileSetPath, tileSetBeside),
                      "Save tile assembly system", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxYES) return SaveSystemNamingTileSetFile(path, true);
    // Cancel saves nothing; so does No when the file beside is the tile set's
    // own file, or one the user does not want replaced.
    if (answer != wxNO || wxFileName(tileSetBeside).SameAs(context_->tileSetFile)) return true;
    if (wxFileName::FileExists(tileSetBeside) &&
        QorMessageBox(wxString::Format("This file already exists:\n'%s'\nDo you want to replace it?", tileSetBeside),
                      "Confirm file replace", wxYES_NO | wxICON_QUESTION) != wxYES)
        return true;
    return SaveSystemWithTileSetBeside(
        path, wxString::Format("The tile set's changes were saved beside the tile assembly system as '%s', which the "
                               "editor now edits; '%s' is left as it was.\n",
                               tileSetBeside, tileSetPath));
}

bool QorApp::SaveSystemNamingTileSetFile(const wxString& path, bool writeTileSet) {
    const wxString tileSetPath = context_->tileSetFile.GetFullPath();
    // The tile set file is checked before the assembly is written, so that a
    // refused tile set file leaves no half of a save.
    if (writeTileSet &&
        !CheckWriteTarget(tileSetPath, {{Utf8(path), "the tile assembly file saved with it"}}, "tile set",
                          "Error saving tile set"))
        return false;
    bool cancelled = false;
    if (!WriteAssemblyFile(path, cancelled) || cancelled) return cancelled;
    if (writeTileSet && !WriteTileSet(tileSetPath, "tile set", "Error saving tile set", false)) return false;
    PostOutputMessage(wxString::Format("Tile assembly system saved as '%s'; its tile set is '%s'.\n", path,
                                       tileSetPath),
                      true, false);
    return true;
}

bool QorApp::SaveSystemWithTileSetBeside(const wxString& path, const wxString& said) {
    // The tile set goes beside the assembly, with only the extension
    // changed. The assembly names its tile set, so the tile set's new name is
    // in place while the assembly is written; a cancel or a failure puts the
    // old one back.
    const wxString tileSetBeside = TileSetPathBeside(path);
    const wxFileName oldTileSet = context_->tileSetFile;
    context_->tileSetFile = wxFileName(tileSetBeside);
    bool cancelled = false;
    if (!CheckWriteTarget(tileSetBeside, {{Utf8(path), "the tile assembly file saved with it"}}, "tileset",
                          "Error saving tileset") ||
        !WriteAssemblyFile(path, cancelled) || cancelled) {
        context_->tileSetFile = oldTileSet;
        return cancelled;
    }
    if (!WriteTileSet(tileSetBeside, "tileset", "Error saving tileset", true)) {
        context_->tileSetFile = oldTileSet;
        return false;
    }
    PostOutputMessage(said, true, true);
    return true;
}

bool QorApp::SaveTileAssemblySystemInPlace() {
    ChangeBatch batch(*this);
    // The system's own two files: the tile set is written to its file when
    // it has changes not saved yet (or its file is gone).
    return SaveSystemNamingTileSetFile(context_->assemblyFile.GetFullPath(),
                                       editorTileSet_->unsavedChanges || !TileSetHasItsFile());
}

bool QorApp::SaveTileAssemblySystem() { return SaveTileSet() && SaveAssembly(); }

void QorApp::RestorePreviousFiles() {
    ChangeBatch batch(*this);
    if (context_->HasTileSetFile() && ReloadTileSetIntoEditor()) {
        if (LoadTileSetIntoSimulator() && context_->HasAssemblyFile()) ReloadAssembly();
    }
    Changed(RestoredAtStart);
}

bool QorApp::OpenFile(const wxString& path) {
    ChangeBatch batch(*this);
    wxFileName file(path);
    file.MakeAbsolute();
    const char* caption = "Error opening file";
    const QorFileFormat* format = FormatOfPath(Utf8(file.GetFullPath()));
    const bool opensSystem = format && format->Abilities().readsSystem;
    if (!opensSystem && !(format && format->Abilities().readsTileSet)) {
        QorMessageBox(wxString::Format("Qor opens tile assembly systems (%s) and tile sets (%s);\n'%s' is neither.",
                                       wxString::FromUTF8(ExtensionList(&QorFormatAbilities::readsSystem)),
                                       wxString::FromUTF8(ExtensionList(&QorFormatAbilities::readsTileSet)),
                                       file.GetFullPath()),
                      caption, wxOK | wxICON_ERROR);
        return false;
    }
    if (!file.FileExists()) {
        QorMessageBox(wxString::Format("The file '%s' does not exist.", file.GetFullPath()), caption,
                      wxOK | wxICON_ERROR);
        return false;
    }
    // A tile set alone goes into an empty space (a new space starts with an
    // empty tile set, so the space comes first).
    bool opened = opensSystem ? LoadQor(file.GetFullPath())
                               : LoadTileSetIntoEditor(file.GetFullPath()) && NewTileSpace() &&
                                     LoadTileSetIntoSimulator();
    if (!opened) {
        const wxString problems = LoadReportText(lastLoadReport_, 8);
        QorMessageBox(wxString::Format("The file '%s' could not be opened.\n", file.GetFullPath()) +
                          (problems.empty() ? wxString("The Output pane says why.") : "\n" + problems),
                      caption, wxOK | wxICON_ERROR);
        return false;
    }
    Changed(RestoredAtStart);
    return true;
}

QorLintReport QorApp::LintEditorTileSet() {
    std::vector<QorSeedTile> seeds;
    int32_t temperature = 2;
    std::vector<int32_t> program;
    if (HasTileSpace()) {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        const QorTileSpace& space = system_.Space();
        seeds = space.SeedList();
        temperature = space.Temperature();
        program = space.TemperatureProgram();
    }
    // The editor's set is the GUI thread's own: read without the lock.
    return LintTileSet(*editorTileSet_, TileSetDimension(*editorTileSet_), seeds, temperature, program);
}
