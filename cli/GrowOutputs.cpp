/*
 * Carries out what follows growth in a single run: saving the assembly, drawing it and analysing
 * its local determinism. The stages share no state and hand back a status or verdict instead of
 * ending the process. Each catches bad_alloc itself and turns it into status 3, so the caller can
 * still run the remaining stages. Standard output is flushed before anything goes to standard
 * error, which keeps the two streams in order when they share a terminal.
 */
#include "GrowOutputs.h"

#include "AssemblyPicture.h"
#include "FileFormats.h"
#include "LocalDeterminism.h"
#include "TileSpace.h"

#include <cstdio>
#include <new>

namespace {

// One line on standard error; written without building a string, so that it
// can be said when memory is short.
void Say(const char* option, const char* what, const std::string& path) {
    std::fflush(stdout);
    // The line is left open, without a line end: the caller must print the rest of it.
    std::fprintf(stderr, "Qor_grow: %s: %s '%s'", option, what, path.c_str());
}

}  // namespace

// The budget flag is tested first, so it decides the phrase whatever stop reason accompanies it.
// The last return takes everything left over, even growth that ended on its own, so call this only
// when something stopped growth.
std::string StoppedBy(const QorGrowthEnd& end) {
    if (end.budget) return "by the memory budget";
    if (end.stop == QorStopReason::MemoryExhausted) return "because memory ran out";
    if (IsGrowthLimit(end.stop)) return std::string("by the ") + StopReasonName(end.stop);
    return "by --steps";
}

// A path with no known format yields null and counts as no export, so SaveAssemblyFile then asks
// for the writesSystem ability.
bool ExportsSystem(const std::string& path) {
    const QorFileFormat* format = FormatOfPath(path);
    return format && format->Abilities().exportsSystem;
}

int SaveAssemblyFile(QorAssemblySystem& system, const std::string& path) {
    try {
        const QorWriteOutcome outcome =
            system.Save(path, QorWriteRequest(),
                        ExportsSystem(path) ? &QorFormatAbilities::exportsSystem : &QorFormatAbilities::writesSystem);
        if (outcome.written) return 0;
        std::fflush(stdout);
        // An outcome may fail without giving a problem; the path is then named so that the line
        // still says something.
        if (outcome.problem.empty())
            std::fprintf(stderr, "Qor_grow: --out: cannot write '%s'\n", path.c_str());
        else
            std::fprintf(stderr, "Qor_grow: --out: %s\n", outcome.problem.c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        // The temporary file went with the file object; the target is as it was.
        Say("--out", "memory ran out while saving", path);
        // Completes the line that Say began.
        std::fprintf(stderr, "; it was not written (a file already there is kept)\n");
        return 3;
    }
}

int DrawPictureFile(const QorTileSpace& space, const QorGrowOptions& options) {
    QorPictureOptions pictureOptions;
    pictureOptions.size = options.size;
    pictureOptions.z = options.z;
    pictureOptions.style.labels = options.labels;
    pictureOptions.style.glueMarks = options.glueMarks;
    try {
        std::string error;
        if (WriteAssemblyPicture(space, options.picture, pictureOptions, error)) return 0;
        std::fflush(stdout);
        std::fprintf(stderr, "Qor_grow: %s\n", error.c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        Say("--picture", "memory ran out while drawing", options.picture);
        std::fprintf(stderr, " at --size %d; it was not written (a file already there is kept)\n", options.size);
        return 3;
    }
}

// The status and verdict are set whether or not `quiet` is given; only the printed report depends
// on it.
QorCheckOutcome CheckLocalDeterminism(QorTileSpace& space, const QorGrowthEnd& end, bool quiet) {
    QorCheckOutcome outcome;
    QorLDReport report;
    try {
        report = AnalyseLocalDeterminism(space, end.terminal);
    } catch (const std::bad_alloc&) {
        report = QorLDReport();
        outcome.status = 3;
        outcome.verdict = "not analysed";
        if (!quiet) std::printf("Local determinism: not analysed: memory ran out during the analysis\n");
        std::fflush(stdout);
        std::fprintf(stderr, "Qor_grow: --check: memory ran out during the analysis, so it was not made\n");
        return outcome;
    }
    // An analysis that does not apply is no failure: the status stays 0 and only the verdict
    // tells.
    if (!report.applicable) {
        outcome.verdict = "not analysed";
        if (!quiet) std::printf("Local determinism: not analysed: %s\n", report.reason.c_str());
        return outcome;
    }
    if (!quiet) {
        for (const QorLDViolation& v : report.violations) std::fputs(v.text.c_str(), stdout);
        if (!report.terminalKnown)
            std::printf("Condition 3 not analysed: growth was stopped %s, so the assembly is not known to be "
                        "terminal\n",
                        StoppedBy(end).c_str());
        // Violations are tested before terminalKnown because one found in a stopped assembly still
        // counts.
        if (!report.violations.empty())
            std::printf("Local determinism: %zu violation(s)\n", report.violations.size());
        else if (report.terminalKnown)
            std::printf("Local determinism: the assembly sequence is locally deterministic, so the system is "
                        "directed\n");
        else
            std::printf("Local determinism: conditions 1 and 2 hold; not analysed whether the system is directed\n");
    }
    if (!report.violations.empty()) {
        outcome.verdict = "violated";
        outcome.status = 1;
    } else {
        // With no violations but growth stopped by --steps, the verdict is "not analysed" with
        // status 0, since condition 3 remains open.
        outcome.verdict = report.terminalKnown ? "locally deterministic" : "not analysed";
    }
    return outcome;
}
