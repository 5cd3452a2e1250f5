// Which parts of the three-dimensional scene face the eye from where it is
// now: the faces turned towards it and the edges that border at least one
// such face. Faces turned away are hidden by their cube's own faces and the
// edges between two of them lie behind the cube, so drawing only these gives
// the same picture for less work; it is chosen again for every paint, from
// the arrays built once. Standard C++ only.
#pragma once
#include "Camera3D.h"
#include "SceneGeometry3D.h"

#include <cstdint>
#include <vector>

// The vertex indexes of the quads (4 vertices each, with their normals) that
// face the eye; eye as QorCamera3D::EyeInModel gives it.
void FacingQuadIndexes(const std::vector<float>& positions, const std::vector<float>& normals,
                       const std::array<double, 4>& eye, std::vector<uint32_t>& indexes);

// The vertex indexes of a brick's tile edges that border a face of their
// cube (of edge `edge`) turned towards the eye, leaving out the edges of the
// tiles in `skipped`.
void FacingEdgeIndexes(const QorSceneBrick& brick, float edge, const std::array<double, 4>& eye,
                       const std::vector<const QorSceneTile*>& skipped, std::vector<uint32_t>& indexes);
