// xgrow's tile files: what a file becomes (tile types, glues, strengths,
// concentrations, colours, temperature, seed), every refusal with its line,
// the export and its refusals, round trips of files and of the examples, and
// that no save of Qor's own files writes into a .tiles file.
#include "AssemblySystem.h"
#include "AssemblyText.h"
#include "FileFormats.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TilesExport.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char kLineOfThree[] = R"(% seed S, then A east of S, then B east of A; the assembly ends there
num tile types=3
num binding types=2
binding type names={ a b }
tile edges={
{0 a 0 0}[0](gold)<S>
{0 b 0 a}(blue)<A>
{0 0 0 b}(green)<B>
}
binding strengths={2 2}
T=2
seed=10,4,1
size=32
)";

const std::string kPath = "/t/line.tiles";

const QorFileFormat& Tiles() { return *FormatOfPath("x.tiles"); }

QorLoadedSystem ReadSystem(const std::string& text, const std::string& path = kPath) {
    QorMemoryFiles files;
    files.Put(path, text);
    return QorAssemblySystem::Read({path, std::string()}, files);
}

QorTileSetLoad ReadTileSet(const std::string& text) {
    QorMemoryFiles files;
    files.Put(kPath, text);
    return Tiles().ReadTileSet(kPath, files);
}

// The tile names of a space's cells by location.
std::map<std::pair<int, int>, std::string> Cells(const QorTileSpace& space, Location origin = Location(0, 0, 0)) {
    std::map<std::pair<int, int>, std::string> cells;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        if (value >= 0)
            cells[{at.x - origin.x, at.y - origin.y}] = space.TileSet().TileTypeAt(size_t(value)).name;
    });
    return cells;
}

std::string HeldText(const QorHeldMessages& messages) { return messages.Text(QorHeldMessages::Pane::Output); }

// A tile type's glue as "label:strength" per side N E S W.
std::string Sides(const QorTileType& t) {
    std::string text;
    for (Direction d : {North, East, South, West})
        text += (text.empty() ? "" : " ") + t.glues[d].label + ":" + std::to_string(t.glues[d].strength);
    return text;
}

