// The two-dimensional tile view's input: keys, the wheel, the mouse (mouse-over,
// pinning, panning, middle-button zoom, the right-click seed list) and the
// rectangle selection of frontier locations.
#include "TilePanel.h"

#include "Environment.h"
#include "PixelMath.h"
#include "QorContext.h"
#include "RightClickWin.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>
#include <mutex>

// ---------------------------------------------------------------- keyboard and mouse

void QorTilePanel::OnKeyDown(wxKeyEvent& event) {
    // Any key counts as the user taking over the view, even one passed on below. Were centred
    // kept, OnSize would later scroll back to the old location.
    centred = Location();
    int code = event.GetKeyCode();
    wxChar character = event.GetUnicodeKey();
    if (code == '+' || character == '+' || code == WXK_ADD || code == WXK_NUMPAD_ADD) {
        // With an unset location SetZoom holds the middle of the view in place instead of a cell
        // under the pointer.
        SetZoom(ZoomedIn(), Location(), false);
    } else if (code == '-' || character == '-' || code == WXK_SUBTRACT || code == WXK_NUMPAD_SUBTRACT) {
        if (ZoomedOut() > 0) SetZoom(ZoomedOut(), Location(), false);
    } else if (code == 'R' || character == 'R' || character == 'r') {
        Refresh();
    } else if (code == WXK_ESCAPE && rightClickWin && rightClickWin->IsShown()) {
        rightClickWin->Dismiss();
    } else {
        event.Skip();
    }
}

// Turns the wheel's rotation into whole notches, finds the location under the pointer and lets
// SetZoom scroll so that this location stays under it.
void QorTilePanel::OnWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    // Whole notches, towards zero; the toolkit reports 120 units a notch.
    int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    int notches = event.GetWheelRotation() / delta;
    // A rotation of 60 at 120 units a notch gives 0 and changes nothing, not even centred; -250
    // gives -2.
    if (notches == 0) return;
    centred = Location();
    wxPoint client = event.GetPosition();
    // An event from another window carries that window's client coordinates, so the position goes
    // through screen coordinates into this view's.
    if (auto* source = dynamic_cast<wxWindow*>(event.GetEventObject()); source && source != this)
        client = ScreenToClient(source->ClientToScreen(client));
    // If this comes back unset, SetZoom ignores the request to keep it under the pointer and holds
    // the middle of the view.
    Location under = MouseLocation(client, false);
    // Each notch 45 % from one pixel a tile up (going out stops at one pixel
    // a tile); below it each notch halves or doubles.
    const double next = zoom > 1 ? std::max(1.0, zoom + zoom * zoomFactor * notches) : std::ldexp(zoom, notches);
    // From 100, one notch in asks for 145, and three out give 100 - 135, raised to 1. A zoom of
    // exactly 1 takes the other branch, so one notch out gives 0.5.
    SetZoom(next, under, true);
}

void QorTilePanel::OnMouse(wxMouseEvent& event) { HandleMouse(event); }

// Compares addresses, not cursor contents, and keeps the pointer. Callers must therefore pass a
// cursor that outlives the call, such as a member or the toolkit's standard cursor, not a
// temporary.
void QorTilePanel::SetShownCursor(const wxCursor& cursor) {
    if (shownCursor == &cursor) return;
    shownCursor = &cursor;
    SetCursor(cursor);
}

