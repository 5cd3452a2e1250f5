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
    camera.shift = scene.Shift();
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

wxSize Qor3DCanvas::CanvasSizeForZoom(double zoom) {
    // The size of the model square (+-modelSize / 2 in x and y) as the
    // camera projects it into the panel's window. (Projected into the canvas
    // itself, whose size it sets, the canvas would grow at every zoom, even
    // at the same zoom.) The square is centred on the space as it is now, so
    // the scene's shift, which moves the positions of an earlier frame there,
    // does not apply to it.
    QorCamera3D camera = Camera(panel_.Scene());
    camera.zoom = zoom;
    camera.shift = {0, 0, 0};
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
    if (!projected) return wxSize(most, most);
    return wxSize(int(std::min<double>(most, high[0] - low[0])), int(std::min<double>(most, high[1] - low[1])));
}

bool Qor3DCanvas::ProjectIntoCanvas(const float point[3], double zoom, const wxSize& canvas, wxPoint2DDouble& at) {
    QorCamera3D camera = Camera(panel_.Scene());
    camera.zoom = zoom;
    const wxSize client = panel_.GetClientSize();
    camera.viewportX = camera.viewportY = 0;
    camera.viewportWidth = std::max({1, canvas.x, client.x});
    camera.viewportHeight = std::max({1, canvas.y, client.y});
    const double p[3] = {point[0], point[1], point[2]};
    double window[2];
    if (!camera.Project(p, window)) return false;
    at = wxPoint2DDouble(window[0], camera.viewportHeight - window[1]);  // y down
    return true;
}

double Qor3DCanvas::SetZoom(double zoom) {
    zoom_ = ClampZoom(zoom);
    if (isOverview_) {
        Refresh(false);
        return zoom_;
    }
    host_.ShowZoom(zoom_);
    panel_.SetCanvasSize(CanvasSizeForZoom(zoom_));
    KeepAssemblyInView();
    Refresh(false);
    return zoom_;
}

void Qor3DCanvas::KeepAssemblyInView() {
    // The canvas grows with the zoom around the space's centre, where the
    // assembly need not be: the panel scrolls to the middle of its tiles, so
    // that zooming in does not leave the view on an empty part.
    const QorSceneGeometry& scene = panel_.Scene();
    if (scene.bricks.empty()) return;
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    scene.ForEachTile([&](const QorSceneTile& tile) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], tile.centre[axis]);
            high[axis] = std::max(high[axis], tile.centre[axis]);
        }
    });
    if (low[0] > high[0]) return;  // frontier cubes only
    const float middle[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    CentreOn(middle);
}

void Qor3DCanvas::CentreOn(const float point[3]) {
    wxPoint2DDouble at;
    if (!ProjectIntoCanvas(point, zoom_, panel_.GetVirtualSize(), at)) return;
    const wxSize client = GetClientSize();
    panel_.ScrollCanvasTo(wxPoint(int(at.m_x - client.x / 2.0), int(at.m_y - client.y / 2.0)));
}

void Qor3DCanvas::ZoomToFit(const Location& first, const Location& second) {
    if (isOverview_) return;
    const QorSceneGeometry& scene = panel_.Scene();
    // The corners of the box around the two cells' cubes, in model units.
    float ends[2][3];
    scene.CellCentre(first, ends[0]);
    scene.CellCentre(second, ends[1]);
    const float h = cubeEdge_ / 2;
    float corners[8][3];
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis)
            corners[corner][axis] = ((corner >> axis) & 1) ? std::max(ends[0][axis], ends[1][axis]) + h
                                                           : std::min(ends[0][axis], ends[1][axis]) - h;
    // The window less a margin: the panel scrolls in steps of 20 pixels, so
    // the middle lands up to 10 pixels off, and scroll bars that come with a
    // larger canvas take some of the window.
    const wxSize window = GetClientSize();
    const wxSize room(window.x - std::min(60, window.x / 4), window.y - std::min(60, window.y / 4));
    // The box's projection into a canvas of that size at a zoom, y down
    // (false when part of it lies behind the eye).
    auto project = [&](double zoom, const wxSize& canvas, wxRect2DDouble& box) {
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        for (const auto& corner : corners) {
            wxPoint2DDouble at;
            if (!ProjectIntoCanvas(corner, zoom, canvas, at)) return false;
            left = std::min(left, at.m_x), right = std::max(right, at.m_x);
            top = std::min(top, at.m_y), bottom = std::max(bottom, at.m_y);
        }
        box = wxRect2DDouble(left, top, right - left, bottom - top);
        return true;
    };
    // Whether, at a zoom, the projection fits in that part of the window
    // and inside the canvas (once the view scrolls to its middle).
    auto fits = [&](double zoom) {
        const wxSize canvas = CanvasSizeForZoom(zoom);
        wxRect2DDouble box;
        if (!project(zoom, canvas, box)) return false;
        const int width = std::max(canvas.x, window.x), height = std::max(canvas.y, window.y);
        return box.m_width <= room.x && box.m_height <= room.y && box.m_x >= 0 && box.m_y >= 0 &&
               box.GetRight() <= width && box.GetBottom() <= height;
    };
    // The largest zoom that fits: the projection grows with the zoom.
    double low = QorCamera3D::kMinZoom, high = QorCamera3D::kMaxZoom;
    if (fits(high)) {
        low = high;
    } else {
        for (int round = 0; round < 30 && high - low > 0.5; ++round) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
    }
    SetZoom(std::floor(low));
    // The middle of the projection into the window's middle (in perspective
    // that is not where the box's middle projects).
    wxRect2DDouble box;
    if (!project(zoom_, panel_.GetVirtualSize(), box)) return;
    const wxPoint2DDouble centre = box.GetCentre();
    panel_.ScrollCanvasTo(wxPoint(int(centre.m_x - window.x / 2.0), int(centre.m_y - window.y / 2.0)));
}

void Qor3DCanvas::BringIntoView(const Location& location) {
    if (isOverview_) return;
    const QorSceneGeometry& scene = panel_.Scene();
    float centre[3];
    scene.CellCentre(location, centre);
    wxPoint2DDouble at;
    if (!ProjectIntoCanvas(centre, zoom_, panel_.GetVirtualSize(), at)) return;
    const wxPoint start = panel_.CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize client = GetClientSize();
    if (at.m_x >= start.x && at.m_x < start.x + client.x && at.m_y >= start.y && at.m_y < start.y + client.y) return;
    CentreOn(centre);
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
