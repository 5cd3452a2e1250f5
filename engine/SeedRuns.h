// Many runs of one tile assembly system, one per seed, on several threads,
// and the distinct terminal assemblies among them: what Qor_grow --runs and
// the Python module's qor.runs both grow and count.
#pragma once
#include "GrowRun.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Grows one run per seed (GrowOneRun) on `jobs` threads (0: one per
// processor; never more than there are seeds; fewer when no more threads
// can be started) and returns the results in the order of the seeds.
// `finished(index, result)` is called as each run ends, one call at a time,
// on the thread that grew it.
std::vector<QorRunResult> GrowRuns(const QorGrowInputs& inputs, const QorRunOptions& options,
                                   const std::vector<uint32_t>& seeds, unsigned jobs,
                                   const std::function<void(size_t index, const QorRunResult& result)>& finished = {});

// One distinct terminal assembly of a batch.
struct QorTerminalAssembly {
    uint64_t hash = 0;
    size_t count = 0;        // runs that ended in it
    int32_t tiles = 0;
    uint32_t firstSeed = 0;  // the seed of the first of those runs in the results' order
};

// The terminal assemblies of the runs by hash, most frequent first (ties:
// the one met first in the results' order). Runs that did not end on their
// own are left out.
std::vector<QorTerminalAssembly> TerminalAssemblies(const std::vector<QorRunResult>& results);
