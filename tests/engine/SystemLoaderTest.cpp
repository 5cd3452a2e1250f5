// Loading a tile assembly system: each file is read once, what was read is
// what gets in (a file that changes between reads cannot mix two versions),
// the system is set up in its own dimension without touching the settings,
// the engine's messages wait for the caller, and tile set text in any
// encoding an editor writes reads as the same names.
#include "FileAccess.h"
#include "SystemLoader.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Files held in memory whose content may change from one read to the next
// (the n-th read of a path gets its n-th version, the last one after that);
// every read is counted.
class CountingFiles : public QorFileAccess {
public:
    void Put(const std::string& path, std::vector<std::string> versions) { versions_[path] = std::move(versions); }
    QorLoadReport Read(const std::string& path, std::string& bytes) override {
        const size_t n = reads[path]++;
        QorMemoryFiles one;
        auto it = versions_.find(path);
        if (it != versions_.end()) one.Put(path, it->second[std::min(n, it->second.size() - 1)]);
        return one.Read(path, bytes);
    }
    bool Exists(const std::string& path) override { return versions_.count(path) > 0; }

    std::map<std::string, size_t> reads;

private:
    std::map<std::string, std::vector<std::string>> versions_;
};

std::string Block(const std::string& name, int up = 0, int east = 1, const std::string& eastLabel = "a") {
    return "TILENAME " + name + "\nNORTHBIND 0\nEASTBIND " + std::to_string(east) +
           "\nSOUTHBIND 0\nWESTBIND 1\nUPBIND " + std::to_string(up) +
           "\nNORTHLABEL \nEASTLABEL " + eastLabel + "\nSOUTHLABEL \nWESTLABEL a\nUPLABEL u\nCREATE\n\n";
}

const std::string kTds = "/sys/set.tds";
const std::string kTdp = "/sys/system.tdp";

TEST(SystemLoaderTest, EachFileIsReadOnceAndTheSystemIsSetUpInItsOwnDimension) {
    QorTestEnvironment env;
    CountingFiles files;
    files.Put(kTds, {Block("seed", 1) + Block("next")});
    files.Put(kTdp, {"set.tds\nTemperature=3\nseed 0 0 0\n"});

    QorLoadedSystem loaded = LoadTileAssemblySystem({kTdp, ""}, files);
    ASSERT_TRUE(loaded.Ok()) << loaded.Failure().Text();
    EXPECT_EQ(files.reads, (std::map<std::string, size_t>{{kTds, 1}, {kTdp, 1}}));
    EXPECT_TRUE(loaded.tileSetNamed);
    EXPECT_EQ(loaded.tileSet.path, kTds);
    EXPECT_EQ(loaded.tileSet.blocksInText, 2u);
    ASSERT_TRUE(loaded.space);
    EXPECT_EQ(loaded.space->Dimension(), QorDimension::Three);
    EXPECT_EQ(loaded.space->TileSet().TileTypeCount(), 2u);
    EXPECT_EQ(loaded.space->Temperature(), 3);
    EXPECT_EQ(loaded.space->TileCount(), 1);
    // The Up glue was indexed for three dimensions: its id is set.
    EXPECT_GE(loaded.space->TileSet().TileTypeAt(0).glues[Up].glueId, 0);

    // Nothing outside the result changed: the settings keep their mode and
    // no message was posted; the caller posts them.
    EXPECT_EQ(env.settings.dimension, QorDimension::Two);
    EXPECT_TRUE(env.sink.posts.empty());
    EXPECT_TRUE(env.prompts.boxes.empty());
    loaded.assemblyMessages.Replay();
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Debug, "Attempting load of the following tile assembly"), 1);
}

