// Assembly pictures of sparse assemblies whose bounding box is enormous: two
// tiles 4 * 10^9 cells apart, and the staircase after 10^6 steps (about
// 500,000 x 500,000 cells). PNG (rasterised at the picture's size, then
// compressed) and SVG (runs of pixels) at a longer side of 1024 pixels. A
// picture must cost its tiles and its pixels, not the box: each reports how
// far the process's peak resident size rose while drawing (draw_MB; memory
// the growth had freed before is not counted) and the bytes it wrote.
#include "AssemblyPicture.h"
#include "BenchSystems.h"
#include "PictureWriters.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double PeakResidentMB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

QorTileSpace& FarApart() {
    static QorQuietEnvironment env;
    static std::unique_ptr<QorTileSpace> space = [] {
        return SystemSpace(StaircaseTileSet(), "staircase.tds\nTemperature=1\nnorth -2000000000 0\nnorth 2000000000 0\n",
                           0);
    }();
    return *space;
}

QorTileSpace& Staircase() {
    static QorQuietEnvironment env;
    static std::unique_ptr<QorTileSpace> space = [] {
        auto s = StaircaseSpace(1);
        for (int i = 0; i < 1000000 && s->AdvanceOneStep(); ++i) {
        }
        return s;
    }();
    return *space;
}

// Draws the space's plane z = 0 at a longer side of 1024 pixels onto a new
// Canvas and encodes it with `encode` (canvas -> bytes), once per iteration.
template <class Canvas, class Space, class Encode>
void Draw(benchmark::State& state, Space space, const char* sizeCounter, Encode encode) {
    QorTileSpace& s = space();
    const double before = PeakResidentMB();
    size_t bytes = 0;
    for (auto _ : state) {
        const QorPlaneLayout layout = LayoutPlane(s, 0, 1024);
        Canvas canvas(layout.width, layout.height);
        DrawAssemblyPlane(s, 0, layout, QorDrawingStyle(), canvas);
        const std::string encoded = encode(canvas);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["tiles"] = double(s.TileCount());
    state.counters[sizeCounter] = double(bytes) / 1024.0;
    state.counters["draw_MB"] = PeakResidentMB() - before;
}

template <class Space>
void Png(benchmark::State& state, Space space) {
    Draw<QorRasterCanvas>(state, space, "png_KB", [](QorRasterCanvas& canvas) {
        std::string png;
        canvas.EncodePng(png);
        return png;
    });
}

template <class Space>
void Svg(benchmark::State& state, Space space) {
    Draw<QorSvgCanvas>(state, space, "svg_KB", [](QorSvgCanvas& canvas) { return canvas.Document(); });
}

void BM_PngFarApart(benchmark::State& state) { Png(state, FarApart); }
void BM_SvgFarApart(benchmark::State& state) { Svg(state, FarApart); }
void BM_PngStaircaseMillion(benchmark::State& state) { Png(state, Staircase); }
void BM_SvgStaircaseMillion(benchmark::State& state) { Svg(state, Staircase); }
BENCHMARK(BM_PngFarApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgFarApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngStaircaseMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgStaircaseMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
