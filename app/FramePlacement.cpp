#include "FramePlacement.h"

#include "QorContext.h"

#include <wx/frame.h>

#include <wx/time.h>

#include <algorithm>
#include <memory>

namespace {
// The simulator's width: its toolbar and status line need 760 pixels (its
// smallest size, which the frame keeps however little room there is); the
// editor's definition pane and two grid columns fit in the rest of a
// 1280-pixel screen.
constexpr int kSimulatorWidth = 760;
// The narrowest editor beside the simulator; with less room the editor opens
// over it, moved down and right by kCascade.
constexpr int kSmallestEditorWidth = 400;
constexpr int kCascade = 40;
// Room for the title bar and borders the window manager adds.
constexpr int kDecoration = 40;

void FitInto(WindowPlacement& placement, const wxRect& area) {
    placement.width = std::clamp(placement.width, 1, area.width);
    placement.height = std::clamp(placement.height, 1, area.height);
    placement.x = std::clamp(placement.x, area.x, area.GetRight() + 1 - placement.width);
    placement.y = std::clamp(placement.y, area.y, area.GetBottom() + 1 - placement.height);
}
}  // namespace

void QorPlaceFramesOnScreen(WindowPlacement& simulator, WindowPlacement& editor, const wxRect& workArea) {
    if (workArea.width <= 0 || workArea.height <= 0) return;
    if (!simulator.stored && !editor.stored) {
        const int simulatorWidth = std::min(kSimulatorWidth, workArea.width);
        const int height = std::max(workArea.height / 2, workArea.height - kDecoration);
        simulator.x = workArea.x;
        simulator.y = workArea.y;
        simulator.width = simulatorWidth;
        simulator.height = height;
        if (workArea.width - simulatorWidth >= kSmallestEditorWidth) {
            editor.x = workArea.x + simulatorWidth;
            editor.y = workArea.y;
            editor.width = workArea.width - simulatorWidth;
            editor.height = height;
        } else {
            editor.x = workArea.x + kCascade;
            editor.y = workArea.y + kCascade;
            editor.width = std::max(1, workArea.width - kCascade);
            editor.height = std::max(1, height - kCascade);
        }
    }
    FitInto(simulator, workArea);
    FitInto(editor, workArea);
}

void QorShowAtPlacement(wxFrame* frame, const WindowPlacement& placement) {
    if (!frame) return;
    if (!placement.maximized) {
        // A move to elsewhere within the first seconds is the window
        // manager's placement, which the frame undoes once; later moves are
        // the user's.
        const wxPoint at(placement.x, placement.y);
        const wxLongLong until = wxGetLocalTimeMillis() + 3000;
        auto undone = std::make_shared<bool>(false);
        frame->Bind(wxEVT_MOVE, [frame, at, until, undone](wxMoveEvent& event) {
            event.Skip();
            if (*undone || wxGetLocalTimeMillis() > until || frame->GetPosition() == at) return;
            *undone = true;
            frame->CallAfter([frame, at] { frame->Move(at); });
        });
    }
    frame->Show(true);
}
