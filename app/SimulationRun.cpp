#include "SimulationRun.h"

#include "MessageEvents.h"
#include "TileSpace.h"

#include <wx/utils.h>

#include <algorithm>

QorSimulationRun::QorSimulationRun(Parts parts) : parts_(std::move(parts)) {
    Bind(QOR_EVT_REFRESH_ASYNC_FULL, &QorSimulationRun::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_ASYNC_STEP, &QorSimulationRun::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_SYNC_FULL, &QorSimulationRun::OnRefreshEvent, this);
    Bind(QOR_EVT_REFRESH_SYNC_STEP, &QorSimulationRun::OnRefreshEvent, this);
    frameTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, &QorSimulationRun::OnFrameTimer, this);
}

QorSimulationRun::~QorSimulationRun() { Shutdown(); }

bool QorSimulationRun::Start() {
    if (thread_) return true;
    thread_ = new QorIteratorThread(*this, control_);
    if (thread_->Create() != wxTHREAD_NO_ERROR || thread_->Run() != wxTHREAD_NO_ERROR) {
        delete thread_;
        thread_ = nullptr;
        return false;
    }
    return true;
}

void QorSimulationRun::Shutdown() {
    SetDisplay(nullptr);
    if (!thread_) return;
    control_.SetRunMode(RunStop);
    thread_->RequestStop();
    // Wake the thread wherever it waits: for a run command (signalled while
    // holding runMutex, so the wake-up cannot be lost) or for a refresh.
    while (thread_->IsAlive()) {
        control_.ReleaseRefreshes();
        if (control_.runMutex.TryLock() == wxMUTEX_NO_ERROR) {
            control_.runCondition.Signal();
            control_.runMutex.Unlock();
            break;
        }
        wxMilliSleep(1);
    }
    thread_->Wait();
    delete thread_;
    thread_ = nullptr;
    // Refresh requests still queued find no display.
    DeletePendingEvents();
}

void QorSimulationRun::SetDisplay(QorRunDisplay* display) {
    frameTimer_.Stop();
    deferred_ = false;
    display_ = display;
    hasDisplay_ = display != nullptr;
}

void QorSimulationRun::PostRefresh(bool full, bool asynchronous) {
    // One refresh event of each kind in the queue at a time: a run far ahead
    // of the display would otherwise bury the window under its events. A
    // synchronous refresh that finds one queued is answered with it.
    std::atomic<bool>& pending = asynchronous ? asyncRefreshPending_ : syncRefreshPending_;
    if (full) (asynchronous ? asyncFullPending_ : syncFullPending_) = true;
    if (pending.exchange(true)) return;
    wxEventType type = asynchronous ? (full ? QOR_EVT_REFRESH_ASYNC_FULL : QOR_EVT_REFRESH_ASYNC_STEP)
                                    : (full ? QOR_EVT_REFRESH_SYNC_FULL : QOR_EVT_REFRESH_SYNC_STEP);
    QueueEvent(new wxThreadEvent(type));
}

std::string QorSimulationRun::CheckBreakpoints() {
    if (!parts_.breakpoints || !parts_.breakpoints->AnyActive()) return std::string();
    // The tiles of the step just made; the space mutex keeps out the view's
    // own edits (frontier selection) while they are read.
    std::lock_guard<QorSpaceMutex> lock(*parts_.spaceMutex);
    QorTileSpace& space = parts_.space();
    bool threeD = parts_.dimension && IsThreeD(parts_.dimension->load());
    return parts_.breakpoints->Check(space, space.CurrentStep(), threeD);
}

void QorSimulationRun::OnRefreshEvent(wxThreadEvent& event) {
    wxEventType type = event.GetEventType();
    bool full = type == QOR_EVT_REFRESH_ASYNC_FULL || type == QOR_EVT_REFRESH_SYNC_FULL;
    bool synchronous = type == QOR_EVT_REFRESH_SYNC_FULL || type == QOR_EVT_REFRESH_SYNC_STEP;
    // Requests that came while this one waited were folded into it.
    full = (synchronous ? syncFullPending_ : asyncFullPending_).exchange(false) || full;
    (synchronous ? syncRefreshPending_ : asyncRefreshPending_) = false;
    // Read after the event left the queue: every synchronous refresh posted
    // up to now is shown by this drawing.
    const unsigned answers = synchronous ? control_.RefreshesPosted() : 0;
    const int mode = control_.GetRunMode();
    const bool running = mode == RunFastForward || mode == RunFastBackward;
    const auto now = std::chrono::steady_clock::now();
    if (display_ && running && full && now - lastShown_ < runFramePeriod) {
        // Too soon after the last redraw: the newest state is shown when the
        // period is over (a refresh that ends the run is never put off).
        deferred_ = true;
        deferredSynchronous_ = deferredSynchronous_ || synchronous;
        if (!frameTimer_.IsRunning()) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(lastShown_ + runFramePeriod - now);
            frameTimer_.StartOnce(std::max(1, int(wait.count())));
        }
    } else if (display_) {
        Show(full, synchronous);
    }
    if (synchronous) control_.AnswerRefreshes(answers);
}

void QorSimulationRun::Show(bool full, bool synchronous) {
    frameTimer_.Stop();
    deferred_ = false;
    deferredSynchronous_ = false;
    lastShown_ = std::chrono::steady_clock::now();
    display_->ShowRunStep(full, synchronous);
}

void QorSimulationRun::OnFrameTimer(wxTimerEvent&) {
    if (deferred_ && display_) Show(true, deferredSynchronous_);
}
