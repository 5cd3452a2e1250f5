/*
 * Keeps the program's settings in one per-user wxFileConfig store and gives the process access to
 * the current context through a static pointer. Loading copies the stored keys into fields, with a
 * default for each missing key, and the rest of the program works on those fields. Saving takes
 * the window geometry from the live frames, writes the fields back under the same keys and flushes
 * the store to disk. Loading has to come first, since a save stores whatever the fields hold.
 */
#include "QorContext.h"

#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {
QorContext* g_context = nullptr;

wxString ConfigHome() {
    wxString home;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask: "conf" falls
    // through to .config in the home directory, "/srv/conf" is used.
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && !home.empty() && wxFileName(home + "/").IsAbsolute())
        return home;
    return wxGetHomeDir() + "/.config";
}
}  // namespace

// Static, so that OnInit can test for the file before a context exists and recognise a first
// start.
wxString QorContext::StorePath() { return ConfigHome() + "/Qor/Qor.conf"; }

QorContext::QorContext()
    : wxFileConfig("Qor", wxEmptyString, StorePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE) {
    // Values are stored as written: no environment-variable expansion of paths.
    SetExpandEnvVars(false);
    g_context = this;
}

QorContext::~QorContext() {
    // Nothing is written behind the user's back: only SaveSettings writes.
    DisableAutoSave();
    // Cleared only by the context that is registered, so destroying an older one leaves a newer
    // one reachable.
    if (g_context == this) g_context = nullptr;
}

// Needs a live context; Exists tells whether there is one.
QorContext& QorContext::Get() { return *g_context; }
bool QorContext::Exists() { return g_context != nullptr; }

// Only the name is compared with the untitled one, whatever the folder. SaveSettings turns
// "untitled.tds" into an absolute path, and after the next load that must still count as having no
// file.
bool QorContext::HasFile(const wxFileName& file, const wxString& untitled) {
    if (file.GetFullName() == untitled) return false;
    return file.HasName() || file.HasExt() || file.GetDirCount() > 0 || file.IsAbsolute();
}

std::string QorContext::TileSetFileName() const { return tileSetFile.GetFullPath().utf8_string(); }

wxColour QorContext::BackgroundColour() const { return bgColour.IsOk() ? bgColour : wxColour(0xF3, 0xF7, 0x7D); }
wxColour QorContext::DefaultTileColour() const { return tileColour.IsOk() ? tileColour : *wxWHITE; }
wxColour QorContext::DefaultTextColour() const { return textColour.IsOk() ? textColour : *wxBLACK; }

// The fallback serves a missing key only. A malformed entry such as "#FFF" gives an invalid
// colour, for which the accessors above substitute their defaults.
wxColour QorContext::ReadColour(const wxString& key, const wxString& fallback) {
    wxString text = Read(key, fallback);
    wxColour colour;
    // Only the stored form "#RRGGBB" is accepted; anything else leaves it unset.
    if (text.length() == 7 && text[0] == '#' && text.Mid(1).find_first_not_of("0123456789abcdefABCDEF") == wxString::npos)
        colour.Set(text);
    return colour;
}

void QorContext::ReadPlacement(WindowPlacement& p) {
    // LocX alone tells whether a placement was ever saved; the reads below cannot, because they
    // fall back on the values already in p.
    p.stored = HasEntry(p.prefix + "LocX");
    p.x = int(ReadLong(p.prefix + "LocX", p.x));
    p.y = int(ReadLong(p.prefix + "LocY", p.y));
    p.width = int(ReadLong(p.prefix + "SizeX", p.width));
    p.height = int(ReadLong(p.prefix + "SizeY", p.height));
    p.visible = ReadBool(p.prefix + "Vis", true);
    p.maximized = ReadBool(p.prefix + "Maxd", false);
}

void QorContext::LoadSettings() {
    dimension = DimensionFromModeValue(ReadLong("dimMode", 0));
    tileSetFile = wxFileName(Read("tdsFile", "untitled.tds"));
    assemblyFile = wxFileName(Read("tdpFile", "untitled.tdp"));
    bgColour = ReadColour("bgColor", "#F3F77D");
    tileColour = ReadColour("tileColor", "#FFFFFF");
    textColour = ReadColour("textColor", "#000000");
    simDisplayMask = int(ReadLong("simTileDisplayMask", 15));
    editorDisplayMask = int(ReadLong("editorTileDisplayMask", 15));
    simLayout = Read("simFramePersp", wxString());
    editorLayout = Read("editorFramePersp", wxString());
    ReadPlacement(simPlacement);
    ReadPlacement(editorPlacement);
    useEditor = ReadBool("useEditor", true);
    debugMsgs = ReadBool("debugMsgs", false);
    reportNondeterminism = ReadBool("reportNondeterminism", false);
    report1stCondLD = ReadBool("report1stCondLD", false);
    maximizeTileAdditions = ReadBool("maximizeTileAdditions", false);
    followGrowth = ReadBool("followGrowth", true);
    colourByStep = ReadBool("colourByStep", false);
    // Oldest first, so that the newest ends at the top.
    for (int i = int(recentFiles.GetMaxFiles()); i >= 1; --i) {
        wxString file = Read(wxString::Format("recentFile%d", i), wxString());
        if (!file.empty()) recentFiles.AddFileToHistory(file);
    }
    // SaveSettingsIfLoaded writes nothing until this is set, so an early exit cannot replace the
    // stored settings with defaults.
    settingsLoaded = true;
}

