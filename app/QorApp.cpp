#include "QorApp.h"

#include "AppEnvironment.h"
#include "MessageEvents.h"
#include "Questions.h"
#include "Resources.h"
#include "SimulatorFrame.h"
#include "SystemFiles.h"
#include "TileSetFormat.h"

#include <wx/convauto.h>
#include <wx/image.h>
#include <wx/intl.h>

wxIMPLEMENT_APP_NO_MAIN(QorApp);

wxDEFINE_EVENT(QOR_EVT_OUTPUT_MESSAGE, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_DEBUG_MESSAGE, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_ASYNC_FULL, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_ASYNC_STEP, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_SYNC_FULL, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_SYNC_STEP, wxThreadEvent);

namespace {
constexpr int kSimulatorFrameId = 2215;
constexpr int kEditorFrameId = 2216;

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Whether a file could be opened for writing at `path`. Files are written
// through a temporary file in the same folder that replaces the target, so the
// folder must be writable too, and an existing target that the user may not
// write is refused rather than replaced.
bool CanWrite(const wxString& path) {
    wxFileName target(path);
    wxString folder = target.GetPath(wxPATH_GET_VOLUME);
    if (folder.empty()) folder = ".";
    if (!wxFileName::DirExists(folder) || !wxFileName::IsDirWritable(folder)) return false;
    return !target.FileExists() || target.IsFileWritable();
}

// CanWrite, and when it fails the error box with `format` (naming the path) and `caption`.
bool CheckWritable(const wxString& path, const char* format, const char* caption) {
    if (CanWrite(path)) return true;
    QorMessageBox(wxString::Format(format, path), caption, wxOK | wxICON_ERROR);
    return false;
}
}  // namespace

QorApp::QorApp() : environment_(std::make_unique<QorAppEnvironment>(*this)) {
    // The generator starts from a fresh seed (QorSfmtRandom's construction).
}

QorApp::~QorApp() { Shutdown(); }

bool QorApp::OnInit() {
    // Image readers for the embedded pictures and for tile type pictures
    // (once per process: a second start in the same process keeps them).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxInitAllImageHandlers();
    QorRegisterResources();

    context_ = std::make_unique<QorContext>();
    environment_->Install(context_.get(), &spaceMutex_);

    NewTileSet();
    NewTileSpace();
    context_->LoadSettings();

    WindowPlacement& placement = context_->simPlacement;
    auto* frame = new QorSimulatorFrame(*this, kSimulatorFrameId, wxGetTranslation("Qor 2.0"),
                                        wxPoint(placement.x, placement.y), wxSize(placement.width, placement.height));
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        simFrame_ = frame;
    }
    if (placement.maximized) frame->Maximize(true);
    placement.frame = frame;

    if (context_->useEditor) ShowEditorFrame();

    frame->Show(true);
    SetTopWindow(frame);
    frame->Refresh();
    frame->Update();

    RestorePreviousFiles();
    return true;
}

int QorApp::OnExit() {
    Shutdown();
    return wxApp::OnExit();
}

void QorApp::Shutdown() {
    QorSimulatorFrame* frame;
    wxFrame* editor;
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        frame = simFrame_;
        editor = editorFrame_;
    }
    // Frames destroyed here (tests) go at once; the normal exit has destroyed them already.
    if (editor) delete editor;
    if (frame) delete frame;
    // The engine must not reach the settings or the mutex once they are gone.
    environment_->Uninstall();
    tileSpace_.reset();
    editorTileSet_.reset();
    context_.reset();
}

void QorApp::RegisterSimulatorFrame(QorSimulatorFrame* frame) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    simFrame_ = frame;
}

void QorApp::OnFrameDestroyed(wxFrame* frame) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (frame == simFrame_) simFrame_ = nullptr;
    if (frame == editorFrame_) editorFrame_ = nullptr;
    if (context_) {
        if (context_->simPlacement.frame == frame) context_->simPlacement.frame = nullptr;
        if (context_->editorPlacement.frame == frame) context_->editorPlacement.frame = nullptr;
    }
}

void QorApp::SaveSettingsIfLoaded() {
    if (!context_ || !context_->settingsLoaded) return;
    wxString simPerspective = simFrame_ ? simFrame_->Perspective() : context_->simLayout;
    // The editor frame keeps its own layout once it exists.
    context_->SaveSettings(simPerspective, nullptr);
}

// ---- Messages ----------------------------------------------------------------

