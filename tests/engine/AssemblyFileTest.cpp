// The seed and the .tdp assembly file: resetting to the seed, placing and
// checking the seed, rebuilding it from step 0, the writer's forms and its
// safe replacement of the file, and the reader with its error reports.
#include "AssemblyText.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One glue for MakeTile to set: the side it sits on, its strength and its label.
struct GlueSide {
    Direction side;
    int strength;
    std::string label;
};

// The name doubles as the label. Sides not listed keep the glue that a default QorTileType has,
// and if a side is listed twice the later entry overwrites the earlier one.
QorTileType MakeTile(const std::string& name, const std::vector<GlueSide>& glues = {}) {
    QorTileType t;
    t.name = name;
    t.label = name;
    for (const GlueSide& g : glues) {
        t.glues[g.side].strength = g.strength;
        t.glues[g.side].label = g.label;
    }
    return t;
}

// Leaving out z gives the plane z = 0, the one plane a two-dimensional space holds.
Location At(int x, int y, int z = 0) { return Location(x, y, z); }

const char kLoadErrorText[] =
    "The assembly could not be correctly loaded. Please see\nthe Output (and Debug) message pane(s) for details.";

// Binary mode keeps line endings as they are on disk, so comparisons are exact to the byte. A file
// that cannot be opened reads as an empty string, with no failure raised here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening the stream truncates an existing file, and binary mode keeps the "\r\n" endings that
// some tests write.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Shared ground for the seed, writer and reader tests: a two-dimensional space with four tile
// types, fed assembly text through Parse. The helpers turn the resulting state into plain strings,
// so a failed comparison prints something readable.
class AssemblyFileTest : public ::testing::Test {
protected:
    AssemblyFileTest() {
        // S grows A to its east at tau 2; C carries no glue at all.
        for (const QorTileType& t : {MakeTile("S", {{East, 2, "a"}}), MakeTile("A", {{West, 2, "a"}}),
                                     MakeTile("B"), MakeTile("C")})
            space.TileSet().AddTileType(t, true);
    }
    // Messages and boxes are cleared first, so LoadReports and ExpectLoadErrorBox speak of the
    // latest load alone. The space itself is not cleared here, which lets a test see what one load
    // leaves behind for the next.
    void Parse(const std::string& text) {
        env.sink.Clear();
        env.prompts.boxes.clear();
        ReadAssemblyText(space, text);
    }
    // An empty string means that no tile lies there; it cannot be mistaken for a tile, since every
    // type in these tests has a name.
    std::string NameAt(const Location& at) {
        const QorTileType* t = space.TileAt(at);
        return t ? t->name : std::string();
    }
    // Entries come in the order of the seed list, unsorted, so comparisons also check that order.
    // The z coordinate is always included, as in "C 4 0 0".
    std::vector<std::string> SeedText() {
        std::vector<std::string> seed;
        for (const QorSeedTile& s : space.SeedList())
            seed.push_back(s.name + " " + std::to_string(s.at.x) + " " + std::to_string(s.at.y) + " " +
                           std::to_string(s.at.z));
        return seed;
    }
    // Output posts that report a line or skipped names.
    std::vector<std::string> LoadReports() {
        std::vector<std::string> reports;
        // Calling rfind with position 0 tests for a prefix, so other output, such as the reset
        // message, is left out. Posting order is kept.
        for (const std::string& text : env.sink.Texts(QorPostedMessage::Output))
            if (text.rfind("Load of assembly failed", 0) == 0 || text.rfind("An invalid temperature", 0) == 0)
                reports.push_back(text);
        return reports;
    }
    // The load error box was shown exactly once, or not at all.
    void ExpectLoadErrorBox(bool shown) {
        // A failed ASSERT returns from this helper alone, before boxes[0] could be read from an
        // empty list; the calling test carries on.
        ASSERT_EQ(env.prompts.boxes.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(env.prompts.boxes[0].caption, "Error loading assembly");
            EXPECT_EQ(env.prompts.boxes[0].text, kLoadErrorText);
            EXPECT_EQ(env.prompts.boxes[0].icon, QorBoxIcon::Error);
        }
    }

