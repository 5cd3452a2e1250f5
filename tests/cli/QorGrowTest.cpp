// Qor_grow run as a program: exit status, standard output, standard error and
// the files it writes, for small tile assembly systems written into a
// temporary folder by each test. (The local determinism check and the limits
// that stop growth are in QorGrowCheckTest.cpp.)
#include "GrowHarness.h"

namespace {

// --- Errors ------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    // Just a leading "@" is replaced in this table, so "@/good.tdp" becomes the folder's path
    // followed by "/good.tdp".
    std::vector<std::string> args;  // "@" stands for the temporary folder
    // Usually the file or value at fault, so that a message has to name what the user must
    // correct; its other words are left free.
    std::string fragment;           // part of the one line on standard error
};

TEST_F(QorGrowTest, EachErrorGivesOneLineOnStandardErrorAndExitStatusTwo) {
    System("good", kSquare, "Temperature=2\nS 0 0\n");
    Write("absent-set.tdp", "absent.tds\nTemperature=2\nS 0 0\n");
    // The literal is split after "\x7f" because the E that follows is a hexadecimal digit and
    // would be read as part of the escape.
    static const char kBinary[] =
        "\x7f"
        "ELF\0\0\x01\x02 S 0 0\n";
    // The length is given because the text holds NUL bytes: built from the pointer alone, the
    // string would end at the first of them. The 1 taken off is the literal's own terminator.
    Write("binary.tdp", std::string(kBinary, sizeof kBinary - 1));
    Write("notaset.tds", "just some words\nand more\n");
    Write("empty.tds", "");
    fs::create_directory(dir / "folder.tdp");
    // Each row has one fault, and the files it does not test are good ones, so the message can
    // come from that fault alone. The values sit close to the limits where there are any:
    // 4294967296 is one more than the largest 32-bit seed, 4294967295, and "5x" starts like a
    // number.
    const std::vector<ErrorCase> cases = {
        {"no system", {}, "no SYSTEM.tdp"},
        {"missing system", {"@/nothing-here.tdp"}, "nothing-here.tdp"},
        {"system is a folder", {"@/folder.tdp"}, "folder.tdp"},
        {"binary system", {"@/binary.tdp"}, "binary.tdp"},
        {"tile set given as system", {"@/good.tds"}, "good.tds"},
        {"named tile set missing", {"@/absent-set.tdp"}, "absent.tds"},
        {"--tileset missing", {"--tileset", "@/nope.tds", "@/good.tdp"}, "nope.tds"},
        {"--tileset not a tile set", {"--tileset", "@/notaset.tds", "@/good.tdp"}, "notaset.tds"},
        {"--tileset empty", {"--tileset", "@/empty.tds", "@/good.tdp"}, "empty.tds"},
        {"unknown option", {"--colour", "@/good.tdp"}, "--colour"},
        {"two systems", {"@/good.tdp", "@/good.tdp"}, "good.tdp"},
        {"--steps not a number", {"--steps", "ten", "@/good.tdp"}, "ten"},
        {"--steps negative", {"--steps", "-1", "@/good.tdp"}, "-1"},
        {"--steps trailing text", {"--steps", "5x", "@/good.tdp"}, "5x"},
        {"--seed beyond 32 bits", {"--seed", "4294967296", "@/good.tdp"}, "4294967296"},
        {"--size zero", {"--size", "0", "--picture", "@/p.png", "@/good.tdp"}, "--size"},
        {"--z not a number", {"--z", "up", "@/good.tdp"}, "up"},
        {"value missing at the end", {"@/good.tdp", "--steps"}, "--steps"},
        {"--concentrations neither on nor off", {"--concentrations", "maybe", "@/good.tdp"}, "maybe"},
        {"--picture of another kind", {"--picture", "@/p.jpg", "@/good.tdp"}, "p.jpg"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir.string() + a.substr(1) : a);
        Outcome run = Grow(args);
        // A program killed by a signal has no exit status of its own, so this is settled before
        // the status is compared.
        ASSERT_TRUE(run.exited) << "killed by a signal";
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // One line exactly: a second message about the same fault fails the test as much as
        // silence does.
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_TRUE(Contains(run.err, c.fragment)) << run.err;
    }
    // The "--size zero" row names this picture together with a good system, so the file would
    // exist if the size had been checked too late.
    EXPECT_FALSE(fs::exists(dir / "p.png"));
}

