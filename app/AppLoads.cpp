// The application's loads of tile sets, assemblies and tile assembly systems.
// The engine's loader reads each file once into new objects, with the
// engine's messages held back and no question asked; only a load without a
// single problem replaces the editor's tile set, the tile space and the file
// names, and then announces itself as always. A load that fails changes
// nothing and says what failed (the file, the line, what was expected there)
// in the Output pane; LastLoadReport() keeps it for the frames' error boxes.
#include "AppEnvironment.h"
#include "FileFormats.h"
#include "QorApp.h"

#include "SystemFiles.h"
#include "SystemLoader.h"
#include "TileSetFormat.h"

namespace {
std::string Utf8(const wxString& text) { return text.utf8_string(); }
}  // namespace

wxString LoadReportText(const QorLoadReport& report, size_t most) {
    wxString text;
    size_t shown = 0;
    for (const QorLoadProblem& problem : report.problems) {
        if (shown++ == most) {
            text += wxString::Format("... and %zu more (the Output pane lists them all)\n",
                                     report.problems.size() - most);
            break;
        }
        text += wxString::FromUTF8(problem.Text()) + "\n";
    }
    return text;
}

bool QorApp::LoadFailed(QorLoadReport report) {
    lastLoadReport_ = std::move(report);
    PostOutputMessage(wxString::Format("Nothing was loaded; the tile set, the assembly and the files in use are "
                                       "unchanged. What failed:\n%s",
                                       LoadReportText(lastLoadReport_, lastLoadReport_.problems.size())),
                      true, true);
    return false;
}

void QorApp::SetFileAccess(QorFileAccess* files) { files_ = files ? files : &diskFiles_; }

bool QorApp::LoadTileSetIntoEditor(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorTileSetLoad load = FormatFor(Utf8(path), &QorFormatAbilities::readsTileSet).ReadTileSet(Utf8(path), *files_);
    if (!load.report.Ok()) return LoadFailed(std::move(load.report));
    AnnounceEditorLoad(load.blocksInText);
    context_->tileSetFile = wxFileName(path);
    editorTileSet_->CopyTileTypes(*load.tileSet);
    load.messages.Replay();
    EditorTileSetReplaced(false);
    Changed(ChangedEditorTileSet | ChangedFileNames);
    ApplyDimensionFromTileSet();
    return true;
}

bool QorApp::ReloadTileSetIntoEditor() {
    if (!context_->HasTileSetFile()) return false;
    wxFileName stored = context_->tileSetFile;
    bool ok = LoadTileSetIntoEditor(stored.GetFullPath());
    context_->tileSetFile = stored;
    return ok;
}

bool QorApp::LoadQor(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    QorLoadedSystem loaded = QorAssemblySystem::Read({Utf8(path), std::string()}, *files_);
    if (!loaded.Ok()) return LoadFailed(loaded.Failure());
    return InstallLoadedSystem(loaded);
}

bool QorApp::ReloadTileAssemblySystem() {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    if (!context_->HasAssemblyFile() || !context_->HasTileSetFile()) return false;
    const std::string assemblyPath = Utf8(context_->assemblyFile.GetFullPath());
    QorLoadedSystem loaded =
        QorAssemblySystem::Read({assemblyPath, Utf8(context_->tileSetFile.GetFullPath())}, *files_);
    if (!loaded.Ok()) return LoadFailed(loaded.Failure());
    return InstallLoadedSystem(loaded);
}

void QorApp::SwapInTileSpace(std::unique_ptr<QorTileSpace> space) {
    space->SetTemperatureSetter([this](int32_t t) { SetTemperature(t); });
    std::unique_ptr<QorTileSpace> old;
    {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        old = system_.Install(std::move(space));
    }
    // The old space (maybe millions of tiles) is freed outside the lock.
}

bool QorApp::InstallLoadedSystem(QorLoadedSystem& loaded) {
    // Full paths without "." or ".." steps: a relative tile set line
    // ("../sets/a.tds") becomes the tile set file's own name.
    const wxString tileSetPath = wxString::FromUTF8(loaded.tileSet.path);
    const wxString assemblyPath = wxString::FromUTF8(loaded.assemblyPath);
    loaded.space->SetTemperatureSetter([this](int32_t t) { SetTemperature(t); });
    std::unique_ptr<QorTileSpace> replaced;
    {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        replaced = system_.Install(loaded);
    }
    replaced.reset();  // maybe millions of tiles, freed outside the lock
    // The dimension follows the tile set; the space is in it already.
    const QorDimension dimension = system_.Space().Dimension();
    if (dimension != context_->dimension) {
        if (simFrame_)
            SetDimensionMode(dimension, true);
        else
            context_->dimension = dimension;
    }
    // The editor takes a copy of the simulator's tile set.
    AnnounceEditorLoad(loaded.tileSet.blocksInText);
    context_->tileSetFile = wxFileName(tileSetPath);
    editorTileSet_->CopyTileTypes(system_.Space().TileSet());
    loaded.tileSet.messages.Replay();
    EditorTileSetReplaced(true);
    Changed(ChangedEditorTileSet | ChangedFileNames);
    AnnounceSimulatorTileSet();
    // Then the assembly, as it was read.
    loaded.assemblyMessages.Replay();
    context_->assemblyFile = wxFileName(assemblyPath);
    AnnounceTileSpaceLoaded();
    Changed(ChangedSpace | ChangedTemperature | ChangedFileNames);
    return true;
}

bool QorApp::LoadAssembly(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    QorLoadedSystem loaded = FormatFor(Utf8(path), &QorFormatAbilities::readsSystem)
                                 .ReadAssemblyOnto(Utf8(path), system_.Space().TileSet(),
                                                   system_.Space().Dimension(), *files_);
    if (!loaded.Ok()) return LoadFailed(loaded.Failure());
    SwapInTileSpace(std::move(loaded.space));
    loaded.assemblyMessages.Replay();
    context_->assemblyFile = wxFileName(wxString::FromUTF8(loaded.assemblyPath));
    AnnounceTileSpaceLoaded();
    Changed(ChangedSpace | ChangedTemperature | ChangedFileNames);
    return true;
}

bool QorApp::ReloadAssembly() {
    if (!context_->HasAssemblyFile()) return false;
    return LoadAssembly(context_->assemblyFile.GetFullPath());
}
