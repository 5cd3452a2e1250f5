// The format registry: each format found by its extension whatever its case,
// the fall-back to Qor's own format for a file of another name, each
// format's reader and writer reached through the registry (a system and a
// tile set written and read back alike, the points of a region), and what a
// format cannot do refused with the file named.
#include "AssemblyText.h"
#include "FileFormats.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives both sides the label a, so tile types built here differ in strength alone: Block("S", 2,
// 0) binds with 2 on its east side and 0 on its west. The blank line at the end lets several
// blocks be joined with + into one tile set.
std::string Block(const std::string& name, int east, int west) {
    return "TILENAME " + name + "\nEASTBIND " + std::to_string(east) + "\nWESTBIND " + std::to_string(west) +
           "\nEASTLABEL a\nWESTLABEL a\nCREATE\n\n";
}

// Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string, the same as an empty file, so a test expecting "" must
// first check that the write succeeded.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own temporary directory, removed afterwards. If the directory cannot be
// made, dir stays empty, which is why the tests that use it assert on it before building paths
// from it.
class FileFormatsTest : public ::testing::Test {
protected:
    FileFormatsTest() {
        // mkdtemp replaces the six X characters in place, so it needs this writable string; the
        // name is copied to dir after that, and only on success.
        std::string pattern = (fs::temp_directory_path() / "qor-formats-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~FileFormatsTest() override {
        // The overload taking an error code reports failure without throwing a filesystem error,
        // which would end the program if it left a destructor.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    QorTestEnvironment env;
    fs::path dir;
};

TEST_F(FileFormatsTest, EachFormatIsFoundByItsExtensionAndOwnFormatsTakeOtherNames) {
    const struct {
        const char* path;
        const char* format;  // empty: none
    } cases[] = {
        {"a/system.tdp", "TDP files"}, {"SYSTEM.TDP", "TDP files"}, {"set.Tds", "TDS files"},
        {"points.txt", "Text files"},  {"noextension", ""},         {"a.dir/noextension", ""},
        {"system.tdp.bak", ""},        {".tdp", "TDP files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The last dot of the file name decides: the dot in a.dir/noextension belongs to the
        // directory, and system.tdp.bak counts as .bak. A bare .tdp does count as an extension
        // here, though std::filesystem would call it a name without one.
        const QorFileFormat* format = FormatOfPath(c.path);
        // A null format becomes an empty string, so the rows without a format compare like the
        // others.
        EXPECT_EQ(format ? format->Name() : std::string(), c.format);
    }
    // Every extension belongs to one format, and each ability has a format.
    std::vector<std::string> seen;
    for (const QorFileFormat* format : QorFileFormats())
        for (const std::string& ext : format->Extensions()) {
            // The list of seen extensions spans all formats, so a repeat fails whether it comes
            // from another format or the same one.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), ext), 0) << ext;
            seen.push_back(ext);
        }
    for (QorFormatAbility ability :
         {&QorFormatAbilities::readsSystem, &QorFormatAbilities::readsTileSet, &QorFormatAbilities::writesSystem,
          &QorFormatAbilities::writesTileSet, &QorFormatAbilities::writesPoints})
        EXPECT_FALSE(FormatsThat(ability).empty());
    EXPECT_EQ(ExtensionList(&QorFormatAbilities::readsSystem), ".tdp");
}

TEST_F(FileFormatsTest, AFileIsReadAndWrittenInItsOwnFormatOrRefusedNeverInAnother) {
    // A file of another name is read and written in Qor's own formats; a
    // file of a known format that cannot do a thing is refused, except that
    // points go to a file of any name.
    const struct {
        const char* path;
        QorFormatAbility ability;
        const char* format;
        const char* refusal;
    } cases[] = {
        {"run.out", &QorFormatAbilities::writesSystem, "TDP files", ""},
        {"run", &QorFormatAbilities::readsTileSet, "TDS files", ""},
        {"RUN.TDP", &QorFormatAbilities::writesSystem, "TDP files", ""},
        {"set.tds", &QorFormatAbilities::writesSystem, "TDS files", "TDS files do not hold a tile assembly system"},
        {"sys.tdp", &QorFormatAbilities::writesTileSet, "TDP files", "TDP files do not hold a tile set"},
        {"sys.tdp", &QorFormatAbilities::readsTileSet, "TDP files", ""},
        {"points.tdp", &QorFormatAbilities::writesPoints, "Text files", ""},
        {"points.txt", &QorFormatAbilities::writesSystem, "Text files", "Text files do not hold a tile assembly system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // FormatFor answers with the format of a known extension even when that format lacks the
        // ability: set.tds asked to write a system still gives TDS files. The refusal is a
        // separate question, put to WriteRefusal below.
        EXPECT_EQ(FormatFor(c.path, c.ability).Name(), c.format);
        if (c.ability == &QorFormatAbilities::readsTileSet) continue;  // WriteRefusal is for writes
        EXPECT_EQ(WriteRefusal(c.path, c.ability), c.refusal);
    }

    // A refused write leaves the file there as it was.
    ASSERT_FALSE(dir.empty());
    const fs::path kept = dir / "theirs.tds";
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the write is tried.
        std::ofstream(kept) << "TILENAME mine\nCREATE\n";
    }
    QorTileSpace space(QorDimension::Two);
    QorWriteRequest request;
    request.space = &space;
    request.tileSet = &space.TileSet();
    // The request holds both a space and a tile set, so the refusal comes from the format and not
    // from missing data.
    const QorWriteOutcome outcome = WriteInFormat(kept.string(), &QorFormatAbilities::writesSystem, request);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.problem, "TDS files do not hold a tile assembly system");
    EXPECT_EQ(Slurp(kept), "TILENAME mine\nCREATE\n");
}

TEST_F(FileFormatsTest, ASystemAndItsTileSetWrittenThroughTheRegistryReadBackAlike) {
    ASSERT_FALSE(dir.empty());
    const std::string tds = (dir / "row.tds").string(), tdp = (dir / "row.tdp").string();
    env.settings.tileSetFile = tds;  // the tile set the .tdp file names
    QorTileSpace space(QorDimension::Two);
    ASSERT_TRUE(ReadTileSetText(space.TileSet(), Block("S", 2, 0) + Block("A", 2, 2)).Ok());
    ASSERT_TRUE(ReadAssemblyText(space, "row.tds\nTemperature=2\nS 0 0\n").Ok());
    // The seed S and one tile from each of three steps make the four tiles expected; a glue of
    // strength 2 alone reaches the temperature of 2.
    for (int i = 0; i < 3; ++i) space.GrowStep(true);
    ASSERT_EQ(space.TileCount(), 4);

    QorWriteRequest request;
    request.space = &space;
    request.tileSet = &space.TileSet();
    QorWriteOutcome tileSet = FormatFor(tds, &QorFormatAbilities::writesTileSet).Write(request, tds);
    QorWriteOutcome system = FormatFor(tdp, &QorFormatAbilities::writesSystem).Write(request, tdp);
    ASSERT_TRUE(tileSet.written && system.written) << tileSet.problem << system.problem;
    // What an item is depends on the format: here the two tile types S and A, and below the four
    // tiles placed.
    EXPECT_EQ(tileSet.items, 2u);
    EXPECT_EQ(system.items, 4u);

    QorDiskFiles files;
    QorLoadedSystem loaded = FormatFor(tdp, &QorFormatAbilities::readsSystem).ReadSystem({tdp, ""}, files);
    ASSERT_TRUE(loaded.Ok()) << loaded.Failure().Text();
    EXPECT_EQ(loaded.space->TileCount(), 4);
    // Both texts are made with the same path, so a difference can only come from the spaces
    // themselves.
    EXPECT_EQ(AssemblyText(*loaded.space, true, tdp), AssemblyText(space, true, tdp));
    QorTileSetLoad set = FormatFor(tds, &QorFormatAbilities::readsTileSet).ReadTileSet(tds, files);
    ASSERT_TRUE(set.report.Ok());
    EXPECT_EQ(TileSetToText(*set.tileSet), TileSetToText(space.TileSet()));
}

TEST_F(FileFormatsTest, PointsAreTheTilesOfTheRegionOfTheTileTypesAsked) {
    ASSERT_FALSE(dir.empty());
    QorTileSpace space(QorDimension::Two);
    // A has strength 0 on its east side, so each row stops after one A. The growth loop below
    // needs this to end: with an east strength of 2, as in the test above, the rows would go on
    // growing.
    ASSERT_TRUE(ReadTileSetText(space.TileSet(), Block("S", 2, 0) + Block("A", 0, 2)).Ok());
    ASSERT_TRUE(ReadAssemblyText(space, "row.tds\nTemperature=2\nS 0 0\nS 0 1\n").Ok());
    while (space.GrowStep(true)) {
    }
    ASSERT_EQ(space.TileCount(), 4);  // A east of each S

    // Calling front() on an empty list would be undefined; the first test checks that each ability
    // has a format.
    const QorFileFormat& points = *FormatsThat(&QorFormatAbilities::writesPoints).front();
    // Bounds are inclusive: 1 to 1 picks the column x = 1 from both rows. No names means no
    // filter, while a name that matches no tile gives an empty file that still counts as written.
    // Points come row by row, x changing fastest, not with both seeds first.
    const struct {
        int minX, maxX;
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {-5, 5, {}, "(0,0),(1,0),(0,1),(1,1)"},
        {1, 1, {}, "(1,0),(1,1)"},
        {-5, 5, {"S"}, "(0,0),(0,1)"},
        {-5, 5, {"nothing"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QorWriteRequest request;
        request.space = &space;
        request.region.low.x = c.minX, request.region.high.x = c.maxX;
        request.region.low.y = -5, request.region.high.y = 5;
        request.tileTypeNames = c.names;
        // All cases write to the same file, so each write must replace the longer text of an
        // earlier one.
        const fs::path file = dir / "points.txt";
        QorWriteOutcome outcome = points.Write(request, file.string());
        ASSERT_TRUE(outcome.written) << outcome.problem;
        EXPECT_EQ(Slurp(file), c.text);
        // Each point has one opening parenthesis, so counting them gives the expected number of
        // items, 0 for the empty text.
        EXPECT_EQ(outcome.items, size_t(std::count(c.text, c.text + std::strlen(c.text), '(')));
    }
}

TEST_F(FileFormatsTest, WhatAFormatCannotDoIsRefusedAndWritesNothing) {
    ASSERT_FALSE(dir.empty());
    QorMemoryFiles files;
    files.Put("/s/set.tds", Block("S", 2, 0));
    const QorFileFormat& tds = *FormatOfPath("set.tds");
    // The file exists in memory and holds a valid tile type, so the failure is about what the
    // format can hold, not about a missing file.
    QorLoadedSystem system = tds.ReadSystem({"/s/set.tds", ""}, files);
    EXPECT_FALSE(system.Usable());
    EXPECT_EQ(system.Failure().file, "/s/set.tds");
    EXPECT_NE(system.Failure().Text().find("TDS files do not hold a tile assembly system"), std::string::npos)
        << system.Failure().Text();
    // Nothing was put at /s/a.tdp. The tile set pointer is null after such a failure, so callers
    // must look at the report before using it.
    QorTileSetLoad set = FormatOfPath("a.tdp")->ReadTileSet("/s/a.tdp", files);
    EXPECT_FALSE(set.report.usable);
    EXPECT_EQ(set.tileSet, nullptr);

    // Nothing to write, or a writer the format lacks: no file appears.
    QorWriteRequest empty;
    for (const char* name : {"a.tdp", "a.tds", "a.txt"}) {
        const fs::path file = dir / name;
        // The request has neither space nor tile set. The result of FormatOfPath is used unchecked
        // because all three names have known extensions.
        QorWriteOutcome outcome = FormatOfPath(name)->Write(empty, file.string());
        EXPECT_FALSE(outcome.written) << name;
        EXPECT_FALSE(outcome.problem.empty()) << name;
        EXPECT_FALSE(fs::exists(file)) << name;
    }
    // A writer that cannot make its file says why and leaves nothing.
    QorTileSpace space(QorDimension::Two);
    QorWriteRequest request;
    request.space = &space;
    // The request has a space this time, so what stops the write is the directory, which does not
    // exist and which the writer does not create.
    QorWriteOutcome outcome = FormatOfPath("a.tdp")->Write(request, (dir / "missing" / "a.tdp").string());
    EXPECT_FALSE(outcome.opened);
    EXPECT_FALSE(outcome.written);
}

}  // namespace
