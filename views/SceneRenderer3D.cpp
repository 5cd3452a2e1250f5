#include "SceneRenderer3D.h"

#include "TextureFont.h"
#include "TextureFontGL.h"
#include "SceneView3D.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

void DrawWireCube(const QorSceneTile& tile, float edge, const QorColour& colour) {
    glColor3ub(colour.red, colour.green, colour.blue);
    glBegin(GL_LINES);
    for (int k = 0; k < 12; ++k) {
        float ends[2][3];
        CubeEdgeEnds(tile.centre, edge, k, ends);
        glVertex3fv(ends[0]);
        glVertex3fv(ends[1]);
    }
    glEnd();
}

// Draws quads from the arrays: those facing the eye, or all. The client
// states are the caller's (vertex, normal and colour arrays on).
void DrawQuads(const std::vector<float>& positions, const std::vector<float>& normals,
               const std::vector<uint8_t>& colours, const std::array<double, 4>* eye) {
    if (positions.empty()) return;
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    if (eye) {
        static std::vector<uint32_t> indexes;  // kept between paints (GUI thread only)
        FacingQuadIndexes(positions, normals, *eye, indexes);
        if (!indexes.empty()) glDrawElements(GL_QUADS, GLsizei(indexes.size()), GL_UNSIGNED_INT, indexes.data());
    } else {
        glDrawArrays(GL_QUADS, 0, GLsizei(positions.size() / 3));
    }
}

// The bricks nearest the eye first: what they hide behind them then fails
// the depth test before it is shaded and blended.
const std::vector<const QorSceneBrick*>& NearestFirst(const QorSceneGeometry& g, const std::array<double, 4>& eye) {
    static std::vector<std::pair<double, const QorSceneBrick*>> keyed;  // kept between paints (GUI thread only)
    static std::vector<const QorSceneBrick*> order;
    keyed.clear();
    for (const QorSceneBrick& b : g.bricks) {
        const Location& k = b.brick;
        float first[3], last[3];
        g.CellCentre(Location(k.x * kBrickSide, k.y * kBrickSide, k.z * kBrickSide), first);
        g.CellCentre(Location(k.x * kBrickSide + kBrickSide - 1, k.y * kBrickSide + kBrickSide - 1,
                              k.z * kBrickSide + kBrickSide - 1),
                     last);
        double distance = 0;
        for (int a = 0; a < 3; ++a) {
            const double c = (double(first[a]) + last[a]) / 2;
            // Perspective: the squared distance to the eye; orthographic (w
            // 0): how far along the direction away from the eye.
            distance += eye[3] != 0 ? (c - eye[size_t(a)]) * (c - eye[size_t(a)]) : -c * eye[size_t(a)];
        }
        keyed.push_back({distance, &b});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order.clear();
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
}

// Each brick's tile faces (nearest first), or its translucent frontier
// cubes (farthest first, so that the nearer ones blend over them).
void DrawBrickQuads(const std::vector<const QorSceneBrick*>& bricks, bool frontier, const std::array<double, 4>& eye) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (size_t i = 0; i < bricks.size(); ++i) {
        const QorSceneBrick& b = *bricks[frontier ? bricks.size() - 1 - i : i];
        if (frontier)
            DrawQuads(b.frontierPositions, b.frontierNormals, b.frontierColours, &eye);
        else
            DrawQuads(b.facePositions, b.faceNormals, b.faceColours, &eye);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawLabels(const std::vector<const QorSceneBrick*>& bricks, const QorSceneLook& look,
                const std::array<double, 4>& eye) {
    if (!look.font) return;
    // As a face label is drawn: textured, transparent texels dropped, pulled
    // towards the eye so that it wins over the face it lies on.
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, look.font->textureId);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    EnableLabelDepthOffset();
    glColor3ub(look.textColour.red, look.textColour.green, look.textColour.blue);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    static std::vector<uint32_t> indexes;  // kept between paints (GUI thread only)
    for (const QorSceneBrick* brick : bricks) {
        const QorSceneBrick& b = *brick;
        if (b.labelPositions.empty()) continue;
        FacingQuadIndexes(b.labelPositions, b.labelNormals, eye, indexes);
        if (indexes.empty()) continue;
        glVertexPointer(3, GL_FLOAT, 0, b.labelPositions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, b.labelTexCoords.data());
        glDrawElements(GL_QUADS, GLsizei(indexes.size()), GL_UNSIGNED_INT, indexes.data());
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

}  // namespace

void PushFacesBack(bool on) {
    if (!on) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    GLint depthBits = 24;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, float(1 << std::clamp(depthBits - 24, 0, 16)));
}

float SetUpSceneState(bool mainCanvas) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT, GL_FILL);
    glFrontFace(GL_CCW);

    // Textures and the alpha test are switched on only while labels are
    // drawn: left on, they would paint every cube with one texel of the font
    // and drop the translucent frontier cubes.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    const GLenum hint = mainCanvas ? GL_NICEST : GL_FASTEST;
    if (mainCanvas) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_DITHER);
        glShadeModel(GL_SMOOTH);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_DITHER);
        glShadeModel(GL_FLAT);
    }
    for (GLenum target : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                          GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT})
        glHint(target, hint);

    // Lights fixed to the eye: set while the model-view is the identity.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat ambient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const GLfloat directions[4][4] = {{0, 50, 0, 0}, {50, 0, 0, 0}, {-50, 0, 0, 0}, {0, -50, 0, 0}};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (int i = 0; i < 4; ++i) {
        glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0 + i, GL_POSITION, directions[i]);
        glEnable(GL_LIGHT0 + i);
    }
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // The zoom scales the model, and with it the normals; lighting needs them
    // of unit length, or the cubes darken as the view zooms in.
    glEnable(GL_NORMALIZE);

    GLfloat range[2] = {1, 1}, granularity = 0;
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
    const float width = range[0] + 10 * granularity;
    glLineWidth(width);
    return width;
}

