#include "BatchRuns.h"

#include "JsonText.h"
#include "SeedRuns.h"
#include "TextUtil.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include <unistd.h>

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

// The summary line: the runs, and the terminal assemblies by hash, most
// frequent first (ties by first seed).
std::string SummaryJson(const std::vector<QorRunResult>& results, uint32_t first, double seconds,
                        const std::string& extra) {
    const std::vector<QorTerminalAssembly> kinds = TerminalAssemblies(results);
    size_t terminal = 0;
    for (const QorRunResult& r : results) terminal += r.terminal ? 1 : 0;
    std::string list;
    for (const QorTerminalAssembly& kind : kinds) {
        if (!list.empty()) list += ",";
        list += Format("{\"hash\":\"%s\",\"count\":%zu,\"tiles\":%d,\"first_seed\":%u}", HashText(kind.hash).c_str(),
                       kind.count, kind.tiles, kind.firstSeed);
    }
    return Format("{\"summary\":{\"runs\":%zu,\"first_seed\":%u,\"terminal\":%zu,\"distinct_terminal_assemblies\":%zu,"
                  "\"seconds\":%.6f,\"assemblies\":[%s]%s}}",
                  results.size(), first, terminal, kinds.size(), seconds, list.c_str(), extra.c_str());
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
    const bool progress = !options.quiet && isatty(STDERR_FILENO);
    std::vector<uint32_t> seeds(total);
    for (size_t i = 0; i < total; ++i) seeds[i] = uint32_t(first + i);

    std::vector<std::optional<QorRunResult>> results(total);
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
    // As each run ends, every result that is now next in seed order is
    // printed, so the lines come out in order whatever the threads' speeds.
    const std::vector<QorRunResult> all =
        GrowRuns(inputs, options, seeds, options.jobs, [&](size_t i, const QorRunResult& result) {
            results[i] = result;
            ++done;
            if (progress) std::fputs("\r\033[K", stderr);
            printReady();
            if (progress) ShowProgress(done, total);
        });
    if (progress) std::fputs("\r\033[K", stderr);
    printReady();

    bool limited = false;
    for (const QorRunResult& result : all) limited = limited || result.limited;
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
