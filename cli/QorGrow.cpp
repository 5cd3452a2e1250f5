// Qor_grow: grows a tile assembly system without a display, for batch runs,
// scripting, benchmarks and checks. It drives the same engine operations as
// the simulator: the tile set named by the .tdp file, the assembly reader,
// forward steps until none can be made, and the "Entire assembly" writer.
// A limit that stops growth (the frontier limit, the coordinate limit, the
// memory budget, exhausted memory) ends the run with status 3, after the
// files are written with what grew; memory that runs out while they are
// written or checked ends it with status 3 too, never with a crash.
// --terminals searches for every terminal assembly instead of growing one
// (TerminalsCommand.h). With --lint it checks the system's tile set and seed
// instead of growing, and ends with status 4 when the check finds something.
#include "AssemblyLines.h"
#include "BatchRuns.h"
#include "ConsoleEnvironment.h"
#include "EnvironmentScope.h"
#include "FileFormats.h"
#include "GrowOptions.h"
#include "GrowOutputs.h"
#include "GrowRun.h"
#include "JsonText.h"
#include "LintOutput.h"
#include "MemoryBudget.h"
#include "SystemFiles.h"
#include "SystemLoad.h"
#include "TerminalsCommand.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileSetLint.h"
#include "TileSpace.h"
#include "WriteTarget.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <unistd.h>

namespace {

int Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "Qor_grow: %s\n", message.c_str());
    return 2;
}

// The problem that makes a file unusable, as one line.
int FailLoad(const QorLoadReport& report, const std::string& context = std::string()) {
    return Fail(context + (report.problems.empty() ? "'" + report.file + "' cannot be used"
                                                   : report.problems.front().Text()));
}

// A limit that stopped growth, as the line on standard error says it.
std::string LimitDetail(const QorGrowthEnd& end, uint64_t budget) {
    if (end.budget)
        return "the process holds " + MemorySizeText(ResidentBytes()) + " of its budget of " + MemorySizeText(budget) +
               "; --max-memory sets it";
    switch (end.stop) {
        case QorStopReason::FrontierLimit: return "32767 frontier locations or more";
        case QorStopReason::CoordinateLimit: return "a tile binds a location beyond the 32-bit coordinate range";
        case QorStopReason::MemoryExhausted: return "no memory for the next step";
        default: return "";
    }
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Where no stage could take it back: the files asked for that were
        // not finished are not written (a file already there is kept).
        std::fflush(stdout);
        std::fputs("Qor_grow: memory ran out; the run stops here, and files not yet written were not written\n",
                   stderr);
        return 3;
    }
}

