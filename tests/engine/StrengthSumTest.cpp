// Glue strengths near the ends of the 32-bit range: the sums of the binding
// potential, of the attachment rule, of the bound test of melting and of the
// local determinism analysis are exact (64-bit), so a tile that two huge
// glues hold attaches, two huge negative glues never wrap round into a
// positive sum, and the reports give the true strength. Any file that loads
// keeps loading: strengths are not bounded when read.
#include "AssemblyText.h"
#include "LocalDeterminism.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Tile(const std::string& name, const std::string& sides) {
    return "TILENAME " + name + "\n" + sides + "CREATE\n\n";
}

// At tau = 2147483647 one glue of 2000000000 is not enough, two are: A and
// B, two apart, hold M between them only together (4000000000 does not fit
// in 32 bits).
const std::string kHugeTiles =
    Tile("A", "EASTBIND 2000000000\nEASTLABEL x\n") + Tile("B", "WESTBIND 2000000000\nWESTLABEL y\n") +
    Tile("M", "WESTBIND 2000000000\nWESTLABEL x\nEASTBIND 2000000000\nEASTLABEL y\n");

// At tau = 2, two glues of -2147483648 and one of 2 sum to about -4.3e9; in
// 32 bits the two negative ones wrap round to 0 and the sum looks like 2.
const std::string kNegativeTiles =
    Tile("P", "EASTBIND 2\nEASTLABEL p\n") + Tile("N", "SOUTHBIND -2147483648\nSOUTHLABEL n\n") +
    Tile("S", "NORTHBIND -2147483648\nNORTHLABEL s\n") +
    Tile("Q", "WESTBIND 2\nWESTLABEL p\nNORTHBIND -2147483648\nNORTHLABEL n\nSOUTHBIND -2147483648\nSOUTHLABEL s\n");

// Around (1, 1): 2:a from above, 2:b from the right, -1:n from below (3 in
// all, so a frontier location). T matches 2:a and -1:n, 1 in all: it does
// not fit at tau 2, whichever side its sum reaches first.
const std::string kNegativeMatchTiles =
    Tile("U", "SOUTHBIND 2\nSOUTHLABEL a\n") + Tile("R", "WESTBIND 2\nWESTLABEL b\n") +
    Tile("D", "NORTHBIND -1\nNORTHLABEL n\n") + Tile("T", "NORTHBIND 2\nNORTHLABEL a\nSOUTHBIND -1\nSOUTHLABEL n\n");

TEST(StrengthSums, AMatchedNegativeGlueCountsWhetherTheReportIsOnOrOff) {
    for (bool report : {false, true}) {
        SCOPED_TRACE(report ? "report on" : "report off");
        QorTestEnvironment env;
        env.settings.report1stCondLD = report;
        QorTileSpace space(QorDimension::Two);
        ReadTileSetText(space.TileSet(), kNegativeMatchTiles);
        ReadAssemblyText(space, "t.tds\nTemperature=2\nU 1 2\nR 2 1\nD 1 0\n");
        const Location middle(1, 1, 0);
        EXPECT_EQ(space.BindingPotential(middle), 3);
        EXPECT_TRUE(space.IsFrontierOrDead(middle));
        EXPECT_FALSE(space.AdvanceOneStep());
        EXPECT_EQ(space.TileAt(middle), nullptr);
    }
}

TEST(StrengthSums, TwoHugeGluesHoldATileAndAreReportedWithTheirTrueSum) {
    QorTestEnvironment env;
    env.settings.report1stCondLD = true;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kHugeTiles);
    ASSERT_EQ(space.TileSet().TileTypeCount(), 3u);
    ReadAssemblyText(space, "t.tds\nTemperature=2147483647\nA 0 0\nB 2 0\n");
    ASSERT_EQ(space.Temperature(), 2147483647);

    EXPECT_EQ(space.BindingPotential(Location(1, 0, 0)), 4000000000ll);
    EXPECT_TRUE(space.Frontier().Contains(Location(1, 0, 0)));
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_NE(space.TileAt(Location(1, 0, 0)), nullptr);
    EXPECT_EQ(space.TileAt(Location(1, 0, 0))->name, "M");
    EXPECT_EQ(env.sink.Count(QorPostedMessage::Output,
                             "Tile type 'M' can bind with strength 4000000000 (greater than tau = 2147483647)"),
              1);
    EXPECT_TRUE(space.IsBoundAt(space.TileSet().TileTypeByName("M"), Location(1, 0, 0)));

    // Condition 1: M binds with 4000000000, not tau.
    const QorLDReport report = AnalyseLocalDeterminism(space, !space.AdvanceOneStep());
    ASSERT_TRUE(report.applicable);
    ASSERT_EQ(report.violations.size(), 1u);
    EXPECT_EQ(report.violations[0].condition, 1);
    EXPECT_EQ(report.violations[0].strength, 4000000000ll);
    EXPECT_NE(report.violations[0].text.find("with strength 4000000000, not tau = 2147483647"), std::string::npos)
        << report.violations[0].text;
}

TEST(StrengthSums, HugeNegativeGluesNeverWrapIntoAPositiveSum) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kNegativeTiles);
    ASSERT_EQ(space.TileSet().TileTypeCount(), 4u);
    ReadAssemblyText(space, "t.tds\nTemperature=2\nN 1 1\nS 1 -1\nP 0 0\n");

    const Location middle(1, 0, 0);
    EXPECT_EQ(space.BindingPotential(middle), 2 - 2 * 2147483648ll);
    EXPECT_FALSE(space.IsFrontierOrDead(middle));
    EXPECT_FALSE(space.AdvanceOneStep());
    EXPECT_EQ(space.TileAt(middle), nullptr);
    // Q would match all three glues: its sum is negative, so it is not bound there.
    EXPECT_FALSE(space.IsBoundAt(space.TileSet().TileTypeByName("Q"), middle));
}

}  // namespace
