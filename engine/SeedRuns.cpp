#include "SeedRuns.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

std::vector<QorRunResult> GrowRuns(const QorGrowInputs& inputs, const QorRunOptions& options,
                                   const std::vector<uint32_t>& seeds, unsigned jobs,
                                   const std::function<void(size_t, const QorRunResult&)>& finished) {
    const size_t total = seeds.size();
    std::vector<QorRunResult> results(total);
    if (total == 0) return results;
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = unsigned(std::min<size_t>(jobs, total));

    std::atomic<size_t> next{0};
    std::mutex finishedMutex;
    // Each worker takes the next seed and grows it, until none is left.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < total;) {
            QorRunResult result = GrowOneRun(inputs, options, seeds[i]);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            // The freed assembly goes back to the system: the memory budget
            // counts what the process holds, and the next runs need the room.
            // (Under a sanitizer the sanitizer's allocator holds the memory;
            // glibc's trim would walk arenas that were never set up.)
            malloc_trim(0);
#endif
            std::lock_guard<std::mutex> lock(finishedMutex);
            results[i] = result;
            if (finished) finished(i, results[i]);
        }
    };
    std::vector<std::thread> threads;
    // Every thread started is joined, whatever ends this block.
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll() {
            for (std::thread& thread : threads)
                if (thread.joinable()) thread.join();
        }
    } joinAll{threads};
    bool tooFew = false;
    try {
        threads.reserve(jobs);
        for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(work);
    } catch (const std::system_error&) {
        tooFew = true;
    } catch (const std::bad_alloc&) {
        tooFew = true;
    }
    // No more threads (memory or a process limit): those started take all
    // the runs, or this one does when none could start.
    if (tooFew && threads.empty()) work();
    for (std::thread& thread : threads) thread.join();
    return results;
}

std::vector<QorTerminalAssembly> TerminalAssemblies(const std::vector<QorRunResult>& results) {
    struct Kind {
        QorTerminalAssembly assembly;
        size_t order = 0;
    };
    std::map<uint64_t, Kind> kinds;
    for (size_t i = 0; i < results.size(); ++i) {
        const QorRunResult& r = results[i];
        if (!r.terminal) continue;
        auto [it, added] = kinds.try_emplace(r.hash, Kind{{r.hash, 0, r.tiles, r.seed}, i});
        ++it->second.assembly.count;
    }
    std::vector<Kind> sorted;
    for (auto& [hash, kind] : kinds) sorted.push_back(kind);
    std::sort(sorted.begin(), sorted.end(), [](const Kind& a, const Kind& b) {
        return a.assembly.count != b.assembly.count ? a.assembly.count > b.assembly.count : a.order < b.order;
    });
    std::vector<QorTerminalAssembly> out;
    for (const Kind& kind : sorted) out.push_back(kind.assembly);
    return out;
}
