#include "OGLCanvas.h"

QorOGLCanvas::QorOGLCanvas(wxWindow* parent, const wxString& name, const wxSize& size)
    : wxGLCanvas(parent, DisplayAttributes(), wxID_ANY, wxDefaultPosition, size,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name) {
    // OpenGL paints every pixel; the toolkit must not erase the window first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

QorOGLCanvas::~QorOGLCanvas() = default;

bool QorOGLCanvas::OnKey(const QorKeyPress&) { return false; }
double QorOGLCanvas::SetZoom(double zoom) { return zoom; }
double QorOGLCanvas::GetZoom() const { return 100; }
bool QorOGLCanvas::IsInitialised() const { return false; }
void QorOGLCanvas::ResetView() {}

wxGLAttributes QorOGLCanvas::DisplayAttributes() {
    wxGLAttributes attributes;
    // A stencil buffer is asked for, though unused, because depth buffers of
    // 24 bits come with one: without, the toolkit may choose 32 bits.
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
    return attributes;
}

bool QorOGLCanvas::MakeCurrent() {
    if (!IsShownOnScreen()) return false;
    if (!context_) {
        context_ = std::make_unique<wxGLContext>(this);
        if (!context_->IsOK()) {
            context_.reset();
            return false;
        }
    }
    return SetCurrent(*context_);
}
