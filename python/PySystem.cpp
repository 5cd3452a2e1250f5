/*
 * The factories Load, FromTileSet and FromTexts differ in how they fill a store of files; each
 * then hands it with a request to the private Read. That loads once, turns what went wrong into a
 * thrown failure or into warnings, and copies out the names, temperature and dimension. The loaded
 * space is dropped when Read returns, so Lint loads again through the same store. Apart from the
 * latest run, which has its own mutex, no field of a system is set after Read has filled it in.
 */
#include "PySystem.h"

#include "EnvironmentScope.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <filesystem>

namespace {

// The line break goes in only once there is text before it: problems a and b give "a\nb", and an
// empty list gives an empty text.
std::string Joined(const std::vector<QorLoadProblem>& problems) {
    std::string text;
    for (const QorLoadProblem& problem : problems) text += (text.empty() ? "" : "\n") + problem.Text();
    return text;
}

// The first problems of a report, or one saying the file cannot be used.
std::vector<QorLoadProblem> ProblemsOf(const QorLoadReport& report) {
    if (!report.problems.empty()) return report.problems;
    // Keeps a failure from having an empty problem list when a report is unusable without saying
    // why.
    return {QorLoadProblem{report.file, 0, "", "the file cannot be used", ""}};
}

}  // namespace

// The base is initialized before the member, so Joined reads the list before it is moved from.
QorPyLoadFailure::QorPyLoadFailure(std::vector<QorLoadProblem> found)
    : std::runtime_error(Joined(found)), problems(std::move(found)) {}

std::shared_ptr<QorPySystem> QorPySystem::Read(std::shared_ptr<QorRecordedFiles> files,
                                               const QorSystemRequest& request, bool lenient) {
    // The load sees an environment of its own, as a run does: nothing it
    // posts reaches the caller's, and the dimension is the tile set's.
    QorRunServices services(QorRunOptions{}, std::string());
    const QorEnvironment environment = services.Environment();
    // Declared last, so the scope ends first, while the services and the environment it was given
    // still exist.
    QorThreadEnvironmentScope scope(environment);
    QorLoadedSystem loaded = QorAssemblySystem::Read(request, *files);
    if (!loaded.assemblyReport.usable) throw QorPyLoadFailure(ProblemsOf(loaded.assemblyReport));
    const std::string tileSetPath = loaded.tileSet.path;
    if (loaded.tileSetMissing && !loaded.tileSetNamed) {
        // The tile set of the same name was only a guess: the first line is what is wrong.
        std::string text;
        files->Read(request.assemblyPath, text);
        QorLoadReport report;
        report.file = FullPath(request.assemblyPath);
        // Without a line break find_first_of gives npos and the whole text is taken; "abc\r\nxyz"
        // gives "abc".
        report.AddLineProblem(1, std::string_view(text).substr(0, text.find_first_of("\r\n")),
                              "the first line names no tile set file (.tds), and there is no '" +
                                  std::filesystem::path(tileSetPath).filename().string() + "' beside it",
                              "the tile set file's name on the first line, or tileset=FILE.tds");
        throw QorPyLoadFailure(report.problems);
    }
    if (loaded.tileSetMissing) {
        std::string ignored;
        // Read for its report, not its bytes: the report says why the file could not be had.
        throw QorPyLoadFailure(ProblemsOf(files->Read(tileSetPath, ignored)));
    }
    if (!loaded.tileSet.report.usable) throw QorPyLoadFailure(ProblemsOf(loaded.tileSet.report));

    std::vector<QorLoadProblem> found;
    for (const QorLoadReport* report : {&loaded.tileSet.report, &loaded.assemblyReport})
        found.insert(found.end(), report->problems.begin(), report->problems.end());
    found.insert(found.end(), loaded.assemblyReport.notes.begin(), loaded.assemblyReport.notes.end());
    if (!lenient && !found.empty()) throw QorPyLoadFailure(found);
    // A lenient load can pass the check above and still have no space to take names and
    // temperature from.
    if (!loaded.space) throw QorPyLoadFailure(ProblemsOf(loaded.assemblyReport));

    std::shared_ptr<QorPySystem> system(new QorPySystem());
    system->files_ = files;
    system->inputs_ = QorGrowInputs{files, request, tileSetPath};
    system->lenient_ = lenient;
    for (const QorLoadProblem& problem : found) system->warnings_.push_back(problem.Text());
    const QorTileTypeSet& tileSet = loaded.space->TileSet();
    // A name's position is the tile type's index, which is how terminals() turns type numbers into
    // names.
    for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i) system->names_.push_back(tileSet.TileTypeAt(i).name);
    system->temperature_ = loaded.space->Temperature();
    system->threeDimensional_ = loaded.tileSet.dimension == QorDimension::Three;
    return system;
}

std::shared_ptr<QorPySystem> QorPySystem::Load(const std::string& assemblyPath, const std::string& tileSetPath,
                                               bool lenient) {
    return Read(std::make_shared<QorRecordedFiles>(), QorSystemRequest{assemblyPath, tileSetPath}, lenient);
}

std::shared_ptr<QorPySystem> QorPySystem::FromTileSet(const std::string& tileSetPath,
                                                      const std::vector<QorPySeedTile>& seeds, int temperature,
                                                      bool lenient) {
    const std::filesystem::path tileSet(FullPath(tileSetPath));
    // For /d/a.tds this gives "/d/a (seed given in Python).tdp", which serves as a key in the
    // store; no such file is written.
    const std::string assemblyPath =
        (tileSet.parent_path() / (tileSet.stem().string() + " (seed given in Python).tdp")).string();
    std::string text = tileSet.string() + "\nTemperature=" + std::to_string(temperature) + "\n";
    // A z of 0 is left out: A at (1, 2, 0) becomes "A 1 2", and at (1, 2, -1) it becomes "A 1 2
    // -1".
    for (const QorPySeedTile& tile : seeds)
        text += tile.name + " " + std::to_string(tile.x) + " " + std::to_string(tile.y) +
                (tile.z ? " " + std::to_string(tile.z) : std::string()) + "\n";
    auto files = std::make_shared<QorRecordedFiles>();
    files->Put(assemblyPath, text);
    return Read(files, QorSystemRequest{assemblyPath, tileSet.string()}, lenient);
}

std::shared_ptr<QorPySystem> QorPySystem::FromTexts(const QorSystemRequest& request,
                                                    std::map<std::string, std::string> texts,
                                                    std::map<std::string, bool> existing, bool lenient) {
    auto files = std::make_shared<QorRecordedFiles>();
    files->Seal(std::move(texts), std::move(existing));
    return Read(files, request, lenient);
}

QorLintReport QorPySystem::Lint() const {
    QorRunServices services(QorRunOptions{}, std::string());
    const QorEnvironment environment = services.Environment();
    QorThreadEnvironmentScope scope(environment);
    QorLoadedSystem loaded = QorAssemblySystem::Read(inputs_.request, *files_);
    if (!loaded.space) throw QorPyLoadFailure(ProblemsOf(loaded.assemblyReport));
    return LintSystem(*loaded.space);
}

void QorPySystem::SetLatestRun(std::shared_ptr<QorPyRun> run) {
    std::lock_guard<std::mutex> lock(latestMutex_);
    latest_ = std::move(run);
}

std::shared_ptr<QorPyRun> QorPySystem::LatestRun() const {
    // The pointer is copied under the lock, so the caller's run stays alive even if another grow()
    // replaces it right after.
    std::lock_guard<std::mutex> lock(latestMutex_);
    return latest_;
}