TEST_F(QorGrowTest, UnwritableOutputFileIsAnError) {
    std::string system = System("good", kSquare, "Temperature=2\nS 0 0\n");
    // The folder is missing for both options, so the path cannot be opened for writing whatever
    // the file's kind.
    for (const char* option : {"--out", "--picture"}) {
        SCOPED_TRACE(option);
        Outcome run = Grow({option, (dir / "no-such-folder" / "x.svg").string(), system});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_TRUE(Contains(run.err, "no-such-folder")) << run.err;
        // Standard output is not required to be empty here, but it must hold no summary line,
        // which would make a failed run look finished.
        EXPECT_FALSE(std::regex_search(run.out, kSummaryLine)) << run.out;
    }
}

// --- Load problems the engine reports ------------------------------------------

TEST_F(QorGrowTest, LenientPrintsLoadProblemsAndGrowsTheRest) {
    struct Case {
        const char* name;
        std::string seedLines;
        // The engine's own report, compared with its line breaks: it puts the names it skipped on
        // one line, but an invalid line on a line of its own with an empty one after it.
        std::string message;
        // The program's report of the same defect. It begins with the file's name without the
        // folder, which is added in the loop.
        std::string problem;  // the line of the load report, after the file's name
    };
    const std::vector<Case> cases = {
        {"name missing from the tile set", "Temperature=2\nS 0 0\nGhost 5 5\n",
         "Load of assembly failed:  No tile types matching the following names were found in the current tile set, "
         "so they were skipped: 'Ghost'\n",
         "sys.tdp', line 4 (Ghost 5 5): no tile type named 'Ghost' is in the tile set, so this tile is left out; "
         "expected the name of a tile type of the tile set\n"},
        {"invalid line", "Temperature=2\nS 0 0\nthis line is no tile\n",
         "Load of assembly failed:  The following line was invalid:\nthis line is no tile\n\n",
         "sys.tdp', line 4 (this line is no tile): the line is no tile set name, Temperature= line or tile line; "
         "expected "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No --quiet, since the two reports are looked for on standard output and --quiet would
        // hold them back.
        Outcome run = Grow({"--lenient", "--seed", "3", System("sys", kSquare, c.seedLines)});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Contains(run.out, c.message)) << run.out;
        EXPECT_TRUE(Contains(run.out, "'" + (dir / c.problem).string())) << run.out;
        EXPECT_EQ(run.Field("tiles"), "4") << "the rest of the seed grows as usual";
        // Both cases add a single bad line after S, so one line is lost while S still grows into
        // the full square of four.
        EXPECT_EQ(run.Field("dropped_lines"), "1") << run.Summary();
        // The engine's error box becomes one line on standard error.
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_TRUE(Contains(run.err, "Error loading assembly")) << run.err;
    }
}

