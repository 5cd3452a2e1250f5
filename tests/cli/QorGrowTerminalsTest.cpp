// Qor_grow --terminals: the options and their refusals, the count, hashes
// (the same as --runs prints) and first differences, the JSON object, the
// .tdp files and pictures --out-dir writes (which load back as the
// assemblies found), and a bound that leaves the search incomplete.
#include "GrowHarness.h"

namespace {

// A race for (1,1) between two arms; the east arm's winner grows on north.
const std::string kRace = Tile("S", "E2a N2b") + Tile("A1", "W2a N2c") + Tile("A2", "S2c N2e") + Tile("A3", "S2e") +
                          Tile("B1", "S2b E2d") + Tile("B2", "W2d");

// Collects the 16-digit hashes from either form of output: the pattern accepts "hash=" of the text
// lines as well as the quotes and colon of a JSON field. As a set it drops repeats and order, so
// the results of a search and of a batch can be compared directly.
std::set<std::string> Hashes(const std::string& text) {
    std::set<std::string> hashes;
    static const std::regex kHash("hash[=\":]+([0-9a-f]{16})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kHash); it != std::sregex_iterator(); ++it)
        hashes.insert((*it)[1]);
    return hashes;
}

struct OptionCase {
    // "plain.txt" is replaced too, by its path in the temporary folder; other arguments are passed
    // as they stand.
    std::vector<std::string> args;  // "SYS" stands for the race system, "PROGRAM" for one with a temperature program
    // 0 for success, 2 for a refusal, 3 for a search that the bound stopped before it was
    // complete.
    int status;
    std::string fragment;  // in standard output for status 0 and 3, else in standard error
};

TEST_F(QorGrowTest, TerminalsOptionsAndTheirRefusals) {
    const std::string race = System("race", kRace, "Temperature=2\nS 0 0\n");
    // Two temperatures separated by ';' make a program, which the search refuses, while the same
    // tile set at one temperature would be accepted input.
    const std::string program = System("program", TwoFit(), "Temperature=2;1\nS 0 0\n");
    Write("plain.txt", "not a folder");
    // Bare names such as "x" and "x.tdp" are not moved into the temporary folder. They stand in
    // rows that have to be refused, so no file or folder of that name should appear.
    const std::vector<OptionCase> cases = {
        {{"--terminals", "SYS"}, 0, "terminal assemblies: 2 (complete"},
        {{"--help"}, 0, "--max-states N           with --terminals"},
        {{"--terminals", "--max-states", "1", "SYS"}, 3, "incomplete: 0 found so far, stopped by max states"},
        {{"--terminals", "--max-states", "0", "SYS"}, 2, "bad number for --max-states: '0'"},
        {{"--terminals", "--max-states", "many", "SYS"}, 2, "bad number for --max-states: 'many'"},
        {{"--max-states", "5", "SYS"}, 2, "--max-states needs --terminals"},
        {{"--out-dir", "x", "SYS"}, 2, "--out-dir needs --terminals"},
        {{"--terminals", "--pictures", "SYS"}, 2, "--pictures needs --out-dir"},
        {{"--terminals", "--out-dir", "", "SYS"}, 2, "--out-dir: no folder name given"},
        {{"--terminals", "--runs", "3", "SYS"}, 2, "--terminals cannot be combined with --runs"},
        {{"--terminals", "--out", "x.tdp", "SYS"}, 2, "--terminals cannot be combined"},
        {{"--terminals", "--steps", "2", "SYS"}, 2, "--terminals cannot be combined"},
        {{"--terminals", "--out-dir", "plain.txt", "SYS"}, 2, "is not a folder"},
        {{"--terminals", "PROGRAM"}, 2, "has a temperature program (2;1)"},
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "SYS" ? race : a == "PROGRAM" ? program : a == "plain.txt" ? (dir / a).string() : a);
        // "--help" stands alone in its row, so args[1] may be read only after the size check.
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
        const Outcome outcome = Grow(args);
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        EXPECT_TRUE(Contains(c.status == 2 ? outcome.err : outcome.out, c.fragment)) << outcome.out << outcome.err;
        // An incomplete search reports on both streams: what it found on standard output, checked
        // above, and the bound that stopped it on standard error.
        if (c.status == 3) EXPECT_TRUE(Contains(outcome.err, "--max-states 1")) << outcome.err;
    }
}

TEST_F(QorGrowTest, TerminalsListsWhatEveryRunEndsInWithItsHashAndFirstDifference) {
    const std::string race = System("race", kRace, "Temperature=2\nS 0 0\n");
    const Outcome search = Grow({"--terminals", race});
    ASSERT_EQ(search.status, 0) << search.err;
    // S, A1 and B1 attach in either case. If A2 takes (1,1), A3 follows on its north side, which
    // makes 5 tiles; if B2 takes it, nothing fits north of it and growth ends at 4.
    EXPECT_TRUE(Contains(search.out, "tiles=5")) << search.out;
    EXPECT_TRUE(Contains(search.out, "tiles=4")) << search.out;
    EXPECT_TRUE(Contains(search.out, "differ first at (1,1): ")) << search.out;
    const std::set<std::string> found = Hashes(search.out);
    ASSERT_EQ(found.size(), 2u) << search.out;

    // The search must find exactly what random growth can reach. Forty runs with a fixed seed are
    // repeatable, and both outcomes have to occur among them for the sets to be equal.
    const Outcome runs = Grow({"--runs", "40", "--seed", "1", "--quiet", race});
    ASSERT_EQ(runs.status, 0) << runs.err;
    EXPECT_EQ(Hashes(runs.out), found);
}

TEST_F(QorGrowTest, TerminalsWritesEachAssemblyToAFolderAndNeverReplacesOne) {
    const std::string race = System("race", kRace, "Temperature=2\nS 0 0\n");
    const fs::path out = dir / "found";
    const Outcome search = Grow({"--terminals", "--json", "--out-dir", out.string(), "--pictures", "--size", "64", race});
    ASSERT_EQ(search.status, 0) << search.err;
    const std::string json = search.OutLines().back();
    EXPECT_TRUE(Contains(json, "{\"terminals\":{\"complete\":true,\"count\":2,")) << json;
    EXPECT_TRUE(Contains(json, "\"at\":[1,1,0],\"types\":[")) << json;
    const std::set<std::string> found = Hashes(json);
    ASSERT_EQ(found.size(), 2u);
    std::set<std::string> loaded;
    // The files are numbered from 1. Reading both back and collecting their hashes shows that
    // together they are the two assemblies in the JSON object, whatever their order.
    for (int k = 1; k <= 2; ++k) {
        const fs::path tdp = out / ("terminal-" + std::to_string(k) + ".tdp");
        EXPECT_TRUE(Contains(json, tdp.string())) << json;
        // A PNG file starts with a byte that is no letter, followed by "PNG", hence the offset of
        // 1.
        EXPECT_EQ(ReadFile(out / ("terminal-" + std::to_string(k) + ".png")).substr(1, 3), "PNG");
        // Each file is the assembly itself: it grows no further and hashes alike.
        const Outcome again = Grow({"--json", tdp.string()});
        ASSERT_EQ(again.status, 0) << again.err;
        std::map<std::string, std::string> fields;
        ASSERT_TRUE(ParseFlatJson(again.OutLines().back(), fields)) << again.out;
        EXPECT_EQ(fields["steps"], "0");
        std::string hash = fields["hash"];
        // Takes away any quote marks round the value, so that it compares equal to the bare digits
        // Hashes() returns.
        hash.erase(std::remove(hash.begin(), hash.end(), '"'), hash.end());
        loaded.insert(hash);
    }
    EXPECT_EQ(loaded, found);

    // A second search into the same folder replaces nothing.
    const std::string before = ReadFile(out / "terminal-1.tdp");
    // The names terminal-1.tdp and so on are the same for each search, so a second one collides
    // with the first. It has to be refused with status 2, and the first file must keep its
    // content.
    const Outcome second = Grow({"--terminals", "--out-dir", out.string(), race});
    EXPECT_EQ(second.status, 2);
    EXPECT_TRUE(Contains(second.err, "already holds 'terminal-")) << second.err;
    EXPECT_EQ(ReadFile(out / "terminal-1.tdp"), before);
}

}  // namespace
