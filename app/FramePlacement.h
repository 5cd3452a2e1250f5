// Where the two main frames open: side by side, the simulator on the left
// and the editor beside it, filling the screen's work area while no
// placement is stored (on a screen too narrow for both, the editor opens over
// the simulator, moved down and right); and every placement moved and cut so that the whole
// frame is on the screen (a stored one may come from a larger screen).
#pragma once
#include <wx/gdicmn.h>

class wxFrame;
struct WindowPlacement;

void QorPlaceFramesOnScreen(WindowPlacement& simulator, WindowPlacement& editor, const wxRect& workArea);
// Shows a frame where its placement says: a window manager may place a new
// window where it likes (openbox put the editor behind the simulator), so
// the frame is moved back once the window manager has placed it.
void QorShowAtPlacement(wxFrame* frame, const WindowPlacement& placement);
