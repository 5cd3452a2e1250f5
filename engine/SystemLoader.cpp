#include "SystemLoader.h"

#include "AssemblyLines.h"
#include "AssemblyText.h"
#include "EnvironmentScope.h"
#include "SystemFiles.h"
#include "TextDecoding.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <cstdio>
#include <string_view>

namespace {

// The settings a load sees: those installed, with the dimension mode and the
// tile set file of what is being loaded. Setting the dimension mode changes
// nothing outside the load.
class QorLoadSettings : public QorEngineSettings {
public:
    QorLoadSettings(const QorEngineSettings* outer, QorDimension dimension, std::string tileSetFile)
        : outer_(outer), dimension_(dimension), tileSetFile_(std::move(tileSetFile)) {}
    QorDimension DimensionMode() const override { return dimension_; }
    void SetDimensionMode(QorDimension dimension) override { dimension_ = dimension; }
    bool ConcentrationsInUse() const override { return outer_ && outer_->ConcentrationsInUse(); }
    bool ReportNondeterminism() const override { return outer_ && outer_->ReportNondeterminism(); }
    bool Report1stCondLD() const override { return outer_ && outer_->Report1stCondLD(); }
    bool MaximizeTileAdditions() const override { return outer_ && outer_->MaximizeTileAdditions(); }
    // Empty: the installed settings' tile set file (an assembly loaded onto the tile set in use).
    std::string TileSetFileName() const override {
        if (!tileSetFile_.empty()) return tileSetFile_;
        return outer_ ? outer_->TileSetFileName() : std::string("untitled.tds");
    }

private:
    const QorEngineSettings* outer_;
    QorDimension dimension_;
    std::string tileSetFile_;
};

// The calling thread's environment for the length of a load: messages and
// boxes held, the load's settings.
class QorLoadScope {
public:
    QorLoadScope(QorHeldMessages& messages, QorDimension dimension, const std::string& tileSetFile)
        : settings_(CurrentEnvironment().settings, dimension, tileSetFile),
          environment_(WithLoadParts(CurrentEnvironment(), messages, settings_)),
          scope_(environment_) {}

private:
    static QorEnvironment WithLoadParts(QorEnvironment environment, QorHeldMessages& messages,
                                        QorLoadSettings& settings) {
        environment.messages = &messages;
        environment.prompts = &messages;
        environment.settings = &settings;
        return environment;
    }
    QorLoadSettings settings_;
    QorEnvironment environment_;
    QorThreadEnvironmentScope scope_;
};

// Parses text into set (indexed for two dimensions first, again for three
// when the set calls for them) and fills in load's report, block count and
// dimension.
void ParseTileSetInto(QorTileTypeSet& set, const std::string& text, const std::string& sourcePath,
                      QorTileSetLoad& load) {
    load.report = CheckTileSetText(text, sourcePath);
    if (!load.report.usable) return;
    load.blocksInText = CountTileTypesInText(text);
    {
        QorLoadScope scope(load.messages, QorDimension::Two, load.path);
        load.report = ReadTileSetText(set, text, sourcePath);
    }
    load.dimension = TileSetDimension(set);
}

bool DecodeOrReport(std::string& text, QorLoadReport& report) {
    if (DecodeToUtf8(text)) return true;
    report.usable = false;
    report.AddFileProblem("the text cannot be decoded", "a text file in UTF-8 or another 8-bit encoding");
    return false;
}

// Parses the assembly text into the space (whose tile set is in place) and
// keeps the report and messages.
void ParseAssemblyInto(QorLoadedSystem& system, const std::string& text, const std::string& sourcePath) {
    QorLoadScope scope(system.assemblyMessages, system.space->Dimension(), system.tileSet.path);
    system.assemblyReport = ReadAssemblyText(*system.space, text, sourcePath);
}

const QorLoadReport kNoFailure{};

}  // namespace

bool QorLoadedSystem::Usable() const { return assemblyReport.usable && tileSet.report.usable && space; }

bool QorLoadedSystem::Ok() const { return Usable() && assemblyReport.problems.empty() && tileSet.report.problems.empty(); }

const QorLoadReport& QorLoadedSystem::Failure() const {
    if (!assemblyReport.usable) return assemblyReport;
    if (!tileSet.report.usable) return tileSet.report;
    if (!tileSet.report.problems.empty()) return tileSet.report;
    if (!assemblyReport.problems.empty()) return assemblyReport;
    return kNoFailure;
}

QorTileSetLoad ParseTileSetText(const std::string& text, const std::string& sourcePath) {
    QorTileSetLoad load;
    load.path = FullPath(sourcePath);
    auto set = std::make_unique<QorTileTypeSet>();
    ParseTileSetInto(*set, text, sourcePath, load);
    if (!load.report.usable) return load;
    if (IsThreeD(load.dimension)) {
        QorLoadScope scope(load.messages, QorDimension::Three, load.path);
        set->Rebuild();
    }
    load.tileSet = std::move(set);
    return load;
}

