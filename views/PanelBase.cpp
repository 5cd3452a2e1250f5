/*
 * Supplies the plain behaviour of a main view: it stores the display range, passes mouse events on
 * and records the last step drawn, while derived views override what they draw differently.
 */
#include "PanelBase.h"

#include "ViewHost.h"

#include <wx/popupwin.h>

QorPanelBase::QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxString& name)
    : QorPanelBase(parent, host, id, wxDefaultPosition, wxDefaultSize, name) {}

// wxWANTS_CHARS lets the view receive keys such as Tab and Enter, which the toolkit would
// otherwise use for navigation.
QorPanelBase::QorPanelBase(wxWindow* parent, QorViewHost& host, wxWindowID id, const wxPoint& position,
                           const wxSize& size, const wxString& name)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, name), host_(host) {}

bool QorPanelBase::IsClientAreaChild(const wxWindow* child) const {
    return !dynamic_cast<const wxPopupWindow*>(child) && wxScrolledWindow::IsClientAreaChild(child);
}

void QorPanelBase::HandleMouse(wxMouseEvent& event) { event.Skip(); }

wxString QorPanelBase::MouseOverText() const { return wxString(); }

// Neighbourhood ignores the second location, and EntireSpace leaves the stored corners and centre
// untouched.
void QorPanelBase::SetDisplayRange(const Location& first, const Location& second, DisplayMode mode, bool refresh) {
    displayMode = mode;
    if (mode == DisplayMode::Range) {
        rangeFirst = first;
        rangeSecond = second;
    } else if (mode == DisplayMode::Neighbourhood) {
        neighbourhoodCentre = first;
    }
    if (refresh) Refresh();
}

double QorPanelBase::SetZoom(double, const Location&, bool) { return 0; }

void QorPanelBase::SetLastStepDrawn(unsigned step, bool tellHost) {
    // Stored before the host is told, so that a host reading it in OnStepDrawn() finds the new
    // step.
    lastStepDrawn = step;
    if (tellHost) host_.OnStepDrawn(step);
}
