// xgrow's tile files (.tiles): read as a tile assembly system or as a tile
// set (TilesText.h takes the text apart, TilesImport.h gives it its meaning)
// and exported from a system (TilesExport.h). An imported system has no Qor
// files of its own: the format writes no system or tile set of Qor's, so a
// save never lands on the .tiles file.
#include "AtomicFile.h"
#include "Environment.h"
#include "FileFormat.h"
#include "LoadScope.h"
#include "TextDecoding.h"
#include "TextUtil.h"
#include "TilesExport.h"
#include "TilesImport.h"
#include "TileSpace.h"

namespace {

const char kKineticExpected[] =
    "T= with a temperature above 0 for the abstract model (the editor's Load tile set... opens the tile set alone)";

// The file's text, decoded, or none with the report saying why.
std::optional<std::string> ReadText(const std::string& path, QorFileAccess& files, QorLoadReport& report) {
    // Replaces the caller's report with that of the file access, so nothing recorded in it earlier
    // survives. The import then continues with the same report.
    std::string text;
    report = files.Read(path, text);
    if (!report.usable) return std::nullopt;
    if (!DecodeToUtf8(text)) {
        report.usable = false;
        report.AddFileProblem("the text cannot be decoded", "a text file in UTF-8 or another 8-bit encoding");
        return std::nullopt;
    }
    // Dropping the byte-order mark here lets the import and LineOf both count lines from the first
    // byte.
    return text.substr(ByteOrderMarkLength(text));
}

// Holds no state of its own: each read fills a new result and each write works from its request.
// Both reads share ReadText and ImportTilesText and part ways only afterwards, since a tile set
// needs no temperature and a system does.
class QorTilesFormat : public QorFileFormat {
public:
    std::string Name() const override { return "xgrow tile files"; }
    std::vector<std::string> Extensions() const override { return {"tiles"}; }
    QorFormatAbilities Abilities() const override {
        QorFormatAbilities abilities;
        abilities.readsSystem = true;
        abilities.readsTileSet = true;
        abilities.exportsSystem = true;
        return abilities;
    }

    QorTileSetLoad ReadTileSet(const std::string& path, QorFileAccess& files) const override {
        QorTileSetLoad load;
        load.path = FullPath(path);
        const std::optional<std::string> text = ReadText(path, files, load.report);
        // Every early return hands back the report with its reason and no tile set.
        if (!text) return load;
        QorTilesSystem system = ImportTilesText(*text, path, load.report);
        if (!load.report.usable) return load;
        // The number of tile types the import gave, which is larger than the set's own count if
        // AddTileType refuses one.
        load.blocksInText = unsigned(system.tileTypes.size());
        {
            // The braces end this scope before the import's remarks are posted directly to
            // load.messages.
            QorLoadScope scope(load.messages, QorDimension::Two, load.path);
            load.tileSet = std::make_unique<QorTileTypeSet>();
            for (QorTileType& tileType : system.tileTypes) load.tileSet->AddTileType(std::move(tileType), false);
            load.tileSet->Rebuild();
        }
        for (const std::string& line : system.said) load.messages.PostOutput(line, true, false);
        return load;
    }

