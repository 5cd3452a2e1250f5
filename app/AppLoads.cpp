// The application's loads of tile sets, assemblies and tile assembly systems.
// A load first reads its files in full into objects of its own, with the
// engine's messages and boxes held back, and looks at the load report: only
// files without a single problem replace the editor's tile set, the tile
// space and the file names, and then the load runs and announces itself as
// always. A load that fails changes nothing and says what failed (the file,
// the line, what was expected there) in the Output pane; LastLoadReport()
// keeps it for the frames' error boxes.
#include "AppEnvironment.h"
#include "QorApp.h"

#include "SystemFiles.h"
#include "TileSetFormat.h"

#include <wx/convauto.h>

namespace {
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Reads a tile set file as the editor takes it: text in UTF-8 as it is, other
// encodings (a UTF-16 byte-order mark, 8-bit text) converted to UTF-8, which
// the tile set holds.
QorLoadReport ReadTileSetText(const std::string& path, std::string& text) {
    std::string bytes;
    QorLoadReport report = ReadTextFile(path, bytes);
    if (!report.usable) return report;
    text = bytes;
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (wxString::FromUTF8(bytes.data(), bytes.size()).empty() || first == 0xFE || first == 0xFF) {
        wxString converted(bytes.data(), wxConvAuto(wxFONTENCODING_ISO8859_1), bytes.size());
        if (converted.empty()) {
            report.usable = false;
            report.AddFileProblem("the text cannot be decoded", "a text file in UTF-8 or another 8-bit encoding");
            return report;
        }
        text = converted.utf8_string();
    }
    return report;
}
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

QorLoadReport QorApp::CheckTileSetFile(const wxString& path, std::string& text, QorTileTypeSet& into) {
    QorLoadReport report = ReadTileSetText(Utf8(path), text);
    if (!report.usable) return report;
    QorAppEnvironment::Quiet quiet(*environment_);
    return into.LoadTileTypes(text, Utf8(path));
}

QorLoadReport QorApp::CheckAssemblyFile(const wxString& path, const QorTileTypeSet& tileSet, int dimension) {
    QorAppEnvironment::Quiet quiet(*environment_);
    QorTileSpace candidate(dimension);
    candidate.TileSet().CopyTileTypes(tileSet);
    candidate.ReadAssembly(Utf8(path));
    return candidate.LastLoadReport();
}

bool QorApp::LoadTileSetIntoEditor(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    std::string text;
    QorTileTypeSet candidate;
    QorLoadReport report = CheckTileSetFile(path, text, candidate);
    if (!report.Ok()) return LoadFailed(std::move(report));
    AnnounceEditorLoad(CountTileTypesInText(text));
    context_->tileSetFile = wxFileName(path);
    editorTileSet_->LoadTileTypes(text, Utf8(path));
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

bool QorApp::CheckSystemFiles(const wxString& tileSetPath, const wxString& assemblyPath) {
    std::string text;
    QorTileTypeSet tileSet;
    QorLoadReport report = CheckTileSetFile(tileSetPath, text, tileSet);
    if (!report.Ok()) return LoadFailed(std::move(report));
    report = CheckAssemblyFile(assemblyPath, tileSet, TileSetIsThreeDimensional(tileSet) ? 3 : 2);
    if (!report.Ok()) return LoadFailed(std::move(report));
    return true;
}

bool QorApp::LoadQor(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    QorTileSetLookup lookup = FindTileSetOfAssembly(Utf8(path));
    if (!lookup.report.usable) return LoadFailed(std::move(lookup.report));
    // Full paths without "." or ".." steps: a relative tile set line
    // ("../sets/a.tds") becomes the tile set file's own name.
    const wxString tileSet = wxString::FromUTF8(FullPath(lookup.tileSetPath));
    const wxString assembly = wxString::FromUTF8(FullPath(Utf8(path)));
    if (!CheckSystemFiles(tileSet, assembly)) return false;
    return LoadTileSetIntoEditor(tileSet) && LoadTileSetIntoSimulator() && LoadAssembly(assembly);
}

bool QorApp::ReloadTileAssemblySystem() {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    if (!context_->HasAssemblyFile() || !context_->HasTileSetFile()) return false;
    if (!CheckSystemFiles(context_->tileSetFile.GetFullPath(), context_->assemblyFile.GetFullPath())) return false;
    return ReloadTileSetIntoEditor() && LoadTileSetIntoSimulator() && ReloadAssembly();
}

bool QorApp::LoadAssembly(const wxString& path) {
    ChangeBatch batch(*this);
    lastLoadReport_ = QorLoadReport();
    QorRunPause pause(RunControlIfAny());
    QorLoadReport report = CheckAssemblyFile(path, tileSpace_->TileSet(), tileSpace_->Dimension());
    if (!report.Ok()) return LoadFailed(std::move(report));
    Changed(ChangedSpace);
    if (!tileSpace_->ReadAssembly(Utf8(path))) return LoadFailed(tileSpace_->LastLoadReport());
    context_->assemblyFile = wxFileName(path);
    AnnounceTileSpaceLoaded();
    Changed(ChangedFileNames);
    return true;
}

bool QorApp::ReloadAssembly() {
    if (!context_->HasAssemblyFile()) return false;
    return LoadAssembly(context_->assemblyFile.GetFullPath());
}
