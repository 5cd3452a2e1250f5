// The rotation thread of the three-dimensional view: while auto rotation is
// on it turns the model by 30 degrees a second, 18 times about z, then 18
// times about y, then 18 times about x, and so on. It touches no window: each
// tick is posted to the GUI thread (CallAfter on the view), which applies it
// as a key press. It uses only the toolkit's base library.
#pragma once
#include "Keys3D.h"

#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The process-wide state of auto rotation: the flag the "Auto rotate" command
// sets, and the tick counter and axis, which carry over from one run of the
// thread to the next.
struct QorAutoRotation {
    static constexpr int kTicksPerAxis = 18;
    std::atomic<bool> on{false};
    std::atomic<int> ticks{0};
    std::atomic<int> axis{0};  // 0 z, 1 y, 2 x
};
QorAutoRotation& AutoRotationState();

// The key a tick presses for an axis index: "Z", "Y", "X", without Shift
// (the negative axis) and with multiplier 3.
QorKeyPress RotationTickKey(int axis);

class QorRotaterThread : public wxThread {
public:
    using Tick = std::function<void(const QorKeyPress&)>;

    // Each tick calls `tick` on the GUI thread through sink.CallAfter; the
    // sink must outlive the thread (Stop joins it).
    QorRotaterThread(wxEvtHandler& sink, Tick tick,
                     std::chrono::milliseconds period = std::chrono::milliseconds(1000));
    ~QorRotaterThread() override;

    // Switches auto rotation off, wakes the thread from its sleep and joins
    // it. Call once the thread has been started with Run(); idempotent.
    void Stop();

protected:
    ExitCode Entry() override;

private:
    wxEvtHandler& sink_;
    Tick tick_;
    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool joined_ = false;
};
