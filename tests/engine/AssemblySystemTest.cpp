// The system object every front end uses: a load reads each file once and
// swaps the new space in only when it is usable (a failed load leaves the
// system as it was), growth stops where it is told, steps go back, and what
// is saved reads back as the same assembly (same hash).
#include "AssemblySystem.h"
#include "FileAccess.h"
#include "TestEnvironment.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Files in memory with every read counted.
class CountingFiles : public QorFileAccess {
public:
    void Put(const std::string& path, std::string text) { files_.Put(path, std::move(text)); }
    QorLoadReport Read(const std::string& path, std::string& bytes) override {
        ++reads[path];
        return files_.Read(path, bytes);
    }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    std::map<std::string, size_t> reads;

private:
    QorMemoryFiles files_;
};

std::string Block(const std::string& name, int east, int west) {
    return "TILENAME " + name + "\nEASTBIND " + std::to_string(east) + "\nWESTBIND " + std::to_string(west) +
           "\nEASTLABEL a\nWESTLABEL a\nCREATE\n\n";
}

// S grows a row of A eastwards, without end.
const std::string kRow = Block("S", 2, 0) + Block("A", 2, 2);

TEST(AssemblySystemTest, ALoadReadsEachFileOnceAndOnlyAUsableOneIsSwappedIn) {
    QorTestEnvironment env;
    CountingFiles files;
    files.Put("/s/row.tds", kRow);
    files.Put("/s/row.tdp", "row.tds\nTemperature=2\nS 0 0\n");
    files.Put("/s/broken.tdp", "row.tds\nTemperature=2\nS 0 0\nthis is no line of an assembly\n");

    QorAssemblySystem system;
    QorSystemSwap loaded = system.Load({"/s/row.tdp", ""}, files);
    ASSERT_TRUE(loaded.installed) << loaded.read.Failure().Text();
    EXPECT_EQ(files.reads, (std::map<std::string, size_t>{{"/s/row.tds", 1}, {"/s/row.tdp", 1}}));
    EXPECT_EQ(system.AssemblyPath(), "/s/row.tdp");
    EXPECT_EQ(system.TileSetPath(), "/s/row.tds");
    EXPECT_EQ(system.Space().TileCount(), 1);
    EXPECT_EQ(loaded.replaced, nullptr) << "the system had no space before";

    system.Grow(3);
    const QorTileSpace* before = &system.Space();
    const uint64_t hash = system.Hash();
    // A line that cannot be used: refused unless the caller accepts such lines.
    for (const char* path : {"/s/broken.tdp", "/s/missing.tdp"}) {
        SCOPED_TRACE(path);
        QorSystemSwap refused = system.Load({path, ""}, files);
        EXPECT_FALSE(refused.installed);
        EXPECT_FALSE(refused.read.Ok());
        EXPECT_EQ(refused.replaced, nullptr);
        EXPECT_EQ(&system.Space(), before);
        EXPECT_EQ(system.Hash(), hash);
        EXPECT_EQ(system.AssemblyPath(), "/s/row.tdp");
    }
    QorSystemSwap lenient = system.Load({"/s/broken.tdp", ""}, files, true);
    EXPECT_TRUE(lenient.installed);
    EXPECT_FALSE(lenient.read.Ok());
    ASSERT_NE(lenient.replaced, nullptr) << "the space it replaced comes back to the caller";
    EXPECT_EQ(lenient.replaced.get(), before);
    EXPECT_EQ(lenient.replaced->TileCount(), 4);
    EXPECT_EQ(system.AssemblyPath(), "/s/broken.tdp");
    EXPECT_EQ(system.Space().TileCount(), 1);
    // A space of the caller's comes without files.
    system.Install(std::make_unique<QorTileSpace>(QorDimension::Two));
    EXPECT_EQ(system.AssemblyPath(), "");
    EXPECT_EQ(system.TileSetPath(), "");
}

TEST(AssemblySystemTest, GrowthStopsWhereToldGoesBackAndSavesWhatReadsBackAlike) {
    QorTestEnvironment env;
    QorMemoryFiles files;
    files.Put("/s/row.tds", kRow);
    files.Put("/s/row.tdp", "row.tds\nTemperature=2\nS 0 0\n");
    QorAssemblySystem system;
    ASSERT_TRUE(system.Load({"/s/row.tdp", ""}, files).installed);

    QorGrowthEnd end = system.Grow(5);
    EXPECT_EQ(end.steps, 5u);
    EXPECT_FALSE(end.terminal);
    EXPECT_FALSE(end.Limited());
    EXPECT_EQ(system.Space().TileCount(), 6);
    end = system.Grow(std::nullopt, [](uint64_t steps) { return steps < 2; });
    EXPECT_EQ(end.steps, 2u);
    EXPECT_TRUE(end.budget) << "the caller's stop is its own limit";
    EXPECT_STREQ(end.LimitName(), "memory budget");
    EXPECT_EQ(system.Space().TileCount(), 8);

    const uint64_t grown = system.Hash();
    EXPECT_EQ(system.StepBack(3), 3u);
    EXPECT_EQ(system.Space().TileCount(), 5);
    EXPECT_NE(system.Hash(), grown);
    EXPECT_EQ(system.StepBack(100), 4u) << "not past the seed";
    EXPECT_EQ(system.Space().TileCount(), 1);
    system.Grow(7);
    EXPECT_EQ(system.Hash(), grown) << "a directed row grows back to the same assembly";

    // Saved, then read into a second system: the same assembly.
    std::string pattern = (fs::temp_directory_path() / "qor-system-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    env.settings.tileSetFile = (dir / "row.tds").string();
    QorWriteRequest request;
    ASSERT_TRUE(system.Save((dir / "row.tds").string(), request, &QorFormatAbilities::writesTileSet).written);
    QorWriteOutcome saved = system.Save((dir / "row.tdp").string(), request);
    ASSERT_TRUE(saved.written) << saved.problem;
    EXPECT_EQ(saved.items, 8u);
    QorDiskFiles disk;
    QorAssemblySystem copy;
    ASSERT_TRUE(copy.Load({(dir / "row.tdp").string(), ""}, disk).installed);
    EXPECT_EQ(copy.Hash(), grown);
    fs::remove_all(dir);
}

}  // namespace
