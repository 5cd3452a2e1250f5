// Qor_grow when memory is short: the memory budget (--max-memory) stops
// growth like any other limit, and memory that runs out (here under a limit
// of the address space) during growth or while the files are made never
// crashes the run: exit status 3, each file asked for written whole or, when
// it cannot be made, not written at all with the file already there kept.
#include "GrowHarness.h"

#include <algorithm>
#include <csignal>

namespace {

// AddressSanitizer reserves terabytes of address space for its shadow memory
// and keeps freed memory in quarantine: no address-space limit can be set,
// and the process holds more for the same tiles.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A ray that grows east without end.
const std::string kRay = Tile("start", "E1r") + Tile("ray", "W1r E1r");

// Tile lines of a saved assembly, or -1 when the file does not end with a
// whole line.
int TileLines(const std::string& text) {
    if (text.empty() || text.back() != '\n') return -1;
    int count = 0;
    for (const std::string& line : Outcome::Lines(text)) count += std::count(line.begin(), line.end(), ' ') == 3;
    return count;
}

TEST_F(QorGrowTest, TheMemoryBudgetStopsGrowthLikeAnyOtherLimit) {
    const std::string system = System("ray", kRay, "Temperature=1\nstart 0 0\n");
    const fs::path out = dir / "grown.tdp";
    const std::string budget = kAddressSanitizer ? "640" : "48";
    Outcome run =
        Grow({"--quiet", "--json", "--seed", "1", "--max-memory", budget + "M", "--out", out.string(), system});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_TRUE(Contains(run.err, "Qor_grow: growth stopped by the memory budget (the process holds ")) << run.err;
    EXPECT_TRUE(Contains(run.err, "of its budget of " + budget + " MiB; --max-memory sets it)")) << run.err;
    std::map<std::string, std::string> fields;
    ASSERT_TRUE(ParseFlatJson(run.Summary(), fields)) << run.Summary();
    EXPECT_EQ(fields["limit"], "memory budget");
    EXPECT_EQ(fields["terminal"], "false");
    EXPECT_GT(std::stoll(fields["tiles"]), 1000) << "the budget leaves room to grow";
    EXPECT_EQ(std::to_string(TileLines(ReadFile(out))), fields["tiles"]) << "everything grown is saved";

    // A batch stops each run at the budget and names it.
    Outcome batch = Grow({"--runs", "2", "--jobs", "1", "--seed", "1", "--max-memory", budget + "M", system});
    EXPECT_EQ(batch.status, 3);
    EXPECT_TRUE(Contains(batch.out, "\"limited\":true,\"hash\":\"")) << batch.out;
    EXPECT_TRUE(Contains(batch.out, "\"limit\":\"memory budget\"")) << batch.out;
    EXPECT_TRUE(Contains(batch.err, "memory budget: 2")) << batch.err;
}

// A save that fails after a limit stopped growth hides neither: the limit's
// line, the reason the file was not written and the summary that lists
// --out under "incomplete" are all printed, and the exit status is 2.
TEST_F(QorGrowTest, ASaveThatFailsAfterALimitStillNamesTheLimitAndPrintsTheSummary) {
    const std::string system = System("ray", kRay, "Temperature=1\nstart 0 0\n");
    const fs::path out = dir / "grown.tdp";
    const std::string old = "the file as it was\n";
    std::ofstream(out, std::ios::binary) << old;
    const std::string budget = kAddressSanitizer ? "640" : "48";
    // No file of this process or of Qor_grow may grow beyond 64 KiB, far less
    // than the assembly grown; a write beyond fails rather than raising SIGXFSZ.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const struct rlimit small = {std::min<rlim_t>(rlim_t(64) << 10, before.rlim_max), before.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Outcome run =
        Grow({"--quiet", "--json", "--seed", "1", "--max-memory", budget + "M", "--out", out.string(), system});
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "Qor_grow: --out: cannot write '" + out.string() + "': File too large")) << run.err;
    EXPECT_TRUE(Contains(run.err, "Qor_grow: growth stopped by the memory budget")) << run.err;
    std::map<std::string, std::string> fields;
    ASSERT_TRUE(ParseFlatJson(run.Summary(), fields)) << run.out;
    EXPECT_EQ(fields["limit"], "memory budget");
    EXPECT_EQ(fields["incomplete"], "--out\n");
    EXPECT_EQ(ReadFile(out), old);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "no temporary file is left: " << entry.path();
}

TEST_F(QorGrowTest, BadMemorySizesAreRefused) {
    const std::string system = System("ray", kRay, "Temperature=1\nstart 0 0\n");
    for (const char* size : {"", "12X", "-5M", "M", "99999999999999999999G"}) {
        SCOPED_TRACE(size);
        Outcome run = Grow({"--max-memory", size, system});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.err, "bad size for --max-memory")) << run.err;
    }
}

