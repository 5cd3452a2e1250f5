// Engine speed: growth steps per second on the unbounded Sierpinski system
// (single-tile mode, full history kept), the fit look-up, reading a tile set
// of 10,000 tile types, and writing an assembly of a million tiles.
#include "BenchSystems.h"
#include "TileSetFormat.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

void BM_SierpinskiGrowth(benchmark::State& state) {
    QorQuietEnvironment env;
    const int64_t steps = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto space = SierpinskiSpace(1);
        state.ResumeTiming();
        for (int64_t i = 0; i < steps; ++i)
            if (!space->AdvanceOneStep()) state.SkipWithError("growth stopped early");
        state.PauseTiming();
        space.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["ns_per_step"] =
        benchmark::Counter(double(state.iterations() * steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SierpinskiGrowth)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A warm step with a large tile set: 10 vs 10,000 tile types, after the fit
// cache has seen every neighbourhood the run meets.
void BM_WarmGrowthByTileSetSize(benchmark::State& state) {
    QorQuietEnvironment env;
    const int extra = int(state.range(0)) - 7;
    const int64_t steps = 100000;
    auto warm = SierpinskiSpace(1, extra);
    for (int64_t i = 0; i < 2000; ++i) warm->AdvanceOneStep();
    for (auto _ : state) {
        state.PauseTiming();
        // Reset to the seed keeps the tile set and its fit cache (the
        // temperature does not change).
        warm->ResetSpace(true);
        state.ResumeTiming();
        for (int64_t i = 0; i < steps; ++i) warm->AdvanceOneStep();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_WarmGrowthByTileSetSize)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitLookup(benchmark::State& state) {
    QorQuietEnvironment env;
    auto space = SierpinskiSpace(1);
    for (int i = 0; i < 20000; ++i) space->AdvanceOneStep();
    std::vector<Location> frontier(space->Frontier().begin(), space->Frontier().end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(space->FittingTileTypes(frontier[i]));
        if (++i == frontier.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitLookup);

void BM_ReadTileSet10000(benchmark::State& state) {
    QorQuietEnvironment env;
    const std::string text = SierpinskiTileSet(10000 - 7);
    for (auto _ : state) {
        QorTileTypeSet set;
        set.LoadTileTypes(text);
        benchmark::DoNotOptimize(set.TileTypeCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadTileSet10000)->Unit(benchmark::kMillisecond);

void BM_WriteAssembly1M(benchmark::State& state) {
    QorQuietEnvironment env;
    auto space = SierpinskiSpace(1);
    for (int i = 0; i < 1000000; ++i) space->AdvanceOneStep();
    char path[] = "/tmp/qor-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    for (auto _ : state) {
        if (!space->WriteAssembly(path)) state.SkipWithError("write failed");
    }
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * int64_t(space->TileCount()));
}
BENCHMARK(BM_WriteAssembly1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
