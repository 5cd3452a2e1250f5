// The files of a tile assembly system: a saved .tdp file names its tile set
// relative to its own folder and finds it again from anywhere, older files
// that name only a file name still load, and a .tdp file that cannot lead to
// a tile set says which file is wrong and why.
#include "AssemblyLines.h"
#include "AssemblyText.h"
#include "SystemFiles.h"
#include "SystemLoader.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// getline drops only the newline, and the binary stream leaves a carriage return in place, so a CR
// LF ending in a saved file would show up as a mismatch. A file that cannot be opened gives an
// empty string.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the next statement can already read it. Existing content is replaced, which lets a loop
// rewrite one file for each case.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// GoogleTest builds a new fixture for each test, so every test gets its own scratch folder. The
// type C exists both in sets/rules.tds on disk and in the tile set in memory, so an assembly saved
// from space can be loaded again through the file.
class SystemFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qor-system-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs the mutable buffer,
        // and root may be taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "sets" / "sub");
        fs::create_directories(root / "other");
        WriteFile(root / "sets" / "rules.tds", "TILENAME C\nCREATE\n");
        space.TileSet().AddTileType(Tile("C"), true);
        ReadAssemblyText(space, "rules.tds\nTemperature=2\nC 0 0\n");
    }
    void TearDown() override { fs::remove_all(root); }
    static QorTileType Tile(const std::string& name) {
        QorTileType t;
        t.name = name;
        return t;
    }

    // Declared before space, so it is constructed first and destroyed last: the environment is
    // there for the whole life of the tile space.
    QorTestEnvironment env;
    QorTileSpace space{QorDimension::Two};
    fs::path root;
};

