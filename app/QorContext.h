// The one settings object: every stored setting with its default, the current
// tile set and assembly file names, and the run-time flags the engine reads.
// It is also the settings store: a per-user wxFileConfig file,
// $XDG_CONFIG_HOME/Qor/Qor.conf (default ~/.config/Qor/Qor.conf), every key in
// its root group. Settings are read once at start and written only at a
// confirmed exit.
#pragma once
#include "Breakpoints.h"
#include "EngineSettings.h"

#include <wx/colour.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <atomic>

// Where one main frame sits on the screen; keys are the prefix followed by
// "LocX", "LocY", "SizeX", "SizeY", "Vis", "Maxd".
struct WindowPlacement {
    wxFrame* frame = nullptr;  // non-owning; empty while the frame does not exist
    wxString prefix;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    bool maximized = false;
    // The frame's last position and size while it was not maximized; its
    // frame keeps it up to date, because a maximized frame that is restored
    // reports its normal size only later (on GTK).
    wxRect normalRect;
    bool stored = false;  // read from the settings, not the default
};

class QorContext : public wxFileConfig, public QorEngineSettings {
public:
    // Opens (the file is created on the first save) the per-user store and
    // makes this the process's settings object.
    QorContext();
    ~QorContext() override;

    // The process's settings object; only valid while one exists.
    static QorContext& Get();
    static bool Exists();
    // Full path of the store file, following XDG_CONFIG_HOME.
    static wxString StorePath();

    // The simulator's first window shows the toolbar, the status line and the
    // "Tile Type" pane whole on a 1280 x 1024 screen.
    WindowPlacement simPlacement{nullptr, "simWin", 20, 20, 1000, 760, true, false, wxRect()};
    WindowPlacement editorPlacement{nullptr, "editorWin", 320, 20, 700, 700, true, false, wxRect()};
    std::atomic<QorDimension> dimension{QorDimension::Two};  // stored as 0 (2-D) or 1 (3-D)
    std::atomic<int> enhancementsEnabled{1};   // 0 while the editor's set is very large
    const int largeTileSetThreshold = 500;
    std::atomic<int> concentrationMode{0};     // 1: concentrations weight the choice
    wxFileName tileSetFile{"untitled.tds"};
    wxFileName assemblyFile{"untitled.tdp"};
    wxString simLayout;     // docking perspectives
    wxString editorLayout;
    wxColour bgColour;      // not IsOk() while unset
    wxColour tileColour;
    wxColour textColour;
    std::atomic<int> simDisplayMask{15};
    std::atomic<int> editorDisplayMask{15};
    bool useEditor = true;
    std::atomic<bool> debugMsgs{false};
    std::atomic<bool> reportNondeterminism{false};
    std::atomic<bool> report1stCondLD{false};
    std::atomic<bool> maximizeTileAdditions{true};
    std::atomic<bool> asyncDisplay{false};
    bool followGrowth = true;  // the view scrolls to the newest tile during runs
    // Tiles are shaded by the step at which they attached (StepColour.h)
    // instead of their own colours.
    std::atomic<bool> colourByStep{false};
    // The last systems, assemblies and tile sets opened or saved, newest
    // first; stored with the other settings as "recentFile1" (newest) to
    // "recentFile9".
    wxFileHistory recentFiles{9, wxID_FILE1};
    bool settingsLoaded = false;
    // The breakpoints of this run (not stored).
    BreakpointStore breakpoints;

    // Reads every key in the documented order, then sets settingsLoaded.
    void LoadSettings();
    // Writes every setting (file names made absolute first). The perspectives
    // are the frames' current docking layouts; a null editor perspective leaves
    // "editorFramePersp" unwritten (no editor frame). Returns false when the
    // store could not be written.
    bool SaveSettings(const wxString& simPerspective, const wxString* editorPerspective);
    // Removes the stored settings at once; the values in memory stay.
    bool DeleteAllStored();

    bool HasTileSetFile() const { return HasFile(tileSetFile, "untitled.tds"); }
    bool HasAssemblyFile() const { return HasFile(assemblyFile, "untitled.tdp"); }

    // Colours with their defaults applied where unset.
    wxColour BackgroundColour() const;
    wxColour DefaultTileColour() const;
    wxColour DefaultTextColour() const;

    // QorEngineSettings
    QorDimension DimensionMode() const override { return dimension.load(); }
    void SetDimensionMode(QorDimension dimension) override { this->dimension = dimension; }
    bool ConcentrationsInUse() const override { return concentrationMode.load() == 1; }
    bool ReportNondeterminism() const override { return reportNondeterminism.load(); }
    bool Report1stCondLD() const override { return report1stCondLD.load(); }
    bool MaximizeTileAdditions() const override { return maximizeTileAdditions.load(); }
    std::string TileSetFileName() const override;

private:
    static bool HasFile(const wxFileName& file, const wxString& untitled);
    void ReadPlacement(WindowPlacement& placement);
    void WritePlacement(WindowPlacement& placement);
    wxColour ReadColour(const wxString& key, const wxString& fallback);
};
