// Fuzz target for the xgrow tile file (.tiles) reader and writer.
//
// The input is read as a tile file, as a system and as a tile set. The load
// report quotes each line it names by its number; a usable system has one
// tile type per entry and its seed tile placed, and its tile set reads the
// same as the tile set alone. A usable system grows a few steps, and its
// export reads back to a system whose export is the same text: export then
// import is a fixed point after the first export.
#include "FileFormats.h"
#include "FuzzEnvironment.h"
#include "TextUtil.h"
#include "TilesExport.h"
#include "TilesImport.h"
#include "TileSpace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char kPath[] = "/fuzz/input.tiles";

void CheckReport(const QorLoadReport& report, std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0, next; start < text.size(); start = next)
        lines.push_back(text.substr(start, LineEnd(text, start, next) - start));
    for (const QorLoadProblem& p : report.problems) {
        QOR_FUZZ_CHECK(!p.problem.empty());
        if (p.line == 0) continue;
        QOR_FUZZ_CHECK(p.line <= lines.size());
        QOR_FUZZ_CHECK(p.lineText == lines[p.line - 1]);
    }
}

QorLoadedSystem ReadSystem(const std::string& text) {
    QorMemoryFiles files;
    files.Put(kPath, text);
    return FormatFor(kPath, &QorFormatAbilities::readsSystem).ReadSystem({kPath, std::string()}, files);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QorFuzzEnvironment& env = FuzzEnvironment();
    env.Restart();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The parts as written, without decoding: every line named is quoted.
    QorLoadReport report;
    const QorTilesSystem parts = ImportTilesText(text, kPath, report);
    CheckReport(report, text);
    QOR_FUZZ_CHECK(report.usable == !parts.tileTypes.empty());

    QorMemoryFiles files;
    files.Put(kPath, text);
    const QorTileSetLoad set = FormatFor(kPath, &QorFormatAbilities::readsTileSet).ReadTileSet(kPath, files);
    QOR_FUZZ_CHECK(set.report.usable == (set.tileSet != nullptr));

    QorLoadedSystem loaded = ReadSystem(text);
    if (!loaded.Usable()) {
        QOR_FUZZ_CHECK(loaded.space == nullptr || !loaded.assemblyReport.usable);
        return 0;
    }
    QorTileSpace& space = *loaded.space;
    QOR_FUZZ_CHECK(set.tileSet && set.tileSet->TileTypeCount() == space.TileSet().TileTypeCount());
    for (unsigned p = 0; p < space.TileSet().TileTypeCount(); ++p) {
        QOR_FUZZ_CHECK(space.TileSet().IndexOfName(space.TileSet().TileTypeAt(p).name) == int(p));
        QOR_FUZZ_CHECK(set.tileSet->TileTypeAt(p).glues == space.TileSet().TileTypeAt(p).glues);
    }
    QOR_FUZZ_CHECK(space.Temperature() >= 1);
    QOR_FUZZ_CHECK(space.SeedList().size() == 1 && space.TileCount() == 1);

    const QorTilesExport first = TilesTextOfSystem(space);
    QOR_FUZZ_CHECK(first.problem.empty());
    QorLoadedSystem again = ReadSystem(first.text);
    QOR_FUZZ_CHECK(again.Ok());
    QOR_FUZZ_CHECK(again.space->TileSet().TileTypeCount() == space.TileSet().TileTypeCount());
    QOR_FUZZ_CHECK(again.space->Temperature() == space.Temperature());
    for (unsigned p = 0; p < space.TileSet().TileTypeCount(); ++p) {
        const QorTileType& a = space.TileSet().TileTypeAt(p);
        const QorTileType& b = again.space->TileSet().TileTypeAt(p);
        QOR_FUZZ_CHECK(a.concentration == b.concentration);
        for (int d = 0; d < 4; ++d) QOR_FUZZ_CHECK(a.glues[d].strength == b.glues[d].strength);
    }
    const QorTilesExport second = TilesTextOfSystem(*again.space);
    QOR_FUZZ_CHECK(second.text == first.text);

    for (int step = 0; step < 64 && space.AdvanceOneStep(); ++step) {
    }
    return 0;
}
