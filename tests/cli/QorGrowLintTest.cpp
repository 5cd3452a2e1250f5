// Qor_grow --lint: the findings one per line with a summary line, or one JSON
// object; exit status 0 when clean and 4 with findings; options that grow
// refused beside it; a system that cannot be used refused as for growth.
#include "GrowHarness.h"

namespace {

// B shows only a strength-1 glue that A matches: it never attaches at 2.
const std::string kDeadTile = Tile("S", "E2a") + Tile("A", "W2a N1b") + Tile("B", "S1b");

// The output is compared whole, so the wording, the order of findings and notes and the closing
// counts are all fixed here; a changed message needs its case changed too. Status follows the
// findings count: notes leave it at 0, while a warning is counted both as a finding and as a
// warning and gives 4.
TEST_F(QorGrowTest, LintPrintsFindingsAndSetsTheExitStatus) {
    struct Case {
        const char* name;
        std::string tileSet;
        std::string seedLines;
        std::vector<std::string> args;
        int status;
        // Built at run time, since the lenient case quotes the path of the tile file in the test's
        // own folder.
        std::string out;  // all of standard output
    };
    const std::vector<Case> cases = {
        {"clean", kSquare, "Temperature=2\nS 0 0\n", {}, 0,
         "findings=0 warnings=0 attach_temperature=2 highest_temperature=2\n"},
        {"a tile type that never attaches",
         kDeadTile,
         "Temperature=2\nS 0 0\n",
         {},
         4,
         "never-attaches: Tile type 'B' can never attach at temperature 2: no combination of its glues that can be "
         "matched reaches 2.\n"
         "findings=1 warnings=0 attach_temperature=2 highest_temperature=2\n"},
        {"a warning alone is a finding",
         Tile("S", "E3a") + Tile("A", "W3a"),
         "Temperature=2\nS 0 0\n",
         {"--quiet"},
         4,
         "warning: glue-above-temperature: Glue 'a' has strength 3, above the temperature 2: one such bond attaches "
         "a tile alone ('S' East, 'A' West); a warning, since this is sometimes meant.\n"
         "findings=1 warnings=1 attach_temperature=2 highest_temperature=2\n"},
        {"a temperature program",
         Tile("S", "N1c") + Tile("C", "S1c"),
         "Temperature=2;1\nS 0 0\n",
         {},
         0,
         "note: The temperature program runs from 1 to 2: attachment was checked at 1, the lowest, and glue "
         "strengths compared with 2, the highest.\n"
         "findings=0 warnings=0 attach_temperature=1 highest_temperature=2\n"},
        {"lenient: what the load dropped is noted",
         Tile("S", "E2a") + Tile("A", "W2a") + "TILENAME B\nNORTHBIND two\nCREATE\n",
         "Temperature=2\nS 0 0\n",
         {"--lenient"},
         4,
         "never-attaches: Tile type 'B' can never attach at temperature 2: no combination of its glues that can be "
         "matched reaches 2.\n"
         "note: The load: '" + (dir / "sys.tds").string() + "', line 16 (NORTHBIND two): 'two' is not a whole "
         "number; expected a whole number from -2147483648 to 2147483647\n"
         "findings=1 warnings=0 attach_temperature=2 highest_temperature=2\n"},
        {"json",
         kDeadTile + Tile("Z", "E1z"),
         "Temperature=2\nS 0 0\nZ 0 3\n",
         {"--json"},
         4,
         "{\"findings\":[{\"kind\":\"never-attaches\",\"warning\":false,\"message\":\"Tile type 'B' can never attach "
         "at temperature 2: no combination of its glues that can be matched reaches 2.\",\"tile_types\":[\"B\"],"
         "\"sides\":[\"South\"],\"glues\":[\"b\"],\"sites\":[{\"tile_type\":\"B\",\"side\":\"South\",\"glue\":\"b\","
         "\"strength\":1,\"at\":null}]},"
         "{\"kind\":\"unmatched-glue\",\"warning\":false,\"message\":\"Glue 'z' (strength 1) on the East side of "
         "tile type 'Z' can never bind: no tile type has it on its West side.\",\"tile_types\":[\"Z\"],"
         "\"sides\":[\"East\"],\"glues\":[\"z\"],\"sites\":[{\"tile_type\":\"Z\",\"side\":\"East\",\"glue\":\"z\","
         "\"strength\":1,\"at\":null}]},"
         "{\"kind\":\"unstable-seed\",\"warning\":false,\"message\":\"The seed is not stable at temperature 2: seed "
         "tile 'Z' at (0,3) is held to the rest of the seed with total strength 0.\",\"tile_types\":[\"Z\"],"
         "\"sides\":[null],\"glues\":[null],\"sites\":[{\"tile_type\":\"Z\",\"side\":null,\"glue\":null,"
         "\"strength\":null,\"at\":[0,3,0]}]}],"
         "\"warnings\":0,\"notes\":[],\"attach_temperature\":2,\"highest_temperature\":2}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, so the options are copied before the common ones are added.
        std::vector<std::string> args = c.args;
        // System writes sys.tds and sys.tdp anew for each case, replacing those of the case
        // before, and returns the path of the .tdp file. The name "sys" must stay as it is,
        // because the lenient case expects it in its note.
        args.insert(args.end(), {"--lint", System("sys", c.tileSet, c.seedLines)});
        Outcome run = Grow(args);
        // A run killed by a signal has status -1 and perhaps half its output, so the comparisons
        // below would only add noise.
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // Findings and notes belong to standard output, so standard error stays empty even when
        // the status is 4.
        EXPECT_EQ(run.err, "");
    }
}

// Status 2 keeps a refusal apart from a lint that ran, which ends with 0 or 4.
TEST_F(QorGrowTest, LintRefusesGrowingOptionsAndUnusableFiles) {
    // This system has no findings and would give status 0 by itself, so a refusal in the cases
    // that use it can come only from the options.
    const std::string system = System("sys", kSquare, "Temperature=2\nS 0 0\n");
    // The same system with one line more that is no seed tile; without --lenient that line makes
    // the whole file unusable.
    const std::string broken = System("broken", kSquare, "Temperature=2\nS 0 0\nnot a line\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Only a fragment is compared, so the rest of the message may change freely. For the
        // broken file it is the file's name, which shows that the message says where the trouble
        // is.
        std::string error;  // a part of standard error
    };
    // In the --terminals case --lint comes second, so the refusal must not depend on the order of
    // the options.
    const std::vector<Case> cases = {
        {"with --out", {"--lint", "--out", (dir / "out.tdp").string(), system},
         "--lint checks the system without growing it"},
        {"with --runs", {"--lint", "--runs", "3", system}, "--lint checks the system without growing it"},
        {"with --steps", {"--lint", "--steps", "3", system}, "--lint checks the system without growing it"},
        {"with --terminals", {"--terminals", "--lint", system}, "cannot be combined with --runs, --steps, --out, "
                                                                 "--picture, --check or --terminals"},
        {"a line that cannot be used", {"--lint", broken}, "broken.tdp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome run = Grow(c.args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.err, c.error)) << run.err;
        // Not even a summary line may appear, or a script reading standard output could take a
        // refused run for a finished one.
        EXPECT_EQ(run.out, "");
        // Only the first case names this file, but all share the folder, so it must still be
        // absent after each of them: the refusal has to come before any output file is made.
        EXPECT_FALSE(fs::exists(dir / "out.tdp"));
    }
}

}  // namespace
