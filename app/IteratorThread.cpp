#include "IteratorThread.h"

#include "Environment.h"
#include "TileSpace.h"

#include <algorithm>

QorIteratorThread::QorIteratorThread(QorRunHost& host, QorRunControl& control)
    : wxThread(wxTHREAD_JOINABLE), host_(host), control_(control) {}

void QorIteratorThread::RequestStop() { stopRequested_.store(true); }

bool QorIteratorThread::IsStopRequested() { return stopRequested_.load(); }

wxThread::ExitCode QorIteratorThread::Entry() {
    control_.runMutex.Lock();
    while (!IsStopRequested() && !ending_) {
        if (control_.GetRunMode() == RunStop) {
            {
                // A refresh held back is shown before the thread rests.
                wxMutexLocker lock(control_.refreshMutex);
                if (sync_.any) Post(sync_, false);
            }
            if (async_.any) Post(async_, true);
            // A command stores its mode and signals without taking runMutex
            // (the GUI must never wait for a running thread), so a signal can
            // come between the check above and the wait; the timed wait
            // rereads the mode and cannot sleep through it.
            while (control_.GetRunMode() == RunStop && !IsStopRequested()) control_.runCondition.WaitTimeout(20);
            if (IsStopRequested()) break;
        }
        switch (control_.GetRunMode()) {
        case RunForward:
            StepForward();
            control_.StopIf(RunForward);
            break;
        case RunFastForward:
            StepForward();
            break;
        case RunBackward:
            if (host_.RunSpace().CurrentStep() > 0) StepBackward();
            control_.StopIf(RunBackward);
            break;
        case RunFastBackward:
            if (host_.RunSpace().CurrentStep() > 0) StepBackward();
            if (host_.RunSpace().CurrentStep() == 0) control_.StopIf(RunFastBackward);
            break;
        default:
            break;  // a wake-up without a new mode: wait again
        }
    }
    control_.runMutex.Unlock();
    return nullptr;
}

bool QorIteratorThread::StepForward() {
    QorTileSpace& space = host_.RunSpace();
    bool ended = !space.AdvanceOneStep();
    if (ended) {
        control_.targetStep.store(-1);
        control_.SetRunMode(RunStop);
    }
    unsigned step = space.CurrentStep();
    int interval = host_.RefreshInterval();
    // A "Go to step" run that got there is shown there in full, and waited
    // for, whatever the refresh interval (as a breakpoint's stop is); then
    // it ends.
    if (!ended && control_.ReachedTarget(step, RunFastForward)) {
        if (interval >= 0 && !RequestRefresh(true, host_.AsyncDisplay(), true)) return false;
        control_.StopIf(RunFastForward);
        return true;
    }
    if (RefreshDue(interval, step)) {
        bool continuing = control_.GetRunMode() == RunFastForward;
        bool full = continuing && interval != 1;
        if (!RequestRefresh(full, host_.AsyncDisplay(), !continuing)) return false;
    }
    if (ended) return false;
    std::string message = host_.CheckBreakpoints();
    if (!message.empty()) {
        control_.SetRunMode(RunStop);
        PostOutputMessage(message, true, false);
        // The refresh still in flight decides whether the view is behind.
        if (!WaitForDisplay()) return false;
        if (interval >= 0 && host_.LastStepDrawn() < step) RequestRefresh(true, false, true);
    }
    return true;
}

bool QorIteratorThread::StepBackward() {
    QorTileSpace& space = host_.RunSpace();
    space.UndoOneStep();
    int interval = host_.RefreshInterval();
    if (control_.ReachedTarget(space.CurrentStep(), RunFastBackward)) {
        if (interval >= 0) RequestRefresh(true, host_.AsyncDisplay(), true);
        control_.StopIf(RunFastBackward);
        return true;
    }
    if (RefreshDue(interval, space.CurrentStep())) {
        bool continuous = control_.GetRunMode() == RunFastBackward;
        bool full = continuous && interval != 1;
        // Step 0 ends a fast backward run.
        RequestRefresh(full, host_.AsyncDisplay(), !continuous || space.CurrentStep() == 0);
    }
    return true;
}

bool QorIteratorThread::RequestRefresh(bool full, bool asynchronous, bool waitForIt) {
    const QorRefreshPacing pacing = host_.RefreshPacing();
    if (asynchronous) {
        // Held back like synchronous ones when they come too often; the one
        // that ends a run is always posted.
        async_.Add(full);
        if (waitForIt || async_.GapOver(pacing)) Post(async_, true);
        return true;
    }
    const unsigned ahead = std::max(1u, pacing.refreshesAhead);
    wxMutexLocker lock(control_.refreshMutex);
    // No more than `ahead` refreshes unanswered: before this one is counted,
    // wait for the oldest one that would be too many (after posting the held
    // ones, when it is among them).
    const unsigned number = control_.refreshesPosted + 1;
    if (number > ahead && !control_.RefreshSettled(number - ahead)) {
        if (sync_.any) Post(sync_, false);
        if (!WaitForRefresh(number - ahead)) return false;
    }
    control_.refreshesPosted = number;
    sync_.Add(full);
    if (waitForIt || sync_.GapOver(pacing)) Post(sync_, false);
    if (waitForIt) return WaitForRefresh(number);
    if (IsStopRequested()) {
        ending_ = true;
        return false;
    }
    return true;
}

bool QorIteratorThread::HeldRefreshes::GapOver(const QorRefreshPacing& pacing) const {
    // The first refresh may always be posted.
    return lastPost == std::chrono::steady_clock::time_point() ||
           std::chrono::steady_clock::now() - lastPost >= pacing.postGap;
}

void QorIteratorThread::Post(HeldRefreshes& held, bool asynchronous) {
    host_.PostRefresh(held.full, asynchronous);
    held = HeldRefreshes{false, false, std::chrono::steady_clock::now()};
}

bool QorIteratorThread::WaitForDisplay() {
    wxMutexLocker lock(control_.refreshMutex);
    if (sync_.any) Post(sync_, false);
    return WaitForRefresh(control_.refreshesPosted);
}

bool QorIteratorThread::WaitForRefresh(unsigned number) {
    while (!control_.RefreshSettled(number) && !IsStopRequested()) control_.refreshCondition.Wait();
    if (IsStopRequested()) {
        ending_ = true;
        return false;
    }
    return true;
}
