// Fuzz target for the assembly (.tdp) reader and the steps that follow a load.
//
// Input layout: the first byte picks the run, the rest is the .tdp text.
//   bit 0     three-dimensional space (and three-dimensional mode)
//   bit 1     maximize tile additions per step
//   bit 2     tile type concentrations in use
//   bit 3     report nondeterminism and first-condition violations
//   bits 4-6  number of steps to undo and redo (0 to 7)
// The text is read into a space that holds a fixed small tile set; the
// assembly then grows for a bounded number of steps, some steps are undone
// and redone, and the entire assembly is written out and read back. After
// each stage the tile count must equal the number of cells holding a tile,
// and the frontier and dead sets must hold exactly the cells marked so.
// Redoing undone steps must give back the same assembly, and an assembly
// written as text must read back as the same tiles, wherever they lie in the
// coordinate range. The load report quotes each line it names by its number.
#include "AssemblyLines.h"
#include "AssemblySystem.h"
#include "AssemblyText.h"
#include "FuzzEnvironment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Steps grown per input: a step that fills every frontier location costs
// far more than a single-tile step.
constexpr int kGrowthSteps = 50;
constexpr int kMaximizedGrowthSteps = 15;

// A seed S with a strength-2 column (V) to the north and row (H) to the
// east; F and G both fit cooperatively (two strength-1 glues) in the quadrant
// between them, F carrying on and G stopping growth (nothing fits the
// strength-2 glue G turns north, so the location above it dies); D competes with V, with
// a higher concentration, and E with H, both ending their line, so that
// growth stalls and a temperature program moves on; T hangs below S only at
// temperature 1.
constexpr char kTileSet2D[] =
    "TILENAME S\nLABEL seed\n"
    "NORTHBIND 2\nEASTBIND 2\nSOUTHBIND 1\nWESTBIND 0\n"
    "NORTHLABEL col\nEASTLABEL row\nSOUTHLABEL s\nWESTLABEL \nCREATE\n\n"
    "TILENAME V\nLABEL v\n"
    "NORTHBIND 2\nEASTBIND 1\nSOUTHBIND 2\nWESTBIND 0\n"
    "NORTHLABEL col\nEASTLABEL v\nSOUTHLABEL col\nWESTLABEL \nCREATE\n\n"
    "TILENAME H\nLABEL h\n"
    "NORTHBIND 1\nEASTBIND 2\nSOUTHBIND 0\nWESTBIND 2\n"
    "NORTHLABEL h\nEASTLABEL row\nSOUTHLABEL \nWESTLABEL row\nCREATE\n\n"
    "TILENAME F\nLABEL f\n"
    "NORTHBIND 1\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL h\nEASTLABEL v\nSOUTHLABEL h\nWESTLABEL v\nCREATE\n\n"
    "TILENAME G\nLABEL g\n"
    "NORTHBIND 2\nEASTBIND 0\nSOUTHBIND 1\nWESTBIND 1\n"
    "NORTHLABEL nothing\nEASTLABEL \nSOUTHLABEL h\nWESTLABEL v\nCREATE\n\n"
    "TILENAME D\nLABEL d\nCONCENTRATION 3\n"
    "NORTHBIND 0\nEASTBIND 0\nSOUTHBIND 2\nWESTBIND 0\n"
    "NORTHLABEL \nEASTLABEL \nSOUTHLABEL col\nWESTLABEL \nCREATE\n\n"
    "TILENAME E\nLABEL e\n"
    "NORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 2\n"
    "NORTHLABEL \nEASTLABEL \nSOUTHLABEL \nWESTLABEL row\nCREATE\n\n"
    "TILENAME T\nLABEL t\n"
    "NORTHBIND 1\nEASTBIND 0\nSOUTHBIND 1\nWESTBIND 0\n"
    "NORTHLABEL s\nEASTLABEL \nSOUTHLABEL s\nWESTLABEL \nCREATE\n\n";

// The same, with a strength-2 tower (U) above the seed and a strength-1
// glue below it.
constexpr char kTileSet3DExtra[] =
    "TILENAME S3\nLABEL seed\n"
    "NORTHBIND 2\nEASTBIND 2\nSOUTHBIND 1\nWESTBIND 0\nUPBIND 2\nDOWNBIND 1\n"
    "NORTHLABEL col\nEASTLABEL row\nSOUTHLABEL s\nWESTLABEL \nUPLABEL up\nDOWNLABEL dn\nCREATE\n\n"
    "TILENAME U\nLABEL u\n"
    "NORTHBIND 1\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nUPBIND 2\nDOWNBIND 2\n"
    "NORTHLABEL h\nEASTLABEL \nSOUTHLABEL \nWESTLABEL \nUPLABEL up\nDOWNLABEL up\nCREATE\n\n"
    "TILENAME B\nLABEL b\n"
    "NORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nUPBIND 1\nDOWNBIND 0\n"
    "NORTHLABEL \nEASTLABEL \nSOUTHLABEL \nWESTLABEL \nUPLABEL dn\nDOWNLABEL \nCREATE\n\n";