void QorContext::WritePlacement(WindowPlacement& p) {
    if (!p.frame) {
        // Without a frame the last known position, size and maximized state are written again.
        p.visible = false;
    } else {
        p.visible = p.frame->IsShown();
        // Taken before the frame is restored below, so that Maxd still records true.
        p.maximized = p.frame->IsMaximized();
        // The stored position and size are the normal (not maximized) ones.
        if (p.maximized) p.frame->Maximize(false);
        if (p.maximized && !p.normalRect.IsEmpty()) {
            p.x = p.normalRect.x;
            p.y = p.normalRect.y;
            p.width = p.normalRect.width;
            p.height = p.normalRect.height;
        } else {
            p.frame->GetPosition(&p.x, &p.y);
            p.frame->GetSize(&p.width, &p.height);
        }
    }
    Write(p.prefix + "LocX", long(p.x));
    Write(p.prefix + "LocY", long(p.y));
    Write(p.prefix + "SizeX", long(p.width));
    Write(p.prefix + "SizeY", long(p.height));
    Write(p.prefix + "Vis", p.visible);
    Write(p.prefix + "Maxd", p.maximized);
}

// Resolves a relative name against the current working directory, so that a later start from
// another directory finds the same file.
static void MakeAbsolute(wxFileName& file) {
    if (file.IsAbsolute()) return;
    file.Normalize(wxPATH_NORM_TILDE | wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
}

bool QorContext::SaveSettings(const wxString& simPerspective, const wxString* editorPerspective) {
    MakeAbsolute(tileSetFile);
    MakeAbsolute(assemblyFile);
    Write("tdsFile", tileSetFile.GetFullPath());
    Write("tdpFile", assemblyFile.GetFullPath());
    Write("dimMode", ModeValueOfDimension(dimension.load()));
    // Written as "#RRGGBB", the one form ReadColour accepts. An unset colour is stored as its
    // default, which also replaces a malformed entry.
    Write("bgColor", BackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).Upper());
    Write("tileColor", DefaultTileColour().GetAsString(wxC2S_HTML_SYNTAX).Upper());
    Write("textColor", DefaultTextColour().GetAsString(wxC2S_HTML_SYNTAX).Upper());
    Write("simTileDisplayMask", long(simDisplayMask.load()));
    Write("editorTileDisplayMask", long(editorDisplayMask.load()));
    WritePlacement(simPlacement);
    WritePlacement(editorPlacement);
    // The application passes simLayout itself, so this can be a harmless self-assignment.
    simLayout = simPerspective;
    Write("simFramePersp", simLayout);
    // Null means there is no editor frame; the layout stored earlier then stays.
    if (editorPerspective) {
        editorLayout = *editorPerspective;
        Write("editorFramePersp", editorLayout);
    }
    Write("useEditor", useEditor);
    Write("debugMsgs", debugMsgs.load());
    Write("reportNondeterminism", reportNondeterminism.load());
    Write("report1stCondLD", report1stCondLD.load());
    Write("maximizeTileAdditions", maximizeTileAdditions.load());
    Write("followGrowth", followGrowth);
    Write("colourByStep", colourByStep.load());
    for (int i = 1; i <= int(recentFiles.GetMaxFiles()); ++i) {
        const wxString key = wxString::Format("recentFile%d", i);
        // Key 1 holds the newest file, history index 0. With three files and room for nine, keys 1
        // to 3 are written and 4 to 9 deleted, or old entries would return at the next load.
        if (size_t(i) <= recentFiles.GetCount())
            Write(key, recentFiles.GetHistoryFile(size_t(i - 1)));
        else
            DeleteEntry(key, false);
    }
    // The store's folder may not exist yet on a first run.
    wxFileName::Mkdir(wxFileName(StorePath()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Until here the values changed only in memory; a store that cannot be written shows in this
    // result.
    return Flush();
}

bool QorContext::DeleteAllStored() {
    // Empties the in-memory copy of the store and removes the file; the fields
    // keep their values.
    return DeleteAll();
}
