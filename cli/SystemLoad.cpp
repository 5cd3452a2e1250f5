#include "SystemLoad.h"

#include "SystemFiles.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <cstdio>

namespace {

void PrintLine(std::FILE* stream, const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stream, "Qor_grow: %s\n", text.c_str());
}

}  // namespace

QorSystemLoad LoadSystem(QorTileSpace& space, QorGrowServices& services, const QorGrowInputs& inputs,
                         const QorGrowOptions& options) {
    QorSystemLoad load;
    QorConsoleSink& sink = services.sink;
    // Strict, the lines printed here say what is wrong; the engine's error
    // boxes would say it again, less precisely.
    const bool boxesQuiet = services.prompts.quiet;
    if (!options.lenient) services.prompts.quiet = true;
    std::string tileSetSaid, assemblySaid;
    sink.held = &tileSetSaid;
    const QorLoadReport tileSetReport = space.TileSet().LoadTileTypes(inputs.tileSetText, inputs.tileSetPath);
    sink.held = nullptr;
    if (!tileSetReport.usable) {
        services.prompts.quiet = boxesQuiet;
        PrintLine(stderr, tileSetReport.problems.empty() ? "'" + tileSetReport.file + "' cannot be used"
                                                         : tileSetReport.problems.front().Text());
        load.refused = true;
        return load;
    }
    // Set up as the simulator does, without printing the resets it makes
    // on the way: the dimension follows the tile set.
    sink.enabled = false;
    if (TileSetIsThreeDimensional(space.TileSet())) space.SetDimension(3);
    sink.enabled = true;
    services.settings.concentrations = UsesConcentrations(space.TileSet(), options);
    if (options.seed)
        services.random.SeedRandom(*options.seed, false);
    else
        services.random.SeedRandom(0, true);
    sink.held = &assemblySaid;
    space.ParseAssembly(inputs.assemblyText, options.system);
    sink.held = nullptr;
    services.prompts.quiet = boxesQuiet;

    const QorLoadReport& assemblyReport = space.LastLoadReport();
    for (const QorLoadReport* report : {&tileSetReport, &assemblyReport}) {
        for (const QorLoadProblem& problem : report->problems) load.warnings.push_back(problem.Text());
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
        std::fputs(tileSetSaid.c_str(), stdout);
        std::fputs(tileSetReport.Text().c_str(), stdout);
        std::fputs(assemblySaid.c_str(), stdout);
        std::fputs(assemblyReport.Text().c_str(), stdout);
    }
    // A temperature the file did not give is always said, also with --quiet
    // and in a batch.
    for (const QorLoadProblem& note : assemblyReport.notes) PrintLine(stderr, "warning: " + note.Text());
    return load;
}
