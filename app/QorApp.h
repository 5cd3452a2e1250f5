// The application object: starts and ends the program and owns the
// process-wide objects (settings, the editor's tile set, the tile space, the
// space mutex, the random generator). It offers the file-level operations that
// the frames' commands call, and the thread-safe message posting.
#pragma once
#include "QorContext.h"
#include "TileSpace.h"
#include "TileTypeSetEx.h"

#include <wx/app.h>

#include <memory>
#include <mutex>

class QorSimulatorFrame;
class QorAppEnvironment;

class QorApp : public wxApp {
public:
    QorApp();
    ~QorApp() override;

    bool OnInit() override;
    int OnExit() override;
    // The program reads no command line.
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    // Destroys the frames and the process-wide objects (what the end of the
    // event loop and OnExit do); used by tests that start the program in-process.
    void Shutdown();

    QorContext& Context() { return *context_; }
    QorTileTypeSetEx& EditorTileSet() { return *editorTileSet_; }
    QorTileSpace& TileSpace() { return *tileSpace_; }
    bool HasTileSpace() const { return tileSpace_ != nullptr; }
    std::mutex& SpaceMutex() { return spaceMutex_; }
    QorSimulatorFrame* SimulatorFrame() { return simFrame_; }
    wxFrame* EditorFrame() { return editorFrame_; }

    int GetDimensionMode() const { return context_->dimensionMode; }
    void SetDimensionMode(int mode) { context_->dimensionMode = mode; }

    // Editor tile set.
    bool NewTileSet();
    bool LoadTileSetIntoEditor(const wxString& path);
    bool ReloadTileSetIntoEditor();
    bool SaveTileSetToFile(const wxString& path);
    bool SaveTileSet();
    void ApplyDimensionFromTileSet();
    bool ShowEditorFrame();

    // Tile space, assemblies, tile assembly systems.
    bool NewTileSpace();
    bool NewTileAssemblySystem();
    bool CopySimulatorTileSetIntoEditor();
    bool LoadTileSetIntoSimulator();
    bool LoadQor(const wxString& path);
    bool LoadAssembly(const wxString& path);
    bool ReloadAssembly();
    bool RestoreSeedAssembly();
    bool SetTemperature(int value);
    bool SaveAssemblyToFile(const wxString& path);
    bool SaveAssembly();
    bool SaveTileAssemblySystemToFile(const wxString& path);
    bool SaveTileAssemblySystem();
    // Start-up: restores the previous run's tile set and assembly, then brings
    // the views to the restored state.
    void RestorePreviousFiles();

    // Message posting: safe from any thread; nothing happens without the frame.
    void PostOutputMessage(const wxString& text, bool append, bool raise);
    void PostDebugMessage(const wxString& text, bool append, bool raise);
    void PostEditorMessage(const wxString& text, bool append, bool raise);

    // The simulator frame registers itself as soon as it is being built, so
    // that messages posted during its construction reach it.
    void RegisterSimulatorFrame(QorSimulatorFrame* frame);
    // The frames tell the application when they go away.
    void OnFrameDestroyed(wxFrame* frame);
    // The exit confirmation's answer: save the settings (Yes) or not.
    void SaveSettingsIfLoaded();

private:
    void PostMessageEvent(wxFrame* frame, wxEventType type, int id, const wxString& text, bool append, bool raise);

    std::mutex spaceMutex_;
    std::unique_ptr<QorAppEnvironment> environment_;
    std::unique_ptr<QorContext> context_;
    std::unique_ptr<QorTileTypeSetEx> editorTileSet_;
    std::unique_ptr<QorTileSpace> tileSpace_;
    // Guards the frame pointers that the posting functions read on any thread.
    std::mutex framesMutex_;
    QorSimulatorFrame* simFrame_ = nullptr;
    wxFrame* editorFrame_ = nullptr;
    bool restoredTileSet_ = false;
};

wxDECLARE_APP(QorApp);
