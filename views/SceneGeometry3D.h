// The geometry of the three-dimensional scene, kept for a state of the tile
// space and drawn from for every rotation, zoom and mouse-over; after a step
// only the part around the changed cells is built again. Standard C++ only
// (the engine and the texture font's layout), so that what the scene
// contains is tested without a display; SceneRenderer3D draws it.
//
// Design: each location the scene shows appears once, with what its cell
// holds now: a cube for each tile, a smaller translucent cube for each
// frontier and dead frontier location. Faces that a neighbouring tile cube
// covers completely, and cube edges enclosed by four tile cubes, can never be
// seen and are left out, so a solid block costs its surface, not its volume.
//
// The scene is cut into bricks of 8 x 8 x 8 cells, each with its own arrays
// (only bricks that show something exist, found by their brick coordinates
// through a hash map). What a brick holds depends on its cells and the cells
// one step around it, nothing else, so a change of a cell is brought into the
// scene by building again the bricks that hold the cell or one of its 26
// neighbours (one brick mostly, eight at a corner): a step costs a few
// hundred cells however large the assembly is, and a brick built again is
// exactly what a build from scratch gives for it.
//
// A brick's arrays are laid out for OpenGL vertex arrays:
//   faces     4 vertices per quad: position, normal, colour (RGBA bytes)
//   edges     2 vertices per line: position; each tile's edges are one run
//   labels    4 vertices per glyph quad: position, face normal, texture coordinate
//   frontier  4 vertices per quad like faces, drawn last (translucent)
// Positions are in the model units of the frame the scene was first built
// in: the cell (x, y, z) has its centre at ((x - frameMin.x) e - cx, ...),
// cx = frameExtent.x e / 2 - e / 2. The space may grow since (its centre then
// moves); Shift() is what the camera adds to bring the frame's positions to
// the space's centre, so no position has to be computed again.
#pragma once
#include "Colour.h"
#include "Location.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QorTileSpace;
struct TextureFont;

// Which locations the scene shows (a view's display range).
struct QorSceneRange {
    enum class Kind { Everything, Box, Neighbourhood };
    Kind kind = Kind::Everything;
    Location first, second;  // Box: two opposite corners (inclusive)
    Location centre;         // Neighbourhood: the centre; it shows it and its direct neighbours
    bool threeDimensionalSpace = true;

    bool Contains(const Location& location) const;
    friend bool operator==(const QorSceneRange&, const QorSceneRange&) = default;
};

struct QorSceneOptions {
    float edge = 2.0f;                 // cube edge in model units
    bool frontier = true;              // frontier and dead frontier cubes
    bool labels = false;               // tile labels on the faces (needs font)
    const TextureFont* font = nullptr;
    QorColour defaultTileColour = QorColour::Rgb(255, 255, 255);
    // "Colour by attachment step": cubes in the colour of their step on the
    // ramp up to lastStep (StepColour.h) instead of their tile colours.
    bool colourByStep = false;
    uint32_t lastStep = 0;
};

// A tile cube of the scene.
struct QorSceneTile {
    Location at;
    float centre[3] = {0, 0, 0};
    uint32_t firstEdgeVertex = 0;  // its run in its brick's edgePositions (in vertices)
    uint32_t edgeVertexCount = 0;
};

// Bricks are kBrickSide cells on each side, starting at multiples of it.
constexpr int kBrickShift = 3;
constexpr int kBrickSide = 1 << kBrickShift;
// The brick coordinates of the brick that holds a location.
inline Location BrickOf(const Location& l) { return Location(l.x >> kBrickShift, l.y >> kBrickShift, l.z >> kBrickShift); }

// What one brick of the scene shows.
struct QorSceneBrick {
    Location brick;                   // brick coordinates (BrickOf of its cells)
    std::vector<QorSceneTile> tiles;  // in location order (z, y, x)

    std::vector<float> facePositions;   // 3 per vertex
    std::vector<float> faceNormals;     // 3 per vertex
    std::vector<uint8_t> faceColours;   // 4 per vertex
    std::vector<float> edgePositions;   // 3 per vertex
    std::vector<float> labelPositions;  // 3 per vertex
    std::vector<float> labelNormals;    // 3 per vertex: the normal of the face it is written on
    std::vector<float> labelTexCoords;  // 2 per vertex
    std::vector<float> frontierPositions;
    std::vector<float> frontierNormals;
    std::vector<uint8_t> frontierColours;

