// Qor_grow --runs N --jobs J: one JSON line per run in seed order, each the
// same as the run grown alone with its seed, and a summary that counts the
// distinct terminal assemblies.
#include "GrowHarness.h"

namespace {

// The JSON lines of a batch: the runs, then the summary.
struct Batch {
    std::vector<std::map<std::string, std::string>> runs;
    std::string summary;
};

Batch ReadBatch(const Outcome& outcome) {
    Batch batch;
    for (const std::string& line : outcome.OutLines()) {
        if (line.rfind("{\"summary\":", 0) == 0) {
            batch.summary = line;
            continue;
        }
        std::map<std::string, std::string> fields;
        EXPECT_TRUE(ParseFlatJson(line, fields)) << line;
        batch.runs.push_back(fields);
    }
    return batch;
}

std::string SummaryField(const std::string& summary, const std::string& key) {
    std::smatch m;
    if (std::regex_search(summary, m, std::regex("\"" + key + "\":([0-9]+)"))) return m[1];
    return "";
}

TEST_F(QorGrowTest, EachRunOfABatchIsTheRunGrownAloneWithItsSeed) {
    // Eight places that each take one of two tile types at random: 256
    // possible assemblies, so the seeds give different ones.
    const std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    Outcome outcome = Grow({"--runs", "6", "--jobs", "3", "--seed", "10", system});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    Batch batch = ReadBatch(outcome);
    ASSERT_EQ(batch.runs.size(), 6u);
    std::set<std::string> hashes;
    for (size_t i = 0; i < batch.runs.size(); ++i) {
        auto& run = batch.runs[i];
        const std::string seed = std::to_string(10 + i);
        SCOPED_TRACE("seed " + seed);
        EXPECT_EQ(run["seed"], seed) << "lines in seed order";
        Outcome alone = Grow({"--json", "--quiet", "--seed", seed, system});
        std::map<std::string, std::string> single;
        ASSERT_TRUE(ParseFlatJson(alone.Summary(), single)) << alone.Summary();
        for (const char* key : {"steps", "tiles", "frontier", "terminal", "hash"}) EXPECT_EQ(run[key], single[key]) << key;
        EXPECT_EQ(run["terminal"], "true");
        EXPECT_EQ(run["tiles"], "9");
        hashes.insert(run["hash"]);
    }
    EXPECT_GT(hashes.size(), 1u) << "the seeds grew different rows";
    EXPECT_EQ(SummaryField(batch.summary, "distinct_terminal_assemblies"), std::to_string(hashes.size()));
}

TEST_F(QorGrowTest, TheSummaryCountsTheDistinctTerminalAssemblies) {
    // Either A or B attaches east of S: two terminal assemblies.
    const std::string system = System("two", TwoFit(), "Temperature=2\nS 0 0\n");
    Outcome outcome = Grow({"--runs", "20", "--jobs", "2", "--seed", "1", system});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    Batch batch = ReadBatch(outcome);
    ASSERT_EQ(batch.runs.size(), 20u);
    std::map<std::string, int> counts;
    for (auto& run : batch.runs) ++counts[run["hash"]];
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(SummaryField(batch.summary, "runs"), "20");
    EXPECT_EQ(SummaryField(batch.summary, "terminal"), "20");
    EXPECT_EQ(SummaryField(batch.summary, "distinct_terminal_assemblies"), "2");
    for (const auto& [hash, count] : counts)
        EXPECT_TRUE(Contains(batch.summary, "{\"hash\":\"" + hash + "\",\"count\":" + std::to_string(count) + ","))
            << batch.summary;

    // One thread grows the same lines.
    Outcome serial = Grow({"--runs", "20", "--jobs", "1", "--seed", "1", system});
    const std::regex seconds("\"seconds\":[0-9.]+");
    EXPECT_EQ(std::regex_replace(serial.out, seconds, ""), std::regex_replace(outcome.out, seconds, ""));
    // Steps that stop the runs early leave them not terminal.
    Batch stopped = ReadBatch(Grow({"--runs", "3", "--steps", "0", "--seed", "1", system}));
    EXPECT_EQ(SummaryField(stopped.summary, "terminal"), "0");
    EXPECT_EQ(SummaryField(stopped.summary, "distinct_terminal_assemblies"), "0");
}

TEST_F(QorGrowTest, BatchOptionsThatCannotWorkAreRefused) {
    const std::string system = System("two", TwoFit(), "Temperature=2\nS 0 0\n");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--runs", "0"}, "bad number for --runs: '0'"},
        {{"--runs", "x"}, "bad number for --runs: 'x'"},
        {{"--jobs", "2"}, "--jobs needs --runs"},
        {{"--runs", "2", "--jobs", "0"}, "bad number for --jobs: '0'"},
        {{"--runs", "2", "--out", (dir / "out.tdp").string()}, "--runs cannot be combined with --out"},
        {{"--runs", "2", "--check"}, "--runs cannot be combined with --out, --picture or --check"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(system);
        Outcome outcome = Grow(args);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(Contains(outcome.err, c.says)) << outcome.err;
        EXPECT_TRUE(outcome.out.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "out.tdp"));
}

}  // namespace