class TilesFormatTest : public ::testing::Test {
protected:
    TilesFormatTest() {
        std::string pattern = (fs::temp_directory_path() / "qor-tiles-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~TilesFormatTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Exports the system to a file and reads that file back.
    QorLoadedSystem RoundTrip(QorTileSpace& space, std::string* exported = nullptr) {
        QorAssemblySystem system;
        const std::string path = (dir / "round.tiles").string();
        QorWriteRequest request;
        request.space = &space;
        const QorWriteOutcome outcome = Tiles().Write(request, path);
        EXPECT_TRUE(outcome.written) << outcome.problem;
        if (exported) *exported = Slurp(path);
        QorDiskFiles files;
        return QorAssemblySystem::Read({path, std::string()}, files);
    }
    QorTestEnvironment env;
    fs::path dir;
};

TEST_F(TilesFormatTest, TheLineOfThreeBecomesATileAssemblySystemThatGrowsEastwards) {
    QorLoadedSystem loaded = ReadSystem(kLineOfThree);
    ASSERT_TRUE(loaded.Ok()) << loaded.Failure().Text();
    const QorTileTypeSet& set = loaded.space->TileSet();
    ASSERT_EQ(set.TileTypeCount(), 3u);
    EXPECT_EQ(set.TileTypeAt(0).name, "S");
    EXPECT_EQ(set.TileTypeAt(0).label, "S");
    EXPECT_EQ(Sides(set.TileTypeAt(0)), ":0 a:2 :0 :0");
    EXPECT_EQ(Sides(set.TileTypeAt(1)), ":0 b:2 :0 a:2");
    EXPECT_EQ(set.TileTypeAt(0).concentration, 0);
    EXPECT_EQ(set.TileTypeAt(1).concentration, 1);
    EXPECT_EQ(set.TileTypeAt(1).tileColour, QorColour::Rgb(0, 0, 255));
    EXPECT_EQ(loaded.space->Temperature(), 2);
    // seed=10,4,1: row 10, column 4 is x = 4, y = -10.
    ASSERT_EQ(loaded.space->SeedList().size(), 1u);
    EXPECT_EQ(loaded.space->SeedList()[0].name, "S");
    EXPECT_EQ(loaded.space->SeedList()[0].at, Location(4, -10, 0));
    // size= has no meaning here and is said to be ignored.
    EXPECT_NE(HeldText(loaded.assemblyMessages).find("ignored: size="), std::string::npos)
        << HeldText(loaded.assemblyMessages);

    QorAssemblySystem system;
    system.Install(loaded);
    EXPECT_TRUE(system.Grow().terminal);
    const std::map<std::pair<int, int>, std::string> expected{{{4, -10}, "S"}, {{5, -10}, "A"}, {{6, -10}, "B"}};
    EXPECT_EQ(Cells(system.Space()), expected);
}

TEST_F(TilesFormatTest, WhatAFileSaysBecomesTileTypesAsDescribed) {
    // Each case: a file, then what its tile types and system come to.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> sides;          // per tile type
        std::vector<std::string> names;
        std::vector<int32_t> concentrations;
        int32_t temperature;
        Location seed;
        std::string seedName;
        std::string said;                        // in the Output pane (empty: nothing asked)
    } cases[] = {
        {"numbered bonds, no names, no seed: tile type 1 at the origin",
         "num tile types=2\nnum binding types=2\ntile edges={\n{1 0 0 2}\n{0 0 1 null}\n}\nbinding "
         "strengths={1 2}\nT=1\n",
         {"1:1 :0 :0 2:2", ":0 :0 1:1 :0"}, {"1", "2"}, {1, 1}, 1, Location(0, 0, 0), "1", ""},
        {"fractional strengths and temperature are scaled by the smallest factor",
         "num tile types=1\nnum binding types=2\nbinding type names={x y}\ntile edges={{x y 0 0}}\n"
         "binding strengths={0.5 0.25}\nT=0.75\n",
         {"x:2 y:1 :0 :0"}, {"1"}, {1}, 3, Location(0, 0, 0), "1", "multiplied by 4"},
        {"g(a,a) replaces a strength; stoic= and [s] set concentrations, scaled together",
         "num tile types=2\nnum binding types=1\ntile edges={\n{1 1 1 1}[1.5]<P>\n{0 0 0 0}<Q>\n}\n"
         "binding strengths={1}\ng(1,1)=3\nT=3\nstoic=2[0.5]\nseed=2,-3,P\n",
         {"1:3 1:3 1:3 1:3", ":0 :0 :0 :0"}, {"P", "Q"}, {3, 1}, 3, Location(-3, -2, 0), "P",
         "concentrations are not all whole numbers, so they were multiplied by 2"},
        {"comments, a header line, blanks in names and kinetic options",
         "% a comment\ntile edges matches {{N E S W}*}\nnum tile types=1 % one\nnum binding types=1\n"
         "binding type names={ glue }\ntile edges={ {glue 0 0 0} (no such colour) <two words> }\n"
         "binding strengths={ 2 }\nT=2\nGmc=17 Gse=8.6\nblock=4\npause\nGmc=16\n",
         {"glue:2 :0 :0 :0"}, {"two_words"}, {1}, 2, Location(0, 0, 0), "two_words",
         "ignored: Gmc=, Gse=, block=, pause\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorLoadedSystem loaded = ReadSystem(c.text);
        ASSERT_TRUE(loaded.Ok()) << loaded.Failure().Text();
        const QorTileTypeSet& set = loaded.space->TileSet();
        ASSERT_EQ(set.TileTypeCount(), c.sides.size());
        for (size_t i = 0; i < c.sides.size(); ++i) {
            EXPECT_EQ(Sides(set.TileTypeAt(i)), c.sides[i]);
            EXPECT_EQ(set.TileTypeAt(i).name, c.names[i]);
            EXPECT_EQ(set.TileTypeAt(i).concentration, c.concentrations[i]);
        }
        EXPECT_EQ(loaded.space->Temperature(), c.temperature);
        ASSERT_EQ(loaded.space->SeedList().size(), 1u);
        EXPECT_EQ(loaded.space->SeedList()[0].at, c.seed);
        EXPECT_EQ(loaded.space->SeedList()[0].name, c.seedName);
        if (!c.said.empty()) {
            EXPECT_NE(HeldText(loaded.assemblyMessages).find(c.said), std::string::npos)
                << HeldText(loaded.assemblyMessages);
        }
    }
}

TEST_F(TilesFormatTest, ColoursTheTableLacksGetTheDefaultAndAreSaidOnce) {
    QorLoadedSystem loaded = ReadSystem(
        "num tile types=3\nnum binding types=0\ntile edges={\n{0 0 0 0}(blue3)\n{0 0 0 0}(blue3)\n"
        "{0 0 0 0}(Dark Slate Gray)\n}\nT=1\n");
    ASSERT_TRUE(loaded.Ok()) << loaded.Failure().Text();
    EXPECT_FALSE(loaded.space->TileSet().TileTypeAt(0).tileColour.IsSet());
    // X11 spellings: blanks and case free, GRAY for GREY.
    EXPECT_EQ(loaded.space->TileSet().TileTypeAt(2).tileColour, ColourFromText("DARK SLATE GREY"));
    const std::string said = HeldText(loaded.assemblyMessages);
    EXPECT_NE(said.find("no colour named blue3, so"), std::string::npos) << said;
    EXPECT_EQ(said.find("blue3"), said.rfind("blue3")) << said;
}

TEST_F(TilesFormatTest, EveryRefusalNamesTheLineAndChangesNothing) {
    const std::string head = "num tile types=2\nnum binding types=2\nbinding type names={a b}\n";
    const std::string edges = "tile edges={\n{a 0 0 0}\n{0 0 a b}\n}\n";
    const std::string strengths = "binding strengths={1 2}\n";
    const struct {
        const char* name;
        std::string text;
        size_t line;           // 0: a problem of the whole file
        const char* problem;   // a part of the problem's text
    } cases[] = {
        {"periodic field", head + edges + strengths + "T=2\nperiodic\n", 10, "wraps around"},
        {"cross glue", head + edges + strengths + "g(a,b)=1\nT=2\n", 9, "cross glue"},
        {"double tile", head + edges + strengths + "T=2\ndoubletile=1,2\n", 10, "double tiles"},
        {"vertical double tile", head + edges + strengths + "T=2\nvdoubletile=1,2\n", 10, "double tiles"},
        {"imported assembly", head + edges + strengths + "T=2\nimportfile=flake.seed\n", 10, "imported from another"},
        {"no temperature", head + edges + strengths, 0, "gives no temperature (T=)"},
        {"temperature 0", head + edges + strengths + "T=0\n", 9, "meant for xgrow's kinetic model"},
        {"strengths no factor up to 1,000 makes whole", head + edges + "binding strengths={1 0.0001}\nT=2\n", 8,
         "0.0001 cannot be made a whole number"},
        {"temperature no factor makes whole", head + edges + strengths + "T=0.3333\n", 9,
         "temperature 0.3333 cannot be made a whole number"},
        {"unknown bond name", head + "tile edges={\n{a 0 0 c}\n{0 0 0 0}\n}\n" + strengths + "T=2\n", 5,
         "'c' is no bond type"},
        {"bond number beyond the count", head + "tile edges={\n{3 0 0 0}\n{0 0 0 0}\n}\n" + strengths + "T=2\n", 5,
         "'3' is no bond type"},
        {"entry count mismatch", head + "tile edges={\n{a 0 0 0}\n}\n" + strengths + "T=2\n", 4,
         "has 1 entries but 'num tile types' (line 1) says 2"},
        {"name count mismatch", "num tile types=2\nnum binding types=2\nbinding type names={a}\n" + edges, 3,
         "has 1 names"},
        {"strength count mismatch", head + edges + "binding strengths={1}\nT=2\n", 8, "has 1 numbers"},
        {"entry with three sides", head + "tile edges={\n{a 0 0}\n{0 0 0 0}\n}\n" + strengths, 5,
         "has 3 bond types"},
        {"unclosed block", head + "tile edges={\n{a 0 0 0}\n{0 0 0 0}\n" + strengths, 4, "never closed"},
        {"count that is no number", "num tile types=two\n", 1, "'two' is not a count"},
        {"strength that is no number", head + edges + "binding strengths={1 strong}\nT=2\n", 8,
         "'strong' is not a number"},
        {"bad concentration", head + "tile edges={\n{a 0 0 0}[x]\n{0 0 0 0}\n}\n" + strengths + "T=2\n", 5,
         "'x' is not a concentration"},
        {"two tile types of one name", head + "tile edges={\n{a 0 0 0}<P>\n{0 0 0 0}<P>\n}\n" + strengths + "T=2\n",
         6, "a second tile type named 'P'"},
        {"bond name starting with a digit", "num tile types=1\nnum binding types=1\nbinding type names={2a}\ntile edges={{0 0 0 0}}\nbinding strengths={1}\nT=1\n",
         3,
         "starts with a digit"},
        {"no tile types", "num tile types=0\nnum binding types=0\ntile edges={}\n", 1, "at least one tile type"},
        {"no tile edges", "num tile types=1\nnum binding types=0\nT=1\n", 0, "no 'tile edges={...}'"},
        {"negative strength", head + edges + "binding strengths={1 -2}\nT=2\n", 8, "strength -2"},
        {"stray brace", head + edges + strengths + "}\nT=2\n", 9, "where an option's name should be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QorLoadedSystem loaded = ReadSystem(c.text);
        EXPECT_FALSE(loaded.Usable());
        EXPECT_EQ(loaded.space, nullptr);
        const QorLoadReport& report = loaded.Failure();
        ASSERT_FALSE(report.problems.empty());
        const QorLoadProblem& problem = report.problems.front();
        EXPECT_EQ(problem.file, kPath);
        EXPECT_EQ(problem.line, c.line) << problem.Text();
        EXPECT_NE(problem.problem.find(c.problem), std::string::npos) << problem.Text();
        EXPECT_FALSE(problem.expected.empty()) << problem.Text();
    }
}

TEST_F(TilesFormatTest, LinesThatCanBeLeftOutAreProblemsOfALoadThatCouldGoOn) {
    // Strict callers refuse them (the window, Qor_grow); a lenient one grows what was read.
    const QorLoadedSystem loaded = ReadSystem(
        "num tile types=1\nnum binding types=0\ntile edges={{0 0 0 0}}\nT=1\nseed=1,x,1\nstoic=5[1]\n");
    EXPECT_TRUE(loaded.Usable());
    EXPECT_FALSE(loaded.Ok());
    std::set<size_t> lines;
    for (const QorLoadProblem& problem : loaded.assemblyReport.problems) lines.insert(problem.line);
    EXPECT_EQ(lines, (std::set<size_t>{5, 6}));
    EXPECT_EQ(loaded.space->SeedList()[0].at, Location(0, 0, 0));
}

TEST_F(TilesFormatTest, AKineticFileOpensAsATileSetButNotAsASystem) {
    const std::string kinetic = "num tile types=1\nnum binding types=1\ntile edges={{1 1 0 0}(red)<K>}\n"
                                "binding strengths={1.5}\nGmc=17\nGse=8.6\n";
    EXPECT_FALSE(ReadSystem(kinetic).Usable());
    const QorTileSetLoad set = ReadTileSet(kinetic);
    ASSERT_TRUE(set.report.Ok()) << set.report.Text();
    ASSERT_EQ(set.tileSet->TileTypeCount(), 1u);
    EXPECT_EQ(Sides(set.tileSet->TileTypeAt(0)), "1:3 1:3 :0 :0");
    EXPECT_EQ(set.blocksInText, 1u);
    EXPECT_NE(HeldText(set.messages).find("multiplied by 2"), std::string::npos);
}

TEST_F(TilesFormatTest, ImportThenExportReadsBackAsTheSameSystem) {
    const char* cases[] = {
        kLineOfThree,
        // Bond types by number only, a bond of strength 0, fractional strengths.
        "num tile types=3\nnum binding types=3\ntile edges={\n{1 2 0 0}\n{0 3 1 2}[2]\n{3 0 0 0}[0.25]\n}\n"
        "binding strengths={1 0.5 0}\nT=1.5\nseed=1,1,2\n",
        // Names, a glue line, zero concentrations, colours with and without a name.
        "num tile types=4\nnum binding types=3\nbinding type names={n e s}\ntile edges={\n"
        "{n e 0 0}[0](red)<seed>\n{0 e 0 e}(tan)<run>\n{n 0 s e}[3](purple)<top>\n{s 0 n 0}<cap>\n}\n"
        "binding strengths={2 1 1}\ng(s,s)=2\nT=2\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        QorLoadedSystem first = ReadSystem(text);
        ASSERT_TRUE(first.Ok()) << first.Failure().Text();
        std::string exported;
        QorLoadedSystem second = RoundTrip(*first.space, &exported);
        ASSERT_TRUE(second.Ok()) << second.Failure().Text() << exported;
        const QorTileTypeSet& a = first.space->TileSet();
        const QorTileTypeSet& b = second.space->TileSet();
        ASSERT_EQ(a.TileTypeCount(), b.TileTypeCount());
        for (unsigned i = 0; i < a.TileTypeCount(); ++i) {
            EXPECT_EQ(a.TileTypeAt(i).name, b.TileTypeAt(i).name);
            EXPECT_EQ(Sides(a.TileTypeAt(i)), Sides(b.TileTypeAt(i))) << exported;
            EXPECT_EQ(a.TileTypeAt(i).concentration, b.TileTypeAt(i).concentration);
            EXPECT_EQ(a.TileTypeAt(i).tileColour, b.TileTypeAt(i).tileColour);
        }
        EXPECT_EQ(first.space->Temperature(), second.space->Temperature());
        EXPECT_EQ(first.space->SeedList()[0].name, second.space->SeedList()[0].name);
        // The export puts the seed in the middle of xgrow's field.
        EXPECT_EQ(second.space->SeedList()[0].at, Location(kTilesSeedCell, -kTilesSeedCell, 0));
    }
}

TEST_F(TilesFormatTest, LabelsThatAreNoSafeBondNamesAndColoursWithoutANameAreWrittenAsSaid) {
    QorTileSpace space(QorDimension::Two);
    QorTileType seed, other;
    seed.name = "the seed";
    seed.glues[East] = Glue{2, "1 x", -1};
    seed.glues[North] = Glue{1, "null", -1};
    seed.tileColour = QorColour::Rgb(250, 1, 2);
    other.name = "b";
    other.glues[West] = Glue{2, "1 x", -1};
    other.glues[East] = Glue{1, "1 x", -1};  // the same label with another strength
    ASSERT_TRUE(space.TileSet().AddTileType(seed, true));
    ASSERT_TRUE(space.TileSet().AddTileType(other, true));
    space.ChangeTemperature(2);
    space.SetSeedList({QorSeedTile{"the seed", Location(0, 0, 0)}}, Location(0, 0, 0));
    space.LoadSeed();
    std::string exported;
    QorLoadedSystem back = RoundTrip(space, &exported);
    EXPECT_NE(exported.find("binding type names={ gnull g1_x g1_x_2 }"), std::string::npos) << exported;
    EXPECT_NE(exported.find("(red)<the_seed>"), std::string::npos) << exported;
    const std::vector<std::string> said = env.sink.Texts(QorPostedMessage::Output);
    std::string all;
    for (const std::string& s : said) all += s;
    EXPECT_NE(all.find("'1 x' (strength 1) as 'g1_x_2'"), std::string::npos) << all;
    EXPECT_NE(all.find("nearest named colour"), std::string::npos) << all;
    ASSERT_TRUE(back.Ok()) << back.Failure().Text();
    // The glues still match as they did: the same names on both sides.
    EXPECT_EQ(back.space->TileSet().TileTypeAt(0).glues[East], back.space->TileSet().TileTypeAt(1).glues[West]);
    EXPECT_NE(back.space->TileSet().TileTypeAt(1).glues[East].label,
              back.space->TileSet().TileTypeAt(1).glues[West].label);
}

TEST_F(TilesFormatTest, ASystemXgrowCannotHoldIsRefusedSayingWhy) {
    const struct {
        const char* name;
        std::function<void(QorTileSpace&)> change;
        const char* reason;
    } cases[] = {
        {"several seed tiles",
         [](QorTileSpace& s) {
             s.ResetSpace(false);
             s.SetSeedList({{"p", Location(0, 0, 0)}, {"p", Location(3, 0, 0)}}, Location(0, 0, 0));
             s.LoadSeed();
         },
         "its seed has 2 tiles"},
        {"a temperature program", [](QorTileSpace& s) { s.SetTemperatureProgram({2, 1}, 0); }, "temperature program"},
        {"Up and Down glues", [](QorTileSpace& s) { s.TileSet().MutableTileTypeAt(0)->glues[Up].strength = 1; },
         "three-dimensional"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorTileSpace space(QorDimension::Two);
        QorTileType p;
        p.name = "p";
        ASSERT_TRUE(space.TileSet().AddTileType(p, true));
        space.SetSeedList({{"p", Location(0, 0, 0)}}, Location(0, 0, 0));
        space.LoadSeed();
        c.change(space);
        const std::string path = (dir / "refused.tiles").string();
        QorWriteRequest request;
        request.space = &space;
        const QorWriteOutcome outcome = Tiles().Write(request, path);
        EXPECT_FALSE(outcome.written);
        EXPECT_NE(outcome.problem.find(c.reason), std::string::npos) << outcome.problem;
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(TilesFormatTest, NoSaveOfQorsOwnFilesWritesIntoATilesFile) {
    const fs::path tiles = dir / "line.tiles";
    std::ofstream(tiles) << kLineOfThree;
    QorDiskFiles files;
    QorAssemblySystem system;
    ASSERT_TRUE(system.Load({tiles.string(), std::string()}, files).installed);
    // The registry's fall-back for a system is Qor's own format: were it
    // taken, the .tiles file would become .tdp text.
    const QorWriteOutcome save = system.Save(tiles.string(), QorWriteRequest());
    EXPECT_FALSE(save.written);
    EXPECT_NE(save.problem.find("xgrow tile files"), std::string::npos) << save.problem;
    EXPECT_FALSE(system.Save(tiles.string(), QorWriteRequest(), &QorFormatAbilities::writesTileSet).written);
    EXPECT_EQ(Slurp(tiles), kLineOfThree);
    // The export is what writes it.
    EXPECT_TRUE(system.Save(tiles.string(), QorWriteRequest(), &QorFormatAbilities::exportsSystem).written);
    EXPECT_NE(Slurp(tiles).find("seed="), std::string::npos);
}

TEST_F(TilesFormatTest, ExamplesExportedAndImportedGrowTheSameTerminalAssemblies) {
    size_t compared = 0, terminal = 0;
    for (const auto& entry : fs::directory_iterator(QOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".tdp") continue;
        SCOPED_TRACE(entry.path().filename().string());
        QorDiskFiles files;
        QorLoadedSystem original = QorAssemblySystem::Read({entry.path().string(), std::string()}, files);
        ASSERT_TRUE(original.Ok()) << original.Failure().Text();
        QorTileSpace& space = *original.space;
        if (IsThreeD(space.Dimension()) || space.SeedList().size() != 1 || !space.TemperatureProgram().empty())
            continue;
        const Location seedBefore = space.SeedList()[0].at;
        QorLoadedSystem imported = RoundTrip(space);
        ASSERT_TRUE(imported.Ok()) << imported.Failure().Text();
        const Location seedAfter = imported.space->SeedList()[0].at;
        QorAssemblySystem a, b;
        a.Install(original);
        b.Install(imported);
        // The same random draws for both: the sets and the frontier's order
        // are the same, the assembly only moved.
        // An example that grows for ever (the staircase) is compared after as many steps.
        env.random.SeedRandom(7, false);
        const QorGrowthEnd endA = a.Grow(20000);
        env.random.SeedRandom(7, false);
        const QorGrowthEnd endB = b.Grow(20000);
        terminal += endA.terminal ? 1 : 0;
        EXPECT_EQ(endA.terminal, endB.terminal);
        EXPECT_EQ(endA.steps, endB.steps);
        EXPECT_GT(a.Space().TileCount(), 1);
        EXPECT_EQ(Cells(a.Space(), seedBefore), Cells(b.Space(), seedAfter));
        // Moved back onto the original's seed, the imported assembly hashes alike.
        auto moved = std::make_unique<QorTileSpace>(QorDimension::Two);
        moved->TileSet().CopyTileTypes(b.Space().TileSet());
        b.Space().Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
            if (value >= 0)
                moved->AddTileAt(Location(at.x - seedAfter.x + seedBefore.x, at.y - seedAfter.y + seedBefore.y, 0),
                                 value);
        });
        EXPECT_EQ(a.Hash(), QorAssemblySystem(std::move(moved)).Hash());
        ++compared;
    }
    EXPECT_GE(compared, 2u);  // sierpinski and staircase at least
    EXPECT_GE(terminal, 1u);  // sierpinski
}

}  // namespace
