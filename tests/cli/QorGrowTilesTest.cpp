// Qor_grow with xgrow tile files: it grows one as it grows a .tdp system
// (strict about lines it cannot use, unless --lenient), exports a system
// with --out FILE.tiles, and refuses a .tdp output for an imported system,
// whose tile set has no .tds file for it to name.
#include "GrowHarness.h"

namespace {

const char kLine[] = "num tile types=3\nnum binding types=2\nbinding type names={ a b }\ntile edges={\n"
                     "{0 a 0 0}[0](gold)<S>\n{0 b 0 a}(blue)<A>\n{0 0 0 b}(green)<B>\n}\n"
                     "binding strengths={2 2}\nT=2\nseed=10,4,1\nsize=32\n";

TEST_F(QorGrowTest, ATilesFileGrowsAndExportsAsASystemDoes) {
    const std::string tiles = Write("line.tiles", kLine).string();
    const fs::path out = dir / "out.tiles";
    Outcome run = Grow({"--seed", "1", "--out", out.string(), tiles});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Field("tiles"), "3");
    EXPECT_NE(run.out.find("ignored: size="), std::string::npos) << run.out;
    // The export holds the system: its seed alone, in the middle of the field.
    const std::string exported = ReadFile(out);
    EXPECT_NE(exported.find("{0 1 0 0}[0](gold)<S>"), std::string::npos) << exported;
    EXPECT_NE(exported.find("seed=128,128,1\n"), std::string::npos) << exported;
    Outcome again = Grow({"--seed", "1", out.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.Field("tiles"), "3");

    // A .tdp file would name a tile set file the import does not have.
    Outcome tdp = Grow({"--out", (dir / "out.tdp").string(), tiles});
    EXPECT_EQ(tdp.status, 2);
    EXPECT_NE(tdp.err.find("has no tile set file (.tds)"), std::string::npos) << tdp.err;
    EXPECT_FALSE(fs::exists(dir / "out.tdp"));

    // An example exported grows to the same count of tiles.
    const fs::path sierpinski = dir / "sierpinski.tiles";
    ASSERT_EQ(Grow({"--quiet", "--out", sierpinski.string(), std::string(QOR_EXAMPLES_DIR) + "/sierpinski.tdp"}).status,
              0);
    Outcome grown = Grow({"--quiet", sierpinski.string()});
    ASSERT_EQ(grown.status, 0) << grown.err;
    EXPECT_EQ(grown.Field("tiles"), "1089");
}

TEST_F(QorGrowTest, ATilesFileIsReadWholeUnlessLenient) {
    const std::string tiles =
        Write("seedless.tiles", "num tile types=1\nnum binding types=0\ntile edges={{0 0 0 0}}\nT=1\nseed=1,x,1\n")
            .string();
    Outcome strict = Grow({"--quiet", tiles});
    EXPECT_EQ(strict.status, 2);
    EXPECT_NE(strict.err.find("seedless.tiles', line 5 (seed=1,x,1): '1,x,1' is no seed"), std::string::npos)
        << strict.err;
    Outcome lenient = Grow({"--quiet", "--lenient", tiles});
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_EQ(lenient.Field("warnings"), "1");

    // A file for the kinetic model is refused, saying so.
    const std::string kinetic =
        Write("kinetic.tiles", "num tile types=1\nnum binding types=0\ntile edges={{0 0 0 0}}\nGmc=17\n").string();
    Outcome refused = Grow({kinetic});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("meant for xgrow's kinetic model"), std::string::npos) << refused.err;
}

}  // namespace