void QorApp::PostMessageEvent(wxFrame* frame, wxEventType type, int id, const wxString& text, bool append,
                              bool raise) {
    auto* event = new wxThreadEvent(type, id);
    event->SetString(text);  // thread events copy their text safely
    event->SetInt((append ? MessageAppend : 0) | (raise ? MessageRaise : 0));
    wxQueueEvent(frame, event);
}

void QorApp::PostOutputMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (simFrame_) PostMessageEvent(simFrame_, QOR_EVT_OUTPUT_MESSAGE, kSimulatorFrameId, text, append, raise);
}

void QorApp::PostDebugMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (simFrame_) PostMessageEvent(simFrame_, QOR_EVT_DEBUG_MESSAGE, kSimulatorFrameId, text, append, raise);
}

void QorApp::PostEditorMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (editorFrame_) PostMessageEvent(editorFrame_, QOR_EVT_OUTPUT_MESSAGE, kEditorFrameId, text, append, raise);
}

// ---- Editor tile set -----------------------------------------------------------

bool QorApp::NewTileSet() {
    context_->tileSetFile = wxFileName("untitled.tds");
    context_->enhancementsEnabled = 1;
    editorTileSet_ = std::make_unique<QorTileTypeSetEx>();
    return true;
}

bool QorApp::LoadTileSetIntoEditor(const wxString& path) {
    std::string bytes;
    if (!ReadWholeFile(Utf8(path), bytes)) return false;
    // Text in UTF-8 is taken as it is; other encodings (a byte-order mark,
    // 8-bit text) are converted to UTF-8, which the tile set holds.
    std::string text = bytes;
    if (!bytes.empty() && (wxString::FromUTF8(bytes.data(), bytes.size()).empty() ||
                           (unsigned char)bytes[0] == 0xEF || (unsigned char)bytes[0] == 0xFE ||
                           (unsigned char)bytes[0] == 0xFF)) {
        wxString converted(bytes.data(), wxConvAuto(wxFONTENCODING_ISO8859_1), bytes.size());
        if (converted.empty()) return false;
        text = converted.utf8_string();
    }
    unsigned count = CountTileTypesInText(text);
    PostEditorMessage(wxString::Format("%u tiletypes being loaded into editor...\n", count), false, false);
    if (count > unsigned(context_->largeTileSetThreshold)) {
        context_->enhancementsEnabled = 0;
        PostEditorMessage("This tileset is very large, so several editor enhancements are disabled.\n", true, false);
    } else {
        context_->enhancementsEnabled = 1;
    }
    context_->tileSetFile = wxFileName(path);
    editorTileSet_->LoadTileTypes(text);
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

bool QorApp::SaveTileSetToFile(const wxString& path) {
    if (!CheckWritable(path,
                       "There has been an error saving the tileset to the file:\n'%s'.\nPlease check to make sure "
                       "the file permissions allow this.",
                       "Error saving tileset"))
        return false;
    context_->tileSetFile = wxFileName(path);
    if (!WriteTileSetToFile(*editorTileSet_, Utf8(path))) return false;
    editorTileSet_->unsavedChanges = false;
    return true;
}

bool QorApp::SaveTileSet() {
    if (!context_->HasTileSetFile()) return false;
    wxString path = context_->tileSetFile.GetFullPath();
    if (!CheckWritable(path,
                       "There has been an error saving the tile set to the file:\n'%s'.\nPlease check to make sure "
                       "the file permissions allow this.",
                       "Error saving tile set"))
        return false;
    if (!WriteTileSetToFile(*editorTileSet_, Utf8(path))) return false;
    editorTileSet_->unsavedChanges = false;
    return true;
}

void QorApp::ApplyDimensionFromTileSet() {
    int mode = TileSetIsThreeDimensional(*editorTileSet_) ? 1 : 0;
    if (mode == context_->dimensionMode) return;
    if (simFrame_) simFrame_->SwitchDimensionMode(mode, true);
    else context_->dimensionMode = mode;
    if (editorFrame_) {
        editorTileSet_->Rebuild();
        if (tileSpace_) tileSpace_->TileSet().Rebuild();
    }
}

bool QorApp::ShowEditorFrame() {
    // The tile set editor is not part of this program yet: there is no frame to show.
    return false;
}

// ---- Tile space, assemblies, tile assembly systems -------------------------------

bool QorApp::NewTileSpace() {
    context_->assemblyFile = wxFileName("untitled.tdp");
    {
        std::lock_guard<std::mutex> lock(spaceMutex_);
        tileSpace_ = std::make_unique<QorTileSpace>(context_->dimensionMode == 1 ? 3 : 2);
        tileSpace_->SetTemperatureSetter([this](int32_t t) { SetTemperature(t); });
    }
    if (simFrame_) simFrame_->OnTileSpaceLoaded();
    return true;
}

bool QorApp::NewTileAssemblySystem() { return NewTileSet() && NewTileSpace(); }

bool QorApp::CopySimulatorTileSetIntoEditor() {
    unsigned count = tileSpace_->TileSet().TileTypeCount();
    PostEditorMessage(wxString::Format("%u tiletypes being loaded into editor...\n", count), false, false);
    if (count > unsigned(context_->largeTileSetThreshold)) {
        context_->enhancementsEnabled = 0;
        PostEditorMessage("This tileset is very large, so several editor enhancements are disabled.\n", true, false);
    } else {
        context_->enhancementsEnabled = 1;
    }
    editorTileSet_->CopyTileTypes(tileSpace_->TileSet());
    editorTileSet_->changedSinceTransfer = false;
    return true;
}

bool QorApp::LoadTileSetIntoSimulator() {
    PostOutputMessage(wxString::Format("%u tiletypes being loaded into simulator...\n", editorTileSet_->TileTypeCount()),
                      false, false);
    if (context_->enhancementsEnabled == 0)
        PostOutputMessage("This tileset is very large, so some seed assembly editing enhancements are disabled.\n", true,
                          false);
    tileSpace_->TileSet().CopyTileTypes(*editorTileSet_);
    editorTileSet_->changedSinceTransfer = false;
    if (simFrame_) simFrame_->OnTileSetLoaded();
    return true;
}

bool QorApp::LoadQor(const wxString& path) {
    wxFileName tileSet(wxString::FromUTF8(TileSetPathForAssembly(Utf8(path))));
    if (!LoadTileSetIntoEditor(tileSet.GetFullPath())) return false;
    if (!LoadTileSetIntoSimulator()) return false;
    return LoadAssembly(wxFileName(path).GetFullPath());
}

bool QorApp::LoadAssembly(const wxString& path) {
    if (!wxFileName::FileExists(path) || !wxFileName::IsFileReadable(path)) return false;
    if (!tileSpace_->ReadAssembly(Utf8(path))) return false;
    context_->assemblyFile = wxFileName(path);
    if (simFrame_) simFrame_->OnTileSpaceLoaded();
    return true;
}

bool QorApp::ReloadAssembly() {
    if (!context_->HasAssemblyFile()) return false;
    return LoadAssembly(context_->assemblyFile.GetFullPath());
}

bool QorApp::RestoreSeedAssembly() {
    tileSpace_->ResetSpace(true);  // places the seed again
    if (simFrame_) simFrame_->OnTileSpaceLoaded();
    return true;
}

bool QorApp::SetTemperature(int value) {
    bool ok;
    {
        // A run may be going on (the temperature dialog does not stop it).
        std::lock_guard<std::mutex> lock(spaceMutex_);
        ok = tileSpace_->ChangeTemperature(value);
    }
    if (simFrame_) simFrame_->ShowMainViewStep(true);
    return ok;
}

bool QorApp::SaveAssemblyToFile(const wxString& path) {
    // The engine writes through a temporary file beside the target and renames
    // it only on success, so an existing file survives a cancelled or failed save.
    if (!CheckWritable(path,
                       "There has been an error saving the tile assembly to the file:\n'%s'.\nPlease check to make "
                       "sure the file permissions allow this.",
                       "Error saving tile assembly"))
        return false;
    context_->assemblyFile = wxFileName(path);
    if (simFrame_) simFrame_->UpdateTitle();
    return tileSpace_->WriteAssembly(Utf8(path));
}

bool QorApp::SaveAssembly() {
    if (!context_->HasAssemblyFile()) return false;
    return SaveAssemblyToFile(context_->assemblyFile.GetFullPath());
}

bool QorApp::SaveTileAssemblySystemToFile(const wxString& path) {
    wxString tileSetPath = wxString::FromUTF8(ReplaceAll(Utf8(path), ".tdp", ".tds"));
    if (!SaveTileSetToFile(tileSetPath)) return false;
    return SaveAssemblyToFile(path);
}

bool QorApp::SaveTileAssemblySystem() { return SaveTileSet() && SaveAssembly(); }

void QorApp::RestorePreviousFiles() {
    if (context_->HasTileSetFile() && ReloadTileSetIntoEditor()) {
        if (LoadTileSetIntoSimulator() && context_->HasAssemblyFile()) ReloadAssembly();
    }
    if (simFrame_) simFrame_->ShowRestoredState();
}