TEST_F(QorGrowTest, MemoryRunningOutLeavesEachFileWholeOrAsItWas) {
    if (kAddressSanitizer) GTEST_SKIP() << "no address-space limit can be set under AddressSanitizer";
    // Two rays, ten rows apart: a few steps make a picture about as high as wide.
    const std::string system = System("ray", kRay, "Temperature=1\nstart 0 0\nstart 0 10\n");
    const fs::path out = dir / "out.tdp", png = dir / "ray.png";
    const std::string old = "the file as it was\n";
    // Room for the program and a few hundred thousand tiles.
    const rlim_t limit = rlim_t(160) << 20;
    // Nine tenths of the steps that fill the memory leave too little for the
    // analysis of local determinism, which keeps a table of every tile.
    Outcome full = Grow({"--quiet", "--seed", "1", "--max-memory", "0", system}, limit);
    ASSERT_EQ(full.status, 3) << full.err;
    const std::string mostSteps = std::to_string(std::stoll(full.Field("steps")) / 10 * 9);
    // What becomes of each file: not asked for (it stays as it was), made
    // whole, or not made (the file as it was, and a line that says so).
    enum class File { NotAsked, Whole, NotMade };
    const struct {
        const char* name;
        std::vector<std::string> args;  // "@" stands for the temporary folder
        const char* says;               // on standard error
        File out, png;
        const char* incomplete;  // the summary's list, one option a line; "": no list
    } cases[] = {
        {"--out, during growth", {"--out", "@/out.tdp"}, "growth stopped because memory ran out", File::Whole,
         File::NotAsked, ""},
        {"--json, during growth", {}, "growth stopped because memory ran out", File::NotAsked, File::NotAsked, ""},
        {"--picture, during growth", {"--picture", "@/ray.png"}, "growth stopped because memory ran out",
         File::NotAsked, File::Whole, ""},
        // The analysis needs more than memory full of tiles leaves.
        {"--check, during growth", {"--check"}, "growth stopped because memory ran out", File::NotAsked,
         File::NotAsked, "--check\n"},
        {"--runs, during growth", {"--runs", "2", "--jobs", "2"}, "memory exhausted: 2", File::NotAsked,
         File::NotAsked, ""},
        {"--picture with --out, while drawing",
         {"--steps", "10", "--size", "16384", "--picture", "@/ray.png", "--out", "@/out.tdp"},
         "--picture: memory ran out while drawing", File::Whole, File::NotMade, "--picture\n"},
        {"--check with --out, while analysing", {"--steps", mostSteps, "--check", "--out", "@/out.tdp"},
         "--check: memory ran out during the analysis", File::Whole, File::NotAsked, "--check\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(out, std::ios::binary) << old;
        std::ofstream(png, std::ios::binary) << old;
        const bool batch = !c.args.empty() && c.args[0] == "--runs";
        std::vector<std::string> args = {"--quiet", "--seed", "1", "--max-memory", "0"};
        if (!batch) args.push_back("--json");
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir.string() + a.substr(1) : a);
        args.push_back(system);
        Outcome run = Grow(args, limit);
        ASSERT_TRUE(run.exited) << "killed by a signal: " << run.err;
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
        EXPECT_FALSE(Contains(run.err, "bad_alloc")) << run.err;
        ASSERT_FALSE(run.out.empty()) << "the summary is printed";
        std::map<std::string, std::string> fields;
        if (!batch) {
            ASSERT_TRUE(ParseFlatJson(run.Summary(), fields)) << run.Summary();
            EXPECT_EQ(fields.count("incomplete") ? fields["incomplete"] : "", c.incomplete);
            EXPECT_NE(fields["hash"], "null") << "the hash is had whenever growth ended";
            EXPECT_EQ(fields["limit"], Contains(c.says, "growth stopped") ? "memory exhausted" : "");
        }

        const std::string saved = ReadFile(out);
        switch (c.out) {
            case File::NotAsked: EXPECT_EQ(saved, old); break;
            case File::Whole:
                EXPECT_EQ(std::to_string(TileLines(saved)), fields["tiles"]) << "a saved assembly holds everything grown";
                break;
            case File::NotMade:
                EXPECT_EQ(saved, old);
                EXPECT_TRUE(Contains(run.err, "--out: memory ran out while saving")) << run.err;
                break;
        }
        const std::string picture = ReadFile(png);
        switch (c.png) {
            case File::NotAsked: EXPECT_EQ(picture, old); break;
            case File::Whole:
                ASSERT_GE(picture.size(), 12u);
                EXPECT_EQ(picture.substr(picture.size() - 8, 4), "IEND") << "a picture is written whole";
                break;
            case File::NotMade:
                EXPECT_EQ(picture, old);
                EXPECT_TRUE(Contains(run.err, "--picture: memory ran out while drawing")) << run.err;
                EXPECT_TRUE(Contains(run.err, "it was not written (a file already there is kept)")) << run.err;
                break;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "no temporary file is left: " << entry.path();
    }
}

}  // namespace
