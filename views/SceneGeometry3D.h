// The geometry of the three-dimensional scene, built once for a state of the
// tile space and drawn from for every rotation, zoom and mouse-over. Standard
// C++ only (the engine and the texture font's layout), so that what the scene
// contains is tested without a display; SceneRenderer3D draws it.
//
// Design: each location the scene shows appears once, with what its cell
// holds now: a cube for each tile, a smaller translucent cube for each
// frontier and dead frontier location. Faces that a neighbouring tile cube
// covers completely, and cube edges enclosed by four tile cubes, can never be
// seen and are left out, so a solid block costs its surface, not its volume.
// The arrays are laid out for OpenGL vertex arrays:
//   faces     4 vertices per quad: position, normal, colour (RGBA bytes)
//   edges     2 vertices per line: position; each tile's edges are one run
//   labels    4 vertices per glyph quad: position, face normal, texture coordinate
//   frontier  4 vertices per quad like faces, drawn last (translucent)
// Positions are in model units with the space's centre at the origin: the
// cell (x, y, z) has its centre at ((x - minX) e - cx, ...), cx = dx e / 2 - e / 2.
#pragma once
#include "Colour.h"
#include "Location.h"

#include <cstdint>
#include <string>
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
};

// A tile cube of the scene.
struct QorSceneTile {
    Location at;
    float centre[3] = {0, 0, 0};
    uint32_t firstEdgeVertex = 0;  // its run in QorSceneGeometry::edgePositions (in vertices)
    uint32_t edgeVertexCount = 0;
};

struct QorSceneGeometry {
    // What the geometry was built from.
    Location minCorner, maxCorner;
    int extent[3] = {0, 0, 0};  // the space's width, height and depth in cells
    float edge = 2.0f;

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

    // The tile cube at a location, or null.
    const QorSceneTile* TileAt(const Location& location) const;
    // The centre of a location's cell in model units (whether a tile is there or not).
    void CellCentre(const Location& location, float centre[3]) const;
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

// The corners of a cube of edge `edge` around `centre` as the scene draws
// them: the quads of its six faces (4 corners each, counter-clockwise seen
// from outside, in the order North, East, South, West, Up, Down) with their
// normals, and its twelve edges (2 ends each).
void CubeFaceCorners(const float centre[3], float edge, int direction, float corners[4][3]);
void CubeEdgeEnds(const float centre[3], float edge, int edgeIndex, float ends[2][3]);
