// Qor_grow reads a system whole or not at all: a line a reader drops or
// refuses, or a temperature the file does not give, stops the run before it
// grows (exit status 2, the reasons on standard error even with --quiet);
// --lenient grows what could be read and lists the reasons as warnings. Line
// ends of every kind read alike.
#include "GrowHarness.h"

namespace {

// One defect of a system, shown by a strict run and listed by a lenient one.
struct Defect {
    const char* name;
    std::string tileSet;    // the .tds text
    std::string seedLines;  // the .tdp text after the tile set line
    std::string problem;    // the reason, after the file's name
    // The value in use in spite of the defect: 2 where the file gives none that can be used, but 3
    // for "Temperature=3;", whose number before the ';' still counts. It is text because it is
    // compared with a JSON field.
    std::string temperature;  // the lenient run's temperature
};

std::vector<Defect> Defects() {
    const std::string square = "Temperature=2\nS 0 0\n";
    const std::string tooStrong = Tile("S", "E2h N2v") + "TILENAME H\nWESTBIND 99999999999999999999\nWESTLABEL h\nCREATE\n";
    return {
        {"glue strength beyond 32 bits", tooStrong, square,
         "sys.tds', line 11 (WESTBIND 99999999999999999999): '99999999999999999999' is too large", "2"},
        {"temperature 0", kSquare, "Temperature=0\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=0): the temperature 0 is refused", "2"},
        {"temperature -1", kSquare, "Temperature=-1\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=-1): the temperature -1 is refused", "2"},
        {"temperature not a number", kSquare, "Temperature=abc\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=abc): 'abc' is not a whole number", "2"},
        {"temperature empty", kSquare, "Temperature=\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=): no value follows 'Temperature='", "2"},
        {"temperature too large", kSquare, "Temperature=2147483648\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=2147483648): '2147483648' is too large; expected a temperature from 1 to "
         "2147483647",
         "2"},
        {"no temperature line", kSquare, "S 0 0\n",
         "sys.tdp': the file gives no temperature that can be used, so the temperature is 2", "2"},
        {"temperature line ending with ';'", kSquare, "Temperature=3;\nS 0 0\n",
         "sys.tdp', line 2 (Temperature=3;): the ';' at the end of the line is followed by no value", "3"},
        {"seed of an unknown tile type", kSquare, "Temperature=2\nS 0 0\nGhost 1 1\n",
         "sys.tdp', line 4 (Ghost 1 1): no tile type named 'Ghost' is in the tile set", "2"},
        {"seed out of range", kSquare, "Temperature=2\nS 0 0\nF 2147483648 0\n",
         "sys.tdp', line 4 (F 2147483648 0): the tile lies outside the range of the tile space", "2"},
        {"line of no kind", kSquare, "Temperature=2\nS 0 0\nthis line is no tile\n",
         "sys.tdp', line 4 (this line is no tile): the line is no tile set name, Temperature= line or tile line", "2"},
    };
}

TEST_F(QorGrowTest, StrictRefusesEveryDefectBeforeGrowing) {
    for (const Defect& d : Defects()) {
        SCOPED_TRACE(d.name);
        // Each row reuses the name "sys" because the expected texts name sys.tds and sys.tdp.
        const std::string system = System("sys", d.tileSet, d.seedLines);
        const fs::path out = dir / "out.tdp";
        for (bool quiet : {false, true}) {
            // --check and --out ask for results that come from growing, so a run that went on in
            // spite of the defect would show in its output or leave a file.
            std::vector<std::string> args = {"--seed", "1", "--check", "--out", out.string(), system};
            // The options go in front so that the system stays last. They change none of the
            // expectations below: the reasons still reach standard error, and no JSON object is
            // printed.
            if (quiet) args.insert(args.begin(), {"--quiet", "--json"});
            Outcome run = Grow(args);
            ASSERT_TRUE(run.exited);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "") << "nothing grew, so there is no summary";
            EXPECT_TRUE(Contains(run.err, "Qor_grow: '" + (dir / d.problem).string())) << run.err;
            // Calling back() on an empty list is undefined, so an empty standard error has to end
            // the test here.
            ASSERT_FALSE(run.ErrLines().empty());
            EXPECT_TRUE(Contains(run.ErrLines().back(), "nothing was grown")) << run.err;
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

TEST_F(QorGrowTest, LenientGrowsWhatWasReadAndListsTheWarnings) {
    for (const Defect& d : Defects()) {
        SCOPED_TRACE(d.name);
        // The same systems as in the strict test, now expected to end with status 0. --json makes
        // the summary an object whose fields can be looked up by name.
        Outcome run = Grow({"--lenient", "--quiet", "--json", "--seed", "1", System("sys", d.tileSet, d.seedLines)});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::string> fields;
        ASSERT_TRUE(ParseFlatJson(run.Summary(), fields)) << run.Summary();
        // A missing key reads as an empty string through operator[], so a summary without warnings
        // fails here with a plain message.
        EXPECT_TRUE(Contains(fields["warnings"], "'" + (dir / d.problem).string())) << fields["warnings"];
        EXPECT_EQ(fields["temperature"], d.temperature);
    }
}

TEST_F(QorGrowTest, LenientSummaryCountsTheDroppedLines) {
    // Three lines are lost, each for its own reason: Ghost is not in the tile set, "nonsense" is
    // no known kind of line, and the second coordinate of "S 5 x" is no number. Each gives one
    // warning, so both counts are 3.
    Outcome run = Grow({"--lenient", "--seed", "1",
                        System("sys", kSquare, "Temperature=2\nS 0 0\nGhost 1 1\nnonsense\nS 5 x\n")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Field("dropped_lines"), "3") << run.Summary();
    EXPECT_EQ(run.Field("warnings"), "3") << run.Summary();
    // A temperature the file does not give is a warning, not a dropped line,
    // and is said on standard error.
    run = Grow({"--lenient", "--seed", "1", System("sys", kSquare, "S 0 0\n")});
    EXPECT_EQ(run.Field("dropped_lines"), "0") << run.Summary();
    EXPECT_EQ(run.Field("warnings"), "1") << run.Summary();
    EXPECT_TRUE(Contains(run.err, "Qor_grow: warning: '" + (dir / "sys.tdp").string() +
                                      "': the file gives no temperature that can be used, so the temperature is 2"))
        << run.err;
}

TEST_F(QorGrowTest, ADefaultedTemperatureIsSaidOnStandardErrorHoweverQuiet) {
    const std::string system = System("sys", kSquare, "S 0 0\n");
    const std::string note = "Qor_grow: warning: '" + (dir / "sys.tdp").string() +
                             "': the file gives no temperature that can be used, so the temperature is 2";
    // The empty list is the plain run; the others add quiet, JSON and batch output. --quiet does
    // silence the engine's load messages, so this warning has to reach standard error by a way
    // that quiet leaves open.
    const std::vector<std::string> options[] = {
        {}, {"--quiet"}, {"--quiet", "--json"}, {"--runs", "2"}, {"--runs", "2", "--quiet"}};
    for (const auto& extra : options) {
        SCOPED_TRACE(testing::PrintToString(extra));
        std::vector<std::string> args = {"--lenient", "--seed", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(system);
        Outcome run = Grow(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.err, note)) << run.err;
    }
}

TEST_F(QorGrowTest, ABatchIsStrictAndLenientLikeOneRun) {
    const std::string system = System("sys", kSquare, "Temperature=0\nS 0 0\n");
    // Without --lenient the defect has to stop the whole batch; the empty standard output shows
    // that not even the first run was reported.
    Outcome strict = Grow({"--runs", "2", "--seed", "1", system});
    EXPECT_EQ(strict.status, 2);
    EXPECT_EQ(strict.out, "");
    EXPECT_TRUE(Contains(strict.err, "the temperature 0 is refused")) << strict.err;

    Outcome lenient = Grow({"--runs", "2", "--seed", "1", "--lenient", system});
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    ASSERT_EQ(lenient.OutLines().size(), 3u) << lenient.out;
    // The batch gives its warnings as a JSON list although --json is not among the options, hence
    // the quoted key and bracket in the expected text.
    EXPECT_TRUE(Contains(lenient.Summary(), "\"warnings\":[\"'" + (dir / "sys.tdp").string() +
                                                "', line 2 (Temperature=0): the temperature 0 is refused"))
        << lenient.Summary();
}

TEST_F(QorGrowTest, AFirstLineThatNamesNoTileSetIsWhatTheMessageNames) {
    const fs::path system = Write("lonely.tdp", "Temperature=2\nS 0 0\n");
    Outcome run = Grow({system.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Qor_grow: '" + system.string() +
                           "', line 1 (Temperature=2): the first line names no tile set file (.tds), and there is no "
                           "'lonely.tds' beside it; expected the tile set file's name on the first line, or "
                           "--tileset FILE.tds\n");
}

// --- Line ends ---------------------------------------------------------------

std::string WithLineEnds(const std::string& text, const std::string& end) {
    // Puts end in place of each '\n' and copies the other characters: "a\nb\n" with "\r\n" becomes
    // "a\r\nb\r\n". A last line without '\n' gains no line end, and "\n" as end gives the text
    // back unchanged.
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

TEST_F(QorGrowTest, LineEndsOfEveryKindReadAlike) {
    const std::string seedLines = "Temperature=2\nS 0 0\n";
    System("lf", kSquare, seedLines);
    const fs::path reference = dir / "reference.tdp";
    // This run has to succeed first, because its saved file is the measure for all the cases. They
    // use the same seed, 1.
    ASSERT_EQ(Grow({"--seed", "1", "--out", reference.string(), (dir / "lf.tdp").string()}).status, 0);
    const struct {
        const char* name;
        std::string end;
        // Converting one file at a time shows which of the two is misread when a case fails.
        bool tileSet, system;  // which file has these line ends
    } cases[] = {
        {"CR LF tile set", "\r\n", true, false}, {"CR LF system", "\r\n", false, true},
        {"CR tile set", "\r", true, false},      {"CR system", "\r", false, true},
        {"CR both", "\r", true, true},           {"LF both", "\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("ends.tds", c.tileSet ? WithLineEnds(kSquare, c.end) : kSquare);
        // The line with the tile set's name is converted too: a '\r' left on it would ask for a
        // file called "ends.tds\r", which does not exist.
        const fs::path system =
            Write("ends.tdp", c.system ? WithLineEnds("ends.tds\n" + seedLines, c.end) : "ends.tds\n" + seedLines);
        // The cases share this path, so each run replaces the file of the one before. It must not
        // be ends.tdp, since a run refuses to write over the system it reads.
        const fs::path out = dir / "ends-out.tdp";
        Outcome run = Grow({"--seed", "1", "--out", out.string(), system.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.Field("tiles"), "4");
        // The same assembly as from LF files, but for the tile set's name.
        std::string saved = ReadFile(out);
        // find() gives the length of the first line, so just the name ends.tds is swapped and its
        // '\n' stays. The rest has to equal the LF run's file, line ends included, even when the
        // input had CR.
        saved.replace(0, saved.find('\n'), "lf.tds");
        EXPECT_EQ(saved, ReadFile(reference));
    }
}

}  // namespace