TEST_F(QorGrowTest, AFileThatCannotBeUsedIsNamedWithTheReason) {
    System("good", kSquare, "Temperature=2\nS 0 0\n");
    Write("empty.tdp", "");
    // Unlike the binary file of the error table, this text has no NUL byte, so it can be passed as
    // a plain literal. The P after "\x89" is no hexadecimal digit and ends the escape.
    Write("noise.tdp", "\x89PNG\r\n\x1a\n%%%% binary-looking text\n");
    Write("absent-set.tdp", "absent.tds\nTemperature=2\nS 0 0\n");
    Write("words.tds", "just some words\n");
    const struct {
        const char* name;
        std::vector<std::string> args;  // "@" stands for the temporary folder
        // The whole line without its '\n'. The third row names two files, the system and the tile
        // set it asks for, and so has two "@" to replace.
        std::string message;            // the line on standard error, "@" again the folder
    } cases[] = {
        {"empty system", {"@/empty.tdp"}, "Qor_grow: '@/empty.tdp': the file is empty"},
        {"system of no assembly lines",
         {"@/noise.tdp"},
         "Qor_grow: '@/noise.tdp': no line names a tile set file (.tds), gives a Temperature= or places a tile; "
         "expected a tile assembly file: the tile set file's name, a Temperature= line and one line per seed tile"},
        {"named tile set missing",
         {"@/absent-set.tdp"},
         "Qor_grow: the tile set of '@/absent-set.tdp': '@/absent.tds': the file does not exist"},
        {"tile set without tile types",
         {"--tileset", "@/words.tds", "@/good.tdp"},
         "Qor_grow: '@/words.tds': no tile type with a name is in it; expected tile type blocks of keyword lines, "
         "each from TILENAME to CREATE"},
    };
    // Replaces each "@" with the folder's path, in arguments and expected messages alike. The text
    // is taken by value, so the table stays as written, and a text without "@" comes back
    // unchanged.
    auto inFolder = [&](std::string text) {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
            text.replace(at, 1, dir.string());
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(inFolder(a));
        Outcome run = Grow(args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Equality with the full text also rules out a second line, so no separate count of lines
        // is needed.
        EXPECT_EQ(run.err, inFolder(c.message) + "\n");
    }
}

// --- Targets that must not be written ------------------------------------------

TEST_F(QorGrowTest, TargetsThatMustNotBeReplacedAreRefusedBeforeGrowingAndNothingIsWritten) {
    const std::string system = System("sys", kSquare, "Temperature=2\nS 0 0\n");
    Write("mine.tds", kSquare);
    Write("locked.tdp", "someone else's work\n");
    // Replaces the file's permissions with read access for owner, group and others, so no one is
    // left with write permission.
    fs::permissions(dir / "locked.tdp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Write("linked.tdp", "what the link leads to\n");
    // The link leads to an ordinary file that may be written, so the refusal has to come from the
    // link itself. A program that followed it would overwrite linked.tdp, which the snapshot would
    // show.
    fs::create_symlink(dir / "linked.tdp", dir / "link.tdp");
    fs::create_directory(dir / "folder.tdp");
    // Root may write a file whatever its permission bits say, so under root the program has to
    // judge by the bits and words the reason differently. The "@" in either text is replaced later
    // with the rest of the message.
    const std::string lockedReason = geteuid() == 0 ? "'@/locked.tdp' is read-only: no one has permission to write it"
                                                    : "you may not write '@/locked.tdp'";
    // The tile set is protected in two ways: as the file a run reads, and, when --tileset puts
    // another in its place, as the file the system still names. In the row for both.svg the
    // targets are new files that clash just with each other. "/dev/null" holds no "@" and is
    // passed unchanged.
    const struct {
        const char* name;
        std::vector<std::string> args;  // before the system; "@" stands for the temporary folder
        std::string message;            // on standard error after "Qor_grow: "
    } cases[] = {
        {"--out the tile set", {"--out", "@/sys.tds"}, "--out: '@/sys.tds' is the tile set this run reads"},
        {"--out the system itself", {"--out", "@/sys.tdp"},
         "--out: '@/sys.tdp' is the tile assembly system this run reads"},
        {"--out the system's tile set while --tileset is used",
         {"--tileset", "@/mine.tds", "--out", "@/sys.tds"},
         "--out: '@/sys.tds' is the tile set '@/sys.tdp' names"},
        {"--out a file no one may write", {"--out", "@/locked.tdp"}, "--out: " + lockedReason},
        {"--out a symbolic link", {"--out", "@/link.tdp"}, "--out: '@/link.tdp' is a symbolic link, not a regular file"},
        {"--out a folder", {"--out", "@/folder.tdp"}, "--out: '@/folder.tdp' is a folder, not a regular file"},
        {"--out a device", {"--out", "/dev/null"}, "--out: '/dev/null' is a device, not a regular file"},
        {"--out with no name", {"--out", ""}, "--out: no file name given"},
        {"--out a file of a format that holds no system", {"--out", "@/other.tds"},
         "--out: TDS files hold no tile assembly system; --out writes .tdp and .tiles files"},
        {"--picture with no name", {"--picture", ""}, "--picture: no file name given"},
        {"--out and --picture the same file",
         {"--out", "@/both.svg", "--picture", "@/both.svg"},
         "--out: '@/both.svg' is the file --picture writes"},
        {"--picture in a missing folder", {"--picture", "@/nowhere/p.png"},
         "--picture: the folder '@/nowhere' does not exist"},
    };
    auto inFolder = [&](std::string text) {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
            text.replace(at, 1, dir.string());
        return text;
    };
    // Maps each name in the folder to its content, so a file added, removed or changed makes two
    // snapshots differ. stdout.txt and stderr.txt are left out and may change between runs.
    // Folders are entered by name alone; what is inside them is not looked at.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "stdout.txt" && entry.path().filename() != "stderr.txt")
                files[entry.path().filename().string()] =
                    entry.is_symlink() ? "-> " + fs::read_symlink(entry).string()
                                       : entry.is_regular_file() ? ReadFile(entry.path()) : "(folder)";
        return files;
    };
    // Taken once, after all the files are set up and before the first run, so each case is
    // measured against the same untouched state.
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(inFolder(a));
        args.push_back(system);
        Outcome run = Grow(args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        // Nothing grew: not one of the engine's messages.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Qor_grow: " + inFolder(c.message) + "\n");
        // Compared after each case, not once at the end, so that a failure carries the name of the
        // case that wrote something.
        EXPECT_EQ(snapshot(), before);
    }
}

// --- Files that reopen from anywhere ---------------------------------------------

TEST_F(QorGrowTest, AnAssemblySavedIntoAnotherFolderReopensFromThere) {
    const std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    // The saved file goes one level below its tile set, so a bare "row.tds" in it would not be
    // found from there.
    fs::create_directory(dir / "saved");
    const fs::path saved = dir / "saved" / "grown.tdp";
    Outcome run = Grow({"--seed", "5", "--out", saved.string(), system});
    ASSERT_EQ(run.status, 0) << run.err;
    // The tile set is named relative to the saved file's own folder: from saved/ it is one level
    // up. at() throws on an empty file, which fails the test instead of reading past the end.
    EXPECT_EQ(Outcome::Lines(ReadFile(saved)).at(0), "../row.tds");

    Outcome back = Grow({"--seed", "1", saved.string()});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(back.Field("tiles"), "9");
    // All nine tiles of the row are read as the seed and nothing more fits, so no step is taken.
    EXPECT_EQ(back.Field("steps"), "0");
}

TEST_F(QorGrowTest, ByteOrderMarksBeforeTheFirstLinesAreSkipped) {
    // These three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // text file.
    const std::string bom = "\xEF\xBB\xBF";
    // The first line of each file is the one at risk. A mark left in place would spoil the first
    // keyword of the tile set, losing S, and in the system it would become part of the tile set's
    // name.
    Write("marked.tds", bom + kSquare);
    Write("marked.tdp", bom + "marked.tds\nTemperature=2\nS 0 0\n");
    Outcome run = Grow({"--seed", "2", (dir / "marked.tdp").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(Contains(run.out, "Load of assembly failed")) << run.out;
    EXPECT_EQ(run.Field("tiles"), "4") << "S, the first tile type, is there to seed the square";
}

// --- Growing and the summary -------------------------------------------------

TEST_F(QorGrowTest, PrintsEngineMessagesThenTheSummaryLine) {
    Outcome run = Grow({"--seed", "9", System("square", kSquare, "Temperature=2\nS 0 0\n")});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The times differ from run to run, so they are taken out before the comparison with fixed
    // text. S is placed by loading and not by a step, which is why 3 steps give 4 tiles.
    EXPECT_EQ(WithoutTiming(run.out),
              "Reseting tile assembly space.\n"
              "Temperature value (tau) set to 2\n"
              "No more tiles can be added:  the frontier is empty!\n"
              "steps=3 tiles=4 frontier=0 dead=0 temperature=2 seed=9\n");
    // The untouched line is matched as well, since the comparison above says nothing about the
    // fields that were removed.
    EXPECT_TRUE(std::regex_match(run.Summary(), kSummaryLine)) << run.Summary();
}

TEST_F(QorGrowTest, StepsOptionStopsAfterThatManySteps) {
    std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    // All three counts stop short of the 8 steps that fill the row of nine. 0 is a valid limit
    // that leaves just the seed, not a sign for "no limit".
    for (int n : {0, 1, 5}) {
        Outcome run = Grow({"--steps", std::to_string(n), "--seed", "1", system});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Field("steps"), std::to_string(n));
        EXPECT_EQ(run.Field("tiles"), std::to_string(n + 1));
        // The row grows at one end, so while it is unfinished exactly one place is open.
        EXPECT_EQ(run.Field("frontier"), "1");
    }
}

TEST_F(QorGrowTest, MaximizeAddsEveryFittingTileInOneStep) {
    std::string system = System("square", kSquare, "Temperature=2\nS 0 0\n");
    Outcome one = Grow({"--seed", "2", system});
    Outcome many = Grow({"--seed", "2", "--maximize", system});
    // One tile a step: H, V and then F, which makes 3. With --maximize the first two share a step
    // and F follows, which makes 2 with the same four tiles.
    EXPECT_EQ(one.Field("steps"), "3");
    EXPECT_EQ(many.Field("steps"), "2") << "H and V attach in the same step";
    EXPECT_EQ(many.Field("tiles"), "4");
}

TEST_F(QorGrowTest, SameSeedRepeatsOutputAndAssemblyByteForByte) {
    std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    // Runs the same system with the given seed options and returns the outcome with the saved
    // assembly. Each call needs its own file name, so that the files can be told apart and no
    // result is read from an earlier run.
    auto grow = [&](const std::vector<std::string>& extra, const std::string& outName) {
        // Reports and debug messages are switched on so that the comparison covers the choices
        // made on the way and not just the final assembly.
        std::vector<std::string> args = {"--report-nondeterminism", "--debug", "--out", (dir / outName).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(system);
        Outcome run = Grow(args);
        EXPECT_EQ(run.status, 0);
        return std::make_pair(run, ReadFile(dir / outName));
    };
    auto [first, firstAssembly] = grow({"--seed", "7"}, "a.tdp");
    auto [second, secondAssembly] = grow({"--seed", "7"}, "b.tdp");
    // Without this the test could pass for a system that leaves nothing to chance, where equal
    // results would prove nothing about the seed.
    ASSERT_TRUE(Contains(first.out, "Nondeterminism detected:")) << "the choices should show in the messages";
    EXPECT_EQ(WithoutTiming(first.out), WithoutTiming(second.out));
    EXPECT_EQ(first.err, second.err);
    EXPECT_EQ(firstAssembly, secondAssembly);

    // The seed is what makes them equal: another one chooses differently.
    auto [other, otherAssembly] = grow({"--seed", "8"}, "c.tdp");
    // This relies on seeds 7 and 8 leading to different rows. A change to how random numbers are
    // drawn may make them agree by chance, and then another seed has to be chosen.
    EXPECT_NE(firstAssembly, otherAssembly);
    EXPECT_NE(WithoutTiming(first.out), WithoutTiming(other.out));

    // A run without --seed names the fresh seed it took, and that seed repeats it.
    auto [fresh, freshAssembly] = grow({}, "d.tdp");
    // An empty field would be passed on as an empty value for --seed, so it is ruled out before
    // the seed is used.
    const std::string seed = fresh.Field("seed");
    ASSERT_FALSE(seed.empty()) << fresh.out;
    auto [again, againAssembly] = grow({"--seed", seed}, "e.tdp");
    EXPECT_EQ(freshAssembly, againAssembly);
    EXPECT_EQ(WithoutTiming(fresh.out), WithoutTiming(again.out));
}

// --- Output modes ------------------------------------------------------------

TEST_F(QorGrowTest, QuietPrintsOnlyTheSummary) {
    // A load problem too, whose messages and error line quiet suppresses.
    std::string system = System("square", kSquare, "Temperature=2\nS 0 0\nGhost 1 1\n");
    // The vectors are spelled out because a bare {} in the list would give the compiler no type to
    // deduce. The second set asks for checks and reports that would print a good deal without
    // --quiet.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--check", "--debug", "--report-nondeterminism"}}) {
        std::vector<std::string> args = {"--quiet", "--lenient", "--seed", "4"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(system);
        Outcome run = Grow(args);
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(run.OutLines().size(), 1u) << run.out;
        EXPECT_TRUE(std::regex_match(run.Summary(), kSummaryLine)) << run.Summary();
        // A dropped line can be kept silent in this way, while a temperature the file does not
        // give is still said on standard error under --quiet.
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(QorGrowTest, DebugAddsTheDebugMessagesAroundTheSameOutput) {
    std::string system = System("square", kSquare, "Temperature=2\nS 0 0\n");
    // Both runs take the same seed, so they make the same choices and any further lines come from
    // --debug.
    Outcome plain = Grow({"--seed", "5", system});
    Outcome debug = Grow({"--seed", "5", "--debug", system});
    EXPECT_FALSE(Contains(plain.out, "Attempting load of the following tile assembly:"));
    // The text shown starts at the temperature: the line that names the tile set is not part of
    // it.
    EXPECT_TRUE(Contains(debug.out, "Attempting load of the following tile assembly:\nTemperature=2\nS 0 0\n"));
    EXPECT_TRUE(Contains(debug.out, "Setting tile space size to (31,31)\n"));
    // Every line of the plain output appears in the debug output, in order.
    std::vector<std::string> debugLines = debug.OutLines();
    // Kept outside the loop and only moved forward, so a line has to be found at or after the
    // place of the one before it. If a line is missing, the index reaches the end and the lines
    // after it fail too; the first failure names the real gap.
    size_t at = 0;
    for (const std::string& line : Outcome::Lines(WithoutTiming(plain.out))) {
        while (at < debugLines.size() && WithoutTiming(debugLines[at]) != line) ++at;
        EXPECT_LT(at, debugLines.size()) << "missing or out of order: " << line;
    }
    // Guards against a --debug that does nothing, for which the search above would succeed as
    // well.
    EXPECT_GT(debugLines.size(), plain.OutLines().size());
}

TEST_F(QorGrowTest, JsonPrintsTheSummaryAsOneObject) {
    std::string system = System("square", kSquare, "Temperature=2\nS 0 0\n");
    // The complete set of keys for a file read without problems. It holds neither "warnings" nor
    // "dropped_lines", and since the sets are compared for equality, a new field has to be added
    // here.
    const std::set<std::string> summaryKeys = {"steps",   "tiles",            "frontier", "dead", "temperature",
                                               "seed",    "seconds",          "tiles_per_second",
                                               "terminal", "hash"};
    for (bool check : {false, true}) {
        SCOPED_TRACE(check ? "with --check" : "without --check");
        std::vector<std::string> args = {"--json", "--seed", "6", system};
        // Goes in front because the system is already the last argument.
        if (check) args.insert(args.begin(), "--check");
        Outcome run = Grow(args);
        EXPECT_EQ(run.status, 0);
        // Checked on the whole output, so the text summary may not appear beside the object
        // either.
        EXPECT_FALSE(std::regex_search(run.out, kSummaryLine)) << "the JSON object replaces the summary line";
        std::map<std::string, std::string> fields;
        ASSERT_TRUE(ParseFlatJson(run.Summary(), fields)) << run.Summary();
        std::set<std::string> keys;
        for (const auto& [key, value] : fields) keys.insert(key);
        std::set<std::string> expected = summaryKeys;
        if (check) expected.insert("check");
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(fields["steps"], "3");
        EXPECT_EQ(fields["tiles"], "4");
        EXPECT_EQ(fields["frontier"], "0");
        EXPECT_EQ(fields["dead"], "0");
        EXPECT_EQ(fields["temperature"], "2");
        EXPECT_EQ(fields["seed"], "6");
        // Growth ended because the frontier is empty, not because a limit stopped it.
        EXPECT_EQ(fields["terminal"], "true");
        EXPECT_TRUE(std::regex_match(fields["hash"], std::regex("[0-9a-f]{16}"))) << fields["hash"];
        if (check) {
            EXPECT_EQ(fields["check"], "locally deterministic");
        }
    }
}

TEST_F(QorGrowTest, OutSavesTheEntireAssemblyThatReadsBackAsTheSeed) {
    std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    const fs::path saved = dir / "grown.tdp";
    Outcome run = Grow({"--seed", "11", "--out", saved.string(), system});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.Field("tiles"), "9");

    std::vector<std::string> lines = Outcome::Lines(ReadFile(saved));
    // Two lines for the tile set and the temperature, then one for each of the nine tiles, 11 in
    // all. The fixed positions used below depend on this count.
    ASSERT_EQ(lines.size(), 2u + 9u);
    EXPECT_EQ(lines[0], "row.tds");
    EXPECT_EQ(lines[1], "Temperature=2");
    std::set<std::string> places;
    for (size_t i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        // A tile line is a name and three whole numbers, x, y and z; for a tile at x = 3 it would
        // be a letter with the digit 3, then "3 0 0".
        ASSERT_TRUE(std::regex_match(lines[i], m, std::regex("([A-Z][0-9]?) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)")));
        EXPECT_EQ(m[3], "0");
        EXPECT_EQ(m[4], "0");
        const int x = std::stoi(m[2]);
        // The digit in a tile type's name is the x it belongs at, so a tile saved at the wrong
        // place is noticed although the types were chosen at random. S has no digit and stands at
        // 0.
        EXPECT_EQ(m[1] == "S" ? 0 : std::stoi(std::string(m[1]).substr(1)), x) << "tile type at its place";
        places.insert(m[2]);
    }
    // Nine different x values on nine lines mean that no place was saved twice.
    EXPECT_EQ(places.size(), 9u);

    // Read back, the saved assembly is the whole seed and nothing is left to grow.
    Outcome back = Grow({"--seed", "1", "--out", (dir / "again.tdp").string(), saved.string()});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.err, "");
    EXPECT_FALSE(Contains(back.out, "Load of assembly failed"));
    EXPECT_EQ(back.Field("tiles"), "9");
    EXPECT_EQ(back.Field("steps"), "0");
    // Saving what was loaded gives the same bytes, which covers the order of the tiles too. Both
    // files lie in the same folder, so the tile set's name is also written alike.
    EXPECT_EQ(ReadFile(dir / "again.tdp"), ReadFile(saved));
}

TEST_F(QorGrowTest, TilesetOptionReplacesTheTileSetTheSystemNames) {
    Write("mine.tds", kSquare);
    const fs::path system = Write("sys.tdp", "elsewhere.tds\nTemperature=2\nS 0 0\n");
    // Shows first that the system cannot be used as it stands, so the success below is owed to
    // --tileset.
    ASSERT_EQ(Grow({system.string()}).status, 2) << "the named tile set does not exist";

    const fs::path saved = dir / "out.tdp";
    Outcome run =
        Grow({"--tileset", (dir / "mine.tds").string(), "--seed", "1", "--out", saved.string(), system.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Field("tiles"), "4");
    EXPECT_EQ(Outcome::Lines(ReadFile(saved)).at(0), "mine.tds") << "the save names the tile set in use";
}

TEST_F(QorGrowTest, PicturesArePngOrSvgScaledToTheSize) {
    std::string system = System("row", RandomRow(), "Temperature=2\nS 0 0\n");
    // The kind of picture follows from the file name's ending; no option states it.
    const fs::path png = dir / "row.png", svg = dir / "row.svg";
    // 90 divides evenly by the nine tiles, so each is 10 pixels wide and the expected height is a
    // whole number.
    Outcome run = Grow({"--seed", "1", "--picture", png.string(), "--size", "90", system});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string data = ReadFile(png);
    // A PNG file opens with 8 bytes of signature, 4 of length and 4 of chunk name, then the width
    // at byte 16 and the height at byte 20, so 24 bytes are needed for the reads below.
    ASSERT_GE(data.size(), 24u);
    EXPECT_EQ(data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(data.substr(12, 4), "IHDR");
    // Reads four bytes, highest first, as PNG stores its numbers: 00 00 00 5A gives 90. The step
    // through uint8_t is needed because char may be signed, and a byte of 0x80 or more would
    // otherwise fill the upper bits with ones.
    auto bigEndian = [&](size_t at) {
        return (uint32_t(uint8_t(data[at])) << 24) | (uint32_t(uint8_t(data[at + 1])) << 16) |
               (uint32_t(uint8_t(data[at + 2])) << 8) | uint32_t(uint8_t(data[at + 3]));
    };
    // Nine tiles in a row: the longer side takes the size.
    EXPECT_EQ(bigEndian(16), 90u);
    EXPECT_EQ(bigEndian(20), 10u);

    run = Grow({"--seed", "1", "--picture", svg.string(), system});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = ReadFile(svg);
    // rfind() limited to position 0 tests whether the text starts with "<?xml", without searching
    // the rest of it.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("<svg "), std::string::npos) << text.substr(0, 80);
    EXPECT_TRUE(Contains(text, "width=\"1024\"")) << "default size";
    const std::regex tileColour("fill=\"#0AC81E\"");
    // The distance between the first match and the end iterator is the number of matches.
    std::ptrdiff_t tiles =
        std::distance(std::sregex_iterator(text.begin(), text.end(), tileColour), std::sregex_iterator());
    EXPECT_EQ(tiles, 1) << "the nine tiles of one colour in a row are one rectangle";
}

// --- Engine reports switched on from the command line ------------------------

TEST_F(QorGrowTest, OptionsSwitchEngineReportsOnAndOff) {
    struct Case {
        const char* name;
        std::string tileSet;
        std::string seedLines;
        std::vector<std::string> args;
        // Looked for when the report is expected and when it is not. A short fragment in a row
        // that expects silence rules out more than the full text would.
        std::string message;
        // Whether the message has to appear; false makes its absence the expectation.
        bool printed;
        std::string tiles;
    };
    const std::string twoFit = "Temperature=2\nS 0 0\n";
    // Both candidates are named with the place, so the report has to list the tile types that fit
    // and not just count them.
    const std::string nondeterminism =
        "Nondeterminism detected:  2 possible tiletypes fit into location (1,0): 'A', 'B'\n";
    // The tile count within each system stays the same from row to row: 2 for TwoFit() and 3 for
    // kOverStrength. Reports and ways of choosing may change what is printed or which tile
    // attaches, but not how many do. TwoFit(3) uses concentrations by default, which "off" has to
    // override.
    const std::vector<Case> cases = {
        {"nondeterminism reported", TwoFit(), twoFit, {"--report-nondeterminism"}, nondeterminism, true, "2"},
        {"nondeterminism not asked for", TwoFit(), twoFit, {}, nondeterminism, false, "2"},
        // Concentrations in use choose by weight and report no nondeterminism.
        {"concentrations on by option",
         TwoFit(),
         twoFit,
         {"--report-nondeterminism", "--concentrations", "on"},
         nondeterminism,
         false,
         "2"},
        {"concentrations on by default when one is above 1",
         TwoFit(3),
         twoFit,
         {"--report-nondeterminism"},
         nondeterminism,
         false,
         "2"},
        {"concentrations off by option",
         TwoFit(3),
         twoFit,
         {"--report-nondeterminism", "--concentrations", "off"},
         nondeterminism,
         true,
         "2"},
        {"first condition reported",
         kOverStrength,
         "Temperature=2\nL 0 0\nR 2 0\n",
         {"--report-ld"},
         "Tile type 'M' can bind with strength 3 (greater than tau = 2), detected at step 1\n",
         true,
         "3"},
        {"first condition not asked for",
         kOverStrength,
         "Temperature=2\nL 0 0\nR 2 0\n",
         {},
         "can bind with strength",
         false,
         "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // The system goes last, after the row's own options. The fixed seed keeps the choice
        // between A and B repeatable.
        args.insert(args.end(), {"--seed", "1", System("sys", c.tileSet, c.seedLines)});
        Outcome run = Grow(args);
        EXPECT_EQ(run.status, 0);
        // Comparing the two booleans handles both kinds of row: a message that is missing and one
        // that was not asked for each fail.
        EXPECT_EQ(Contains(run.out, c.message), c.printed) << run.out;
        EXPECT_EQ(run.Field("tiles"), c.tiles);
    }
}

}  // namespace