TEST_F(SystemFilesTest, ASavedAssemblyNamesItsTileSetFromItsOwnFolderAndReopensFromAnywhere) {
    // WriteAssemblyFile is given no tile set path; the test supplies it here as an absolute one.
    // The expected first lines are relative to each .tdp folder: from sets/sub, one step up
    // reaches sets, hence ../rules.tds.
    env.settings.tileSetFile = (root / "sets" / "rules.tds").string();
    const struct {
        const char* tdp;        // under the scratch folder
        const char* firstLine;  // what the file names
    } cases[] = {
        {"sets/out.tdp", "rules.tds"},
        {"other/out.tdp", "../sets/rules.tds"},
        {"sets/sub/out.tdp", "../rules.tds"},
        {"out.tdp", "sets/rules.tds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tdp);
        const fs::path tdp = root / c.tdp;
        ASSERT_TRUE(WriteAssemblyFile(space, tdp.string(), true));
        EXPECT_EQ(FirstLine(tdp), c.firstLine);
        const std::string found = TileSetPathForAssembly(tdp.string());
        // equivalent compares the files themselves, not the spelling, so a path that still
        // contains ".." passes.
        EXPECT_TRUE(fs::equivalent(found, root / "sets" / "rules.tds")) << found;

        // Opened by a relative path from another working folder too.
        const fs::path before = fs::current_path();
        // The working folder belongs to the whole process. It must change before fs::relative,
        // which measures from it: sets/out.tdp becomes ../sets/out.tdp.
        fs::current_path(root / "other");
        const std::string fromHere = fs::relative(tdp).string();
        QorDiskFiles disk;
        const QorLoadedSystem loaded = LoadTileAssemblySystem({fromHere, ""}, disk);
        // Restored before any check, so a failure cannot leave the process inside a folder that
        // TearDown deletes.
        fs::current_path(before);
        EXPECT_TRUE(loaded.Ok()) << loaded.Failure().Text();
        EXPECT_TRUE(loaded.tileSetNamed);
        EXPECT_TRUE(fs::equivalent(loaded.tileSet.path, root / "sets" / "rules.tds")) << loaded.tileSet.path;
    }
}

TEST_F(SystemFilesTest, TheTileSetLineForEachKindOfTileSetFile) {
    const std::string tdp = (root / "other" / "out.tdp").string();
    EXPECT_EQ(TileSetLineFor("untitled.tds", tdp), "untitled.tds");
    EXPECT_EQ(TileSetLineFor("", tdp), "");
    EXPECT_EQ(TileSetLineFor((root / "sets" / "my tiles.tds").string(), tdp), "../sets/my tiles.tds");
    // A folder reached through a link is named the way the link leads.
    fs::create_directory_symlink(root / "sets", root / "other" / "linked");
    // A purely textual answer would be linked/rules.tds, since the link lies beside the .tdp file;
    // the expected value requires the link to be resolved first.
    EXPECT_EQ(TileSetLineFor((root / "other" / "linked" / "rules.tds").string(), tdp), "../sets/rules.tds");
    // A name that could not read back the same stays a bare name.
    EXPECT_EQ(TileSetLineFor((root / "sets" / "two\nlines.tds").string(), tdp), "two\nlines.tds");
}

TEST_F(SystemFilesTest, TheTileSetFileALineLeadsTo) {
    const fs::path folder = root / "other";
    fs::create_directories(folder / "sub");
    // Guards against cutting a name at its first ".tds": that would turn my.tds.d/rules.tds into
    // my.tds. The case with text after the name needs a cut all the same, after rules.tds.
    fs::create_directories(folder / "my.tds.d");
    for (const char* name : {"rules.tds", "sub/rules.tds", "my.tds.d/rules.tds"})
        WriteFile(folder / name, "TILENAME C\nCREATE\n");
    // The three rules.tds files have the same content, so only the returned path tells which one
    // was chosen. This one is the fallback when a written path such as gone/rules.tds leads
    // nowhere but its last part exists beside the .tdp file.
    const std::string rulesBeside = (folder / "rules.tds").string();
    const struct {
        const char* name;
        std::string head;      // the start of the .tdp file
        std::string expected;  // the tile set file it leads to
    } cases[] = {
        {"bare file name (older files)", "rules.tds\n", rulesBeside},
        {"relative path", "sub/rules.tds\n", (folder / "sub/rules.tds").string()},
        {"relative path that no longer leads there: the file beside", "gone/rules.tds\n", rulesBeside},
        {"absolute path that no longer leads there: the file beside", "/gone/rules.tds\n", rulesBeside},
        {"absolute path", (root / "sets/rules.tds").string() + "\n", (root / "sets/rules.tds").string()},
        {"byte-order mark", "\xEF\xBB\xBFrules.tds\r\n", rulesBeside},
        {"blanks around the name", "  rules.tds \t\n", rulesBeside},
        {"a folder named like a tile set", "my.tds.d/rules.tds\n", (folder / "my.tds.d/rules.tds").string()},
        {"text after the name on the first line", "rules.tds and more\n", rulesBeside},
        {"no tile set line: the .tds of the same name", "Temperature=2\nC 0 0\n", (folder / "out.tds").string()},
        {"a .tds on a later line is no name", "Temperature=2\nrules.tds\n", (folder / "out.tds").string()},
        {"a name that leads nowhere stays as written", "missing.tds\n", (folder / "missing.tds").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / "out.tdp", c.head);
        // Compared as text, unlike the equivalent checks above, because out.tds and missing.tds
        // are never created and the path must still come back.
        EXPECT_EQ(TileSetPathForAssembly((folder / "out.tdp").string()), c.expected);
    }
}

TEST_F(SystemFilesTest, AnAssemblyFileThatLeadsToNoTileSetSaysWhichFileAndWhy) {
    const fs::path folder = root / "other";
    fs::create_directory(folder / "folder.tdp");
    std::string noise;  // printable bytes in lines that are none of an assembly's
    // Every seventh character is a newline, giving lines of six. The others run from 33 to 122, so
    // they are printable and never blank; i = 3 gives 33 + 111 % 90 = 54, the digit 6.
    for (int i = 0; i < 300; ++i) noise += char(i % 7 == 6 ? '\n' : 33 + (i * 37) % 90);
    WriteFile(folder / "empty.tdp", "");
    // The explicit length of 17 keeps the zero bytes, at which a plain C string would end. Seven
    // bytes precede the first zero, hence "byte 8" in the expected problem. The literal is split
    // because E would otherwise be read as another hex digit of \x7f.
    WriteFile(folder / "binary.tdp", std::string("\x7f" "ELF\x02\x01\x01\0\0\0 S 0 0\n", 17));
    WriteFile(folder / "noise.tdp", noise);
    WriteFile(folder / "absent.tdp", "absent.tds\nTemperature=2\n");
    WriteFile(folder / "unnamed.tdp", "Temperature=2\nC 0 0\n");
    const std::string tdpExpected =
        "a tile assembly file: the tile set file's name, a Temperature= line and one line per seed tile";
    const struct {
        const char* tdp;
        // Differs from tdp where the .tdp file itself is readable but its tile set is not there:
        // absent.tdp is reported under absent.tds.
        const char* problemFile;  // the file the problem names
        std::string problem;
        std::string expected;
    } cases[] = {
        {"missing.tdp", "missing.tdp", "the file does not exist", ""},
        {"folder.tdp", "folder.tdp", "this is a folder, not a file", ""},
        {"empty.tdp", "empty.tdp", "the file is empty", ""},
        {"binary.tdp", "binary.tdp", "byte 8 is a zero byte, so this is no text file", tdpExpected},
        {"noise.tdp", "noise.tdp",
         "no line names a tile set file (.tds), gives a Temperature= or places a tile", tdpExpected},
        {"absent.tdp", "absent.tds",
         "the tile set file that '" + (folder / "absent.tdp").string() + "' names does not exist",
         "the tile set file (.tds) of the tile assembly system"},
        {"unnamed.tdp", "unnamed.tds",
         "'" + (folder / "unnamed.tdp").string() +
             "' names no tile set file, and there is no tile set file of its name beside it",
         "the tile set file (.tds) of the tile assembly system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tdp);
        QorDiskFiles disk;
        const QorLoadedSystem loaded = LoadTileAssemblySystem({(folder / c.tdp).string(), ""}, disk);
        EXPECT_FALSE(loaded.Usable());
        EXPECT_FALSE(loaded.space);
        const QorLoadReport& failure = loaded.Failure();
        EXPECT_FALSE(failure.usable);
        EXPECT_EQ(failure.file, (folder / c.problemFile).string());
        // Must be fatal, since the next line indexes the first problem.
        ASSERT_EQ(failure.problems.size(), 1u);
        const QorLoadProblem& p = failure.problems[0];
        EXPECT_EQ(p.file, (folder / c.problemFile).string());
        EXPECT_EQ(p.line, 0u);
        EXPECT_EQ(p.problem, c.problem);
        // An empty expected text in the table means the field is not checked, not that it must be
        // empty.
        if (!c.expected.empty()) {
            EXPECT_EQ(p.expected, c.expected);
        }
    }
}

}  // namespace
