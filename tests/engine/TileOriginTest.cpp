// Where a tile came from: its step, the temperature then, and the sides
// that bound it when it attached (neighbours placed later do not count);
// and the attachment-step colour ramp.
#include <gtest/gtest.h>

#include "AssemblyText.h"
#include "Direction.h"
#include "StepColour.h"
#include "TestEnvironment.h"
#include "TileOrigin.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// S holds H (East, 2) and V (North, 2); F needs both weak glues of H and V
// (1 + 1 at tau 2); Q then attaches on F's North with 2, a binding F shows
// now but did not have when it attached.
const char kSquare[] =
    "TILENAME S\nEASTBIND 2\nEASTLABEL h\nNORTHBIND 2\nNORTHLABEL v\nCREATE\n\n"
    "TILENAME H\nWESTBIND 2\nWESTLABEL h\nNORTHBIND 1\nNORTHLABEL a\nCREATE\n\n"
    "TILENAME V\nSOUTHBIND 2\nSOUTHLABEL v\nEASTBIND 1\nEASTLABEL b\nCREATE\n\n"
    "TILENAME F\nSOUTHBIND 1\nSOUTHLABEL a\nWESTBIND 1\nWESTLABEL b\nNORTHBIND 2\nNORTHLABEL q\nCREATE\n\n"
    "TILENAME Q\nSOUTHBIND 2\nSOUTHLABEL q\nCREATE\n";

// A column: T sits on S through the Up and Down glues, at tau 3.
const char kColumn[] =
    "TILENAME S\nUPBIND 3\nUPLABEL u\nCREATE\n\n"
    "TILENAME T\nDOWNBIND 3\nDOWNLABEL u\nCREATE\n";

using Bindings = std::vector<std::pair<int, int>>;  // direction, strength

TEST(TileOrigin, StepTemperatureAndTheSidesThatBoundEachTile) {
    const struct {
        const char* name;
        QorDimension dimension;
        const char* tileSet;
        const char* seed;
        Location at;
        const char* tileType;
        std::optional<uint32_t> step;  // 0: a seed tile; none: step 1 or 2, as the generator chooses
        int temperature;
        Bindings bindings;
    } cases[] = {
        {"seed tile", QorDimension::Two, kSquare, "Temperature=2\nS 0 0\n", {0, 0, 0}, "S", 0u, 2, {}},
        {"one strong glue", QorDimension::Two, kSquare, "Temperature=2\nS 0 0\n", {1, 0, 0}, "H", std::nullopt, 2,
         {{West, 2}}},
        {"two weak glues, the later North neighbour left out", QorDimension::Two, kSquare,
         "Temperature=2\nS 0 0\n", {1, 1, 0}, "F", 3u, 2, {{South, 1}, {West, 1}}},
        {"bound by the tile that came before", QorDimension::Two, kSquare, "Temperature=2\nS 0 0\n", {1, 2, 0},
         "Q", 4u, 2, {{South, 2}}},
        {"Up and Down in three dimensions", QorDimension::Three, kColumn, "Temperature=3\nS 0 0 0\n", {0, 0, 1},
         "T", 1u, 3, {{Down, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorTestEnvironment env;
        env.settings.dimension = c.dimension;
        env.random.SeedRandom(9, false);
        QorTileSpace space(c.dimension);
        ReadTileSetText(space.TileSet(), c.tileSet);
        ReadAssemblyText(space, std::string("set.tds\n") + c.seed);
        while (space.AdvanceOneStep()) {
        }
        const std::optional<QorTileOrigin> origin = TileOriginAt(space, c.at);
        ASSERT_TRUE(origin);
        EXPECT_EQ(origin->tileType, c.tileType);
        if (c.step) EXPECT_EQ(origin->step, *c.step);
        EXPECT_EQ(origin->seed, origin->step == 0);
        EXPECT_EQ(origin->temperature, c.temperature);
        Bindings bindings;
        for (const QorTileBinding& b : origin->bindings) bindings.emplace_back(b.direction, b.strength);
        EXPECT_EQ(bindings, c.bindings);
    }
}

TEST(TileOrigin, NothingForACellWithoutATileAndTheTextSaysWhatItFound) {
    QorTestEnvironment env;
    QorTileSpace space(QorDimension::Two);
    ReadTileSetText(space.TileSet(), kSquare);
    ReadAssemblyText(space, "set.tds\nTemperature=2\nS 0 0\n");
    while (space.AdvanceOneStep()) {
    }
    EXPECT_FALSE(TileOriginAt(space, Location(5, 5, 0)));
    EXPECT_FALSE(TileOriginAt(space, Location(0, 1, 1)));  // off the plane
    EXPECT_EQ(TileOriginText(*TileOriginAt(space, Location(0, 0, 0))), "seed tile (tau 2)");
    EXPECT_EQ(TileOriginText(*TileOriginAt(space, Location(1, 1, 0))), "step 3 (tau 2): South 1, West 1");
    // A step back takes the tile away, and its origin with it.
    space.UndoOneStep();
    space.UndoOneStep();
    EXPECT_FALSE(TileOriginAt(space, Location(1, 1, 0)));
}

TEST(StepColour, RunsFromDarkBlueToYellowAndSeedsStandApart) {
    const QorColour first = StepColour(1, 100);
    const QorColour last = StepColour(100, 100);
    EXPECT_EQ(first, QorColour::Rgb(20, 30, 110));
    EXPECT_EQ(last, QorColour::Rgb(250, 230, 40));
    EXPECT_EQ(StepColour(500, 100), last);  // beyond the last step
    EXPECT_EQ(StepColour(1, 1), last);      // one step: it is the last
    EXPECT_EQ(StepColour(0, 100), SeedStepColour());
    // Brighter at every later step, so that the order shows.
    int previous = -1;
    for (uint32_t step = 1; step <= 100; ++step) {
        const QorColour c = StepColour(step, 100);
        const int brightness = 299 * c.red + 587 * c.green + 114 * c.blue;
        EXPECT_GT(brightness, previous) << "step " << step;
        previous = brightness;
        EXPECT_NE(c, SeedStepColour());
    }
}

}  // namespace