    // Declared before the space, so the environment is set up before the space is constructed and
    // outlives it on destruction.
    QorTestEnvironment env;
    QorTileSpace space{QorDimension::Two};
};

// --- Reset and seed ---------------------------------------------------------

TEST_F(AssemblyFileTest, ResetReturnsToTheSeedWithFreshBoundsAndTheSameRandomStream) {
    // A known seed value lets the end of the test build a second generator to compare with.
    env.random.SeedRandom(99, false);
    Parse("set.tds\nTemperature=2\nS 0 0\nC 3 3\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.UndoOneStep());
    ASSERT_TRUE(space.AdvanceOneStep());
    // x = 300 lies far outside the starting box, which ends at 20, so the corner checks below show
    // that the reset brings the bounds back.
    ASSERT_TRUE(space.AddTile(At(300, 0), space.TileSet().TileTypeByName("C")));
    ASSERT_TRUE(space.IsReplay());
    // One extra draw moves the generator on, so a match with the twin below cannot come from a
    // generator that was merely left alone.
    env.random.Next32();
    env.sink.Clear();

    space.ResetSpace(true);
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_FALSE(space.IsReplay());
    // S and C from the seed remain; the grown A at (1, 0) and the C placed by hand at (300, 0) are
    // gone.
    EXPECT_EQ(space.TileCount(), 2);
    EXPECT_EQ(NameAt(At(0, 0)), "S");
    EXPECT_EQ(NameAt(At(1, 0)), "");
    // With A removed, its site must be back on the frontier, since S offers strength 2 on its east
    // side at temperature 2.
    EXPECT_TRUE(space.Frontier().Contains(At(1, 0)));
    EXPECT_EQ(space.History().RecordCount(), 1u);
    // Both seed tiles, (0, 0) and (3, 3), fit in the starting box, so it is not enlarged. Both
    // corners are inclusive, which makes each span 20 - (-10) + 1 = 31.
    EXPECT_EQ(space.MinCorner(), At(-10, -10));
    EXPECT_EQ(space.MaxCorner(), At(20, 20));
    EXPECT_EQ(space.GetWidth(), 31);
    EXPECT_EQ(space.GetHeight(), 31);
    EXPECT_EQ(space.GetDepth(), 1);
    ASSERT_FALSE(env.sink.posts.empty());
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "Reseting tile assembly space.\n"), 1);
    EXPECT_TRUE(env.sink.posts[0].append);

    // The generator starts again from the same seed, so growth repeats.
    QorSfmtRandom twin;
    // The twin is seeded with the same arguments as the space's generator at the top of the test.
    // Two equal draws in a row show that the stream restarted from its beginning.
    twin.SeedRandom(99, false);
    EXPECT_EQ(env.random.Next32(), twin.Next32());
    EXPECT_EQ(env.random.Next32(), twin.Next32());

    // Passing false discards the seed list as well as the tiles, so nothing is left to rebuild
    // from.
    space.ResetSpace(false);
    EXPECT_TRUE(space.SeedList().empty());
    EXPECT_EQ(space.TileCount(), 0);
}

TEST_F(AssemblyFileTest, ThreeDimensionalResetBounds) {
    env.settings.dimension = QorDimension::Three;
    QorTileSpace cube(QorDimension::Three);
    EXPECT_EQ(cube.MinCorner(), At(-5, -5, -5));
    EXPECT_EQ(cube.MaxCorner(), At(10, 10, 10));
    // The corners are inclusive in depth too: 10 - (-5) + 1 = 16.
    EXPECT_EQ(cube.GetDepth(), 16);
}

