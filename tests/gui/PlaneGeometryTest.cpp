// The display-range filter the two-dimensional views share: which cells the
// main view's display range (entire space, range or neighbourhood, set
// through the view's SetDisplayRange) lets through.
#include "PlaneGeometry.h"
#include "TilePanelTestSupport.h"

#include <vector>

namespace {

// The geometry with its filter open to the test.
class FilterOf : public QorPlaneGeometry {
public:
    using QorPlaneGeometry::PassesRangeFilter;
    using QorPlaneGeometry::QorPlaneGeometry;
    void Capture(const QorTileSpace& space) { CaptureBounds(space); }
};

using PlaneGeometryTest = TilePanelTest;

TEST_F(PlaneGeometryTest, TheRangeFilterFollowsTheMainViewsDisplayMode) {
    FilterOf filter(*panel);
    filter.Capture(space());  // a plane: the space is 10 x 10 x 1
    struct Probe {
        Location at;
        bool passes;
    };
    const struct {
        const char* name;
        DisplayMode mode;
        Location first, second;  // the corners; the centre is first
        std::vector<Probe> probes;
    } cases[] = {
        {"the entire space", DisplayMode::EntireSpace, Location(2, 2, 0), Location(3, 3, 0),
         {{Location(4, 4, 0), true}, {Location(-1000, 1000, 0), true}, {Location(0, 0, 5), true}}},
        // The corners given in either order: the box is the same.
        {"a range", DisplayMode::Range, Location(5, 3, 0), Location(2, 7, 0),
         {{Location(3, 5, 0), true},
          {Location(2, 3, 0), true},
          {Location(5, 7, 0), true},
          {Location(2, 7, 0), true},
          {Location(1, 5, 0), false},
          {Location(6, 5, 0), false},
          {Location(3, 2, 0), false},
          {Location(3, 8, 0), false},
          {Location(3, 5, 1), false}}},
        {"a neighbourhood", DisplayMode::Neighbourhood, Location(4, 4, 0), Location(),
         {{Location(4, 4, 0), true},
          {Location(5, 4, 0), true},
          {Location(4, 3, 0), true},
          {Location(3, 4, 0), true},
          {Location(4, 5, 0), true},
          {Location(5, 5, 0), false},
          {Location(6, 4, 0), false},
          {Location(4, 2, 0), false},
          {Location(4, 4, 1), false}}},
        {"a neighbourhood without a centre", DisplayMode::Neighbourhood, Location(), Location(),
         {{Location(4, 4, 0), false}, {Location(0, 0, 0), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetDisplayRange(c.first, c.second, c.mode, false);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(filter.PassesRangeFilter(probe.at), probe.passes)
                << "(" << probe.at.x << ", " << probe.at.y << ", " << probe.at.z << ")";
        }
    }
}

}  // namespace
