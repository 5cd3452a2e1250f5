// What a load says when it goes wrong: the load report of the tile set and
// assembly readers (which file, which line, what was expected), the refusal
// of files that are no tile set or assembly before anything changes, refused
// temperatures, and byte-order marks at the start of a file.
#include "AssemblyLines.h"
#include "AssemblyText.h"
#include "LoadReport.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The three bytes of the UTF-8 byte-order mark. Tests wrap it in std::string before joining it to
// a text, since two character arrays cannot be added with +.
const char kBom[] = "\xEF\xBB\xBF";

// A problem as "line: problem", or "file: problem" for one of the whole file.
std::vector<std::string> Problems(const QorLoadReport& report) {
    std::vector<std::string> lines;
    for (const QorLoadProblem& p : report.problems)
        lines.push_back((p.line ? std::to_string(p.line) + " [" + p.lineText + "]" : std::string("file")) + ": " +
                        p.problem);
    return lines;
}

// Names come in index order, so a comparison also proves that the tile types kept the order of the
// text.
std::vector<std::string> Names(const QorTileTypeSet& set) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) names.push_back(set.TileTypeAt(i).name);
    return names;
}

TEST(LoadReportTest, TheTextOfAProblemNamesTheFileTheLineAndWhatWasExpected) {
    const struct {
        QorLoadProblem problem;
        std::string text;
    } cases[] = {
        {{"/d/a.tdp", 3, "C 7 x", "'x' is not a whole number", "a tile line"},
         "'/d/a.tdp', line 3 (C 7 x): 'x' is not a whole number; expected a tile line"},
        {{"/d/a.tdp", 0, "", "the file is empty", ""}, "'/d/a.tdp': the file is empty"},
        {{"", 2, "Temperature=0", "the temperature 0 is refused", ""},
         "line 2 (Temperature=0): the temperature 0 is refused"},
        // Bytes that are no text are shown by their value, and a long line is cut
        // short at 80 characters as shown.
        {{"/d/b.tdp", 1, std::string("a\x01\x7f", 3) + std::string(100, 'z'), "junk", ""},
         "'/d/b.tdp', line 1 (a\\x01\\x7F" + std::string(71, 'z') + "...): junk"},
    };
    // In the long case 'a' takes 1 character and the two escaped bytes take 4 each, so 71 of the
    // 100 z's fit before the dots: 1 + 4 + 4 + 71 = 80. The limit therefore counts characters as
    // shown, not bytes of the line.
    for (const auto& c : cases) EXPECT_EQ(c.problem.Text(), c.text);
}

// --- Tile sets ----------------------------------------------------------------

