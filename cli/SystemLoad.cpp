/*
 * Gathers the problems and notes of both load reports into one list of warnings, then takes one of
 * two ways out. A strict run with a non-empty list prints it and refuses; any other run shows the
 * replayed messages and reports unless it is quiet, and still repeats the notes on standard error.
 */
#include "SystemLoad.h"

#include "SystemLoader.h"
#include "TextUtil.h"

#include <cstdio>

namespace {

void PrintLine(std::FILE* stream, const std::string& text) {
    // Standard output is buffered, so it is flushed first; otherwise this line could appear ahead
    // of text printed before it when both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stream, "Qor_grow: %s\n", text.c_str());
}

}  // namespace

QorSystemLoad ReportSystemLoad(const QorLoadedSystem& loaded, const QorGrowOptions& options) {
    QorSystemLoad load;
    const QorLoadReport& tileSetReport = loaded.tileSet.report;
    const QorLoadReport& assemblyReport = loaded.assemblyReport;
    for (const QorLoadReport* report : {&tileSetReport, &assemblyReport}) {
        for (const QorLoadProblem& problem : report->problems) load.warnings.push_back(problem.Text());
        // Notes are left out of this count: two problems and one note give three warnings but
        // droppedLines 2.
        load.droppedLines += report->problems.size();
    }
    for (const QorLoadProblem& note : assemblyReport.notes) load.warnings.push_back(note.Text());

    if (!options.lenient && !load.warnings.empty()) {
        for (const std::string& warning : load.warnings) PrintLine(stderr, warning);
        PrintLine(stderr, Format("nothing was grown: the tile set and the tile assembly system must be read whole "
                                 "(%zu problem%s above); --lenient grows what could be read",
                                 load.warnings.size(), load.warnings.size() == 1 ? "" : "s"));
        load.refused = true;
        return load;
    }
    if (!options.quiet) {
        loaded.tileSet.messages.Replay();
        std::fflush(stdout);
        std::fputs(tileSetReport.Text().c_str(), stdout);
        loaded.assemblyMessages.Replay();
        std::fflush(stdout);
        std::fputs(assemblyReport.Text().c_str(), stdout);
    }
    // A temperature the file did not give is always said, also with --quiet
    // and in a batch.
    for (const QorLoadProblem& note : assemblyReport.notes) PrintLine(stderr, "warning: " + note.Text());
    return load;
}
