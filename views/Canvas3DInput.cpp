// The three-dimensional canvas's input: keys, the trackball and zoom drags,
// and picking the cube under the pointer.
#include "Canvas3D.h"

#include "Panel3D.h"
#include "ScenePick3D.h"
#include "ViewHost.h"

// False comes back for a key that maps to no command, which lets OnChar pass the event on. The
// other commands, zoom included, end in RotationChanged and a repaint.
bool Qor3DCanvas::OnKey(const QorKeyPress& key) {
    const QorKeyAction action = KeyAction3D(key);
    switch (action.command) {
    case QorKeyCommand::Zoom: SetZoom(zoom_ + action.zoomChange); break;
    case QorKeyCommand::ResetRotation: rotation_ = QorQuaternion{}; break;
    case QorKeyCommand::Turn: rotation_ = composer_.Compose(rotation_, AxisAngleRotation(action.axis, action.angle)); break;
    case QorKeyCommand::None: return false;
    }
    RotationChanged();
    Refresh(false);
    return true;
}

void Qor3DCanvas::OnChar(wxKeyEvent& event) {
    const wxChar character = event.GetUnicodeKey();
    char32_t typed = character != WXK_NONE ? char32_t(character) : 0;
    const int code = event.GetKeyCode();
    // The keypad's plus and minus become the characters that the zoom keys use, so KeyAction3D
    // sees one form of them.
    if (code == WXK_NUMPAD_ADD || code == WXK_ADD) typed = '+';
    if (code == WXK_NUMPAD_SUBTRACT || code == WXK_SUBTRACT) typed = '-';
    if (!OnKey(QorKeyPress{typed, event.ShiftDown(), 1})) event.Skip();
}

void Qor3DCanvas::OnMouse(wxMouseEvent& event) {
    if (isOverview_) {
        event.Skip();
        return;
    }
    const wxSize client = GetClientSize();
    // At least 1, since the pointer formulas below divide by both sizes.
    const float w = float(std::max(1, client.x)), h = float(std::max(1, client.y));
    const wxPoint at = event.GetPosition();
    if (event.Dragging() && event.LeftIsDown()) {
        // Trackball: the previous and the current pointer in [-1, 1], y up.
        const QorQuaternion turn = TrackballRotation((2 * lastPointer_.x - w) / w, (h - 2 * lastPointer_.y) / h,
                                                     (2 * at.x - w) / w, (h - 2 * at.y) / h);
        rotation_ = composer_.Compose(rotation_, turn);
        RotationChanged();
        Refresh(false);
    } else if (event.Dragging() && event.RightIsDown()) {
        // The pointer's upward travel, in half window heights, is added to the zoom. In a window
        // 400 pixels high, a drag from y = 300 to y = 200 adds 0 - (-0.5) = 0.5.
        SetZoom(zoom_ + (h - 2 * at.y) / h - (h - 2 * lastPointer_.y) / h);
        RotationChanged();
        Refresh(false);
    } else if (event.LeftDown()) {
        SetFocus();
        PickAt(at, PickMode::Press);
    } else if (event.LeftDClick()) {
        PickAt(at, PickMode::Select);
        Refresh(false);
    } else if (panel_.processMouseOver) {
        PickAt(at, PickMode::Hover);
        Refresh(false);
    }
    event.Skip();
    // Kept after plain moves and clicks too, so that a drag's first step is measured from where
    // the pointer last was and does not jump.
    lastPointer_ = at;
    host_.RefreshStatusLine();
}

void Qor3DCanvas::PickAt(const wxPoint& point, PickMode mode) {
    if (isOverview_) return;
    const QorSceneGeometry& scene = panel_.Scene();
    const QorScenePick pick = PickSceneTile(scene, Camera(scene), point.x, point.y, GetClientSize().y);
    if (!pick.tile) {
        panel_.mouseOver = Location();
        // The window keeps a selected location; it shows none otherwise.
        if (panel_.pinned.AnyUnset()) host_.ShowLocationInTileTypeWindow(Location());
        return;
    }
    const Location at = pick.tile->at;
    panel_.mouseOver = at;
    if (mode == PickMode::Select) {
        panel_.pinned = at;
        host_.SelectLocationInTileTypeWindow(at);
    } else if (mode == PickMode::Press && at == panel_.pinned) {
        // A double click begins with an ordinary press, so double-clicking the selected cube
        // clears the selection here and then sets it again through PickMode::Select.
        panel_.pinned = Location();
    }
}
