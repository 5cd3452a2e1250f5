#include "SceneGeometry3D.h"

#include "ChangeWalk.h"
#include "TextureFont.h"
#include "TileSpace.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The axes of a direction's face: its normal axis and sign, and the two axes
// (u, v) along the face with u x v pointing outwards.
struct FaceAxes {
    int normal, sign, u, v;
};
constexpr FaceAxes kFaceAxes[6] = {
    {1, +1, 2, 0},  // North (+y)
    {0, +1, 1, 2},  // East (+x)
    {1, -1, 0, 2},  // South (-y)
    {0, -1, 2, 1},  // West (-x)
    {2, +1, 0, 1},  // Up (+z)
    {2, -1, 1, 0},  // Down (-z)
};

// The label faces in drawing order (front, turned 90, 180, 270 degrees about
// y, then 90 and 270 degrees about x): the direction each faces and the
// rotation that takes the front face (+z) there, as a 3 x 3 matrix by rows.
struct LabelFace {
    int direction;
    int rotation[3][3];
};
constexpr LabelFace kLabelFaces[6] = {
    {Up, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {East, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    {Down, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    {West, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {South, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {North, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
};

// Which of the 27 cells around a tile (and the tile itself) hold a tile the
// scene shows; index (dx + 1) + 3 (dy + 1) + 9 (dz + 1).
struct Neighbourhood {
    bool tile[27] = {};
    bool At(int dx, int dy, int dz) const { return tile[(dx + 1) + 3 * (dy + 1) + 9 * (dz + 1)]; }
    bool Toward(int direction) const {
        const Offset3& o = kDirectionOffset[direction];
        return At(o.dx, o.dy, o.dz);
    }
};

void Append3(std::vector<float>& out, const float v[3]) { out.insert(out.end(), v, v + 3); }

class SceneBuilder {
public:
    SceneBuilder(const QorTileSpace& space, const QorSceneRange& range, const QorSceneOptions& options,
                 QorSceneGeometry& g)
        : space_(space), range_(range), options_(options), g_(g), set_(space.TileSet()) {}

    void Build();

private:
    // The tile type the scene shows at a location, or null.
    const QorTileType* ShownTile(int64_t x, int64_t y, int64_t z) const;
    void AddTile(const Location& at, const QorTileType& tileType);
    void AddLabels(const QorSceneTile& tile, const QorTileType& tileType, const Neighbourhood& around);
    void AddFrontierCube(const Location& at, const uint8_t colour[4]);

    const QorTileSpace& space_;
    const QorSceneRange& range_;
    const QorSceneOptions& options_;
    QorSceneGeometry& g_;
    const QorTileTypeSet& set_;
};

const QorTileType* SceneBuilder::ShownTile(int64_t x, int64_t y, int64_t z) const {
    if (x < INT32_MIN + 1 || x > INT32_MAX || y < INT32_MIN + 1 || y > INT32_MAX || z < INT32_MIN + 1 ||
        z > INT32_MAX)
        return nullptr;
    const Location at{int32_t(x), int32_t(y), int32_t(z)};
    const int32_t value = space_.PeekCellValue(at);
    if (value < 0 || size_t(value) >= set_.TileTypeCount()) return nullptr;
    const QorTileType& tileType = set_.TileTypeAt(size_t(value));
    if (tileType.name.empty() || !range_.Contains(at)) return nullptr;
    return &tileType;
}

void SceneBuilder::Build() {
    const Location low = space_.MinCorner(), high = space_.MaxCorner();
    g_.minCorner = low;
    g_.maxCorner = high;
    g_.edge = options_.edge;
    g_.extent[0] = space_.GetWidth();
    g_.extent[1] = space_.GetHeight();
    g_.extent[2] = space_.GetDepth();
    if (!low.IsSet() || !high.IsSet()) return;

    QorBox box;
    if (range_.kind == QorSceneRange::Kind::Box) {
        box.low = Location(std::min(range_.first.x, range_.second.x), std::min(range_.first.y, range_.second.y),
                           std::min(range_.first.z, range_.second.z));
        box.high = Location(std::max(range_.first.x, range_.second.x), std::max(range_.first.y, range_.second.y),
                            std::max(range_.first.z, range_.second.z));
    } else if (range_.kind == QorSceneRange::Kind::Neighbourhood) {
        if (range_.centre.AnyUnset()) return;
        auto around = [](int32_t c, int d) { return int32_t(std::clamp<int64_t>(int64_t(c) + d, INT32_MIN + 1, INT32_MAX)); };
        box.low = Location(around(range_.centre.x, -1), around(range_.centre.y, -1), around(range_.centre.z, -1));
        box.high = Location(around(range_.centre.x, 1), around(range_.centre.y, 1), around(range_.centre.z, 1));
    }

    for (const QorPlacedTile& placed : TilesNow(space_, box))
        if (const QorTileType* tileType = ShownTile(placed.at.x, placed.at.y, placed.at.z))
            AddTile(placed.at, *tileType);

    if (!options_.frontier) return;
    // Frontier and dead locations in one location order.
    std::vector<std::pair<Location, bool>> markers;
    markers.reserve(space_.Frontier().Size() + space_.Dead().Size());
    for (const Location& l : space_.Frontier())
        if (box.Contains(l) && range_.Contains(l)) markers.push_back({l, false});
    for (const Location& l : space_.Dead())
        if (box.Contains(l) && range_.Contains(l)) markers.push_back({l, true});
    std::stable_sort(markers.begin(), markers.end(),
                     [](const auto& a, const auto& b) { return LocationLess()(a.first, b.first); });
    for (const auto& [at, dead] : markers) AddFrontierCube(at, dead ? kDeadFrontierCubeColour : kFrontierCubeColour);
}

void SceneBuilder::AddTile(const Location& at, const QorTileType& tileType) {
    QorSceneTile tile;
    tile.at = at;
    g_.CellCentre(at, tile.centre);

    Neighbourhood around;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy || dz)
                    around.tile[(dx + 1) + 3 * (dy + 1) + 9 * (dz + 1)] =
                        ShownTile(int64_t(at.x) + dx, int64_t(at.y) + dy, int64_t(at.z) + dz) != nullptr;

    const QorColour colour = tileType.tileColour.IsSet() ? tileType.tileColour : options_.defaultTileColour;
    const uint8_t rgba[4] = {colour.red, colour.green, colour.blue, 255};
    for (int direction = 0; direction < 6; ++direction) {
        if (around.Toward(direction)) continue;  // covered by the neighbour's cube
        float corners[4][3];
        CubeFaceCorners(tile.centre, g_.edge, direction, corners);
        const Offset3& o = kDirectionOffset[direction];
        const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
        for (const auto& corner : corners) {
            Append3(g_.facePositions, corner);
            Append3(g_.faceNormals, normal);
            g_.faceColours.insert(g_.faceColours.end(), rgba, rgba + 4);
        }
    }

    tile.firstEdgeVertex = uint32_t(g_.EdgeVertexCount());
    for (int edge = 0; edge < 12; ++edge) {
        const int axis = edge / 4, i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
        const int si = (edge & 1) ? 1 : -1, sj = (edge & 2) ? 1 : -1;
        int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        a[i] = si;
        b[j] = sj;
        // Enclosed by the tile and three tile neighbours around the edge: never seen.
        if (around.At(a[0], a[1], a[2]) && around.At(b[0], b[1], b[2]) &&
            around.At(a[0] + b[0], a[1] + b[1], a[2] + b[2]))
            continue;
        float ends[2][3];
        CubeEdgeEnds(tile.centre, g_.edge, edge, ends);
        Append3(g_.edgePositions, ends[0]);
        Append3(g_.edgePositions, ends[1]);
    }
    tile.edgeVertexCount = uint32_t(g_.EdgeVertexCount()) - tile.firstEdgeVertex;

    if (options_.labels && options_.font && !tileType.label.empty()) AddLabels(tile, tileType, around);
    g_.tiles.push_back(tile);
}

void SceneBuilder::AddLabels(const QorSceneTile& tile, const QorTileType& tileType, const Neighbourhood& around) {
    const TextureFont& font = *options_.font;
    const FaceLabelPlacement placement = PlaceFaceLabel(font, tileType.label);
    if (!placement.drawn) return;
    // The label's glyphs, then an underscore at its start that marks where
    // it begins and which way is up.
    std::vector<FontStringStep> steps = LayOutFontString(font, tileType.label.data(), tileType.label.size());
    for (const FontStringStep& step : LayOutFontString(font, "_", 1)) steps.push_back(step);
    const size_t underscore = steps.size() - 1;

    for (const LabelFace& face : kLabelFaces) {
        if (around.Toward(face.direction)) continue;
        for (size_t k = 0; k < steps.size(); ++k) {
            const TextureFontQuad* quad = steps[k].quad;
            if (!quad) continue;
            const float pen = k == underscore ? 0.0f : steps[k].x;
            for (int corner = 0; corner < 4; ++corner) {
                // On the front face: scaled, centred text at distance e / 2.
                const float local[3] = {placement.scale * (placement.xShift + pen + float(quad->vertex[corner][0])),
                                        placement.scale * (placement.yShift + float(quad->vertex[corner][1])),
                                        g_.edge / 2};
                float p[3];
                for (int r = 0; r < 3; ++r)
                    p[r] = tile.centre[r] + face.rotation[r][0] * local[0] + face.rotation[r][1] * local[1] +
                           face.rotation[r][2] * local[2];
                Append3(g_.labelPositions, p);
                const Offset3& o = kDirectionOffset[face.direction];
                const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
                Append3(g_.labelNormals, normal);
                g_.labelTexCoords.push_back(quad->texCoord[corner][0]);
                g_.labelTexCoords.push_back(quad->texCoord[corner][1]);
            }
        }
    }
}

void SceneBuilder::AddFrontierCube(const Location& at, const uint8_t colour[4]) {
    float centre[3];
    g_.CellCentre(at, centre);
    for (int direction = 0; direction < 6; ++direction) {
        float corners[4][3];
        CubeFaceCorners(centre, g_.edge - kFrontierCubeShrink, direction, corners);
        const Offset3& o = kDirectionOffset[direction];
        const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
        for (const auto& corner : corners) {
            Append3(g_.frontierPositions, corner);
            Append3(g_.frontierNormals, normal);
            g_.frontierColours.insert(g_.frontierColours.end(), colour, colour + 4);
        }
    }
}

}  // namespace

bool QorSceneRange::Contains(const Location& l) const {
    switch (kind) {
    case Kind::Everything: return true;
    case Kind::Box:
        return l.x >= std::min(first.x, second.x) && l.x <= std::max(first.x, second.x) &&
               l.y >= std::min(first.y, second.y) && l.y <= std::max(first.y, second.y) &&
               l.z >= std::min(first.z, second.z) && l.z <= std::max(first.z, second.z);
    case Kind::Neighbourhood: {
        if (centre.AnyUnset()) return false;
        const int64_t dx = std::llabs(int64_t(l.x) - centre.x), dy = std::llabs(int64_t(l.y) - centre.y);
        const int64_t dz = threeDimensionalSpace ? std::llabs(int64_t(l.z) - centre.z) : (l.z == centre.z ? 0 : 2);
        return dx + dy + dz <= 1;
    }
    }
    return true;
}

const QorSceneTile* QorSceneGeometry::TileAt(const Location& location) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), location,
                               [](const QorSceneTile& t, const Location& l) { return LocationLess()(t.at, l); });
    return it != tiles.end() && it->at == location ? &*it : nullptr;
}

void QorSceneGeometry::CellCentre(const Location& l, float centre[3]) const {
    const int64_t offsets[3] = {int64_t(l.x) - minCorner.x, int64_t(l.y) - minCorner.y, int64_t(l.z) - minCorner.z};
    for (int axis = 0; axis < 3; ++axis)
        centre[axis] = float(double(offsets[axis]) * edge - (double(extent[axis]) * edge / 2 - edge / 2));
}

QorSceneGeometry BuildSceneGeometry(const QorTileSpace& space, const QorSceneRange& range,
                                    const QorSceneOptions& options) {
    QorSceneGeometry geometry;
    SceneBuilder(space, range, options, geometry).Build();
    return geometry;
}

void CubeFaceCorners(const float centre[3], float edge, int direction, float corners[4][3]) {
    const FaceAxes& f = kFaceAxes[direction];
    const float h = edge / 2;
    static constexpr int kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) corners[k][axis] = centre[axis];
        corners[k][f.normal] += f.sign * h;
        corners[k][f.u] += kSigns[k][0] * h;
        corners[k][f.v] += kSigns[k][1] * h;
    }
}

void CubeEdgeEnds(const float centre[3], float edge, int edgeIndex, float ends[2][3]) {
    const int axis = edgeIndex / 4, i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
    const float h = edge / 2;
    for (int end = 0; end < 2; ++end) {
        for (int a = 0; a < 3; ++a) ends[end][a] = centre[a];
        ends[end][axis] += end == 0 ? -h : h;
        ends[end][i] += (edgeIndex & 1) ? h : -h;
        ends[end][j] += (edgeIndex & 2) ? h : -h;
    }
}
