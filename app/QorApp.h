// The application object: starts and ends the program and owns the
// process-wide objects (settings, the editor's tile set, the tile space, the
// space mutex, the random generator, the simulation run). It offers the
// file-level operations that the frames' commands call, and the thread-safe
// message posting. It knows its frames only as toolkit frames and tells them
// of model changes through QorAppListener; a QorFrameFactory installed by the
// layer above builds them.
#pragma once
#include "AppListener.h"
#include "AssemblySystem.h"
#include "EditorLink.h"
#include "FileAccess.h"
#include "FrameFactory.h"
#include "MessagePoster.h"
#include "QorContext.h"
#include "SimulationRun.h"
#include "TileSpace.h"
#include "TileSetLint.h"
#include "TileTypeSetEx.h"
#include "WriteTarget.h"

#include <wx/app.h>

#include <memory>
#include <mutex>
#include <vector>

class QorAppEnvironment;
struct QorLoadedSystem;

class QorApp : public wxApp, public QorMessagePoster {
public:
    QorApp();
    ~QorApp() override;

    // The factory that builds the frames; installed before the program starts
    // (not owned; it must outlive the application's frames).
    static void SetFrameFactory(QorFrameFactory* factory);

    bool OnInit() override;
    int OnExit() override;
    // The command line is read by OnInit itself (a file to open, see below).
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    // The file to open at start instead of the previous run's files: a tile
    // assembly system (.tdp) or a tile set (.tds). OnInit takes the first
    // command-line argument that is not an option when none was set.
    void SetStartFile(const wxString& path) { startFile_ = path; }
    // Opens a .tdp or .tds file as at start: false (after an error box) when
    // it cannot be opened.
    bool OpenFile(const wxString& path);

    // Destroys the frames and the process-wide objects (what the end of the
    // event loop and OnExit do); used by tests that start the program in-process.
    void Shutdown();

    QorContext& Context() { return *context_; }
    QorTileTypeSetEx& EditorTileSet() { return *editorTileSet_; }
    QorTileSpace& TileSpace() { return system_.Space(); }
    bool HasTileSpace() const { return system_.HasSpace(); }
    QorSpaceMutex& SpaceMutex() { return spaceMutex_; }
    wxFrame* SimulatorFrame() { return simFrame_; }
    wxFrame* EditorFrame() { return editorFrame_; }
    // The simulation run of the simulator frame (it exists while that frame does).
    QorSimulationRun& Run() { return *run_; }
    bool HasRun() const { return run_ != nullptr; }