namespace {

int Run(int argc, char** argv) {
    QorGrowOptions options;
    std::string error;
    if (!ParseGrowOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) return Fail(error);
    if (options.help) {
        std::fputs(GrowUsage().c_str(), stdout);
        return 0;
    }

    if (!options.maxMemory) options.maxMemory = DefaultMemoryBudget();
    QorGrowServices services(options, std::string());
    QorConsoleSink& sink = services.sink;
    sink.quiet = services.prompts.quiet = options.quiet;
    sink.debug = options.debug;
    QorEnvironmentScope environment(services.Environment());

    // Both files are read and parsed, and both targets checked, before
    // anything grows: a run is never wasted on a file that cannot be used or
    // written. Each file is read once, also for every run of a batch.
    // A batch keeps the files' texts for its runs; a single run needs them once.
    std::shared_ptr<QorFileAccess> files;
    if (options.runs)
        files = std::make_shared<QorReadOnceFiles>();
    else
        files = std::make_shared<QorDiskFiles>();
    const QorSystemRequest request{options.system, options.tileSet};
    QorLoadedSystem loaded = QorAssemblySystem::Read(request, *files);
    if (!loaded.assemblyReport.usable) return FailLoad(loaded.assemblyReport);
    const std::string tileSetPath = loaded.tileSet.path;
    if (loaded.tileSetMissing && !loaded.tileSetNamed) {
        // The tile set of the same name was only a guess: the first line is what is wrong.
        std::string assemblyText;
        files->Read(options.system, assemblyText);
        size_t next;
        const std::string_view text = std::string_view(assemblyText).substr(ByteOrderMarkLength(assemblyText));
        QorLoadReport report;
        report.file = FullPath(options.system);
        report.AddLineProblem(1, text.substr(0, LineEnd(text, 0, next)),
                              "the first line names no tile set file (.tds), and there is no '" +
                                  FileNameOf(tileSetPath) + "' beside it",
                              "the tile set file's name on the first line, or --tileset FILE.tds");
        return FailLoad(report);
    }
    if (loaded.tileSetMissing) {
        // The file the first line names: said as a read of it says it.
        std::string ignored;
        loaded.tileSet.report = files->Read(tileSetPath, ignored);
    }
    if (!loaded.tileSet.report.usable)
        return FailLoad(loaded.tileSet.report,
                        options.tileSet.empty() ? "the tile set of '" + FullPath(options.system) + "': " : "");

    std::vector<QorKeptFile> inputs = {{options.system, "the tile assembly system this run reads"},
                                       {tileSetPath, "the tile set this run reads"}};
    for (const QorKeptFile& partner : SystemPartnersOf(options.system)) inputs.push_back(partner);
    // Neither target may be an input, a file of the system, the other target,
    // or a file that is not a plain file the user may write.
    auto targetProblem = [&](const char* option, const std::string& target, const char* otherOption,
                             const std::string& other) {
        std::vector<QorKeptFile> kept = inputs;
        if (!other.empty()) kept.push_back({other, std::string("the file ") + otherOption + " writes"});
        std::string problem = WriteTargetProblem(target, kept);
        return problem.empty() ? problem : option + (": " + problem);
    };
    if (!options.out.empty()) {
        std::string problem = targetProblem("--out", options.out, "--picture", options.picture);
        if (!problem.empty()) return Fail(problem);
        // A file named as a format that holds no system would not open as what it is.
        if (const QorFileFormat* format = FormatOfPath(options.out);
            format && !format->Abilities().writesSystem && !format->Abilities().exportsSystem)
            return Fail("--out: " + format->Name() + " hold no tile assembly system; --out writes " +
                        ExtensionList(&QorFormatAbilities::writesSystem) + " and " +
                        ExtensionList(&QorFormatAbilities::exportsSystem) + " files");
        // A .tdp file names its tile set file; a system imported from another
        // program's file has none for it to name.
        if (const QorFileFormat* input = FormatOfPath(options.system);
            input && !input->Abilities().writesSystem && !ExportsSystem(options.out))
            return Fail("--out: '" + options.system + "' is one of the " + input->Name() +
                        ", which has no tile set file (.tds) for a .tdp file to name; --out writes it as " +
                        ExtensionList(&QorFormatAbilities::exportsSystem) + ", or the window saves it as a .tdp "
                        "and .tds pair");
    }
    if (!options.picture.empty()) {
        std::string problem = targetProblem("--picture", options.picture, "--out", options.out);
        if (!problem.empty()) return Fail(problem);
    }

    // Strict, a line that cannot be used stops the run here. A batch prints
    // nothing but its JSON lines: the load's messages are those of a run,
    // which a batch keeps quiet.
    services.settings.tileSetFile = tileSetPath;
    QorGrowOptions loadOptions = options;
    // A lint prints its findings alone: what a lenient load dropped becomes its notes.
    if (options.runs || options.lint) loadOptions.quiet = sink.quiet = services.prompts.quiet = true;
    const QorSystemLoad load = ReportSystemLoad(loaded, loadOptions);
    if (load.refused) return 2;
    if (options.terminals) {
        QorAssemblySystem searched;
        searched.Install(loaded);
        return RunTerminals(searched, options, inputs);
    }
    if (options.lint) {
        // The system as read, before any step: its tile set, seed and temperatures.
        QorLintReport report = LintSystem(*loaded.space);
        for (const std::string& warning : load.warnings) report.notes.push_back("The load: " + warning);
        std::fputs((options.json ? LintJson(report) : LintText(report)).c_str(), stdout);
        std::fflush(stdout);
        return report.Clean() ? 0 : kLintFindingsStatus;
    }
    const QorGrowInputs system{files, request, tileSetPath};
    if (options.runs) {
        // The generator has a fresh seed unless one was given.
        const uint32_t first = options.seed ? *options.seed : services.random.CurrentSeed();
        loaded = QorLoadedSystem();
        return RunBatch(system, options, first, load.warnings);
    }
    QorAssemblySystem grown;
    grown.Install(loaded);
    QorTileSpace* space = &grown.Space();
    SetUpRun(*space, services, options);
    const int32_t startTiles = space->TileCount();

    const bool progress = !options.quiet && isatty(STDERR_FILENO);
    auto start = std::chrono::steady_clock::now();
    auto lastProgress = start;
    const QorGrowthEnd end = GrowSpace(grown, options, [&](uint64_t steps) {
        if (!progress) return;
        auto now = std::chrono::steady_clock::now();
        if (now - lastProgress > std::chrono::milliseconds(250)) {
            lastProgress = now;
            double seconds = std::chrono::duration<double>(now - start).count();
            std::fflush(stdout);
            std::fprintf(stderr, "\rsteps=%llu tiles=%d rate=%.0f tiles/s   ", (unsigned long long)steps,
                         space->TileCount(), seconds > 0 ? (space->TileCount() - startTiles) / seconds : 0.0);
        }
    });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) std::fprintf(stderr, "\r\033[K");
    // A limit is no end of growth: the assembly is not known to be terminal,
    // and the run says so (status 3) after saving what grew.
    const bool limited = end.Limited();
    if (end.stop == QorStopReason::MemoryExhausted) {
        // What the stages below may need more than the fit cache.
        space->TileSet().ClearFitCache();
    }