void LoadCamera(const QorCamera3D& camera) {
    glViewport(camera.viewportX, camera.viewportY, camera.viewportWidth, camera.viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(camera.Projection().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(camera.ModelView().data());
}

void DrawScene(const QorSceneGeometry& g, const QorSceneLook& look, const QorCamera3D& camera) {
    // Only what faces the eye: faces turned away lie behind their cube's
    // other faces, and so do the edges between two of them.
    const std::array<double, 4> eye = camera.EyeInModel();
    const std::vector<const QorSceneBrick*>& bricks = NearestFirst(g, eye);
    // The faces are pushed back a step in depth, so that the outlines on
    // their edges (and the labels on them) are drawn whole instead of
    // breaking up where line and face round to the same depth.
    PushFacesBack(true);
    DrawBrickQuads(bricks, false, eye);
    PushFacesBack(false);
    if (look.mainCanvas && look.labels) DrawLabels(bricks, look, eye);

    // Outlines in their exact colours, unlit.
    glDisable(GL_LIGHTING);
    std::vector<const QorSceneTile*> highlighted;
    if (look.mainCanvas) {
        if (look.selected) highlighted.push_back(look.selected);
        if (look.mouseOver && look.mouseOver != look.selected) highlighted.push_back(look.mouseOver);
    }
    glColor3ub(look.outlineColour.red, look.outlineColour.green, look.outlineColour.blue);
    glEnableClientState(GL_VERTEX_ARRAY);
    static std::vector<uint32_t> indexes;  // kept between paints (GUI thread only)
    for (const QorSceneBrick* brick : bricks) {
        const QorSceneBrick& b = *brick;
        if (b.edgePositions.empty()) continue;
        FacingEdgeIndexes(b, g.edge, eye, highlighted, indexes);
        if (indexes.empty()) continue;
        glVertexPointer(3, GL_FLOAT, 0, b.edgePositions.data());
        glDrawElements(GL_LINES, GLsizei(indexes.size()), GL_UNSIGNED_INT, indexes.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!highlighted.empty()) {
        // Over the outlines of neighbours that share an edge with it.
        glDepthFunc(GL_LEQUAL);
        if (look.mouseOver && look.mouseOver != look.selected)
            DrawWireCube(*look.mouseOver, g.edge, QorColour::Rgb(255, 0, 0));
        if (look.selected) DrawWireCube(*look.selected, g.edge, QorColour::Rgb(0, 0, 255));
        glDepthFunc(GL_LESS);
    }
    glEnable(GL_LIGHTING);

    if (look.mainCanvas && look.showFrontier) DrawBrickQuads(bricks, true, eye);
}

void EnsureGlutInitialised() {
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    int argc = 1;
    char name[] = "Qor";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
}