// The wheel is handled first, so it zooms in selection mode too; that mode then takes every other
// event. Otherwise an event passes through middle-button zoom, cursor and focus, double click,
// then one branch of press, drag, release or hover, and last the right-click list.
void QorTilePanel::HandleMouse(wxMouseEvent& event) {
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        OnWheel(event);
        return;
    }
    const wxPoint client = event.GetPosition();
    const Location here = MouseLocation(client, false);
    if (selectionMode == 1) {
        HandleSelectionMouse(event, here);
        return;
    }

    if (here.IsSet()) {
        if (event.MiddleDown()) {
            middlePress = client;
        } else if (event.Dragging() && event.MiddleIsDown()) {
            // The counter runs 0 to 4. The drag event that finds it at 0 sets the direction
            // (pointer above the press zooms in); the others put the pointer back on the press
            // point. Zooming happens when it reaches 4, so once in five drag events.
            int before = middleCounter;
            middleCounter = (middleCounter + 1) % middlePeriod;
            if (before == 0)
                middleDirection = client.y < middlePress.y ? 1 : -1;
            else
                WarpPointer(middlePress.x, middlePress.y);
            if (middleCounter == 4) {
                SetZoom(zoom + middleDirection * zoomFactor * zoom, MouseLocation(client, true), true);
                event.Skip();
                host_.RefreshStatusLine();
                return;
            }
        } else if (event.MiddleUp()) {
            middleCounter = 0;
            middleDirection = 0;
        }
    }

    if (panning)
        SetShownCursor(closedHand);
    else if (here.AnyUnset())
        SetShownCursor(*wxSTANDARD_CURSOR);
    else
        SetShownCursor(openHand);

    // A click in the main view gives it the keyboard (its keys zoom, the
    // frame's run keys work from anywhere).
    if (event.ButtonDown()) SetFocus();
    if (event.ButtonDown() || event.Dragging()) centred = Location();
    // A right press hides the list here too and may open it again for the new location at the end.
    if (event.ButtonDown() && rightClickWin && rightClickWin->IsShown()) rightClickWin->Hide();

    if (event.LeftDClick() && here.IsSet()) {
        mouseOver = here;
        // This sets centred again, which the first press of the double click had cleared, so a
        // later resize centres this cell again.
        ScrollToCenter(here);
        event.Skip();
        host_.RefreshStatusLine();
        return;
    }

    bool rightDown = event.RightIsDown() || event.RightDown();
    if (event.LeftDown()) {
        if (pinned.IsSet() && pinned != here) RedrawCells({{pinned, false}});
        pinned = here;
        panning = true;
        // The canvas pixel under the press. With the view at x 200 and a press at 50 it is 250;
        // dragging to 30 scrolls to 220, which keeps that pixel under the pointer.
        panAnchor = GetViewStart() + client;
        SetShownCursor(closedHand);
    } else if (event.Dragging()) {
        // The press that starts a pan also pins its cell, and the first drag event removes that
        // pin, so only a click without movement leaves one.
        if (pinned.IsSet()) RedrawCells({{pinned, false}});
        pinned = Location();
        if (panning) ScrollToPixel(panAnchor.x - client.x, panAnchor.y - client.y);
    } else if (event.LeftUp()) {
        panning = false;
    } else if (!rightDown) {
        if (event.Leaving()) {
            SetShownCursor(*wxSTANDARD_CURSOR);
            if (processMouseOver) RedrawCells({{mouseOver, false}});
            mouseOver = Location();
            if (pinned.AnyUnset()) host_.ShowLocationInTileTypeWindow(mouseOver);
        } else if (processMouseOver && !(rightClickWin && rightClickWin->IsShown())) {
            // The highlighted cell goes last: when the pointer leaves the pinned cell, that cell
            // is listed twice, first plain and then highlighted.
            std::vector<std::pair<Location, bool>> cells;
            if (mouseOver != here) cells.push_back({mouseOver, false});
            mouseOver = here;
            Location shown = pinned.IsSet() ? pinned : mouseOver;
            cells.push_back({shown, true});
            RedrawCells(cells);
            host_.ShowLocationInTileTypeWindow(shown);
        }
    }

    // Uses mouseOver rather than the event's own location, because the hover branch above is
    // skipped while the right button is down.
    if (event.RightDown() && rightClickWin && QorContext::Get().enhancementsEnabled.load() &&
        IsInBounds(mouseOver))
        rightClickWin->Open(mouseOver, client);

    event.Skip();
    host_.RefreshStatusLine();
}

// ---------------------------------------------------------------- rectangle selection

void QorTilePanel::RefreshBandEdges(const wxRect& band) {
    if (band.width <= 0 || band.height <= 0) return;
    // Only strips three pixels wide around the edges are invalidated, not the interior. A band at
    // y 10 of height 20 damages rows 9 to 11 and 28 to 30.
    RefreshRect(wxRect(band.x - 1, band.y - 1, band.width + 2, 3), false);
    RefreshRect(wxRect(band.x - 1, band.GetBottom() - 1, band.width + 2, 3), false);
    RefreshRect(wxRect(band.x - 1, band.y - 1, 3, band.height + 2), false);
    RefreshRect(wxRect(band.GetRight() - 1, band.y - 1, 3, band.height + 2), false);
}

void QorTilePanel::SetRubberBand(const wxRect& band) {
    wxRect old = rubberBand;
    rubberBand = band;
    RefreshBandEdges(old);
    RefreshBandEdges(band);
}