    QorDimension GetDimensionMode() const { return context_->dimension; }
    // Switches the dimension mode: pauses the run, tells the Output pane,
    // gives the tile space the new dimension and the frames their views.
    // Nothing when the mode is already set, unless forced.
    void SetDimensionMode(QorDimension dimension, bool force);
    // Sets the concentration mode, tells the Output pane and the frames.
    void SetConcentrationMode(bool on);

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
    // The editor's "Load tile set into simulator": pauses the run, copies the
    // editor's set into the tile space, resets the assembly to its seed and
    // has the simulator show it afresh. When the seed does not fit the set it
    // starts a new system instead (NewSystemFromEditorTileSet).
    bool LoadEditorTileSetIntoSimulator();
    // Whether every seed tile of the tile space names a tile type of the
    // editor's tile set (an empty seed fits any set).
    bool SeedFitsEditorTileSet();
    // The tile set linter's report of the editor's tile set, with the seed,
    // temperature and temperature program of the simulator's system (copied
    // under the space mutex); without a system, with no seed at temperature 2.
    QorLintReport LintEditorTileSet();
    // The editor's tile set in a new untitled tile space of the set's own
    // dimension: what was grown from the assembly file in use no longer
    // bears its name, so no save can land on that file. Says so in Output.
    bool NewSystemFromEditorTileSet();
    // Nothing is lost by replacing the tile space: it is at its seed, or has
    // no assembly file. Asked with the run paused (PauseRun), so that no step
    // is added after the answer.
    bool NothingToAbandon();
    // Stops the run and waits for the step in progress while it lives (no
    // pause without a simulation thread).
    std::unique_ptr<QorRunPause> PauseRun() { return std::make_unique<QorRunPause>(RunControlIfAny()); }
    // The loads check their files in full before they replace anything: a
    // load that fails changes nothing, posts what failed to the Output pane
    // and keeps it in LastLoadReport().
    bool LoadQor(const wxString& path);
    bool LoadAssembly(const wxString& path);
    bool ReloadAssembly();
    // The stored tile set into the editor and the simulator, then the stored
    // assembly; false (nothing changed) without both files or when one fails.
    bool ReloadTileAssemblySystem();
    const QorLoadReport& LastLoadReport() const { return lastLoadReport_; }
    // Where loads read their files (the disk unless set; tests count reads).
    void SetFileAccess(QorFileAccess* files);
    bool RestoreSeedAssembly();
    bool SetTemperature(int value);
    bool SaveAssemblyToFile(const wxString& path);
    bool SaveAssembly();
    // "Save tile assembly system as": saves the assembly naming the tile set
    // file in use. Unsaved changes of a tile set that has a file of its own
    // are written there only after a Yes (No: the set goes beside the
    // assembly instead; Cancel: nothing is saved). A tile set without a file
    // (or whose file is gone) is saved beside the assembly (the same name with
    // the extension ".tds"). Refuses a name with the extension ".tds".
    bool SaveTileAssemblySystemToFile(const wxString& path);
    // The tile set file that saving the system as `path` writes without a
    // question of its own: the file beside it when the set has no file (or
    // its file is gone); empty otherwise.
    wxString TileSetWrittenBeside(const wxString& path) const;
    // "Save tile assembly system" in place: the tile set to its own file and
    // the assembly to the assembly file in use.
    bool SaveTileAssemblySystemInPlace();
    bool SaveTileAssemblySystem();
    // "Export tile assembly system...": the system written whole into path in
    // the exporting format of its extension (an xgrow .tiles file), after the
    // write-target check; the files in use stay what they are. False after
    // a message box that says why not (a system the format cannot hold, a
    // file that cannot be written).
    bool ExportTileAssemblySystem(const wxString& path);
    // Why a save other than the application's own may not write path (a file
    // in use, not a regular file, not writable), as a sentence; empty when it
    // may. For the frames' exports.
    wxString WriteTargetProblemFor(const wxString& path) const;
    // Start-up: restores the previous run's tile set and assembly, then brings
    // the views to the restored state.
    void RestorePreviousFiles();

    // Message posting (QorMessagePoster): safe from any thread; nothing
    // happens without the frame.
    void PostOutputMessage(const wxString& text, bool append, bool raise) override;
    void PostDebugMessage(const wxString& text, bool append, bool raise) override;
    void PostEditorMessage(const wxString& text, bool append, bool raise) override;
    wxWindow* MessageBoxParent() override { return simFrame_; }

