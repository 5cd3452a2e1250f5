/*
 * Shows the main panel's scene a second time in a small window, with a frame around the part the
 * panel shows, and turns clicks into scrolling of that panel. The scroll position is read from the
 * panel at each use, and no copy is kept here. The panel repaints this window as one of its
 * followers, the window passes that on to its canvas, and a click scrolls and refreshes the panel,
 * which moves the frame.
 */
#include "OverviewWin3D.h"

#include "Panel3D.h"

#include <GL/gl.h>

Qor3DOVCanvas::Qor3DOVCanvas(wxWindow* parent, Qor3DPanel& mainPanel, QorViewHost& host, const wxSize& size)
    : Qor3DCanvas(parent, mainPanel, host, true, "Qor3DOVCanvas", size) {
    Bind(wxEVT_LEFT_UP, &Qor3DOVCanvas::OnLeftUp, this);
}

// Scales the scroll position by this canvas's size over the main canvas's. With 200 pixels here, a
// main canvas of 1000, a client width of 500 and a start of 250, the frame runs from 50 to 150.
wxRect Qor3DOVCanvas::ViewportFrame() const {
    const wxSize client = panel_.GetClientSize();
    const wxSize canvas = panel_.GetVirtualSize();
    if (canvas.x <= 0 || canvas.y <= 0 || (client.x >= canvas.x && client.y >= canvas.y)) return wxRect();
    const wxPoint start = panel_.CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize own = GetClientSize();
    const int left = int(double(own.x) * start.x / canvas.x);
    const int right = int(double(own.x) * (start.x + client.x) / canvas.x);
    const int top = int(double(own.y) * start.y / canvas.y);
    const int bottom = int(double(own.y) * (start.y + client.y) / canvas.y);
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

void Qor3DOVCanvas::DrawOverlay() {
    const wxRect frame = ViewportFrame();
    if (frame.IsEmpty()) return;
    const wxSize own = GetClientSize();
    // In window coordinates, y up, over everything.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, own.x, 0, own.y, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, own.x, own.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor3ub(0, 0, 255);
    glBegin(GL_LINE_LOOP);
    const float x0 = frame.GetLeft() + 0.5f, x1 = frame.GetRight() + 0.5f;
    // The frame counts rows downwards and the projection upwards, so bottom and top swap. In a
    // window 200 high, row 149 becomes 200 - 149 - 0.5 = 50.5, the middle of its pixel.
    const float y0 = own.y - frame.GetBottom() - 0.5f, y1 = own.y - frame.GetTop() - 0.5f;
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void Qor3DOVCanvas::ScrollMainTo(int x, int y) {
    const wxSize own = GetClientSize();
    const wxSize client = panel_.GetClientSize();
    const wxSize canvas = panel_.GetVirtualSize();
    if (own.x <= 0 || own.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return;
    // The clicked fraction, less half the fraction the panel shows.
    const double fx = double(x) / own.x - double(client.x) / canvas.x / 2;
    const double fy = double(y) / own.y - double(client.y) / canvas.y / 2;
    int unitX = 1, unitY = 1;
    panel_.GetScrollPixelsPerUnit(&unitX, &unitY);
    // Scroll() takes scroll units, not pixels: a start of 250 with units of 20 gives 12, which is
    // pixel 240. A click near the left or top edge gives a negative start, held at 0.
    panel_.Scroll(std::max(0, int(fx * canvas.x)) / std::max(1, unitX),
                  std::max(0, int(fy * canvas.y)) / std::max(1, unitY));
    panel_.Refresh(false);
}

void Qor3DOVCanvas::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    ScrollMainTo(event.GetPosition().x, event.GetPosition().y);
}

Qor3DOverviewWin::Qor3DOverviewWin(wxWindow* parent, QorViewHost& host, Qor3DPanel& mainPanel,
                                   const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, position, size, 0), QorDockableWin(&host, kMenuItemId) {
    canvas_ = new Qor3DOVCanvas(this, mainPanel, host, GetClientSize());
    // The panel keeps followers by weak reference, so this window need not sign off when it is
    // destroyed.
    mainPanel.AddFollower(this);
    Bind(wxEVT_SIZE, &Qor3DOverviewWin::OnSize, this);
}

void Qor3DOverviewWin::Refresh(bool eraseBackground, const wxRect* rect) {
    wxScrolledWindow::Refresh(eraseBackground, rect);
    if (canvas_) canvas_->Refresh(false);
}

void Qor3DOverviewWin::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The canvas fills the window.
    canvas_->SetSize(GetClientSize());
    canvas_->Refresh(false);
}