TEST(TileSetReportTest, EachLineTheReaderCannotUseIsReportedAndTheRestIsRead) {
    QorTestEnvironment env;
    const struct {
        const char* name;
        std::string text;
        // A refused value costs only its own line, so 'a' is still read with three bad lines in
        // its block. A missing, empty or repeated name costs the whole block. A last block without
        // CREATE counts, as 'b' after the empty name shows.
        std::vector<std::string> names;     // the tile types read
        std::vector<std::string> problems;  // see Problems()
    } cases[] = {
        {"clean, with empty lines after the last block", "TILENAME a\nNORTHBIND 2\nCREATE\n\n\n", {"a"}, {}},
        {"refused number and colour",
         "TILENAME a\nNORTHBIND two\nTILECOLOR blurple\nCONCENTRATION 99999999999\nCREATE\n",
         {"a"},
         {"2 [NORTHBIND two]: 'two' is not a whole number", "3 [TILECOLOR blurple]: 'blurple' is not a colour",
          "4 [CONCENTRATION 99999999999]: '99999999999' is too large"}},
        {"a line with no keyword", "TILENAME a\nNORTHBNID 2\r\nCREATE\n", {"a"},
         {"2 [NORTHBNID 2]: the line begins with no keyword of a tile type"}},
        {"a block without a name", "TILENAME a\nCREATE\n\nLABEL nameless\nNORTHBIND 2\nCREATE\nTILENAME b\nCREATE\n",
         {"a", "b"},
         {"4 [LABEL nameless]: this tile type has no TILENAME line, so it is left out"}},
        {"an empty name", "TILENAME \nLABEL x\nCREATE\nTILENAME b\n", {"b"},
         {"1 [TILENAME ]: the TILENAME line gives no name, so this tile type is left out"}},
        {"a name that came before", "TILENAME a\nCREATE\nTILENAME b\nCREATE\nTILENAME a\nLABEL again\nCREATE\n",
         {"a", "b"},
         {"5 [TILENAME a]: a tile type named 'a' came before, so this one is left out"}},
        {"a picture that does not load", "TILENAME a\nicon pics/a.png\nCREATE\n", {"a"},
         {"2 [icon pics/a.png]: the picture of tile type 'a' cannot be loaded from '" + fs::current_path().string() +
          "/a.png'"}},
        {"no tile type at all", "just some words\n", {},
         {"1 [just some words]: the line begins with no keyword of a tile type", "file: no tile type was read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, because a name left over from the case before would be
        // reported as a repeat.
        QorTileTypeSet set;
        QorLoadReport report = ReadTileSetText(set, c.text, "sets/t.tds");
        EXPECT_EQ(Names(set), c.names);
        EXPECT_EQ(Problems(report), c.problems);
        // The relative path given to the reader comes back joined to the current directory.
        EXPECT_EQ(report.file, fs::current_path().string() + "/sets/t.tds");
        // One tile type read is enough to be usable, whatever else was reported. Ok() below is
        // stricter: a single problem makes it false even when tile types were read.
        EXPECT_EQ(report.usable, !c.names.empty());
        EXPECT_EQ(report.readAnything, !c.names.empty());
        EXPECT_EQ(report.Ok(), c.problems.empty());
    }
}

TEST(TileSetReportTest, AByteOrderMarkDoesNotHideTheFirstTileType) {
    QorTestEnvironment env;
    // If the mark stayed in front of TILENAME, the first line would begin with no keyword and the
    // first block would lose its name.
    const std::string text = std::string(kBom) + "TILENAME first\nCREATE\nTILENAME second\nCREATE\n";
    QorTileTypeSet set;
    EXPECT_TRUE(ReadTileSetText(set, text).Ok());
    EXPECT_EQ(Names(set), (std::vector<std::string>{"first", "second"}));
    // Position 0 is where the mark itself stands, so reading a single block has to step over it as
    // well, not just the reader of whole sets.
    size_t position = 0;
    EXPECT_EQ(TileTypeFromText(text, position).name, "first");
}

TEST(TileSetReportTest, TextThatCannotBeATileSetIsRefusedBeforeItIsRead) {
    // The check takes only text and a path, no tile set, so a refusal cannot have changed one.
    // Bytes are counted from 1: "TILENAME a" and its line end are 11 bytes, so the zero is byte
    // 12. That string needs its explicit length 13, or it would end at the zero. A later empty
    // TILENAME in the same block overrides the earlier name.
    const struct {
        const char* name;
        std::string text;
        std::string problem;  // empty: usable
    } cases[] = {
        {"tile types", "TILENAME a\nCREATE\n", ""},
        {"a last block without CREATE", "LABEL x\nTILENAME a", ""},
        {"after a byte-order mark", std::string(kBom) + "TILENAME a\n", ""},
        {"empty", "", "the file is empty"},
        {"a zero byte", std::string("TILENAME a\n\0\n", 13), "byte 12 is a zero byte, so this is no text file"},
        {"no TILENAME", "LABEL x\nCREATE\n", "no tile type with a name is in it"},
        {"only empty names", "TILENAME\nCREATE\nTILENAME  \n", "no tile type with a name is in it"},
        {"a name taken back in its block", "TILENAME a\nTILENAME\nCREATE\n", "no tile type with a name is in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorLoadReport report = CheckTileSetText(c.text, "/d/t.tds");
        EXPECT_EQ(report.usable, c.problem.empty());
        if (c.problem.empty()) {
            EXPECT_TRUE(report.problems.empty());
        } else {
            // Exactly one problem is expected for a refusal, and the test must stop here
            // otherwise, since the next lines index the first entry.
            ASSERT_EQ(report.problems.size(), 1u);
            EXPECT_EQ(report.problems[0].file, "/d/t.tds");
            EXPECT_EQ(report.problems[0].problem, c.problem);
        }
    }
}

// --- Assemblies -----------------------------------------------------------------

class AssemblyReportTest : public ::testing::Test {
protected:
    // S and C are put into the set directly, so tile lines can name them without a tile set file.
    // A test that needs an unknown tile type uses another name, such as Q.
    AssemblyReportTest() {
        for (const char* name : {"S", "C"}) {
            QorTileType t;
            t.name = name;
            space.TileSet().AddTileType(t, true);
        }
    }
    // Clears the messages and boxes first, so that a test sees only those of the latest read. The
    // tile space is not cleared here: what one read leaves in it is the starting point of the
    // next.
    void Parse(const std::string& text, const std::string& path = std::string()) {
        env.sink.Clear();
        env.prompts.boxes.clear();
        lastReport = ReadAssemblyText(space, text, path);
    }

    // Declared before the space, so it is constructed first and destroyed last and exists for the
    // whole life of the space.
    QorTestEnvironment env;
    // Two dimensions, which is what makes a tile line with z = 1 fall out of range.
    QorTileSpace space{QorDimension::Two};
    QorLoadReport lastReport;  // the report of the last read
};

TEST_F(AssemblyReportTest, EveryReportedLineIsInTheReportWithItsNumber) {
    Parse("set.tds\nTemperature=2\nC 7 x\nQ 1 1\nhello\n\nC 0 0 1\nC 2 2\n", "in/a.tdp");
    const QorLoadReport& report = lastReport;
    EXPECT_EQ(report.file, fs::current_path().string() + "/in/a.tdp");
    EXPECT_TRUE(report.usable);
    EXPECT_TRUE(report.readAnything);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(Problems(report),
              (std::vector<std::string>{
                  "3 [C 7 x]: 'x' is not a whole number",
                  "5 [hello]: the line is no tile set name, Temperature= line or tile line",
                  "6 []: the line is empty",
                  "7 [C 0 0 1]: the tile lies outside the range of the tile space: a two-dimensional tile space holds "
                  "only z = 0",
                  "4 [Q 1 1]: no tile type named 'Q' is in the tile set, so this tile is left out",
              }));
    for (const QorLoadProblem& p : report.problems) EXPECT_EQ(p.file, report.file);
    // The reader's own messages and box are as they always were.
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Load of assembly failed:"), 5);
    // Five failed lines still raise a single box.
    EXPECT_EQ(env.prompts.boxes.size(), 1u);

    // A read without a path leaves the file name of the report empty instead of filling in the
    // current directory.
    Parse("set.tds\nTemperature=2\nC 2 2\n");
    EXPECT_TRUE(lastReport.Ok());
    EXPECT_EQ(lastReport.file, "");
}

TEST_F(AssemblyReportTest, RefusedTemperaturesAreSaidWithTheFileAndTheLine) {
    // A lone refused value leaves the temperature of the read before, 5, in force. With "2;0;-1"
    // the first value becomes the temperature and the program holds all three, while a single
    // value leaves the program empty.
    const struct {
        const char* line;
        const char* path;
        std::vector<std::string> messages;
        int temperature;
        std::vector<int32_t> program;
    } cases[] = {
        {"Temperature=0", "/d/a.tdp",
         {"The temperature 0 on line 2 of '/d/a.tdp' was refused: a temperature must be at least 1.\n"}, 5, {}},
        {"Temperature=-3", "",
         {"The temperature -3 on line 2 of the assembly was refused: a temperature must be at least 1.\n"}, 5, {}},
        // The program keeps its values; each refused one is said.
        {"Temperature=2;0;-1", "/d/a.tdp",
         {"The temperature 0 on line 2 of '/d/a.tdp' was refused: a temperature must be at least 1.\n",
          "The temperature -1 on line 2 of '/d/a.tdp' was refused: a temperature must be at least 1.\n"},
         2, {2, 0, -1}},
        {"Temperature=3", "/d/a.tdp", {}, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Sets a known temperature, so that a refusal shows as an unchanged 5. The next Parse
        // drops the messages of this one.
        Parse("set.tds\nTemperature=5\n");
        Parse(std::string("set.tds\n") + c.line + "\nC 0 0\n", c.path);
        std::vector<std::string> messages;
        // Other output may be posted by the same read, so only texts that start with the phrase
        // are kept; rfind from position 0 can match nowhere but at the start.
        for (const std::string& text : env.sink.Texts(QorPostedMessage::Output))
            if (text.rfind("The temperature", 0) == 0) messages.push_back(text);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(space.Temperature(), c.temperature);
        EXPECT_EQ(space.TemperatureProgram(), c.program);
        EXPECT_EQ(lastReport.problems.size(), c.messages.size());
        for (const QorLoadProblem& p : lastReport.problems) {
            EXPECT_EQ(p.line, 2u);
            EXPECT_EQ(p.expected, "a temperature of at least 1");
        }
        // A refused temperature is told by message and report alone, without the box that failed
        // lines raise.
        EXPECT_TRUE(env.prompts.boxes.empty());
    }
}

TEST_F(AssemblyReportTest, AByteOrderMarkDoesNotSpoilTheTileSetLine) {
    Parse(std::string(kBom) + "set.tds\nTemperature=3\nC 0 0\n");
    EXPECT_TRUE(lastReport.Ok()) << lastReport.Text();
    EXPECT_TRUE(env.prompts.boxes.empty());
    EXPECT_EQ(space.Temperature(), 3);
    EXPECT_EQ(space.TileCount(), 1);
}

TEST_F(AssemblyReportTest, AFileThatHoldsNoAssemblyIsRefusedAndChangesNothing) {
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable string, and
    // the directory path can be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "qor-report-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Gives the space a temperature of 4 and two tiles. All the cases share this space, so a reset
    // or a stray tile in one of them would show in the checks.
    Parse("set.tds\nTemperature=4\nS 3 3\nC 5 5\n");
    const struct {
        const char* name;
        // The "-" keeps a missing file apart from an empty one. In the binary case "S 0 0" and its
        // line end are 6 bytes, so the first zero is byte 7; the valid tile line before it does
        // not save the file.
        std::string content;  // written to the file; "-" for no file
        std::string problem;
    } cases[] = {
        {"missing", "-", "the file does not exist"},
        {"empty", "", "the file is empty"},
        {"binary", std::string("S 0 0\n\0\0", 8), "byte 7 is a zero byte, so this is no text file"},
        {"no line of an assembly", "%PDF-1.4\n<< /Type /Catalog >>\nendobj\n",
         "no line names a tile set file (.tds), gives a Temperature= or places a tile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".tdp");
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the content is on disk before the reader opens the file.
        if (c.content != "-") std::ofstream(file, std::ios::binary) << c.content;
        env.sink.Clear();
        lastReport = ReadAssemblyFile(space, file.string());
        ASSERT_EQ(lastReport.problems.size(), 1u);
        EXPECT_EQ(lastReport.problems[0].file, file.string());
        EXPECT_EQ(lastReport.problems[0].problem, c.problem);
        EXPECT_FALSE(lastReport.usable);
        // Nothing was reset or read.
        EXPECT_TRUE(env.sink.posts.empty());
        EXPECT_TRUE(env.prompts.boxes.empty());
        EXPECT_EQ(space.Temperature(), 4);
        EXPECT_EQ(space.TileCount(), 2);
    }
    fs::remove_all(dir);
}

TEST(AssemblyLinesTest, TheFormsOfALine) {
    // Blanks around and inside the name are allowed, but the name has to end in .tds, so a word
    // after it spoils the line.
    EXPECT_TRUE(IsTileSetLine("  my tiles.tds \t"));
    EXPECT_FALSE(IsTileSetLine("set.tds x"));
    // The form is judged apart from the value: 'x' passes although it is no number, while a blank
    // right after the equals sign does not.
    EXPECT_TRUE(IsTemperatureLine("Temperature=x"));
    EXPECT_FALSE(IsTemperatureLine("Temperature= 2"));
    // Tabs and signs are accepted, and so is a number too large for 32 bits, so a line of this
    // form can still hold a value out of range. Two or three coordinates make a tile line; four do
    // not.
    EXPECT_TRUE(IsTileLine("C\t-1 +99999999999"));
    EXPECT_TRUE(IsTileLine("C 1 2 3"));
    EXPECT_FALSE(IsTileLine("C 1 x"));
    EXPECT_FALSE(IsTileLine("C 1 2 3 4"));
}

}  // namespace