TEST_F(AssemblyFileTest, LoadSeedStopsAtANameMissingFromTheSet) {
    Parse("set.tds\nTemperature=2\nC 0 0\nB 5 5\nS 9 9\n");
    ASSERT_EQ(space.TileCount(), 3);
    // B is the middle seed entry. C before it can still be placed, while S after it shows that
    // loading stops there and does not skip ahead, even though S is in the set.
    ASSERT_TRUE(space.TileSet().RemoveTileType(size_t(space.TileSet().IndexOfName("B"))));
    env.sink.Clear();

    space.ResetSpace(true);
    EXPECT_EQ(NameAt(At(0, 0)), "C");
    EXPECT_EQ(NameAt(At(5, 5)), "");
    EXPECT_EQ(NameAt(At(9, 9)), "");
    EXPECT_EQ(space.TileCount(), 1);
    ASSERT_EQ(env.prompts.boxes.size(), 1u);
    EXPECT_EQ(env.prompts.boxes[0].caption, "Invalid Seed");
    EXPECT_EQ(env.prompts.boxes[0].text,
              "No tile type matching the name 'B' exists\nin the current tile set.  Unable to load seed.");
    EXPECT_EQ(env.prompts.boxes[0].icon, QorBoxIcon::Error);
    // The seed was not checked for tau-stability: loading stopped before.
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output, "tau-stable"), 0);

    // ResetSpace returns nothing that is checked here, so the seed is loaded once more directly to
    // see the failure as a return value.
    EXPECT_FALSE(space.LoadSeed());
}

TEST_F(AssemblyFileTest, ValidateSeedNamesDropsUnknownNamesAndListsEachDrop) {
    // B stands at the second, fourth and fifth places, so the removal has to cope with two
    // neighbouring entries and with the last one, while C 4 and C 2 keep their order.
    Parse("set.tds\nTemperature=2\nC 4 0\nB 1 0\nC 2 0\nB 3 0\nB 0 7\n");
    // The anchor is the tile with the smallest x, here x = 0, although its y of 7 is the greatest
    // in the list.
    ASSERT_EQ(space.SeedAnchor(), At(0, 7));
    ASSERT_TRUE(space.TileSet().RemoveTileType(size_t(space.TileSet().IndexOfName("B"))));

    EXPECT_EQ(space.ValidateSeedNames(), "'B', 'B', 'B'");
    EXPECT_EQ(SeedText(), (std::vector<std::string>{"C 4 0 0", "C 2 0 0"}));
    // The anchor keeps its place even though the tile that gave it has just been dropped from the
    // list.
    EXPECT_EQ(space.SeedAnchor(), At(0, 7));
    EXPECT_EQ(space.ValidateSeedNames(), "");
}

TEST_F(AssemblyFileTest, SeedFromStepZeroTakesHandEditsIntoTheSeedAndTheSavedSeed) {
    // The writer takes its first line from this setting, cut down to the file name, and not from
    // the "set.tds" line that was parsed.
    env.settings.tileSetFile = "/work/sets/rules.tds";
    Parse("set.tds\nTemperature=2\nB 0 0\nC 1 0\n");
    // Both edits happen at step 0, before any growth, so they count as changes to the seed itself.
    ASSERT_TRUE(space.AddTile(At(5, 5), space.TileSet().TileTypeByName("S")));
    ASSERT_TRUE(space.RemoveTile(At(0, 0)));

    // Saving the seed takes the edits in.
    EXPECT_EQ(AssemblyText(space, false), "rules.tds\nTemperature=2\nC 1 0 0\nS 5 5 0\n");
    EXPECT_EQ(SeedText(), (std::vector<std::string>{"C 1 0 0", "S 5 5 0"}));
    // The rebuild does not recompute the anchor: it stays at (0, 0), where B was removed, although
    // the leftmost tile is now at (1, 0).
    EXPECT_EQ(space.SeedAnchor(), At(0, 0));

    // A reset now rebuilds the edited seed.
    space.ResetSpace(true);
    EXPECT_EQ(NameAt(At(0, 0)), "");
    EXPECT_EQ(NameAt(At(5, 5)), "S");
    EXPECT_EQ(space.TileCount(), 2);

    // A placement whose tile type has left the set has no name to keep.
    ASSERT_TRUE(space.AddTile(At(8, 8), space.TileSet().TileTypeByName("C")));
    ASSERT_TRUE(space.TileSet().RemoveTileType(size_t(space.TileSet().IndexOfName("C"))));
    // Both C tiles, at (1, 0) and (8, 8), lose their type, so S is the one entry left.
    space.SeedFromStepZero();
    EXPECT_EQ(SeedText(), (std::vector<std::string>{"S 5 5 0"}));
}