    size_t FaceVertexCount() const { return facePositions.size() / 3; }
    size_t EdgeVertexCount() const { return edgePositions.size() / 3; }
    size_t LabelVertexCount() const { return labelPositions.size() / 3; }
    size_t FrontierVertexCount() const { return frontierPositions.size() / 3; }
    bool Empty() const { return tiles.empty() && frontierPositions.empty(); }
    // The tile cube at a location of this brick, or null.
    const QorSceneTile* TileAt(const Location& location) const;
};

struct QorSceneGeometry {
    // The space's bounds now.
    Location minCorner, maxCorner;
    int extent[3] = {0, 0, 0};  // the space's width, height and depth in cells
    float edge = 2.0f;
    // The bounds the positions were computed in (see the design note).
    Location frameMin;
    int frameExtent[3] = {0, 0, 0};
    // What the scene shows; updates keep to it.
    QorSceneRange range;
    QorSceneOptions options;

    std::vector<QorSceneBrick> bricks;  // in no particular order
    std::unordered_map<Location, uint32_t, QorLocationHash> brickIndex;  // brick coordinates -> index in bricks

    size_t TileCount() const;
    size_t FaceVertexCount() const;
    size_t EdgeVertexCount() const;
    size_t LabelVertexCount() const;
    size_t FrontierVertexCount() const;

    // The brick with these brick coordinates, or null.
    const QorSceneBrick* Brick(const Location& brick) const;
    // The tile cube at a location, or null.
    const QorSceneTile* TileAt(const Location& location) const;
    // The centre of a location's cell in the frame's model units (whether a
    // tile is there or not).
    void CellCentre(const Location& location, float centre[3]) const;
    // What to add to a position of the frame to place it about the space's
    // centre as it is now: zero until the space grows.
    std::array<double, 3> Shift() const;

    template <class Visit>
    void ForEachTile(Visit&& visit) const {
        for (const QorSceneBrick& brick : bricks)
            for (const QorSceneTile& tile : brick.tiles) visit(tile);
    }
};

// The frontier markers' colours (alpha 50 of 255).
constexpr uint8_t kFrontierCubeColour[4] = {0, 0, 255, 50};
constexpr uint8_t kDeadFrontierCubeColour[4] = {255, 0, 0, 50};
// How much smaller a frontier cube's edge is than a tile cube's.
constexpr float kFrontierCubeShrink = 0.1f;

// Builds the scene of what the space holds now. The caller holds the space
// mutex when the space is shared with the simulation thread.
QorSceneGeometry BuildSceneGeometry(const QorTileSpace& space, const QorSceneRange& range,
                                    const QorSceneOptions& options);

// Brings a scene up to date after the cells at `changed` took new values
// (tiles placed or removed, frontier marks set or cleared): the bricks around
// each of them are built again from what the space holds now, and the
// space's bounds are taken over. Afterwards the scene shows what a build from
// scratch would, face for face (in another order of bricks). A scene built
// before the space had bounds, or a change spread over more bricks than the
// scene holds, is built again whole; returns whether it was. The caller holds
// the space mutex.
bool UpdateSceneGeometry(QorSceneGeometry& geometry, const QorTileSpace& space, const std::vector<Location>& changed);

// The most recorded changes a scene is brought up to date from. A step
// records about seven (its tile and the frontier marks around it), so past
// eight for each cube the scene shows the steps placed about as many tiles as
// it holds: a build from scratch then costs no more, and collecting the
// changes would take more memory than the scene itself.
size_t MostChangesToFollow(const QorSceneGeometry& geometry);

// Adds to `changed` the cells whose values the steps between `from` and `to`
// changed (either way), as the step history records them; a cell may appear
// more than once. False, with nothing added, when those records hold more
// than `most` changes: they are counted before any is collected.
bool CellsChangedBetween(const QorTileSpace& space, uint32_t from, uint32_t to, size_t most,
                         std::vector<Location>& changed);

// Brings a scene built for the space at step `from` up to the space now (at
// step `to`), the cells in `edited` changed by hand besides. It is built
// again whole instead when the steps' records hold more than
// MostChangesToFollow changes, when neither they nor the edits name a cell
// (bounds set by hand, say) or as UpdateSceneGeometry decides; returns
// whether it was. The caller holds the space mutex.
bool FollowSpace(QorSceneGeometry& geometry, const QorTileSpace& space, uint32_t from, uint32_t to,
                 std::vector<Location> edited);

// The corners of a cube of edge `edge` around `centre` as the scene draws
// them: the quads of its six faces (4 corners each, counter-clockwise seen
// from outside, in the order North, East, South, West, Up, Down) with their
// normals, and its twelve edges (2 ends each).
void CubeFaceCorners(const float centre[3], float edge, int direction, float corners[4][3]);
void CubeEdgeEnds(const float centre[3], float edge, int edgeIndex, float ends[2][3]);