    // A frame that wants to hear of model changes. The simulator frame
    // registers as soon as it is being built, so that messages posted during
    // its construction reach it.
    void AddListener(QorAppListener* listener);
    void RemoveListener(QorAppListener* listener);
    void RegisterSimulatorFrame(wxFrame* frame);
    void RegisterEditorFrame(wxFrame* frame);
    // The editor frame's link for the simulator frame (null while there is no
    // editor frame).
    void SetEditorLink(QorTileSetEditorLink* link) { editorLink_ = link; }
    QorTileSetEditorLink* EditorLink() { return editorFrame_ ? editorLink_ : nullptr; }
    // The frames tell the application when they go away.
    void OnFrameDestroyed(wxFrame* frame);
    // The exit confirmation's answer: save the settings (Yes) or not.
    void SaveSettingsIfLoaded();

private:
    // Model changes of one operation reach the listeners once, when the
    // outermost operation ends.
    class ChangeBatch {
    public:
        explicit ChangeBatch(QorApp& app) : app_(app) { ++app_.batchDepth_; }
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        QorApp& app_;
    };
    void Changed(unsigned changes) { pendingChanges_ |= changes; }
    void PostMessageEvent(wxFrame* frame, wxEventType type, int id, const wxString& text, bool append, bool raise);
    void CreateSimulatorFrame();
    // "N tiletypes being loaded into editor..." and the rule for very large sets.
    void AnnounceEditorLoad(unsigned count);
    // After the editor's tile set was replaced: its change marks (it matches
    // its file, and may differ from the simulator's set) and, while the editor
    // frame exists, the concentration mode taken from its tile types.
    void EditorTileSetReplaced(bool matchesSimulator);
    // The messages of a tile set and of a tile space loaded into the simulator.
    void AnnounceTileSetLoaded();
    void AnnounceTileSpaceLoaded();
    // Writes the editor's tile set to path after the writability check (whose
    // error box names the noun and has the caption); becomesCurrent makes path
    // the tile set file once the check has passed.
    bool WriteTileSet(const wxString& path, const char* noun, const char* caption, bool becomesCurrent);
    // The tile set and assembly files in use, which other saves must not replace.
    std::vector<QorKeptFile> FilesInUse(bool tileSet, bool assembly) const;
    // The write-target check of a save: false after a message (Output pane
    // and error box, naming the file, what was to be saved and why not).
    bool CheckWriteTarget(const wxString& path, const std::vector<QorKeptFile>& kept, const wxString& what,
                          const char* caption);
    // True when a write reached its file; otherwise posts why not to the
    // Output pane (the command's box says that the save failed).
    bool Written(const wxString& path, const QorWriteOutcome& outcome);
    // A load that failed: keeps its report and posts it; returns false.
    bool LoadFailed(QorLoadReport report);
    // Puts a loaded system in place of the tile space and the editor's tile
    // set, with its files' names, and posts what the load held back.
    bool InstallLoadedSystem(QorLoadedSystem& loaded);
    // Replaces the tile space under the space mutex (the old one is freed
    // after the lock is released) and gives it the temperature setter.
    void SwapInTileSpace(std::unique_ptr<QorTileSpace> space);
    // What the simulator says of a tile set it took: the count, the
    // concentration mode it calls for.
    void AnnounceSimulatorTileSet();
    QorRunControl* RunControlIfAny() { return run_ ? &run_->Control() : nullptr; }
    // The tile set has a file of its own that still exists.
    bool TileSetHasItsFile() const;
    // The two halves of a system save: the assembly naming the tile set file
    // in use (written too when writeTileSet), or the tile set saved beside
    // the assembly, which becomes its file (`said` goes to Output once it is
    // written). Both check the tile set's file before writing the assembly.
    bool SaveSystemNamingTileSetFile(const wxString& path, bool writeTileSet);
    bool SaveSystemWithTileSetBeside(const wxString& path, const wxString& said);
    // Writes the assembly file; it becomes the assembly file only when
    // written (not after a cancel, which returns true with cancelled set).
    bool WriteAssemblyFile(const wxString& path, bool& cancelled);

    QorSpaceMutex spaceMutex_;
    std::unique_ptr<QorAppEnvironment> environment_;
    std::unique_ptr<QorContext> context_;
    std::unique_ptr<QorTileTypeSetEx> editorTileSet_;
    QorAssemblySystem system_;  // the tile assembly system in the window; swapped under spaceMutex_
    std::unique_ptr<QorSimulationRun> run_;
    // Guards the frame pointers that the posting functions read on any thread.
    std::mutex framesMutex_;
    wxFrame* simFrame_ = nullptr;
    wxFrame* editorFrame_ = nullptr;
    QorTileSetEditorLink* editorLink_ = nullptr;
    std::vector<QorAppListener*> listeners_;
    int batchDepth_ = 0;
    unsigned pendingChanges_ = 0;
    wxString startFile_;
    QorLoadReport lastLoadReport_;
    QorDiskFiles diskFiles_;
    QorFileAccess* files_ = &diskFiles_;
};

// The tile set file of a tile assembly system saved as assemblyPath: the same
// path with the extension ".tds".
wxString TileSetPathBeside(const wxString& assemblyPath);

// The problems of a load report, one a line, at most `most` of them (then how
// many more); empty without problems. For the error boxes.
wxString LoadReportText(const QorLoadReport& report, size_t most);

wxDECLARE_APP(QorApp);