// --- Writer -------------------------------------------------------------------

TEST_F(AssemblyFileTest, EntireAssemblyListsEveryTileInRowOrderAndReadsBackAsASeed) {
    env.settings.tileSetFile = "/home/me/my tiles/rules.tds";
    Parse("set.tds\nTemperature=2\nC 3 1\nC -2 4\nS 0 0\nC 1 1\n");
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_EQ(NameAt(At(1, 0)), "A");

    const std::string entire = AssemblyText(space, true);
    // Rows go by rising y, and tiles within a row by rising x: y = 0 gives S and A, y = 1 gives C
    // at 1 and 3, and y = 4 gives C at -2.
    EXPECT_EQ(entire, "rules.tds\nTemperature=2\nS 0 0 0\nA 1 0 0\nC 1 1 0\nC 3 1 0\nC -2 4 0\n");
    // The seed form keeps the order of the seed list and leaves out A, which was grown in step 1.
    EXPECT_EQ(AssemblyText(space, false), "rules.tds\nTemperature=2\nC 3 1 0\nC -2 4 0\nS 0 0 0\nC 1 1 0\n");

    Parse(entire);
    EXPECT_TRUE(env.prompts.boxes.empty());
    EXPECT_EQ(space.CurrentStep(), 0u);
    EXPECT_EQ(space.TileCount(), 5);
    // Read back, the grown A is an ordinary seed tile, so all five tiles belong to step 0 and the
    // growth history is not preserved.
    EXPECT_EQ(space.GroupCount(0, TileGroup), 5u);
    EXPECT_EQ(NameAt(At(1, 0)), "A");
    EXPECT_EQ(AssemblyText(space, true), entire);
}

TEST_F(AssemblyFileTest, ThreeDimensionalAssemblyIsWrittenInLayerThenRowOrder) {
    env.settings.dimension = QorDimension::Three;
    QorTileSpace cube(QorDimension::Three);
    cube.TileSet().AddTileType(MakeTile("C"), true);
    ReadAssemblyText(cube, "cube.tds\nTemperature=2\nC 1 0 1\nC 0 1 0\nC 5 0 0\nC 0 0 1\n");

    // The sort goes by z, then y, then x: C 5 0 0 precedes C 0 1 0 despite its greater x, and both
    // precede the layer z = 1. With no tile set file in the settings, the first line falls back to
    // "untitled.tds".
    EXPECT_EQ(AssemblyText(cube, true), "untitled.tds\nTemperature=2\nC 5 0 0\nC 0 1 0\nC 0 0 1\nC 1 0 1\n");
    EXPECT_EQ(AssemblyText(cube, false), "untitled.tds\nTemperature=2\nC 1 0 1\nC 0 1 0\nC 5 0 0\nC 0 0 1\n");
}

TEST_F(AssemblyFileTest, TheTemperatureLineCarriesTheProgramWhenThereIsOne) {
    Parse("set.tds\nTemperature=3;2;1\nC 0 0\n");
    EXPECT_EQ(AssemblyText(space, true), "untitled.tds\nTemperature=3;2;1\nC 0 0 0\n");
    // This load follows one with a program, so it also shows that a plain value clears the old
    // program from the saved line.
    Parse("set.tds\nTemperature=4\nC 0 0\n");
    EXPECT_EQ(AssemblyText(space, true), "untitled.tds\nTemperature=4\nC 0 0 0\n");
}

