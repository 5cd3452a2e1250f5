/*
 * Posts one key press per period to the GUI thread until Stop clears the shared flag, wakes the
 * wait and joins. The axis and tick count live in the shared state.
 */
#include "RotaterThread.h"

QorAutoRotation& AutoRotationState() {
    static QorAutoRotation state;
    return state;
}

QorKeyPress RotationTickKey(int axis) {
    static constexpr char32_t kKeys[3] = {'Z', 'Y', 'X'};
    // The second modulo keeps negative input in range: -1 gives 2, the X key.
    return QorKeyPress{kKeys[((axis % 3) + 3) % 3], false, 3};
}

QorRotaterThread::QorRotaterThread(wxEvtHandler& sink, Tick tick, std::chrono::milliseconds period)
    : wxThread(wxTHREAD_JOINABLE), sink_(sink), tick_(std::move(tick)), period_(period) {}

QorRotaterThread::~QorRotaterThread() = default;

void QorRotaterThread::Stop() {
    AutoRotationState().on = false;
    {
        // Set under the mutex so that the waiting thread cannot miss it between its test and its
        // sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (!joined_) {
        joined_ = true;
        Wait();
    }
}

wxThread::ExitCode QorRotaterThread::Entry() {
    QorAutoRotation& state = AutoRotationState();
    while (state.on) {
        if (state.ticks == QorAutoRotation::kTicksPerAxis) {
            state.ticks = 0;
            state.axis = (state.axis + 1) % 3;
        }
        const QorKeyPress key = RotationTickKey(state.axis);
        Tick tick = tick_;
        sink_.CallAfter([tick, key]() { tick(key); });
        ++state.ticks;
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, period_, [this] { return stopping_; })) break;
    }
    return nullptr;
}
