#include "ScenePick3D.h"

#include "Direction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Where a ray o + t d enters an axis-aligned box (and through which axis),
// if it meets it: false when it misses.
bool EnterBox(const double o[3], const double d[3], const double low[3], const double high[3], double& enter,
              double& leave, int& axis) {
    enter = -std::numeric_limits<double>::infinity();
    leave = std::numeric_limits<double>::infinity();
    axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            if (o[a] < low[a] || o[a] > high[a]) return false;
            continue;
        }
        double t1 = (low[a] - o[a]) / d[a], t2 = (high[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = a;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

// The direction of the face through which a ray going along d enters a cube
// across `axis`.
int EnteredFace(int axis, const double d[3]) {
    static constexpr int kFaces[3][2] = {{West, East}, {South, North}, {Down, Up}};
    return axis < 0 ? -1 : kFaces[axis][d[axis] > 0 ? 0 : 1];
}

}  // namespace

QorScenePick PickSceneTile(const QorSceneGeometry& g, const QorCamera3D& camera, int x, int y, int windowHeight) {
    QorScenePick pick;
    if (g.bricks.empty() || camera.viewportWidth <= 0 || camera.viewportHeight <= 0) return pick;
    // The pixel's middle in normalised device coordinates, taken back to the
    // model at the near and the far plane.
    const double wx = x + 0.5, wy = windowHeight - y - 0.5;
    const double ndc[2] = {(wx - camera.viewportX) / camera.viewportWidth * 2 - 1,
                           (wy - camera.viewportY) / camera.viewportHeight * 2 - 1};
    const QorMatrix4 back = InvertMatrix(MultiplyMatrices(camera.Projection(), camera.ModelView()));
    double ends[2][3];
    for (int end = 0; end < 2; ++end) {
        const double clip[4] = {ndc[0], ndc[1], end == 0 ? -1.0 : 1.0, 1};
        double p[4];
        for (int row = 0; row < 4; ++row)
            p[row] = back[row] * clip[0] + back[4 + row] * clip[1] + back[8 + row] * clip[2] + back[12 + row] * clip[3];
        if (!(std::fabs(p[3]) > 1e-300)) return pick;
        for (int a = 0; a < 3; ++a) ends[end][a] = p[a] / p[3];
    }
    const double* o = ends[0];
    const double d[3] = {ends[1][0] - o[0], ends[1][1] - o[1], ends[1][2] - o[2]};
    const double h = g.edge / 2.0;

    // The bricks the ray meets between the planes, nearest first.
    std::vector<std::pair<double, size_t>> met;
    for (size_t i = 0; i < g.bricks.size(); ++i) {
        const Location& b = g.bricks[i].brick;
        float first[3], last[3];
        g.CellCentre(Location(b.x * kBrickSide, b.y * kBrickSide, b.z * kBrickSide), first);
        g.CellCentre(Location(b.x * kBrickSide + kBrickSide - 1, b.y * kBrickSide + kBrickSide - 1,
                              b.z * kBrickSide + kBrickSide - 1),
                     last);
        const double low[3] = {first[0] - h, first[1] - h, first[2] - h};
        const double high[3] = {last[0] + h, last[1] + h, last[2] + h};
        double enter, leave;
        int axis;
        if (EnterBox(o, d, low, high, enter, leave, axis) && leave >= 0 && enter <= 1)
            met.push_back({std::max(0.0, enter), i});
    }
    std::sort(met.begin(), met.end());

    double best = std::numeric_limits<double>::infinity();
    for (const auto& [brickEnter, index] : met) {
        if (brickEnter > best) break;  // every cube further on lies behind the one found
        for (const QorSceneTile& tile : g.bricks[index].tiles) {
            const double low[3] = {tile.centre[0] - h, tile.centre[1] - h, tile.centre[2] - h};
            const double high[3] = {tile.centre[0] + h, tile.centre[1] + h, tile.centre[2] + h};
            double enter, leave;
            int axis;
            // A cube reaching in front of the near plane is not seen from outside there.
            if (!EnterBox(o, d, low, high, enter, leave, axis) || enter < 0 || enter > 1) continue;
            // Of two cubes entered at once (through a shared edge), the first in location order.
            if (enter < best || (enter == best && LocationLess()(tile.at, pick.tile->at))) {
                best = enter;
                pick.tile = &tile;
                pick.face = EnteredFace(axis, d);
            }
        }
    }
    return pick;
}
