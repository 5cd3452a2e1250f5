/*
 * Draws three axis lines and their letters in a small OpenGL canvas, turned by a stored rotation.
 * The window passes on the view and rotation, each change only queues a repaint, and the drawing
 * happens in Render. Painting and reading back share Render, which makes the context on first use
 * and sets its state once. Until a view is set and reports itself initialised, nothing is drawn.
 */
#include "AxesWin3D.h"

#include "OGLCanvas.h"
#include "QorContext.h"
#include "SceneRenderer3D.h"
#include "View3DControls.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <vector>

Qor3DAxesCanvas::Qor3DAxesCanvas(wxWindow* parent, const wxSize& size)
    : wxGLCanvas(parent, QorOGLCanvas::DisplayAttributes(), wxID_ANY, wxDefaultPosition, size,
                 wxFULL_REPAINT_ON_RESIZE, "Qor3DAxesCanvas") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Qor3DAxesCanvas::OnPaint, this);
}

Qor3DAxesCanvas::~Qor3DAxesCanvas() = default;

void Qor3DAxesCanvas::SetRotation(const QorQuaternion& rotation) {
    rotation_ = rotation;
    Refresh(false);
}

// Returns false without drawing while the view, the screen or the context is not ready, so callers
// must not read pixels then.
bool Qor3DAxesCanvas::Render(bool swap) {
    if (!view_ || !view_->IsInitialised() || !IsShownOnScreen()) return false;
    if (!context_) {
        context_ = std::make_unique<wxGLContext>(this);
        if (!context_->IsOK()) {
            // Dropping the failed context lets the next paint try again.
            context_.reset();
            return false;
        }
    }
    if (!SetCurrent(*context_)) return false;
    if (needsSetUp_) {
        // The state set here belongs to the context, which is kept once made, so one pass is
        // enough.
        needsSetUp_ = false;
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT, GL_FILL);
        glFrontFace(GL_CCW);
        const GLfloat ambient[4] = {1, 1, 1, 1}, diffuse[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        GLfloat range[2] = {1, 1}, granularity = 0;
        glGetFloatv(GL_LINE_WIDTH_RANGE, range);
        glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
        // Ten steps above the thinnest line: a range from 1 with granularity 0.125 gives 2.25.
        lineWidth_ = range[0] + 10 * granularity;
        glLineWidth(lineWidth_);
        EnsureGlutInitialised();
    }
    const wxSize size = GetClientSize();
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(std::max(1, size.x)) / std::max(1, size.y), 1, 425);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 2, 0, 0, -1, 0, 1, 0);

    const wxColour background =
        QorContext::Exists() ? QorContext::Get().BackgroundColour() : wxColour(0xF3, 0xF7, 0x7D);
    glClearColor(background.Red() / 255.0f, background.Green() / 255.0f, background.Blue() / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float rotation[16];
    RotationMatrix(rotation_, rotation);
    glMultMatrixf(rotation);
    // Applied to points before the rotation, so the axes turn about (0.3, 0.3, 0.3), halfway to
    // the letters, rather than about their common corner.
    glTranslatef(-0.3f, -0.3f, -0.3f);

    const wxColour text = QorContext::Exists() ? QorContext::Get().DefaultTextColour() : *wxBLACK;
    glColor3ub(text.Red(), text.Green(), text.Blue());
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 0.5f);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0.5f, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0.5f, 0, 0);
    glEnd();
    const struct {
        float at[3];
        char letter;
    } letters[3] = {{{0, 0, 0.6f}, 'Z'}, {{0, 0.6f, 0}, 'Y'}, {{0.6f, 0, 0}, 'X'}};
    for (const auto& letter : letters) {
        // The raster position takes on the current colour, so the text colour must be set before
        // this.
        glRasterPos3fv(letter.at);
        glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_10, letter.letter);
    }
    glFlush();
    if (swap) SwapBuffers();
    return true;
}

void Qor3DAxesCanvas::OnPaint(wxPaintEvent&) {
    // The paint DC must exist even when Render draws nothing, or some platforms keep sending paint
    // events.
    wxPaintDC dc(this);
    Render(true);
}

wxImage Qor3DAxesCanvas::RenderToImage() {
    if (!Render(false)) return wxImage();
    const wxSize size = GetClientSize();
    std::vector<unsigned char> pixels(size_t(size.x) * size.y * 3);
    // Rows are packed without padding to match the buffer: at width 5 a row is 15 bytes, where the
    // default alignment would write 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(size.x, size.y);
    const size_t row = size_t(size.x) * 3;
    // OpenGL's rows start at the bottom: at height 200, image row 0 comes from row 199.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.data() + size_t(size.y - 1 - y) * row, row, image.GetData() + size_t(y) * row);
    return image;
}

Qor3DAxesWin::Qor3DAxesWin(wxWindow* parent, QorViewHost& host, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, size, 0), QorDockableWin(&host, kMenuItemId) {
    // The parent window deletes the canvas. It is made before the size handler is bound, because
    // OnSize uses it.
    canvas_ = new Qor3DAxesCanvas(this, GetClientSize());
    Bind(wxEVT_SIZE, &Qor3DAxesWin::OnSize, this);
}

void Qor3DAxesWin::SetView(QorView3DControls* view) {
    canvas_->SetView(view);
    if (view) canvas_->SetRotation(view->Rotation());
    canvas_->Refresh(false);
}

void Qor3DAxesWin::OnSize(wxSizeEvent& event) {
    event.Skip();
    canvas_->SetSize(GetClientSize());
    canvas_->Refresh(false);
}
