#include "SceneView3D.h"

#include <algorithm>

namespace {
// Whether a face through `point` with the outward normal faces the eye.
bool Faces(const float normal[3], const float point[3], const std::array<double, 4>& eye) {
    double dot = 0;
    for (int axis = 0; axis < 3; ++axis) dot += normal[axis] * (eye[axis] - eye[3] * point[axis]);
    return dot > 0;
}
}  // namespace

void FacingQuadIndexes(const std::vector<float>& positions, const std::vector<float>& normals,
                       const std::array<double, 4>& eye, std::vector<uint32_t>& indexes) {
    indexes.clear();
    const size_t quads = positions.size() / 12;
    for (size_t quad = 0; quad < quads; ++quad) {
        if (!Faces(&normals[12 * quad], &positions[12 * quad], eye)) continue;
        const uint32_t first = uint32_t(4 * quad);
        indexes.insert(indexes.end(), {first, first + 1, first + 2, first + 3});
    }
}

void FacingEdgeIndexes(const QorSceneBrick& brick, float edge, const std::array<double, 4>& eye,
                       const std::vector<const QorSceneTile*>& skipped, std::vector<uint32_t>& indexes) {
    indexes.clear();
    const float h = edge / 2;
    for (const QorSceneTile& tile : brick.tiles) {
        if (tile.edgeVertexCount == 0) continue;  // inside a solid block
        if (std::find(skipped.begin(), skipped.end(), &tile) != skipped.end()) continue;
        // The six faces of the cube, whether each faces the eye (even a face
        // another cube covers: its edges may still show beside that cube).
        bool facing[3][2];
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                float normal[3] = {0, 0, 0}, point[3] = {tile.centre[0], tile.centre[1], tile.centre[2]};
                normal[axis] = side ? 1.0f : -1.0f;
                point[axis] += normal[axis] * h;
                facing[axis][side] = Faces(normal, point, eye);
            }
        const uint32_t end = tile.firstEdgeVertex + tile.edgeVertexCount;
        for (uint32_t v = tile.firstEdgeVertex; v + 1 < end; v += 2) {
            const float* a = &brick.edgePositions[3 * size_t(v)];
            const float* b = a + 3;
            // The edge's middle lies off the centre along the two axes of
            // the faces it borders.
            bool shown = false;
            for (int axis = 0; axis < 3 && !shown; ++axis) {
                const float offset = (a[axis] + b[axis]) / 2 - tile.centre[axis];
                if (offset > h / 2) shown = facing[axis][1];
                else if (offset < -h / 2) shown = facing[axis][0];
            }
            if (shown) indexes.insert(indexes.end(), {v, v + 1});
        }
    }
}
