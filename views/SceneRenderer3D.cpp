#include "SceneRenderer3D.h"

#include "TextureFont.h"
#include "TextureFontGL.h"
#include "SceneView3D.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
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

// Draws quads from the arrays: those facing the eye, or all.
void DrawQuads(const std::vector<float>& positions, const std::vector<float>& normals,
               const std::vector<uint8_t>& colours, const std::array<double, 4>* eye) {
    if (positions.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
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
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawLabels(const QorSceneGeometry& g, const QorSceneLook& look, const std::array<double, 4>& eye) {
    if (g.labelPositions.empty() || !look.font) return;
    static std::vector<uint32_t> indexes;  // kept between paints (GUI thread only)
    FacingQuadIndexes(g.labelPositions, g.labelNormals, eye, indexes);
    if (indexes.empty()) return;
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
    glVertexPointer(3, GL_FLOAT, 0, g.labelPositions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, g.labelTexCoords.data());
    glDrawElements(GL_QUADS, GLsizei(indexes.size()), GL_UNSIGNED_INT, indexes.data());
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
    // The faces are pushed back a step in depth, so that the outlines on
    // their edges (and the labels on them) are drawn whole instead of
    // breaking up where line and face round to the same depth.
    PushFacesBack(true);
    DrawQuads(g.facePositions, g.faceNormals, g.faceColours, &eye);
    PushFacesBack(false);
    if (look.mainCanvas && look.labels) DrawLabels(g, look, eye);

    // Outlines in their exact colours, unlit.
    glDisable(GL_LIGHTING);
    std::vector<const QorSceneTile*> highlighted;
    if (look.mainCanvas) {
        if (look.selected) highlighted.push_back(look.selected);
        if (look.mouseOver && look.mouseOver != look.selected) highlighted.push_back(look.mouseOver);
    }
    if (!g.edgePositions.empty()) {
        static std::vector<uint32_t> indexes;  // kept between paints (GUI thread only)
        FacingEdgeIndexes(g, eye, highlighted, indexes);
        glColor3ub(look.outlineColour.red, look.outlineColour.green, look.outlineColour.blue);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, g.edgePositions.data());
        if (!indexes.empty()) glDrawElements(GL_LINES, GLsizei(indexes.size()), GL_UNSIGNED_INT, indexes.data());
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (!highlighted.empty()) {
        // Over the outlines of neighbours that share an edge with it.
        glDepthFunc(GL_LEQUAL);
        if (look.mouseOver && look.mouseOver != look.selected)
            DrawWireCube(*look.mouseOver, g.edge, QorColour::Rgb(255, 0, 0));
        if (look.selected) DrawWireCube(*look.selected, g.edge, QorColour::Rgb(0, 0, 255));
        glDepthFunc(GL_LESS);
    }
    glEnable(GL_LIGHTING);

    if (look.mainCanvas && look.showFrontier)
        DrawQuads(g.frontierPositions, g.frontierNormals, g.frontierColours, &eye);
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

void DrawGlutCube(const float centre[3], float edge) {
    EnsureGlutInitialised();
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    glutSolidCube(edge);
    glutWireCube(edge);
    glPopMatrix();
}

std::vector<int> PickCandidates(const QorSceneGeometry& g, const QorCamera3D& camera, double x, double y) {
    std::vector<int> candidates;
    const QorMatrix4 toClip = MultiplyMatrices(camera.Projection(), camera.ModelView());
    // A pixel around the point, and one more for rounding and line widths.
    const double margin = 1.5;
    const double h = g.edge / 2;
    for (size_t i = 0; i < g.tiles.size(); ++i) {
        const float* c = g.tiles[i].centre;
        double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
        bool behind = false;
        for (int corner = 0; corner < 8 && !behind; ++corner) {
            const double p[3] = {c[0] + ((corner & 1) ? h : -h), c[1] + ((corner & 2) ? h : -h),
                                 c[2] + ((corner & 4) ? h : -h)};
            const std::array<double, 4> clip = TransformPoint(toClip, p);
            if (!(clip[3] > 1e-9)) {
                behind = true;
                break;
            }
            const double wx = camera.viewportX + (clip[0] / clip[3] + 1) / 2 * camera.viewportWidth;
            const double wy = camera.viewportY + (clip[1] / clip[3] + 1) / 2 * camera.viewportHeight;
            low[0] = std::min(low[0], wx);
            low[1] = std::min(low[1], wy);
            high[0] = std::max(high[0], wx);
            high[1] = std::max(high[1], wy);
        }
        if (behind || (low[0] <= x + margin && high[0] >= x - margin && low[1] <= y + margin && high[1] >= y - margin))
            candidates.push_back(int(i));
    }
    return candidates;
}

int PickSceneTile(const QorSceneGeometry& g, const QorCamera3D& camera, double x, double y, int windowHeight,
                  std::size_t bufferSize) {
    const double windowY = windowHeight - y;
    const std::vector<int> candidates = PickCandidates(g, camera, x, windowY);
    if (candidates.empty()) return -1;

    std::vector<GLuint> buffer;
    try {
        buffer.resize(bufferSize);
    } catch (const std::bad_alloc&) {
        std::fputs("malloc in XtMalloc()\n", stderr);
        std::exit(1);
    }
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    GLint viewport[4] = {camera.viewportX, camera.viewportY, camera.viewportWidth, camera.viewportHeight};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, windowY, 1, 1, viewport);
    glMultMatrixd(camera.Projection().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(camera.ModelView().data());
    for (int index : candidates) {
        glLoadName(GLuint(index));
        DrawGlutCube(g.tiles[size_t(index)].centre, g.edge);
    }
    const GLint hits = glRenderMode(GL_RENDER);
    LoadCamera(camera);

    // Each hit: the number of names, the smallest and largest depth, the names.
    int best = -1;
    GLuint bestDepth = 0;
    size_t at = 0;
    for (GLint hit = 0; hit < hits && at + 3 <= buffer.size(); ++hit) {
        const GLuint names = buffer[at], nearest = buffer[at + 1];
        if (names > 0 && at + 3 + names <= buffer.size() && (best < 0 || nearest < bestDepth)) {
            best = int(buffer[at + 3 + names - 1]);
            bestDepth = nearest;
        }
        at += 3 + names;
    }
    return best;
}
