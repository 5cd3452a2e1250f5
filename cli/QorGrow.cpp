// Qor_grow: grows a tile assembly system without a display, for batch runs,
// scripting, benchmarks and checks. It drives the same engine operations as
// the simulator: the tile set named by the .tdp file, the assembly reader,
// forward steps until none can be made, and the "Entire assembly" writer.
// A limit of the engine that stops growth (the frontier limit, the
// coordinate limit, exhausted memory) ends the run with status 3, after the
// files are written with what grew.
#include "AssemblyLines.h"
#include "AssemblyPicture.h"
#include "AtomicFile.h"
#include "BatchRuns.h"
#include "ConsoleEnvironment.h"
#include "EnvironmentScope.h"
#include "GrowOptions.h"
#include "GrowRun.h"
#include "LocalDeterminism.h"
#include "SystemFiles.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileSpace.h"
#include "WriteTarget.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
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

// What a load found wrong, line by line, after the engine's own messages.
void PrintProblems(const QorLoadReport& report, bool quiet) {
    if (!quiet) std::fputs(report.Text().c_str(), stdout);
}

// What each limit of the engine is, for the line that reports it.
const char* LimitDetail(QorStopReason reason) {
    switch (reason) {
        case QorStopReason::FrontierLimit: return "32767 frontier locations or more";
        case QorStopReason::CoordinateLimit: return "a tile binds a location beyond the 32-bit coordinate range";
        case QorStopReason::MemoryExhausted: return "no memory for the next step";
        default: return "";
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c < 0x20)
            out += Format("\\u%04x", c);
        else
            out += char(c);
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    QorGrowOptions options;
    std::string error;
    if (!ParseGrowOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) return Fail(error);
    if (options.help) {
        std::fputs(GrowUsage().c_str(), stdout);
        return 0;
    }

    // Both files are read and checked, and both targets too, before anything
    // grows: a run is never wasted on a file that cannot be used or written.
    std::string assemblyText;
    QorLoadReport assemblyCheck = ReadTextFile(options.system, assemblyText);
    if (assemblyCheck.usable) assemblyCheck = CheckAssemblyText(assemblyText, options.system);
    if (!assemblyCheck.usable) return FailLoad(assemblyCheck);
    std::string tileSetPath = options.tileSet.empty() ? TileSetPathForAssembly(options.system) : options.tileSet;
    std::string tileSetText;
    QorLoadReport tileSetCheck = ReadTextFile(tileSetPath, tileSetText);
    if (tileSetCheck.usable) tileSetCheck = CheckTileSetText(tileSetText, tileSetPath);
    if (!tileSetCheck.usable)
        return FailLoad(tileSetCheck,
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
    }
    if (!options.picture.empty()) {
        std::string problem = targetProblem("--picture", options.picture, "--out", options.out);
        if (!problem.empty()) return Fail(problem);
    }

    QorGrowServices services(options, tileSetPath);
    QorConsoleSink& sink = services.sink;
    sink.quiet = services.prompts.quiet = options.quiet;
    sink.debug = options.debug;
    QorEnvironmentScope environment(services.Environment());

    // Set up as the simulator does, without printing the resets it makes on
    // the way: the tile set goes into the space, the dimension follows it.
    sink.enabled = false;
    auto space = std::make_unique<QorTileSpace>(2);
    sink.enabled = true;
    QorLoadReport tileSetReport = space->TileSet().LoadTileTypes(tileSetText, tileSetPath);
    if (!tileSetReport.usable) return FailLoad(tileSetReport);
    PrintProblems(tileSetReport, options.quiet);
    if (options.runs) {
        // The generator starts with a fresh seed unless one was given.
        const uint32_t first = options.seed ? *options.seed : services.random.CurrentSeed();
        return RunBatch({assemblyText, tileSetText, tileSetPath}, options, first);
    }
    sink.enabled = false;
    if (TileSetIsThreeDimensional(space->TileSet())) space->SetDimension(3);
    sink.enabled = true;
    services.settings.concentrations = UsesConcentrations(space->TileSet(), options);
    if (options.seed)
        services.random.SeedRandom(*options.seed, false);
    else
        services.random.SeedRandom(0, true);

    // Files written on other systems may end their lines with CR LF.
    assemblyText.erase(std::remove(assemblyText.begin(), assemblyText.end(), '\r'), assemblyText.end());
    space->ParseAssembly(assemblyText, options.system);
    PrintProblems(space->LastLoadReport(), options.quiet);
    const int32_t startTiles = space->TileCount();

    const bool progress = !options.quiet && isatty(STDERR_FILENO);
    auto start = std::chrono::steady_clock::now();
    auto lastProgress = start;
    uint64_t steps = 0;
    bool growthEnded = false;
    for (;;) {
        if (options.steps && steps >= *options.steps) break;
        if (!space->AdvanceOneStep()) {
            growthEnded = true;
            break;
        }
        ++steps;
        if (progress && (steps & 0x3FF) == 0) {
            auto now = std::chrono::steady_clock::now();
            if (now - lastProgress > std::chrono::milliseconds(250)) {
                lastProgress = now;
                double seconds = std::chrono::duration<double>(now - start).count();
                std::fflush(stdout);
                std::fprintf(stderr, "\rsteps=%llu tiles=%d rate=%.0f tiles/s   ", (unsigned long long)steps,
                             space->TileCount(), seconds > 0 ? (space->TileCount() - startTiles) / seconds : 0.0);
            }
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) std::fprintf(stderr, "\r\033[K");
    // A limit of the engine is no end of growth: the assembly is not known
    // to be terminal, and the run says so (status 3) after saving what grew.
    const QorStopReason stop = growthEnded ? space->LastStopReason() : QorStopReason::None;
    const bool limited = IsGrowthLimit(stop);
    if (limited) growthEnded = false;

    int status = 0;
    if (!options.out.empty()) {
        QorAtomicFile file(options.out);
        if (!file.IsOpen() || !file.Write(space->AssemblyText(true, options.out)) || !file.Commit())
            return Fail("--out: " + (file.Problem().empty() ? "cannot write '" + options.out + "'" : file.Problem()));
    }
    if (!options.picture.empty()) {
        QorPictureOptions pictureOptions;
        pictureOptions.size = options.size;
        pictureOptions.z = options.z;
        pictureOptions.style.labels = options.labels;
        pictureOptions.style.glueMarks = options.glueMarks;
        if (!WriteAssemblyPicture(*space, options.picture, pictureOptions, error)) return Fail(error);
    }
    std::string checkVerdict;
    if (options.check) {
        QorLDReport report = AnalyseLocalDeterminism(*space, growthEnded);
        if (!report.applicable) {
            checkVerdict = "not analysed";
            if (!options.quiet) std::printf("Local determinism: not analysed: %s\n", report.reason.c_str());
        } else {
            if (!options.quiet) {
                for (const QorLDViolation& v : report.violations) std::fputs(v.text.c_str(), stdout);
                if (report.violations.empty())
                    std::printf("Local determinism: the assembly sequence is locally deterministic, so the system "
                                "is directed\n");
                else
                    std::printf("Local determinism: %zu violation(s)\n", report.violations.size());
            }
            checkVerdict = report.violations.empty() ? "locally deterministic" : "violated";
            if (!report.violations.empty()) status = 1;
        }
    }

    if (limited) {
        std::fflush(stdout);
        std::fprintf(stderr, "Qor_grow: growth stopped by the %s (%s) at step %u; the assembly grown so far is kept\n",
                     StopReasonName(stop), LimitDetail(stop), space->CurrentStep());
        status = 3;
    }

    double rate = seconds > 0 ? (space->TileCount() - startTiles) / seconds : 0.0;
    if (options.json) {
        std::string json = Format("{\"steps\":%u,\"tiles\":%d,\"frontier\":%zu,\"dead\":%zu,\"temperature\":%d,"
                                  "\"seed\":%u,\"seconds\":%.6f,\"tiles_per_second\":%.0f,\"terminal\":%s,"
                                  "\"hash\":\"%s\"",
                                  space->CurrentStep(), space->TileCount(), space->Frontier().Size(),
                                  space->Dead().Size(), space->Temperature(), CurrentSeed(), seconds, rate,
                                  growthEnded ? "true" : "false", HashText(AssemblyHash(*space)).c_str());
        if (options.check) json += ",\"check\":" + JsonString(checkVerdict);
        if (limited) json += ",\"limit\":" + JsonString(StopReasonName(stop));
        std::printf("%s}\n", json.c_str());
    } else {
        std::printf("steps=%u tiles=%d frontier=%zu dead=%zu temperature=%d seed=%u seconds=%.3f "
                    "tiles_per_second=%.0f\n",
                    space->CurrentStep(), space->TileCount(), space->Frontier().Size(), space->Dead().Size(),
                    space->Temperature(), CurrentSeed(), seconds, rate);
    }
    std::fflush(stdout);
    return status;
}
