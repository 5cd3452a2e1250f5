// The fitting tile types found through the glue index are exactly those a
// pass over the whole tile set finds with the attachment rule (the strengths
// of all matching glues summed, a tile type fitting when the sum reaches the
// temperature), in set order, with the same reports: for
// random tile sets whose glues share labels and strengths, negative and zero
// strengths included, around random neighbourhoods in two and three
// dimensions.
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Lcg {
    uint64_t state;
    int Below(int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return int((state >> 33) % uint64_t(n));
    }
};

// The attachment rule over the whole set, as the growth step once ran it.
std::vector<int32_t> FitByPass(QorTileSpace& space, const Location& l, bool report, std::vector<std::string>& posts) {
    const int last = space.LastDirection();
    int32_t strength[6] = {0, 0, 0, 0, 0, 0}, glueId[6] = {-1, -1, -1, -1, -1, -1};
    for (int d = 0; d <= last; ++d) {
        const auto& o = kDirectionOffset[d];
        const QorTileType* q = space.TileAt(Location(l.x + o.dx, l.y + o.dy, l.z + o.dz));
        if (!q) continue;
        strength[d] = q->glues[kOppositeDirection[d]].strength;
        glueId[d] = q->glues[kOppositeDirection[d]].glueId;
    }
    std::vector<int32_t> fits;
    for (unsigned p = 0; p < space.TileSet().TileTypeCount(); ++p) {
        const QorTileType& t = space.TileSet().TileTypeAt(p);
        int64_t sum = 0;
        for (int i = 0; i < kDirectionCount; ++i)
            if (t.glues[i].glueId == glueId[i]) sum += strength[i];
        if (sum >= space.Temperature()) {
            if (report && sum > space.Temperature())
                posts.push_back("Tile type '" + t.name + "' can bind with strength " + std::to_string(sum));
            fits.push_back(int32_t(p));
        }
    }
    return fits;
}

TEST(FitIndex, FindsWhatAPassOverTheWholeSetFinds) {
    int nonEmpty = 0;
    for (QorDimension dimension : {QorDimension::Two, QorDimension::Three}) {
        for (bool report : {false, true}) {
            for (uint64_t round = 0; round < 30; ++round) {
                SCOPED_TRACE("dimension " + std::to_string(int(dimension)) + (report ? ", reporting" : "") + ", round " +
                             std::to_string(round));
                Lcg random{round * 7919 + uint64_t(dimension)};
                QorTestEnvironment env;
                env.settings.dimension = dimension;
                env.settings.report1stCondLD = report;
                QorTileSpace space(dimension);
                const int sides = IsThreeD(dimension) ? 6 : 4;
                static const char* kSides[6] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};
                std::string text;
                for (int t = 0; t < 40; ++t) {
                    text += "TILENAME t" + std::to_string(t) + "\n";
                    for (int d = 0; d < sides; ++d) {
                        text += std::string(kSides[d]) + "BIND " + std::to_string(random.Below(5) - 1) + "\n";
                        text += std::string(kSides[d]) + "LABEL " + std::string(1, char('a' + random.Below(3))) + "\n";
                    }
                    text += "CREATE\n\n";
                }
                ReadTileSetText(space.TileSet(), text);
                ASSERT_EQ(space.TileSet().TileTypeCount(), 40u);
                ASSERT_TRUE(space.ChangeTemperature(1 + random.Below(3)));
                // Random tiles around the origin; the origin stays free.
                for (int n = 0; n < 12; ++n) {
                    const Location at(random.Below(5) - 2, random.Below(5) - 2,
                                      IsThreeD(dimension) ? random.Below(3) - 1 : 0);
                    if (at == Location(0, 0, 0)) continue;
                    space.AddTile(at, space.TileSet().TileTypeAt(size_t(random.Below(40))));
                }
                for (const Location& l : {Location(0, 0, 0), Location(1, 1, 0), Location(-1, 0, 0)}) {
                    if (space.TileAt(l)) continue;
                    std::vector<std::string> expectedPosts;
                    const std::vector<int32_t> expected = FitByPass(space, l, report, expectedPosts);
                    env.sink.Clear();
                    space.TileSet().ClearFitCache();  // each list computed afresh, with its reports
                    const QorFitList* found = space.FittingTileTypes(l);
                    EXPECT_EQ(found ? *found : QorFitList(), expected) << LocationText(l, true);
                    std::vector<std::string> posts;
                    for (const std::string& text : env.sink.Texts(QorPostedMessage::Output))
                        posts.push_back(text.substr(0, text.find(" (greater")));
                    EXPECT_EQ(posts, expectedPosts);
                    nonEmpty += !expected.empty();
                }
            }
        }
    }
    EXPECT_GT(nonEmpty, 50) << "too few neighbourhoods that any tile type fits";
}

}  // namespace
