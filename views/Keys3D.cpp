/*
 * Maps one key press to an action and leaves applying it to the caller; an unknown key gives the
 * command None.
 */
#include "Keys3D.h"

#include <cmath>

namespace {
constexpr double kZoomStep = 25;
constexpr float kTurn = float(M_PI / 18);  // 10 degrees
}  // namespace

QorKeyAction KeyAction3D(const QorKeyPress& key) {
    QorKeyAction action;
    char32_t c = key.character;
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    switch (c) {
    case '+':
        action.command = QorKeyCommand::Zoom;
        action.zoomChange = kZoomStep;
        break;
    case '-':
        action.command = QorKeyCommand::Zoom;
        action.zoomChange = -kZoomStep;
        break;
    case 'R': action.command = QorKeyCommand::ResetRotation; break;
    case 'X':
    case 'Y':
    case 'Z':
        action.command = QorKeyCommand::Turn;
        // The three letters are consecutive, so the difference is the axis index: 'Z' gives 2. A
        // multiplier of 3 turns 30 degrees.
        action.axis[c - 'X'] = key.shift ? 1.0f : -1.0f;
        action.angle = kTurn * float(key.multiplier);
        break;
    default: break;
    }
    return action;
}
