// The three-dimensional canvas: OpenGL set-up, the camera, painting and the
// canvas size that follows the zoom. Keys, the mouse and picking are in
// Canvas3DInput.cpp.
#include "Canvas3D.h"

#include "BuiltInFont.h"
#include "Panel3D.h"
#include "QorContext.h"
#include "SceneRenderer3D.h"
#include "TextureFontGL.h"
#include "ViewHost.h"

#include <wx/dcclient.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
QorColour ToColour(const wxColour& colour) { return QorColour::Rgb(colour.Red(), colour.Green(), colour.Blue()); }
}  // namespace

Qor3DCanvas::Qor3DCanvas(wxWindow* parent, Qor3DPanel& panel, QorViewHost& host, bool overview, const wxString& name,
                         const wxSize& size)
    : QorOGLCanvas(parent, name, size), panel_(panel), host_(host), isOverview_(overview) {
    // The outline colour is looked up by its name, as the settings' colours are.
    outlineColour_ = ColourFromText("Grey");
    if (!outlineColour_.IsSet()) outlineColour_ = QorColour::Rgb(128, 128, 128);
    Bind(wxEVT_PAINT, &Qor3DCanvas::OnPaint, this);
    Bind(wxEVT_CHAR, &Qor3DCanvas::OnChar, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
          wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &Qor3DCanvas::OnMouse, this);
}

Qor3DCanvas::~Qor3DCanvas() = default;

void Qor3DCanvas::SetUp() {
    needsSetUp_ = false;
    TextureFontLoad load = LoadTextureFont(QorBuiltInFont(), QorBuiltInFontSize());
    if (!load.font) {
        std::fputs("Failure loading txf data\n", stderr);
        std::exit(1);
    }
    font_ = std::move(*load.font);
    lineWidth_ = SetUpSceneState(!isOverview_);
}

QorCamera3D Qor3DCanvas::Camera(const QorSceneGeometry& scene) const {
    QorCamera3D camera;
    camera.modelSize = ModelSize(scene.extent[0], scene.extent[1], scene.extent[2], cubeEdge_);
    // An overview turns with the main view but keeps its own zoom.
    const Qor3DCanvas* source = isOverview_ ? panel_.Canvas() : this;
    camera.rotation = source ? source->Rotation() : rotation_;
    camera.zoom = zoom_;
    camera.orthographic = orthographic;
    const wxSize client = GetClientSize();
    if (isOverview_) {
        camera.viewportWidth = std::max(1, client.x);
        camera.viewportHeight = std::max(1, client.y);
        return camera;
    }
    // The main canvas is as large as the panel's virtual size; the window
    // shows the part of it the panel has scrolled to.
    const wxSize canvas = panel_.GetVirtualSize();
    const wxPoint start = panel_.CalcUnscrolledPosition(wxPoint(0, 0));
    camera.viewportWidth = std::max({1, canvas.x, client.x});
    camera.viewportHeight = std::max({1, canvas.y, client.y});
    camera.viewportX = -start.x;
    camera.viewportY = -(camera.viewportHeight - start.y - client.y);
    return camera;
}

void Qor3DCanvas::Render(bool swap) {
    if (!MakeCurrent()) return;
    if (!isOverview_ && GetSize() != panel_.GetClientSize()) {
        Qor3DPanel* panel = &panel_;
        panel_.CallAfter([panel] { panel->FitCanvasWindow(); });
    }
    if (needsSetUp_) SetUp();
    const wxColour background =
        QorContext::Exists() ? QorContext::Get().BackgroundColour() : wxColour(0xF3, 0xF7, 0x7D);
    glClearColor(background.Red() / 255.0f, background.Green() / 255.0f, background.Blue() / 255.0f, 1.0f);

    const QorSceneGeometry& scene = panel_.Scene();
    QorSceneLook look;
    look.mainCanvas = !isOverview_;
    look.showFrontier = panel_.showFrontier;
    look.labels = !isOverview_ && showLabels && font_;
    if (look.labels) {
        EstablishFontTexture(*font_, 1, true);
        // Set once the font's texture is bound, so that it applies to it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        look.font = &*font_;
    }
    look.textColour = QorContext::Exists() ? ToColour(QorContext::Get().DefaultTextColour()) : QorColour::Rgb(0, 0, 0);
    look.outlineColour = outlineColour_;
    if (!isOverview_) {
        look.selected = scene.TileAt(panel_.pinned);
        look.mouseOver = scene.TileAt(panel_.mouseOver);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const QorCamera3D camera = Camera(scene);
    LoadCamera(camera);
    DrawScene(scene, look, camera);
    DrawOverlay();
    glFlush();
    if (swap) SwapBuffers();

    // Unless a selected cube holds it, the "Tile Type" window shows the cube
    // under the pointer.
    if (!isOverview_ && !look.selected) host_.ShowLocationInTileTypeWindow(panel_.mouseOver);
}

void Qor3DCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Render(true);
}