QorTileSetLoad LoadTileSetFile(const std::string& path, QorFileAccess& files) {
    std::string text;
    QorLoadReport report = files.Read(path, text);
    if (!report.usable || !DecodeOrReport(text, report)) {
        QorTileSetLoad load;
        load.path = FullPath(path);
        load.report = std::move(report);
        return load;
    }
    return ParseTileSetText(text, path);
}

std::string TileSetPathInText(const std::string& tdpPath, const std::string& text, QorFileAccess& files,
                              bool* named) {
    // The name stands on the first line; a longer head than any path is not looked at.
    const std::string name = TileSetNameInHead(std::string_view(text).substr(0, 4096));
    if (named) *named = !name.empty();
    const std::string directory = DirectoryOf(tdpPath);
    if (name.empty()) return JoinPath(directory, ReplaceAll(FileNameOf(tdpPath), ".tdp", ".tds"));
    // As written (a relative name from the .tdp file's folder), then the bare
    // file name beside the .tdp file, which is where a pair of files that
    // moved together, or one written with the bare name, keeps it.
    const std::string asWritten = name[0] == '/' ? name : JoinPath(directory, name);
    const std::string beside = JoinPath(directory, FileNameOf(name));
    return !files.Exists(asWritten) && files.Exists(beside) ? beside : asWritten;
}

QorLoadedSystem LoadTileAssemblySystem(const QorSystemRequest& request, QorFileAccess& files) {
    QorLoadedSystem system;
    system.assemblyPath = FullPath(request.assemblyPath);
    std::string text;
    system.assemblyReport = files.Read(request.assemblyPath, text);
    if (system.assemblyReport.usable && DecodeOrReport(text, system.assemblyReport))
        system.assemblyReport = CheckAssemblyText(text, request.assemblyPath);
    if (!system.assemblyReport.usable) return system;

    std::string tileSetPath = request.tileSetPath;
    if (tileSetPath.empty()) tileSetPath = TileSetPathInText(request.assemblyPath, text, files, &system.tileSetNamed);
    QorTileSetLoad& tileSet = system.tileSet;
    tileSet.path = FullPath(tileSetPath);
    if (request.tileSetPath.empty() && !files.Exists(tileSetPath)) {
        system.tileSetMissing = true;
        tileSet.report.file = tileSet.path;
        tileSet.report.problems.push_back(QorLoadProblem{
            tileSet.path, 0, std::string(),
            system.tileSetNamed ? "the tile set file that '" + system.assemblyPath + "' names does not exist"
                                : "'" + system.assemblyPath +
                                      "' names no tile set file, and there is no tile set file of its name beside it",
            "the tile set file (.tds) of the tile assembly system"});
        return system;
    }
    std::string tileSetText;
    tileSet.report = files.Read(tileSetPath, tileSetText);
    if (!tileSet.report.usable || !DecodeOrReport(tileSetText, tileSet.report)) return system;

    // The tile set goes straight into the new space: nothing is copied. What
    // making the space says (its reset) is not the load's to say.
    QorHeldMessages setUp;
    {
        QorLoadScope scope(setUp, QorDimension::Two, tileSet.path);
        system.space = std::make_unique<QorTileSpace>(QorDimension::Two);
    }
    ParseTileSetInto(system.space->TileSet(), tileSetText, tileSetPath, tileSet);
    if (!tileSet.report.usable) {
        system.space.reset();
        return system;
    }
    tileSetText = std::string();
    if (IsThreeD(tileSet.dimension)) {
        QorLoadScope scope(setUp, QorDimension::Three, tileSet.path);
        system.space->SetDimension(QorDimension::Three);
    }
    ParseAssemblyInto(system, text, request.assemblyPath);
    return system;
}

QorLoadedSystem LoadAssemblyOnto(const std::string& assemblyPath, const QorTileTypeSet& tileSet,
                                 QorDimension dimension, QorFileAccess& files) {
    QorLoadedSystem system;
    system.assemblyPath = FullPath(assemblyPath);
    system.tileSet.report.usable = true;
    system.tileSet.dimension = dimension;
    std::string text;
    system.assemblyReport = files.Read(assemblyPath, text);
    if (system.assemblyReport.usable && DecodeOrReport(text, system.assemblyReport))
        system.assemblyReport = CheckAssemblyText(text, assemblyPath);
    if (!system.assemblyReport.usable) return system;
    {
        QorHeldMessages setUp;
        QorLoadScope scope(setUp, system.tileSet.dimension, system.tileSet.path);
        system.space = std::make_unique<QorTileSpace>(system.tileSet.dimension);
        system.space->TileSet().CopyTileTypes(tileSet);
    }
    ParseAssemblyInto(system, text, assemblyPath);
    return system;
}

std::string TileSetPathForAssembly(const std::string& tdpPath) {
    // Enough of the head for the longest path a system takes.
    std::string head(4096, '\0');
    std::FILE* file = std::fopen(tdpPath.c_str(), "rb");
    head.resize(file ? std::fread(head.data(), 1, head.size(), file) : 0);
    if (file) std::fclose(file);
    QorDiskFiles disk;
    return TileSetPathInText(tdpPath, head, disk);
}
