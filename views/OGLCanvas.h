// The base of the OpenGL canvases of the three-dimensional view: the display
// attributes they share, an OpenGL context of their own made lazily, and the
// operations the view offers on any of its canvases (keys, zoom, reset).
#pragma once
#include "Keys3D.h"

#include <wx/glcanvas.h>

#include <memory>

class QorOGLCanvas : public wxGLCanvas {
public:
    QorOGLCanvas(wxWindow* parent, const wxString& name, const wxSize& size = wxDefaultSize);
    ~QorOGLCanvas() override;

    // Applies a key; false for a key the canvas does not use.
    virtual bool OnKey(const QorKeyPress& key);
    // Sets the zoom (percent) and returns the zoom set.
    virtual double SetZoom(double zoom);
    virtual double GetZoom() const;
    // True once the first paint has set up OpenGL.
    virtual bool IsInitialised() const;
    // The start picture: zoom 100 and no rotation.
    virtual void ResetView();

    // RGBA, double buffered, with a 24-bit depth buffer: labels drawn with a
    // polygon offset of one unit win the depth test against their face only
    // with that precision.
    static wxGLAttributes DisplayAttributes();

protected:
    // Makes this canvas's context current, creating it on first use; false
    // while the window cannot draw yet (not shown).
    bool MakeCurrent();

private:
    std::unique_ptr<wxGLContext> context_;
};