// Adds a scratch folder and one grown tile to the base fixture, so that the two written forms
// differ: the entire assembly has A, the seed does not.
class AssemblyWriteTest : public AssemblyFileTest {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders. Whatever an earlier run left under the same name is removed before the folder
        // is created.
        dir = fs::path(::testing::TempDir()) /
              ("qor-tdp-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Parse("set.tds\nTemperature=2\nS 0 0\n");
        ASSERT_TRUE(space.AdvanceOneStep());
    }
    void TearDown() override { fs::remove_all(dir); }
    // The order of directory_iterator is unspecified, so a test expecting more than one entry
    // would have to sort the names before comparing.
    std::vector<std::string> DirectoryEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(AssemblyWriteTest, ChosenFormIsWrittenToTheFile) {
    const struct {
        bool entireAssembly;
        const char* text;
    } cases[] = {{true, "untitled.tds\nTemperature=2\nS 0 0 0\nA 1 0 0\n"},
                 {false, "untitled.tds\nTemperature=2\nS 0 0 0\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = dir / "out.tdp";
        // The target already exists in each case, so this checks replacement of a file and not
        // just its creation.
        WriteFile(file, "old contents\n");
        EXPECT_TRUE(WriteAssemblyFile(space, file.string(), c.entireAssembly));
        EXPECT_EQ(ReadFile(file), c.text);
        // Nothing but the target may remain in the folder, so a temporary file left behind by the
        // writer would fail here.
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"out.tdp"});
        EXPECT_TRUE(env.prompts.boxes.empty());
    }
}

TEST_F(AssemblyWriteTest, AFileInAMissingFolderFails) {
    EXPECT_FALSE(WriteAssemblyFile(space, (dir / "no such folder" / "out.tdp").string(), true));
    // The failed write must not create the folder it was asked to write into, nor leave a file in
    // the parent.
    EXPECT_TRUE(DirectoryEntries().empty());
}

TEST_F(AssemblyWriteTest, ReadAssemblyReadsAFileAndRefusesAMissingOne) {
    const fs::path file = dir / "in.tdp";
    // Lines end in "\r\n" here; the carriage return must not end up in the last coordinate or make
    // a line invalid.
    WriteFile(file, "set.tds\r\nTemperature=3\r\nC 2 2\r\nB 4 4\r\n");
    EXPECT_TRUE(ReadAssemblyFile(space, file.string()).usable);
    EXPECT_TRUE(env.prompts.boxes.empty());
    EXPECT_EQ(space.Temperature(), 3);
    EXPECT_EQ(SeedText(), (std::vector<std::string>{"C 2 2 0", "B 4 4 0"}));

    EXPECT_FALSE(ReadAssemblyFile(space, (dir / "missing.tdp").string()).usable);
    // A file that cannot be read leaves the space alone: the temperature and both seed tiles from
    // the previous load are still in place.
    EXPECT_EQ(space.Temperature(), 3);
    EXPECT_EQ(space.SeedList().size(), 2u);
}

// --- Reader -------------------------------------------------------------------

