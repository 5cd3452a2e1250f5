// The keys of the three-dimensional view and what each does: "+" and "-"
// zoom by 25 percent, "R" restores the start orientation, "X", "Y" and "Z"
// turn the model about that axis, the positive axis with Shift held and the
// negative one without, by 10 degrees times the key's multiplier (the
// rotation thread's ticks carry 3). Standard C++ only.
#pragma once

// A key as the view receives it: the character it types (either case for
// letters), whether Shift is held, and the multiplier of a turn.
struct QorKeyPress {
    char32_t character = 0;
    bool shift = false;
    int multiplier = 1;
};

enum class QorKeyCommand { None, Zoom, ResetRotation, Turn };

struct QorKeyAction {
    QorKeyCommand command = QorKeyCommand::None;
    double zoomChange = 0;     // Zoom: percentage points to add
    float axis[3] = {0, 0, 0}; // Turn: the unit axis, negative without Shift
    float angle = 0;           // Turn: radians
};

QorKeyAction KeyAction3D(const QorKeyPress& key);
