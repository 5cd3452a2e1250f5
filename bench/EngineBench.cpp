// Engine speed: growth steps per second on the unbounded Sierpinski system
// (single-tile mode, full history kept) and on the sparse staircase, a seed
// of a million tiles (loading it, then growing on), a finite Sierpinski
// square grown once and searched for every terminal assembly, a tile set of 300,000
// tile types whose every step meets a new neighbourhood, the fit look-up,
// reading a tile set of 10,000 tile types, and writing an assembly of a
// million tiles. Growth benchmarks report the memory the history and the
// cell store hold at the end (history_MB, cells_MB).
#include "AssemblySystem.h"
#include "AssemblyText.h"
#include "BenchSystems.h"
#include "TerminalSearch.h"
#include "TileSetFormat.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

// Steps per second and memory at the end of `steps` forward steps of a
// space made fresh (outside the timing) for every iteration.
template <class MakeSpace>
void GrowthBenchmark(benchmark::State& state, MakeSpace makeSpace) {
    QorQuietEnvironment env;
    const int64_t steps = state.range(0);
    double historyBytes = 0, cellBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto space = makeSpace();
        state.ResumeTiming();
        for (int64_t i = 0; i < steps; ++i)
            if (!space->AdvanceOneStep()) {
                state.SkipWithError("growth stopped early");
                break;
            }
        state.PauseTiming();
        historyBytes = double(space->History().MemoryBytes());
        cellBytes = double(space->Cells().MemoryBytes());
        space.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["ns_per_step"] =
        benchmark::Counter(double(state.iterations() * steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["history_MB"] = historyBytes / 1e6;
    state.counters["cells_MB"] = cellBytes / 1e6;
}

void BM_SierpinskiGrowth(benchmark::State& state) {
    GrowthBenchmark(state, [] { return SierpinskiSpace(1); });
}
BENCHMARK(BM_SierpinskiGrowth)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 2 x 10^5 steps span 10^5 x 10^5 cells.
void BM_StaircaseGrowth(benchmark::State& state) {
    GrowthBenchmark(state, [] { return StaircaseSpace(1); });
}
BENCHMARK(BM_StaircaseGrowth)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The finite Sierpinski square of 10^4 tiles: one run to its end, and the
// search for every terminal assembly of the same system beside it, which on
// a directed system must cost about as much as one run (states: assemblies
// the search visited).
void BM_FiniteSierpinskiRun(benchmark::State& state) {
    QorQuietEnvironment env;
    for (auto _ : state) {
        state.PauseTiming();
        auto space = FiniteSierpinskiSpace(int(state.range(0)), 1);
        state.ResumeTiming();
        while (space->AdvanceOneStep()) {
        }
        state.PauseTiming();
        if (space->TileCount() != (state.range(0) + 1) * (state.range(0) + 1)) state.SkipWithError("wrong size");
        space.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiniteSierpinskiRun)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiniteSierpinskiTerminals(benchmark::State& state) {
    QorQuietEnvironment env;
    uint64_t states = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto space = FiniteSierpinskiSpace(int(state.range(0)), 1);
        state.ResumeTiming();
        const QorTerminalResult result = FindTerminalAssemblies(*space);
        state.PauseTiming();
        if (!result.complete || result.assemblies.size() != 1) state.SkipWithError("not one terminal assembly");
        else if (result.states > 2 * result.assemblies[0].tiles.size())
            state.SkipWithError("the search went through more than one assembly sequence of a directed system");
        states = result.states;
        space.reset();
        state.ResumeTiming();
    }
    state.counters["states"] = double(states);
}
BENCHMARK(BM_FiniteSierpinskiTerminals)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a .tdp file whose seed has a million tiles: the tiles are placed,
// their frontier found and step 0 recorded.
void BM_LoadLargeSeed(benchmark::State& state) {
    QorQuietEnvironment env;
    const int side = int(state.range(0));
    QorMemoryFiles files;
    files.Put("large.tds", SierpinskiTileSet());
    files.Put("large.tdp", LargeSeedAssembly(side));
    for (auto _ : state) {
        QorLoadedSystem loaded = QorAssemblySystem::Read({"large.tdp", "large.tds"}, files);
        if (!loaded.Usable() || loaded.space->TileCount() != side * side + 1)
            state.SkipWithError("the seed did not load whole");
        state.PauseTiming();
        loaded = QorLoadedSystem();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_LoadLargeSeed)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Growth after a seed of a million tiles, at the rate of a small seed's.
void BM_GrowthAfterLargeSeed(benchmark::State& state) {
    const std::string assembly = LargeSeedAssembly(1000);
    GrowthBenchmark(state, [&] { return SystemSpace(SierpinskiTileSet(), assembly, 1); });
}
BENCHMARK(BM_GrowthAfterLargeSeed)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Loading a tile set of 300,000 tile types and growing 10^4 steps on it,
// each step asking for a neighbourhood not seen before.
void BM_LargeTileSetLoadAndGrow(benchmark::State& state) {
    QorQuietEnvironment env;
    const std::string text = ChainTileSet(int(state.range(0)));
    const int64_t steps = 10000;
    for (auto _ : state) {
        auto space = ChainSpace(text, 1);
        for (int64_t i = 0; i < steps; ++i)
            if (!space->AdvanceOneStep()) {
                state.SkipWithError("growth stopped early");
                break;
            }
        state.PauseTiming();
        space.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeTileSetLoadAndGrow)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
        ReadTileSetText(set, text);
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
        if (!WriteAssemblyFile(*space, path, true)) state.SkipWithError("write failed");
    }
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * int64_t(space->TileCount()));
}
BENCHMARK(BM_WriteAssembly1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