wxImage Qor3DCanvas::RenderToImage() {
    if (!MakeCurrent()) return wxImage();
    Render(false);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxImage();
    std::vector<unsigned char> pixels(size_t(size.x) * size.y * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(size.x, size.y);
    unsigned char* out = image.GetData();
    const size_t row = size_t(size.x) * 3;
    for (int y = 0; y < size.y; ++y)  // OpenGL's rows start at the bottom
        std::copy_n(pixels.data() + size_t(size.y - 1 - y) * row, row, out + size_t(y) * row);
    return image;
}

double Qor3DCanvas::SetZoom(double zoom) {
    zoom_ = ClampZoom(zoom);
    if (isOverview_) {
        Refresh(false);
        return zoom_;
    }
    host_.ShowZoom(zoom_);
    // The canvas takes the size of the model square (+-modelSize / 2 in x and
    // y) as the camera projects it into the panel's window. (Projected into
    // the canvas itself, whose size it sets, the canvas would grow at every
    // zoom, even at the same zoom.)
    QorCamera3D camera = Camera(panel_.Scene());
    const wxSize client = panel_.GetClientSize();
    camera.viewportX = camera.viewportY = 0;
    camera.viewportWidth = std::max(1, client.x);
    camera.viewportHeight = std::max(1, client.y);
    const double half = camera.modelSize / 2;
    double low[2] = {1e7, 1e7}, high[2] = {0, 0};
    bool projected = true;
    for (int corner = 0; corner < 4 && projected; ++corner) {
        const double point[3] = {(corner & 1) ? half : -half, (corner & 2) ? half : -half, 0};
        double window[2];
        projected = camera.Project(point, window);
        for (int axis = 0; axis < 2 && projected; ++axis) {
            low[axis] = std::min(low[axis], window[axis]);
            high[axis] = std::max(high[axis], window[axis]);
        }
    }
    const int most = Qor3DPanel::kMaxCanvasSide;
    wxSize size(most, most);
    if (projected)
        size = wxSize(int(std::min<double>(most, high[0] - low[0])), int(std::min<double>(most, high[1] - low[1])));
    panel_.SetCanvasSize(size);
    KeepAssemblyInView();
    Refresh(false);
    return zoom_;
}

void Qor3DCanvas::KeepAssemblyInView() {
    // The canvas grows with the zoom around the space's centre, where the
    // assembly need not be: the panel scrolls to the middle of its tiles, so
    // that zooming in does not leave the view on an empty part.
    const QorSceneGeometry& scene = panel_.Scene();
    if (scene.tiles.empty()) return;
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const QorSceneTile& tile : scene.tiles)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min<double>(low[axis], tile.centre[axis]);
            high[axis] = std::max<double>(high[axis], tile.centre[axis]);
        }
    const double middle[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    QorCamera3D camera = Camera(scene);
    camera.viewportX = camera.viewportY = 0;  // canvas coordinates, not the window's
    double window[2];
    if (!camera.Project(middle, window)) return;
    const wxSize client = GetClientSize();
    panel_.ScrollCanvasTo(wxPoint(int(window[0] - client.x / 2.0), int(camera.viewportHeight - window[1] - client.y / 2.0)));
}

void Qor3DCanvas::ResetView() {
    SetZoom(100);
    rotation_ = QorQuaternion{};
    RotationChanged();
    Refresh(false);
}

void Qor3DCanvas::RotationChanged() {
    if (isOverview_) return;
    host_.OnViewRotated(rotation_);
    panel_.RefreshFollowers();
}
