/*
 * Builds and updates the vertex arrays of the three-dimensional scene, one brick of cells at a
 * time. BuildSceneGeometry collects the occupied bricks and has BrickBuilder make each one;
 * PutBrick stores it. FollowSpace gathers the cells changed between two steps and lets
 * UpdateSceneGeometry rebuild just the bricks around them, or builds everything when the list is
 * too long or empty. Vertices are placed relative to the bounds at the last full build, the frame,
 * so a grown space moves the drawing by Shift and old bricks stay valid.
 */
#include "SceneGeometry3D.h"

#include "ChangeWalk.h"
#include "StepColour.h"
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
// Indexed by direction, so the rows must keep the order of the direction values. For East, y x z =
// x points outwards, which gives CubeFaceCorners its winding.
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
// Each matrix sends local +z to the face's direction: the East one turns (0, 0, e / 2) into (e /
// 2, 0, 0).
constexpr LabelFace kLabelFaces[6] = {
    {Up, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {East, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    {Down, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    {West, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {South, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {North, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
};

void Append3(std::vector<float>& out, const float v[3]) { out.insert(out.end(), v, v + 3); }

// The cells a brick build reads: the brick and one cell around it.
constexpr int kHalo = kBrickSide + 2;

// Builds bricks from what the space holds now. Keeps the tile types the scene
// shows and the layout of their labels from one brick to the next.
class BrickBuilder {
public:
    // Both references are kept, so the space and the scene must outlive the builder. The scene's
    // range, options, edge and frame have to be set before the first Build; bricks may be added
    // meanwhile, because the builder does not read them.
    BrickBuilder(const QorTileSpace& space, const QorSceneGeometry& g);
    // The brick with these brick coordinates, from scratch.
    void Build(const Location& brick, QorSceneBrick& out);

private:
    // Whether the cell at halo offset (i, j, k) holds a tile the scene shows.
    bool Shown(int i, int j, int k) const { return shown_[i + kHalo * (j + kHalo * k)]; }
    void AddTile(QorSceneBrick& b, const Location& at, const QorTileType& tileType, int i, int j, int k);
    void AddLabels(QorSceneBrick& b, const QorSceneTile& tile, int32_t position, const bool covered[6]);
    void AddFrontierCube(QorSceneBrick& b, const Location& at, const uint8_t colour[4]);

    struct LabelLayout {
        bool laidOut = false;
        FaceLabelPlacement placement;
        std::vector<FontStringStep> steps;  // the label's glyphs, then an underscore
    };

    const QorTileSpace& space_;
    const QorSceneGeometry& g_;
    // These point into the space's tile set, which must not change while the builder exists.
    std::vector<const QorTileType*> types_;  // by position; null for a type the scene does not show
    std::vector<LabelLayout> labels_;        // by position, laid out when first needed
    // Both arrays are filled anew by each Build, x running fastest; offset 0 and the last offset
    // on an axis are the cells of neighbouring bricks.
    int32_t values_[kHalo * kHalo * kHalo];
    bool shown_[kHalo * kHalo * kHalo];
};

BrickBuilder::BrickBuilder(const QorTileSpace& space, const QorSceneGeometry& g) : space_(space), g_(g) {
    const QorTileTypeSet& set = space.TileSet();
    types_.resize(set.TileTypeCount(), nullptr);
    // A type with an empty name keeps its null entry, which makes Build treat its tiles as not
    // shown.
    for (size_t i = 0; i < types_.size(); ++i)
        if (!set.TileTypeAt(i).name.empty()) types_[i] = &set.TileTypeAt(i);
    labels_.resize(types_.size());
}

void BrickBuilder::Build(const Location& brick, QorSceneBrick& b) {
    b = QorSceneBrick{};
    b.brick = brick;
    // 64-bit, since the halo of a brick at the edge of the coordinate range reaches beyond it; the
    // test below leaves such cells empty.
    const int64_t low[3] = {int64_t(brick.x) * kBrickSide, int64_t(brick.y) * kBrickSide, int64_t(brick.z) * kBrickSide};
    // Read the cells once; the neighbourhoods below look them up here.
    bool any = false;
    for (int k = 0; k < kHalo; ++k)
        for (int j = 0; j < kHalo; ++j)
            for (int i = 0; i < kHalo; ++i) {
                const int64_t x = low[0] + i - 1, y = low[1] + j - 1, z = low[2] + k - 1;
                const size_t n = size_t(i + kHalo * (j + kHalo * k));
                values_[n] = EmptyCell;
                shown_[n] = false;
                if (x < kMinCoordinate || x > kMaxCoordinate || y < kMinCoordinate || y > kMaxCoordinate ||
                    z < kMinCoordinate || z > kMaxCoordinate)
                    continue;
                const Location at{int32_t(x), int32_t(y), int32_t(z)};
                const int32_t value = space_.PeekCellValue(at);
                if (value == EmptyCell) continue;
                values_[n] = value;
                // A tile outside the display range keeps its value but is not shown, so a
                // neighbour inside the range still gets the face towards it.
                shown_[n] = value >= 0 && size_t(value) < types_.size() && types_[size_t(value)] && g_.range.Contains(at);
                any = true;
            }
    if (!any) return;
    // Tiles are appended with z outermost and x innermost. QorSceneBrick::TileAt searches them by
    // halves, so this order has to agree with LocationLess.
    for (int k = 1; k <= kBrickSide; ++k)
        for (int j = 1; j <= kBrickSide; ++j)
            for (int i = 1; i <= kBrickSide; ++i) {
                const int32_t value = values_[i + kHalo * (j + kHalo * k)];
                if (value == EmptyCell) continue;
                const Location at{int32_t(low[0] + i - 1), int32_t(low[1] + j - 1), int32_t(low[2] + k - 1)};
                if (Shown(i, j, k)) {
                    AddTile(b, at, *types_[size_t(value)], i, j, k);
                } else if (g_.options.frontier && (value == FrontierCell || value == DeadCell) && g_.range.Contains(at)) {
                    AddFrontierCube(b, at, value == DeadCell ? kDeadFrontierCubeColour : kFrontierCubeColour);
                }
            }
}

void BrickBuilder::AddTile(QorSceneBrick& b, const Location& at, const QorTileType& tileType, int i, int j, int k) {
    QorSceneTile tile;
    tile.at = at;
    g_.CellCentre(at, tile.centre);
    const float e = g_.edge;

    // The brick's own offsets run from 1 to kBrickSide, so adding one step in a direction stays
    // inside the halo arrays.
    bool covered[6];
    for (int direction = 0; direction < 6; ++direction) {
        const Offset3& o = kDirectionOffset[direction];
        covered[direction] = Shown(i + o.dx, j + o.dy, k + o.dz);
    }
    const QorColour colour = g_.options.colourByStep ? StepColour(space_.Cells().Step(at), g_.options.lastStep)
                             : tileType.tileColour.IsSet() ? tileType.tileColour
                                                           : g_.options.defaultTileColour;
    const uint8_t rgba[4] = {colour.red, colour.green, colour.blue, 255};
    for (int direction = 0; direction < 6; ++direction) {
        if (covered[direction]) continue;  // covered by the neighbour's cube
        float corners[4][3];
        CubeFaceCorners(tile.centre, e, direction, corners);
        const Offset3& o = kDirectionOffset[direction];
        const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
        // One position, one normal and one colour per corner keep the three arrays in step. A tile
        // with no neighbour gives 6 x 4 = 24 vertices.
        for (const auto& corner : corners) {
            Append3(b.facePositions, corner);
            Append3(b.faceNormals, normal);
            b.faceColours.insert(b.faceColours.end(), rgba, rgba + 4);
        }
    }

    tile.firstEdgeVertex = uint32_t(b.EdgeVertexCount());
    for (int edge = 0; edge < 12; ++edge) {
        // The edge number holds its axis (edge / 4) and two signs in its low bits. Edge 6 runs
        // along y at -x and +z; CubeEdgeEnds decodes the number the same way and must stay in
        // agreement.
        const int axis = edge / 4, p = axis == 0 ? 1 : 0, q = axis == 2 ? 1 : 2;
        const int sp = (edge & 1) ? 1 : -1, sq = (edge & 2) ? 1 : -1;
        int a[3] = {0, 0, 0}, c[3] = {0, 0, 0};
        a[p] = sp;
        c[q] = sq;
        // Enclosed by the tile and three tile neighbours around the edge: never seen.
        if (Shown(i + a[0], j + a[1], k + a[2]) && Shown(i + c[0], j + c[1], k + c[2]) &&
            Shown(i + a[0] + c[0], j + a[1] + c[1], k + a[2] + c[2]))
            continue;
        float ends[2][3];
        CubeEdgeEnds(tile.centre, e, edge, ends);
        Append3(b.edgePositions, ends[0]);
        Append3(b.edgePositions, ends[1]);
    }
    // The count is a difference because hidden edges were skipped: it runs from 0 to 24 in steps
    // of 2.
    tile.edgeVertexCount = uint32_t(b.EdgeVertexCount()) - tile.firstEdgeVertex;

    if (g_.options.labels && g_.options.font && !tileType.label.empty())
        AddLabels(b, tile, values_[i + kHalo * (j + kHalo * k)], covered);
    b.tiles.push_back(tile);
}

void BrickBuilder::AddLabels(QorSceneBrick& b, const QorSceneTile& tile, int32_t position, const bool covered[6]) {
    const TextureFont& font = *g_.options.font;
    LabelLayout& layout = labels_[size_t(position)];
    // The layout depends on the type and the font alone, so it is done once per builder; a label
    // that cannot be drawn is remembered as well.
    if (!layout.laidOut) {
        const std::string& label = types_[size_t(position)]->label;
        layout.laidOut = true;
        layout.placement = PlaceFaceLabel(font, label);
        // The label's glyphs, then an underscore at its start that marks
        // where it begins and which way is up.
        layout.steps = LayOutFontString(font, label.data(), label.size());
        for (const FontStringStep& step : LayOutFontString(font, "_", 1)) layout.steps.push_back(step);
    }
    if (!layout.placement.drawn) return;
    const FaceLabelPlacement& placement = layout.placement;
    const std::vector<FontStringStep>& steps = layout.steps;
    const size_t underscore = steps.size() - 1;

    for (const LabelFace& face : kLabelFaces) {
        if (covered[face.direction]) continue;
        const Offset3& o = kDirectionOffset[face.direction];
        const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
        for (size_t s = 0; s < steps.size(); ++s) {
            const TextureFontQuad* quad = steps[s].quad;
            if (!quad) continue;
            // The pen returns to 0 for the underscore, placing it at the start of the label and
            // not after its end.
            const float pen = s == underscore ? 0.0f : steps[s].x;
            for (int corner = 0; corner < 4; ++corner) {
                // On the front face: scaled, centred text at distance e / 2.
                const float local[3] = {placement.scale * (placement.xShift + pen + float(quad->vertex[corner][0])),
                                        placement.scale * (placement.yShift + float(quad->vertex[corner][1])),
                                        g_.edge / 2};
                float p[3];
                for (int r = 0; r < 3; ++r)
                    p[r] = tile.centre[r] + face.rotation[r][0] * local[0] + face.rotation[r][1] * local[1] +
                           face.rotation[r][2] * local[2];
                Append3(b.labelPositions, p);
                Append3(b.labelNormals, normal);
                b.labelTexCoords.push_back(quad->texCoord[corner][0]);
                b.labelTexCoords.push_back(quad->texCoord[corner][1]);
            }
        }
    }
}

void BrickBuilder::AddFrontierCube(QorSceneBrick& b, const Location& at, const uint8_t colour[4]) {
    float centre[3];
    g_.CellCentre(at, centre);
    // All six faces are made whatever the neighbours are, so each cube adds exactly 24 vertices, a
    // number MostChangesToFollow divides by.
    for (int direction = 0; direction < 6; ++direction) {
        float corners[4][3];
        CubeFaceCorners(centre, g_.edge - kFrontierCubeShrink, direction, corners);
        const Offset3& o = kDirectionOffset[direction];
        const float normal[3] = {float(o.dx), float(o.dy), float(o.dz)};
        for (const auto& corner : corners) {
            Append3(b.frontierPositions, corner);
            Append3(b.frontierNormals, normal);
            b.frontierColours.insert(b.frontierColours.end(), colour, colour + 4);
        }
    }
}

// The box of locations a range can show at all (everything, or none when a
// neighbourhood has no centre).
bool RangeBox(const QorSceneRange& range, QorBox& box) {
    box = QorBox{};
    if (range.kind == QorSceneRange::Kind::Box) {
        box.low = Location(std::min(range.first.x, range.second.x), std::min(range.first.y, range.second.y),
                           std::min(range.first.z, range.second.z));
        box.high = Location(std::max(range.first.x, range.second.x), std::max(range.first.y, range.second.y),
                            std::max(range.first.z, range.second.z));
    } else if (range.kind == QorSceneRange::Kind::Neighbourhood) {
        if (range.centre.AnyUnset()) return false;
        // Clamping keeps a centre at the end of the coordinate range from stepping past it. The
        // resulting 3 x 3 x 3 box is wider than the neighbourhood; Contains makes the exact choice
        // later.
        auto around = [](int32_t c, int d) { return int32_t(std::clamp<int64_t>(int64_t(c) + d, kMinCoordinate, kMaxCoordinate)); };
        box.low = Location(around(range.centre.x, -1), around(range.centre.y, -1), around(range.centre.z, -1));
        box.high = Location(around(range.centre.x, 1), around(range.centre.y, 1), around(range.centre.z, 1));
    }
    return true;
}

// Puts a built brick into the scene in place of the one with its
// coordinates (or drops that one when the new one is empty).
void PutBrick(QorSceneGeometry& g, QorSceneBrick&& brick) {
    const auto found = g.brickIndex.find(brick.brick);
    if (found != g.brickIndex.end()) {
        const uint32_t index = found->second;
        if (!brick.Empty()) {
            g.bricks[index] = std::move(brick);
            return;
        }
        // The last brick takes its place.
        g.brickIndex.erase(found);
        // Dropping brick 0 of 3 moves brick 2 into slot 0 and points its index entry there. The
        // test avoids moving the last brick onto itself.
        if (index + 1 != g.bricks.size()) {
            g.bricks[index] = std::move(g.bricks.back());
            g.brickIndex[g.bricks[index].brick] = index;
        }
        g.bricks.pop_back();
        return;
    }
    if (brick.Empty()) return;
    // The size before push_back is the slot the new brick will get, so the index is written first.
    g.brickIndex.emplace(brick.brick, uint32_t(g.bricks.size()));
    g.bricks.push_back(std::move(brick));
}

void TakeBounds(QorSceneGeometry& g, const QorTileSpace& space) {
    g.minCorner = space.MinCorner();
    g.maxCorner = space.MaxCorner();
    g.extent[0] = int(space.GetWidth());
    g.extent[1] = int(space.GetHeight());
    g.extent[2] = int(space.GetDepth());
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

const QorSceneTile* QorSceneBrick::TileAt(const Location& location) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), location,
                               [](const QorSceneTile& t, const Location& l) { return LocationLess()(t.at, l); });
    return it != tiles.end() && it->at == location ? &*it : nullptr;
}

size_t QorSceneGeometry::TileCount() const {
    size_t n = 0;
    for (const QorSceneBrick& b : bricks) n += b.tiles.size();
    return n;
}
size_t QorSceneGeometry::FaceVertexCount() const {
    size_t n = 0;
    for (const QorSceneBrick& b : bricks) n += b.FaceVertexCount();
    return n;
}
size_t QorSceneGeometry::EdgeVertexCount() const {
    size_t n = 0;
    for (const QorSceneBrick& b : bricks) n += b.EdgeVertexCount();
    return n;
}
size_t QorSceneGeometry::LabelVertexCount() const {
    size_t n = 0;
    for (const QorSceneBrick& b : bricks) n += b.LabelVertexCount();
    return n;
}
size_t QorSceneGeometry::FrontierVertexCount() const {
    size_t n = 0;
    for (const QorSceneBrick& b : bricks) n += b.FrontierVertexCount();
    return n;
}

// The pointer holds until bricks are next added, dropped or replaced, since the vector may move
// them.
const QorSceneBrick* QorSceneGeometry::Brick(const Location& brick) const {
    const auto found = brickIndex.find(brick);
    return found == brickIndex.end() ? nullptr : &bricks[found->second];
}

const QorSceneTile* QorSceneGeometry::TileAt(const Location& location) const {
    if (location.AnyUnset()) return nullptr;
    const QorSceneBrick* brick = Brick(BrickOf(location));
    return brick ? brick->TileAt(location) : nullptr;
}

void QorSceneGeometry::CellCentre(const Location& l, float centre[3]) const {
    // Centres the frame on the origin. With an edge of 1 and an extent of 3, offsets 0, 1 and 2
    // give -1, 0 and 1. The arithmetic is done in double and narrowed last.
    const int64_t offsets[3] = {int64_t(l.x) - frameMin.x, int64_t(l.y) - frameMin.y, int64_t(l.z) - frameMin.z};
    for (int axis = 0; axis < 3; ++axis)
        centre[axis] = float(double(offsets[axis]) * edge - (double(frameExtent[axis]) * edge / 2 - edge / 2));
}

std::array<double, 3> QorSceneGeometry::Shift() const {
    std::array<double, 3> shift{0, 0, 0};
    if (!minCorner.IsSet() || !frameMin.IsSet()) return shift;
    // Say the edge is 1 and an axis grew from minimum 0, extent 3 to minimum -1, extent 4: moved
    // is 1 and the shift 1 - 0.5 = 0.5. Cell 0 was drawn at -1 and now belongs at -0.5.
    const int64_t moved[3] = {int64_t(frameMin.x) - minCorner.x, int64_t(frameMin.y) - minCorner.y,
                              int64_t(frameMin.z) - minCorner.z};
    // A cell's centre now, less its centre in the frame.
    for (int axis = 0; axis < 3; ++axis)
        shift[size_t(axis)] = double(moved[axis]) * edge - (double(extent[axis]) - frameExtent[axis]) * edge / 2;
    return shift;
}

QorSceneGeometry BuildSceneGeometry(const QorTileSpace& space, const QorSceneRange& range,
                                    const QorSceneOptions& options) {
    QorSceneGeometry g;
    g.range = range;
    g.options = options;
    g.edge = options.edge;
    TakeBounds(g, space);
    // The frame is fixed here and changes only with another full build. It stays unset for a space
    // without bounds, which UpdateSceneGeometry takes as a sign to build from nothing.
    g.frameMin = g.minCorner;
    std::copy(g.extent, g.extent + 3, g.frameExtent);
    QorBox box;
    if (!g.minCorner.IsSet() || !g.maxCorner.IsSet() || !RangeBox(range, box)) return g;

    // The bricks that hold a tile or a marker, in location order.
    std::vector<Location> bricks;
    // Many tiles can name the same brick; the sort and unique below leave one entry each.
    for (const QorPlacedTile& placed : TilesNow(space, box)) bricks.push_back(BrickOf(placed.at));
    if (options.frontier)
        for (const QorLocationSet* marks : {&space.Frontier(), &space.Dead()})
            for (const Location& l : *marks)
                if (box.Contains(l)) bricks.push_back(BrickOf(l));
    std::sort(bricks.begin(), bricks.end(), LocationLess());
    bricks.erase(std::unique(bricks.begin(), bricks.end()), bricks.end());

    BrickBuilder builder(space, g);
    for (const Location& brick : bricks) {
        QorSceneBrick built;
        builder.Build(brick, built);
        PutBrick(g, std::move(built));
    }
    return g;
}

// Returns true after a full build, when the frame and all bricks may have changed, and false when
// only the bricks around the changed cells were replaced and the frame stayed.
bool UpdateSceneGeometry(QorSceneGeometry& g, const QorTileSpace& space, const std::vector<Location>& changed) {
    if (!g.frameMin.IsSet()) {
        g = BuildSceneGeometry(space, g.range, g.options);
        return true;
    }
    TakeBounds(g, space);
    // Every brick that holds a changed cell or one of its neighbours.
    std::vector<Location> bricks;
    for (const Location& l : changed) {
        if (l.AnyUnset()) continue;
        // Neighbours count because faces and edges are left out according to the cells next to
        // them, across brick borders too. Raising the value before subtracting 1 stops at
        // kMinCoordinate without underflow.
        const Location low = BrickOf(Location(std::max(l.x, kMinCoordinate + 1) - 1, std::max(l.y, kMinCoordinate + 1) - 1,
                                              std::max(l.z, kMinCoordinate + 1) - 1));
        const Location high = BrickOf(Location(std::min(l.x, kMaxCoordinate - 1) + 1, std::min(l.y, kMaxCoordinate - 1) + 1,
                                               std::min(l.z, kMaxCoordinate - 1) + 1));
        for (int32_t z = low.z; z <= high.z; ++z)
            for (int32_t y = low.y; y <= high.y; ++y)
                for (int32_t x = low.x; x <= high.x; ++x) bricks.push_back(Location(x, y, z));
    }
    std::sort(bricks.begin(), bricks.end(), LocationLess());
    bricks.erase(std::unique(bricks.begin(), bricks.end()), bricks.end());
    // Building everything again reads fewer cells.
    if (bricks.size() > 2 * g.bricks.size() + 64) {
        // Reached from 265 bricks when the scene has 100 (2 x 100 + 64 = 264). The arguments come
        // from the scene itself, but the result is complete before it is assigned.
        g = BuildSceneGeometry(space, g.range, g.options);
        return true;
    }
    // A new builder for each update reads the tile set afresh, so cached types and labels do not
    // outlive a change to it.
    BrickBuilder builder(space, g);
    for (const Location& brick : bricks) {
        QorSceneBrick built;
        builder.Build(brick, built);
        PutBrick(g, std::move(built));
    }
    return false;
}

size_t MostChangesToFollow(const QorSceneGeometry& g) {
    // A frontier cube is six quads of four vertices.
    const size_t cubes = g.TileCount() + g.FrontierVertexCount() / 24;
    // Beyond this FollowSpace builds everything. 1000 tiles and 240 marker vertices allow 8 x 1010
    // + 4096 = 12176 changes.
    return 8 * cubes + 4096;
}

// Appends to what the vector already holds, and adds nothing when it returns false. A cell that
// changed in several steps is listed as often; UpdateSceneGeometry drops the duplicate bricks.
bool CellsChangedBetween(const QorTileSpace& space, uint32_t from, uint32_t to, size_t most,
                         std::vector<Location>& changed) {
    if (from == to) return true;
    const QorStepHistory& history = space.History();
    // Going from step 4 to 7 and from 7 to 4 both cover records 5, 6 and 7; the lower step's own
    // record is not needed.
    const uint32_t first = std::min(from, to) + 1, last = std::max(from, to);
    size_t count = 0;
    // The exit sits in the body because a test for step <= last would never end if last were the
    // highest 32-bit value.
    for (uint32_t step = first;; ++step) {
        if (history.HasRecord(step)) count += history.ChangeCount(step);
        if (count > most) return false;
        if (step == last) break;
    }
    changed.reserve(changed.size() + count);
    auto note = [&](uint32_t, const QorCellChange& change, int32_t) { changed.push_back(change.At()); };
    WalkChanges(history, first, last, QorBox::Everything(),
                to > from ? QorWalkDirection::Forward : QorWalkDirection::Backward, note);
    return true;
}

bool FollowSpace(QorSceneGeometry& g, const QorTileSpace& space, uint32_t from, uint32_t to,
                 std::vector<Location> edited) {
    // The list starts with the caller's own edits, so edits without a step change are followed
    // too. An empty list also leads to a full build.
    if (CellsChangedBetween(space, from, to, MostChangesToFollow(g), edited) && !edited.empty())
        return UpdateSceneGeometry(g, space, edited);
    g = BuildSceneGeometry(space, g.range, g.options);
    return true;
}

void CubeFaceCorners(const float centre[3], float edge, int direction, float corners[4][3]) {
    const FaceAxes& f = kFaceAxes[direction];
    const float h = edge / 2;
    // The signs go round the face anticlockwise seen from outside. For Up with centre 0 and edge 2
    // the corners are (-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1).
    static constexpr int kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) corners[k][axis] = centre[axis];
        corners[k][f.normal] += f.sign * h;
        corners[k][f.u] += kSigns[k][0] * h;
        corners[k][f.v] += kSigns[k][1] * h;
    }
}

void CubeEdgeEnds(const float centre[3], float edge, int edgeIndex, float ends[2][3]) {
    // Edges 0 to 3 run along x, 4 to 7 along y and 8 to 11 along z. Edge 9 is the one along z at
    // +x and -y.
    const int axis = edgeIndex / 4, i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
    const float h = edge / 2;
    for (int end = 0; end < 2; ++end) {
        for (int a = 0; a < 3; ++a) ends[end][a] = centre[a];
        ends[end][axis] += end == 0 ? -h : h;
        ends[end][i] += (edgeIndex & 1) ? h : -h;
        ends[end][j] += (edgeIndex & 2) ? h : -h;
    }
}