TEST_F(AssemblyFileTest, TemperatureLines) {
    // The program position reported when no temperature program is in force.
    const uint32_t none = UINT32_MAX;
    // A line that is missing or invalid as text gives temperature 2, not the 5 left by the
    // previous file. A semicolon makes a program even with one value: "4;" gives {4} at position
    // 0, while "3" gives none. An invalid program posts its own message before the general one for
    // the line.
    const struct {
        const char* line;  // empty: no temperature line; may hold two lines
        int temperature;
        std::vector<int32_t> program;
        uint32_t position;
        std::vector<std::string> reports;
    } cases[] = {
        {"Temperature=3", 3, {}, none, {}},
        {"Temperature=+3", 3, {}, none, {}},
        {"Temperature=2;1", 2, {2, 1}, 0, {}},
        {"Temperature=4;", 4, {4}, 0, {}},
        {"", 2, {}, none, {}},
        // Accepted as text, refused as a value: the temperature in force stays.
        {"Temperature=0", 5, {}, none, {}},
        {"Temperature=x", 2, {}, none, {"Load of assembly failed:  The following line was invalid:\nTemperature=x\n\n"}},
        {"Temperature=", 2, {}, none, {"Load of assembly failed:  The following line was invalid:\nTemperature=\n\n"}},
        {"Temperature=2;x;1",
         2,
         {},
         none,
         {"An invalid temperature value or sequence was specified: 'Temperature=2;x;1'\n",
          "Load of assembly failed:  The following line was invalid:\nTemperature=2;x;1\n\n"}},
        {"Temperature=2;;3",
         2,
         {},
         none,
         {"An invalid temperature value or sequence was specified: 'Temperature=2;;3'\n",
          "Load of assembly failed:  The following line was invalid:\nTemperature=2;;3\n\n"}},
        // After an accepted value, a bad program keeps that value and no program.
        {"Temperature=3\nTemperature=2;x;1",
         3,
         {},
         none,
         {"An invalid temperature value or sequence was specified: 'Temperature=2;x;1'\n",
          "Load of assembly failed:  The following line was invalid:\nTemperature=2;x;1\n\n"}},
        {"Temperature=;x;3",
         2,
         {},
         none,
         {"An invalid temperature value or sequence was specified: 'Temperature=;x;3'\n",
          "An invalid temperature value or sequence was specified: 'Temperature=;x;3'\n",
          "Load of assembly failed:  The following line was invalid:\nTemperature=;x;3\n\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each file follows one whose program was 5;6.
        Parse("set.tds\nTemperature=5;6\nC 0 0\n");
        ASSERT_EQ(space.TemperatureProgram(), (std::vector<int32_t>{5, 6}));
        std::string text = "set.tds\n";
        // An empty entry adds no line at all; adding just a line feed would test an empty line,
        // which is reported as invalid.
        if (*c.line) text += std::string(c.line) + "\n";
        Parse(text + "C 0 0\n");
        EXPECT_EQ(space.Temperature(), c.temperature);
        EXPECT_EQ(space.TemperatureProgram(), c.program);
        EXPECT_EQ(space.ProgramPosition(), c.position);
        EXPECT_EQ(LoadReports(), c.reports);
        ExpectLoadErrorBox(!c.reports.empty());
        // A bad temperature line does not end the load; the tile line after it is still read.
        EXPECT_EQ(NameAt(At(0, 0)), "C");
    }
}

TEST_F(AssemblyFileTest, TemperatureIsAppliedThroughTheInstalledSetter) {
    std::vector<int32_t> applied;
    // The installed function has to change the temperature itself, as it does here; the list
    // records each value it is given.
    space.SetTemperatureSetter([&](int32_t t) {
        applied.push_back(t);
        space.ChangeTemperature(t);
    });
    Parse("set.tds\nTemperature=3\n");
    Parse("set.tds\nTemperature=4;1\n");
    Parse("set.tds\n");
    // Each load calls the setter once: 3 for the plain value, 4 as the first step of the program
    // "4;1", and 2 as the default when the line is absent.
    EXPECT_EQ(applied, (std::vector<int32_t>{3, 4, 2}));
    EXPECT_EQ(space.Temperature(), 2);
}

TEST_F(AssemblyFileTest, EmptyAndBlankLinesAreInvalidButNotTheTextAfterTheFinalLineFeed) {
    // The invalid line is quoted between the heading and two line feeds. For an empty line nothing
    // is quoted, which leaves three line feeds in a row.
    const std::string invalidEmpty = "Load of assembly failed:  The following line was invalid:\n\n\n";
    // The text is split at line feeds and the empty remainder after the last one is ignored. In "C
    // 0 0\n\n" that leaves one real empty line, hence one report. The first line may be empty too:
    // it is reported, and the rest is still read.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> reports;
    } cases[] = {
        {"one final line feed", "set.tds\nTemperature=2\nC 0 0\n", {}},
        {"no final line feed", "set.tds\nTemperature=2\nC 0 0", {}},
        {"two final line feeds", "set.tds\nTemperature=2\nC 0 0\n\n", {invalidEmpty}},
        {"empty and blank lines inside",
         "set.tds\n\nTemperature=2\n \t \nC 0 0\n",
         {invalidEmpty, "Load of assembly failed:  The following line was invalid:\n \t \n\n"}},
        {"empty first line", "\nTemperature=2\nC 0 0\n", {invalidEmpty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parse(c.text);
        EXPECT_EQ(LoadReports(), c.reports);
        ExpectLoadErrorBox(!c.reports.empty());
        EXPECT_EQ(NameAt(At(0, 0)), "C");
    }
}

TEST_F(AssemblyFileTest, MalformedTileLines) {
    // Used when the number of fields is right but one of them is not a whole number. The quoted
    // line is followed by a single line feed here, and by two in the general report below.
    const std::string coordinate =
        "Load of assembly failed:  The following line contained an invalid coordinate for the tile location:\n";
    const std::string invalid = "Load of assembly failed:  The following line was invalid:\n";
    // The bracket stays open so that each case can add which limit was broken: the 32-bit range or
    // the plane z = 0.
    const std::string outside = "Load of assembly failed:  The following line places a tile outside the range of the "
                                "tile space (";
    // Blanks and tabs both separate fields, and z may be left out. Fewer than three fields or more
    // than four make the line invalid as a whole, so "C 7 8 0 0" is reported that way although
    // each of its numbers is good.
    const struct {
        const char* line;
        std::string report;  // empty: the tile is read
    } cases[] = {
        {"C 7 8", ""},
        {"C\t7 \t8", ""},
        {"C 7 8 0", ""},
        {"C -7 +8", ""},
        {"C 7 x", coordinate + "C 7 x\n"},
        {"C 1.5 8", coordinate + "C 1.5 8\n"},
        {"C 7 8 q", coordinate + "C 7 8 q\n"},
        // Whole numbers the space cannot hold are said to be out of its range, and what the range is.
        {"C 99999999999 8", outside + "a coordinate must lie from -2147483647 to 2147483647):\nC 99999999999 8\n"},
        // The plane z = 0 is all a two-dimensional space has.
        {"C 7 8 1", outside + "a two-dimensional tile space holds only z = 0):\nC 7 8 1\n"},
        // Far out is fine; the smallest 32-bit integer marks an unset coordinate.
        {"C 2000000000 8", ""},
        {"C 2147483647 -2147483647", ""},
        {"C -2147483648 8", outside + "a coordinate must lie from -2147483647 to 2147483647):\nC -2147483648 8\n"},
        {"C 7", invalid + "C 7\n\n"},
        {"C 7 8 0 0", invalid + "C 7 8 0 0\n\n"},
        {"Hello", invalid + "Hello\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The valid B line in front gives a baseline: two seed tiles if the tested line is
        // accepted, and B alone if it is refused.
        Parse(std::string("set.tds\nTemperature=2\nB 0 0\n") + c.line + "\n");
        if (c.report.empty()) {
            EXPECT_TRUE(LoadReports().empty());
            EXPECT_EQ(space.SeedList().size(), 2u);
            EXPECT_EQ(space.TileCount(), 2);
        } else {
            EXPECT_EQ(LoadReports(), std::vector<std::string>{c.report});
            EXPECT_EQ(SeedText(), std::vector<std::string>{"B 0 0 0"});
            EXPECT_EQ(space.TileCount(), 1);
        }
        ExpectLoadErrorBox(!c.report.empty());
    }
}

TEST_F(AssemblyFileTest, NamesNotInTheSetAreSkippedWithOneMessageAndOneBox) {
    // The order of reports differs from the order of lines: bad coordinates are reported as they
    // are met, while unknown names are gathered and posted once at the end. Q therefore comes
    // after B, and appears twice because it was used twice.
    Parse("set.tds\nTemperature=2\nC 1 x\nQ 0 0\nC 2 2\nZz 3 3\nQ 4 4\nB 5 5 5\n");
    EXPECT_EQ(LoadReports(),
              (std::vector<std::string>{
                  "Load of assembly failed:  The following line contained an invalid coordinate for the tile "
                  "location:\nC 1 x\n",
                  "Load of assembly failed:  The following line places a tile outside the range of the tile space "
                  "(a two-dimensional tile space holds only z = 0):\nB 5 5 5\n",
                  "Load of assembly failed:  No tile types matching the following names were found in the current "
                  "tile set, so they were skipped: 'Q', 'Zz', 'Q'\n"}));
    ExpectLoadErrorBox(true);
    EXPECT_EQ(SeedText(), std::vector<std::string>{"C 2 2 0"});
    EXPECT_EQ(NameAt(At(2, 2)), "C");

    // Unknown names alone show the box too.
    Parse("set.tds\nTemperature=2\nQ 0 0\nC 1 1\n");
    EXPECT_EQ(LoadReports().size(), 1u);
    ExpectLoadErrorBox(true);
}

TEST_F(AssemblyFileTest, TileSetLinesWithBlanksLoadCleanly) {
    // The first line is taken as a whole and not split into fields, so blanks inside a path or
    // around it must not make it invalid.
    for (const char* first : {"/home/me/my tiles/set one.tds", "C:\\My Files\\two words.tds", "  set.tds \t"}) {
        SCOPED_TRACE(first);
        Parse(std::string(first) + "\nTemperature=3\nC 0 0\n");
        EXPECT_TRUE(LoadReports().empty());
        ExpectLoadErrorBox(false);
        EXPECT_EQ(space.Temperature(), 3);
        EXPECT_EQ(SeedText(), std::vector<std::string>{"C 0 0 0"});
    }
}

TEST_F(AssemblyFileTest, TheLoadIsEchoedAndTheAnchorIsTheLowestLeftmostTile) {
    Parse("set.tds\nTemperature=2\nC 5 3\nC -300 7\nC -300 2\nC 400 -250\n");
    const auto debug = env.sink.Texts(QorPostedMessage::Debug);
    // The echo leaves out the tile set line and posts the remaining text as one message between
    // the two rulers.
    const std::vector<std::string> echo{"=============================================\n",
                                        "Attempting load of the following tile assembly:\n",
                                        "Temperature=2\nC 5 3\nC -300 7\nC -300 2\nC 400 -250\n", "\n",
                                        "=============================================\n"};
    // The echo follows the reset's own debug line.
    auto at = std::search(debug.begin(), debug.end(), echo.begin(), echo.end());
    EXPECT_NE(at, debug.end());
    // The smallest x decides first and the smallest y breaks the tie: two tiles share x = -300,
    // and y = 2 wins over 7. The tile at y = -250 has the lowest y of all but loses on x.
    EXPECT_EQ(space.SeedAnchor(), At(-300, 2));

    Parse("set.tds\nTemperature=2\n");
    // A load without tiles must also clear the anchor of the load before it, not keep (-300, 2).
    EXPECT_FALSE(space.SeedAnchor().IsSet());
}

// Seed tiles load wherever they lie in the coordinate range, however large a
// box they span: the space keeps only the cells written. (The reader used to
// refuse a tile that would make the space span more than 2^27 cells.)
TEST_F(AssemblyFileTest, SeedsFarApartLoadWhole) {
    Parse("set.tds\nTemperature=2\nC -6000 -6000\nC 5300 5300\n");
    EXPECT_TRUE(LoadReports().empty());
    EXPECT_EQ(SeedText(), (std::vector<std::string>{"C -6000 -6000 0", "C 5300 5300 0"}));
    EXPECT_EQ(NameAt(At(5300, 5300)), "C");

    // These are the outermost coordinates allowed. The span from one to the other is 4294967295
    // cells, more than a signed 32-bit integer can hold, so code that computes a width or adds a
    // margin around such tiles would overflow.
    Parse("set.tds\nTemperature=2\nC -2147483647 -2147483647\nC 2147483647 2147483647\nB 0 0\n");
    EXPECT_TRUE(LoadReports().empty());
    ExpectLoadErrorBox(false);
    EXPECT_EQ(space.TileCount(), 3);
    EXPECT_EQ(NameAt(At(-2147483647, -2147483647)), "C");
    EXPECT_EQ(NameAt(At(2147483647, 2147483647)), "C");
    // The corners lie exactly on the outer tiles, with no margin, since one step further out would
    // leave the range.
    EXPECT_EQ(space.MinCorner(), At(-2147483647, -2147483647));
    EXPECT_EQ(space.MaxCorner(), At(2147483647, 2147483647));
    // The entire assembly reads back as the same seed.
    const std::string text = AssemblyText(space, true);
    Parse(text);
    // The text is compared with itself after a round trip, because the first load listed the tiles
    // in another order than the writer does.
    EXPECT_EQ(AssemblyText(space, true), text);
    EXPECT_EQ(space.TileCount(), 3);
}

}  // namespace
