#include "BatchRuns.h"

#include "TextUtil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::string RunJson(const QorRunResult& r) {
    std::string json = Format("{\"seed\":%u,\"steps\":%u,\"tiles\":%d,\"frontier\":%zu,\"seconds\":%.6f,"
                              "\"terminal\":%s,\"limited\":%s,\"hash\":%s",
                              r.seed, r.steps, r.tiles, r.frontier, r.seconds, r.terminal ? "true" : "false",
                              r.limited ? "true" : "false",
                              r.hashKnown ? JsonString(HashText(r.hash)).c_str() : "null");
    if (r.limited) json += ",\"limit\":" + JsonString(r.limit);
    return json + "}";
}

// The terminal assemblies by hash, most frequent first (ties by first seed).
std::string SummaryJson(const std::vector<QorRunResult>& results, uint32_t first, double seconds,
                        const std::string& extra) {
    struct Kind {
        uint64_t hash;
        size_t count = 0;
        int32_t tiles = 0;
        uint32_t firstSeed = 0;
        size_t order = 0;
    };
    std::map<uint64_t, Kind> kinds;
    size_t terminal = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const QorRunResult& r = results[i];
        if (!r.terminal) continue;
        ++terminal;
        auto [it, added] = kinds.try_emplace(r.hash, Kind{r.hash, 0, r.tiles, r.seed, i});
        ++it->second.count;
    }
    std::vector<Kind> sorted;
    for (auto& [hash, kind] : kinds) sorted.push_back(kind);
    std::sort(sorted.begin(), sorted.end(), [](const Kind& a, const Kind& b) {
        return a.count != b.count ? a.count > b.count : a.order < b.order;
    });
    std::string list;
    for (const Kind& kind : sorted) {
        if (!list.empty()) list += ",";
        list += Format("{\"hash\":\"%s\",\"count\":%zu,\"tiles\":%d,\"first_seed\":%u}", HashText(kind.hash).c_str(),
                       kind.count, kind.tiles, kind.firstSeed);
    }
    return Format("{\"summary\":{\"runs\":%zu,\"first_seed\":%u,\"terminal\":%zu,\"distinct_terminal_assemblies\":%zu,"
                  "\"seconds\":%.6f,\"assemblies\":[%s]%s}}",
                  results.size(), first, terminal, sorted.size(), seconds, list.c_str(), extra.c_str());
}

void ShowProgress(size_t done, size_t total) {
    constexpr int kWidth = 30;
    const int filled = int(kWidth * done / total);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kWidth - filled), '.').c_str(), done, total);
    std::fflush(stderr);
}

}  // namespace

int RunBatch(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t first,
             const std::vector<std::string>& warnings) {
    const size_t total = options.runs;
    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = unsigned(std::min<size_t>(jobs, total));
    const bool progress = !options.quiet && isatty(STDERR_FILENO);

    std::vector<std::optional<QorRunResult>> results(total);
    std::atomic<size_t> next{0};
    std::mutex outputMutex;
    size_t printed = 0, done = 0;
    const auto start = std::chrono::steady_clock::now();

    // Prints every result that is next in seed order. When memory is too
    // short even for a line, the lines wait for the next call.
    auto printReady = [&] {
        try {
            for (; printed < total && results[printed]; ++printed)
                std::printf("%s\n", RunJson(*results[printed]).c_str());
        } catch (const std::bad_alloc&) {
        }
        std::fflush(stdout);
    };
    // Each worker takes the next seed, grows it, and prints every result
    // that is now next in seed order, so the lines come out in order
    // whatever the threads' speeds.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < total;) {
            QorRunResult result = GrowOneRun(inputs, options, uint32_t(first + i));
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            // The freed assembly goes back to the system: the memory budget
            // counts what the process holds, and the next runs need the room.
            // (Under a sanitizer the sanitizer's allocator holds the memory;
            // glibc's trim would walk arenas that were never set up.)
            malloc_trim(0);
#endif
            std::lock_guard<std::mutex> lock(outputMutex);
            results[i] = result;
            ++done;
            if (progress) std::fputs("\r\033[K", stderr);
            printReady();
            if (progress) ShowProgress(done, total);
        }
    };
    {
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
        // No more threads (memory or a process limit): those started take
        // all the runs, or this one does when none could start.
        if (tooFew && threads.empty()) work();
    }
    if (progress) std::fputs("\r\033[K", stderr);
    printReady();

    std::vector<QorRunResult> all;
    bool limited = false;
    for (auto& result : results) {
        all.push_back(*result);
        limited = limited || result->limited;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n",
                SummaryJson(all, first, seconds, options.lenient ? ",\"warnings\":" + JsonList(warnings) : "").c_str());
    std::fflush(stdout);
    // As for one run: 3 when a limit stopped any of them, named on standard error.
    if (!limited) return 0;
    std::map<std::string, size_t> byLimit;
    for (const QorRunResult& r : all)
        if (r.limited) ++byLimit[r.limit];
    std::string named;
    for (const auto& [limit, count] : byLimit) named += Format("%s%s: %zu", named.empty() ? "" : ", ", limit.c_str(), count);
    std::fprintf(stderr, "Qor_grow: runs stopped by a limit before they ended (%s); their lines say \"limited\":true\n",
                 named.c_str());
    return 3;
}