// One space per dimension, made once with its tile set indexed in its mode.
QorTileSpace& SpaceFor(bool threeDimensional) {
    static std::unique_ptr<QorTileSpace> spaces[2];
    std::unique_ptr<QorTileSpace>& space = spaces[threeDimensional ? 1 : 0];
    if (!space) {
        // Loaded as every front end loads a system: the tile set's Up and
        // Down glues make the space three-dimensional.
        QorMemoryFiles files;
        files.Put("/fuzz/set.tds", threeDimensional ? std::string(kTileSet2D) + kTileSet3DExtra : kTileSet2D);
        files.Put("/fuzz/system.tdp", "set.tds\nTemperature=2\n");
        QorLoadedSystem loaded = QorAssemblySystem::Read({"/fuzz/system.tdp", ""}, files);
        QOR_FUZZ_CHECK(loaded.Ok());
        space = std::move(loaded.space);
        QOR_FUZZ_CHECK(space->Dimension() == DimensionOf(threeDimensional));
        QOR_FUZZ_CHECK(space->TileSet().TileTypeCount() == (threeDimensional ? 11u : 8u));
    }
    return *space;
}

// Each problem of the load report quotes its line of the text by the right
// number, and a text from which the reader took anything passes the check
// made before a file is read (when it is text at all).
void CheckReport(const QorLoadReport& report, const std::string& text) {
    const std::string_view body = std::string_view(text).substr(ByteOrderMarkLength(text));
    std::vector<std::string_view> lines;
    // Lines end with LF, CR LF or a lone CR.
    for (size_t start = 0, next; start < body.size(); start = next)
        lines.push_back(body.substr(start, LineEnd(body, start, next) - start));
    for (const QorLoadProblem& p : report.problems) {
        QOR_FUZZ_CHECK(p.line >= 1 && p.line <= lines.size());
        QOR_FUZZ_CHECK(p.lineText == lines[p.line - 1]);
    }
    if (report.readAnything && text.find('\0') == std::string::npos)
        QOR_FUZZ_CHECK(CheckAssemblyText(text, "").usable);
}

// Every location of the frontier and dead sets is marked so in its cell.
void CheckSets(const QorTileSpace& space) {
    for (const Location& at : space.Frontier()) QOR_FUZZ_CHECK(space.PeekCellValue(at) == FrontierCell);
    for (const Location& at : space.Dead()) QOR_FUZZ_CHECK(space.PeekCellValue(at) == DeadCell);
}

// The tile count, the frontier set and the dead set agree with the cells, and
// every cell that is not empty lies inside the bounds.
void CheckCells(const QorTileSpace& space) {
    CheckSets(space);
    const int32_t typeCount = int32_t(space.TileSet().TileTypeCount());
    const Location lo = space.MinCorner(), hi = space.MaxCorner();
    int64_t tiles = 0;
    size_t frontier = 0, dead = 0;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        QOR_FUZZ_CHECK(at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y && at.z >= lo.z && at.z <= hi.z);
        QOR_FUZZ_CHECK(value >= DeadCell && value < typeCount);
        if (value >= 0)
            ++tiles;
        else if (value == FrontierCell)
            ++frontier;
        else
            ++dead;
    });
    QOR_FUZZ_CHECK(tiles == space.TileCount());
    QOR_FUZZ_CHECK(frontier == space.Frontier().Size());
    QOR_FUZZ_CHECK(dead == space.Dead().Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const bool threeDimensional = flags & 1;
    const int undoSteps = (flags >> 4) & 7;
    const int growthSteps = (flags & 2) ? kMaximizedGrowthSteps : kGrowthSteps;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    QorFuzzEnvironment& env = FuzzEnvironment();
    env.Restart();
    env.settings.dimension = DimensionOf(threeDimensional);
    QorTileSpace& space = SpaceFor(threeDimensional);
    env.settings.maximize = flags & 2;
    env.settings.concentrations = flags & 4;
    env.settings.reportNondeterminism = flags & 8;
    env.settings.report1stCondLD = flags & 8;

    // Start every input from the state of a space just made: temperature 2
    // and no program. The reader's reset applies the one-value program and
    // every outcome of the reader replaces or clears it.
    space.SetTemperatureProgram({2}, 0);
    const QorLoadReport report = ReadAssemblyText(space, text);
    QOR_FUZZ_CHECK(space.CurrentStep() == 0);
    CheckReport(report, text);

    CheckCells(space);

    // A step that is not made says why; only the three limits and the two
    // ends of growth do.
    for (int i = 0; i < growthSteps; ++i)
        if (!space.AdvanceOneStep()) QOR_FUZZ_CHECK(space.LastStopReason() != QorStopReason::None);
    CheckCells(space);

    const uint32_t grownStep = space.CurrentStep();
    const std::string grown = AssemblyText(space, true);
    int undone = 0;
    for (int i = 0; i < undoSteps; ++i) undone += space.UndoOneStep() ? 1 : 0;
    QOR_FUZZ_CHECK(space.CurrentStep() == grownStep - uint32_t(undone));
    CheckCells(space);
    for (int i = 0; i < undone; ++i) QOR_FUZZ_CHECK(space.AdvanceOneStep());
    QOR_FUZZ_CHECK(space.CurrentStep() == grownStep);
    if (undone > 0) {
        QOR_FUZZ_CHECK(AssemblyText(space, true) == grown);
        CheckCells(space);
    }

    // The seed-only text rebuilds the seed from step 0; the entire assembly
    // read back becomes a seed of the same tiles.
    AssemblyText(space, false);
    ReadAssemblyText(space, grown);
    CheckCells(space);
    QOR_FUZZ_CHECK(space.TileCount() == int32_t(space.SeedList().size()));
    QOR_FUZZ_CHECK(AssemblyText(space, true) == grown);
    return 0;
}