    QorLoadedSystem ReadSystem(const QorSystemRequest& request, QorFileAccess& files) const override {
        QorLoadedSystem loaded;
        const std::string& path = request.assemblyPath;
        loaded.assemblyPath = FullPath(path);
        const std::optional<std::string> text = ReadText(path, files, loaded.assemblyReport);
        if (!text) return loaded;
        QorTilesSystem system = ImportTilesText(*text, path, loaded.assemblyReport);
        if (!loaded.assemblyReport.usable) return loaded;
        // An absent temperature covers two cases: a T= line that gives 0, and no T= line at all.
        // temperatureLine tells them apart, being 0 when there is no line to quote.
        if (!system.temperature) {
            // Growth in the abstract model needs a temperature; the tile set
            // alone can still be opened.
            QorLoadReport& report = loaded.assemblyReport;
            const std::string problem = "the temperature is 0: the file is meant for xgrow's kinetic model";
            if (system.temperatureLine)
                report.AddLineProblem(system.temperatureLine, LineOf(*text, system.temperatureLine), problem,
                                      kKineticExpected);
            else
                report.AddFileProblem("the file gives no temperature (T=): it is meant for xgrow's kinetic model",
                                      kKineticExpected);
            // The import had found the text usable; as a system it is refused, and no space is
            // made.
            report.usable = false;
            return loaded;
        }
        // The tile set comes from the same file as the system, so it gets that path and a report
        // of success instead of being read a second time.
        QorTileSetLoad& tileSet = loaded.tileSet;
        tileSet.path = loaded.assemblyPath;
        tileSet.report.file = loaded.assemblyPath;
        tileSet.report.usable = tileSet.report.readAnything = true;
        tileSet.blocksInText = unsigned(system.tileTypes.size());
        {
            // Messages from building the empty space end up here and are dropped with the block;
            // those of the import are held separately by Place. The scope is declared after setUp,
            // so it ends first.
            QorHeldMessages setUp;
            QorLoadScope scope(setUp, QorDimension::Two, loaded.assemblyPath);
            loaded.space = std::make_unique<QorTileSpace>(QorDimension::Two);
        }
        Place(system, *loaded.space, loaded.assemblyMessages, loaded.assemblyPath);
        return loaded;
    }

    QorWriteOutcome Write(const QorWriteRequest& request, const std::string& path) const override {
        QorWriteOutcome outcome;
        if (!request.space) {
            outcome.problem = "there is no tile assembly system to write";
            return outcome;
        }
        // A refusal comes back before the target is opened, so an existing file stays as it is.
        QorTilesExport exported = TilesTextOfSystem(*request.space);
        if (!exported.problem.empty()) {
            outcome.problem = exported.problem;
            return outcome;
        }
        QorAtomicFile file(path);
        outcome.opened = file.IsOpen();
        // Each step runs only if the one before succeeded, so an incomplete text is never
        // committed.
        outcome.written = file.IsOpen() && file.Write(exported.text) && file.Commit();
        if (!outcome.written) {
            outcome.problem = file.Problem();
            return outcome;
        }
        outcome.items = exported.tileTypes;
        // Changed names and colours are mentioned only once the file is really written.
        for (const std::string& line : exported.said) PostOutputMessage(line, true);
        return outcome;
    }

private:
    // The tile set, temperature and seed into the new space, with what the
    // import says held for the caller.
    static void Place(QorTilesSystem& system, QorTileSpace& space, QorHeldMessages& messages, const std::string& path) {
        // Set up first, so that whatever the steps below post is held in messages.
        QorLoadScope scope(messages, QorDimension::Two, path);
        for (QorTileType& tileType : system.tileTypes) space.TileSet().AddTileType(std::move(tileType), false);
        space.TileSet().Rebuild();
        space.ResetSpace(false);
        space.SetTemperatureProgram({}, UINT32_MAX);
        // The temperature must be present, which ReadSystem has checked; dereferencing an empty
        // one would be undefined.
        space.ChangeTemperature(*system.temperature);
        // The seed can lie far from the origin: a file exported by Qor puts it at x = 128, y =
        // -128. The space is made to cover that cell before the seed is set and loaded.
        space.GrowToInclude(system.seed.at);
        const Location anchor = system.seed.at;
        space.SetSeedList({system.seed}, anchor);
        space.LoadSeed();
        PostOutputMessage("Imported '" + path +
                              "' (an xgrow tile file) as a new untitled tile assembly system; saving it writes "
                              "Qor's own files.\n",
                          true);
        for (const std::string& line : system.said) PostOutputMessage(line, true);
    }

    static std::string LineOf(std::string_view text, size_t line) {
        size_t at = 0, next = 0;
        for (size_t n = 1; n < line && at < text.size(); ++n) {
            LineEnd(text, at, next);
            at = next;
        }
        return std::string(text.substr(at, LineEnd(text, at, next) - at));
    }
};

}  // namespace

const QorFileFormat& TilesFileFormat() {
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // callers that store it.
    static const QorTilesFormat format;
    return format;
}