TEST(SystemLoaderTest, AFileThatChangesBetweenReadsCannotGetInHalf) {
    const std::string good = Block("seed") + Block("grown");
    const std::string broken = "TILENAME seed\nNORTHBIND x\nCREATE\n";
    struct Case {
        const char* name;
        std::vector<std::string> tileSetVersions;
        bool ok;
    } cases[] = {
        {"good, then broken", {good, broken}, true},
        {"broken, then good", {broken, good}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorTestEnvironment env;
        CountingFiles files;
        files.Put(kTds, c.tileSetVersions);
        files.Put(kTdp, {"set.tds\nTemperature=2\nseed 0 0\n", "set.tds\nTemperature=2\nghost 0 0\n"});
        QorLoadedSystem loaded = LoadTileAssemblySystem({kTdp, ""}, files);
        EXPECT_EQ(loaded.Ok(), c.ok) << loaded.Failure().Text();
        EXPECT_EQ(files.reads[kTds], 1u);
        EXPECT_EQ(files.reads[kTdp], 1u);
        if (c.ok) {
            EXPECT_EQ(loaded.space->TileSet().TileTypeCount(), 2u);
            EXPECT_EQ(loaded.space->TileCount(), 1);
        } else {
            EXPECT_EQ(loaded.Failure().file, kTds);
            ASSERT_FALSE(loaded.Failure().problems.empty());
            EXPECT_EQ(loaded.Failure().problems[0].line, 2u);
        }
    }
}

TEST(SystemLoaderTest, AnAssemblyOrTileSetThatCannotBeUsedLeavesNoSpace) {
    struct Case {
        const char* name;
        std::string tdp;
        bool withTileSet;
        std::string failingFile;
    } cases[] = {
        {"empty assembly", "", true, kTdp},
        {"assembly with a zero byte", std::string("set.tds\nseed 0\0 0\n", 18), true, kTdp},
        {"named tile set missing", "set.tds\nTemperature=2\n", false, kTds},
        {"seed names no tile type", "set.tds\nTemperature=2\nghost 0 0\n", true, kTdp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorTestEnvironment env;
        CountingFiles files;
        files.Put(kTdp, {c.tdp});
        if (c.withTileSet) files.Put(kTds, {Block("seed")});
        QorLoadedSystem loaded = LoadTileAssemblySystem({kTdp, ""}, files);
        EXPECT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Failure().file, c.failingFile);
        EXPECT_TRUE(env.sink.posts.empty());
        EXPECT_TRUE(env.prompts.boxes.empty()) << "a box waits for the caller";
    }
}

// Tile set text in each encoding an editor may write: the name "Ä" and the
// seed naming it in UTF-8 load alike.
TEST(SystemLoaderTest, TileSetTextInEachEncodingGivesTheSameNames) {
    const std::string utf8 = Block("\xC3\x84");
    auto wide = [&](bool big, bool four) {
        std::string out = four ? (big ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4))
                               : (big ? std::string("\xFE\xFF") : std::string("\xFF\xFE"));
        for (char ch : Block("\xC4")) {  // Latin-1 text widened: each byte is its code point
            const unsigned char c = static_cast<unsigned char>(ch);
            std::string unit = four ? std::string{'\0', '\0', '\0', char(c)} : std::string{'\0', char(c)};
            if (!big) unit.assign(unit.rbegin(), unit.rend());
            out += unit;
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"UTF-8", utf8, true},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, true},
        {"Latin-1", Block("\xC4"), true},
        {"UTF-16 little-endian", wide(false, false), true},
        {"UTF-16 big-endian", wide(true, false), true},
        {"UTF-32 little-endian", wide(false, true), true},
        {"UTF-16 of an odd length", wide(false, false) + "x", false},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorTestEnvironment env;
        CountingFiles files;
        files.Put(kTds, {c.bytes});
        files.Put(kTdp, {"set.tds\nTemperature=2\n\xC3\x84 0 0\n"});
        QorLoadedSystem loaded = LoadTileAssemblySystem({kTdp, ""}, files);
        EXPECT_EQ(loaded.Ok(), c.ok) << loaded.Failure().Text();
        if (c.ok) {
            EXPECT_EQ(loaded.space->TileCount(), 1);
            EXPECT_GE(loaded.space->TileSet().IndexOfName("\xC3\x84"), 0);
        } else {
            ASSERT_EQ(loaded.Failure().problems.size(), 1u);
            EXPECT_EQ(loaded.Failure().problems[0].problem, "the text cannot be decoded");
        }
    }
}

}  // namespace