// A press stores its pixel and location, dragging out of that cell shows the band, and the release
// hands the band to SwitchFrontier. Leaving the window cancels all of it, so a new press is needed
// afterwards.
void QorTilePanel::HandleSelectionMouse(wxMouseEvent& event, const Location& here) {
    const wxPoint client = event.GetPosition();
    bool pressed = pressPixel.x != kNoPress;
    if (event.Leaving()) {
        mouseOver = Location();
        SetShownCursor(*wxSTANDARD_CURSOR);
        host_.ShowLocationInTileTypeWindow(mouseOver);
        SetRubberBand(wxRect());
        pressPixel = wxPoint(kNoPress, kNoPress);
        pressLocation = Location();
    } else {
        mouseOver = here;
        host_.ShowLocationInTileTypeWindow(here);
        if (event.LeftDown() || event.RightDown()) {
            pressPixel = client;
            pressLocation = here;
        } else if (event.Dragging() && (event.LeftIsDown() || event.RightIsDown()) && pressed &&
                   here != pressLocation) {
            wxRect band(std::min(pressPixel.x, client.x), std::min(pressPixel.y, client.y),
                        std::abs(client.x - pressPixel.x), std::abs(client.y - pressPixel.y));
            SetRubberBand(band);
        } else if ((event.LeftUp() || event.RightUp()) && pressed) {
            // Copied before the next line clears it. After a click without a drag it is empty, and
            // SwitchFrontier returns at once.
            wxRect band = rubberBand;
            SetRubberBand(wxRect());
            pressPixel = wxPoint(kNoPress, kNoPress);
            pressLocation = Location();
            SetShownCursor(*wxSTANDARD_CURSOR);
            // The right button turns dead locations on, the left turns frontier locations off.
            SwitchFrontier(band, event.RightUp());
        }
    }
    event.Skip();
    host_.RefreshStatusLine();
}

void QorTilePanel::SwitchFrontier(const wxRect& band, bool on) {
    if (band.width <= 0 || band.height <= 0 || tileSize_ <= 0) return;
    // The cells under the band's corners (relative to the range), then only the
    // cells that the band encloses completely: those under the pixels one in
    // from every side (a cell, or below one pixel a cell a block of cells).
    wxPoint start = CalcUnscrolledPosition(wxPoint(0, 0));
    const QorCanvasScale scale = Scale();
    // Canvas y grows downwards while space y grows upwards, so the top left corner is the smallest
    // x and the largest y.
    int64_t originX = std::min(rangeFirst.x, rangeSecond.x);
    int64_t originY = std::max(rangeFirst.y, rangeSecond.y);
    const int64_t px0 = int64_t(band.x) + start.x, px1 = int64_t(band.x) + band.width - 1 + start.x;
    const int64_t py0 = int64_t(band.y) + start.y, py1 = int64_t(band.y) + band.height - 1 + start.y;
    // With cells of 10 pixels from x 0, a band over pixels 15 to 44 touches cells 1 to 4 and
    // selects 2 and 3. A band within one cell gives left greater than right, which matches
    // nothing.
    int64_t left = scale.LastX(px0, originX) + 1;
    int64_t right = scale.FirstX(px1, originX) - 1;
    int64_t top = scale.BottomY(py0, originY) - 1;
    int64_t bottom = scale.TopY(py1, originY) + 1;

    std::vector<Location> changed;
    {
        std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
        QorTileSpace& space = host_.TileSpace();
        auto inside = [&](const Location& l) {
            return l.z == 0 && l.x >= left && l.x <= right && l.y >= bottom && l.y <= top;
        };
        // Matches are collected before any is switched, so that switching cannot disturb the set
        // being walked. Searching and switching share one lock, so the space cannot change in
        // between.
        const QorLocationSet& from = on ? space.Dead() : space.Frontier();
        for (const Location& l : from)
            if (inside(l)) changed.push_back(l);
        for (const Location& l : changed) space.SwitchFrontierLocation(l, on);
        if (!changed.empty()) space.TruncateHistory();
    }
    Refresh();
    if (changed.empty()) return;
    std::string text = "Frontier locations ";
    for (const Location& l : changed) text += LocationText(l, false) + " ";
    text += std::string(" were turned ") + (on ? "on.\n" : "off.\n");
    PostOutputMessage(text, true);
}
