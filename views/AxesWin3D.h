// The "Axes" window of three-dimensional mode: a small canvas that shows the
// x, y and z axes turned as the main view is turned, each with its letter.
#pragma once
#include "DockableWin.h"
#include "Rotation3D.h"

#include <wx/glcanvas.h>
#include <wx/scrolwin.h>

#include <memory>

class QorView3DControls;

class Qor3DAxesCanvas : public wxGLCanvas {
public:
    Qor3DAxesCanvas(wxWindow* parent, const wxSize& size);
    ~Qor3DAxesCanvas() override;

    // The view whose rotation it shows; it paints only while it has one and
    // that view's canvas has set up OpenGL.
    void SetView(QorView3DControls* view) { view_ = view; }
    QorView3DControls* View() const { return view_; }
    void SetRotation(const QorQuaternion& rotation);
    QorQuaternion Rotation() const { return rotation_; }
    // Paints into the back buffer and reads it back (tests); invalid while it
    // cannot paint.
    wxImage RenderToImage();

private:
    bool Render(bool swap);
    void OnPaint(wxPaintEvent& event);

    std::unique_ptr<wxGLContext> context_;
    bool needsSetUp_ = true;
    float lineWidth_ = 1;
    QorView3DControls* view_ = nullptr;
    QorQuaternion rotation_;
};

class Qor3DAxesWin : public wxScrolledWindow, public QorDockableWin {
public:
    static constexpr int kMenuItemId = 2196;

    Qor3DAxesWin(wxWindow* parent, QorViewHost& host, const wxSize& size = wxSize(200, 200));
    Qor3DAxesCanvas* Canvas() { return canvas_; }
    // The three-dimensional view it follows, or null (two-dimensional mode).
    void SetView(QorView3DControls* view);
    void SetRotation(const QorQuaternion& rotation) { canvas_->SetRotation(rotation); }

private:
    void OnSize(wxSizeEvent& event);
    Qor3DAxesCanvas* canvas_;
};