    // Each stage either finishes or says why its file or analysis was not
    // made: memory ran out (status 3; an existing file is kept) or the file
    // could not be written (status 2). The others still run, and the
    // summary lists what was not made under "incomplete".
    int status = limited ? 3 : 0;
    bool notWritten = false;
    std::vector<std::string> incomplete;
    incomplete.reserve(4);
    auto take = [&](int stageStatus, const char* option) {
        if (stageStatus == 2 || stageStatus == 3) incomplete.push_back(option);
        if (stageStatus == 2)
            notWritten = true;
        else if (stageStatus == 3 || (stageStatus == 1 && status == 0))
            status = stageStatus;
    };
    if (!options.out.empty()) take(SaveAssemblyFile(grown, options.out), "--out");
    if (!options.picture.empty()) take(DrawPictureFile(*space, options), "--picture");
    QorCheckOutcome check;
    if (options.check) {
        check = CheckLocalDeterminism(*space, end, options.quiet);
        take(check.status, "--check");
    }

    if (limited) {
        std::fflush(stdout);
        std::fprintf(stderr, "Qor_grow: growth stopped %s (%s) at step %u; the assembly grown so far is kept\n",
                     StoppedBy(end).c_str(), LimitDetail(end, *options.maxMemory).c_str(), space->CurrentStep());
    }

    double rate = seconds > 0 ? (space->TileCount() - startTiles) / seconds : 0.0;
    std::string hash;
    if (options.json) {
        // The hash walks the cells without a list of them; should even that
        // fail, the summary says so rather than the run ending without one.
        try {
            hash = JsonString(HashText(grown.Hash()));
        } catch (const std::bad_alloc&) {
            hash = "null";
            take(3, "--json");
            std::fputs("Qor_grow: --json: memory ran out while hashing the assembly\n", stderr);
        }
    }
    if (options.json) {
        std::string json = Format("{\"steps\":%u,\"tiles\":%d,\"frontier\":%zu,\"dead\":%zu,\"temperature\":%d,"
                                  "\"seed\":%u,\"seconds\":%.6f,\"tiles_per_second\":%.0f,\"terminal\":%s,"
                                  "\"hash\":%s",
                                  space->CurrentStep(), space->TileCount(), space->Frontier().Size(),
                                  space->Dead().Size(), space->Temperature(), CurrentSeed(), seconds, rate,
                                  end.terminal ? "true" : "false", hash.c_str());
        if (options.check) json += ",\"check\":" + JsonString(check.verdict);
        if (limited) json += ",\"limit\":" + JsonString(end.LimitName());
        if (!incomplete.empty()) json += ",\"incomplete\":" + JsonList(incomplete);
        if (options.lenient) json += ",\"warnings\":" + JsonList(load.warnings);
        std::printf("%s}\n", json.c_str());
    } else {
        std::printf("steps=%u tiles=%d frontier=%zu dead=%zu temperature=%d seed=%u seconds=%.3f "
                    "tiles_per_second=%.0f",
                    space->CurrentStep(), space->TileCount(), space->Frontier().Size(), space->Dead().Size(),
                    space->Temperature(), CurrentSeed(), seconds, rate);
        if (options.lenient) std::printf(" dropped_lines=%zu warnings=%zu", load.droppedLines, load.warnings.size());
        std::printf("\n");
    }
    std::fflush(stdout);
    return notWritten ? 2 : status;
}

}  // namespace
