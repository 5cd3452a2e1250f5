#include "IteratorThread.h"

#include "Environment.h"
#include "TileSpace.h"

namespace {
// Guards every stopRequested flag of every simulation thread.
wxCriticalSection threadStopLock;
}  // namespace

QorIteratorThread::QorIteratorThread(QorRunHost& host, QorRunControl& control)
    : wxThread(wxTHREAD_JOINABLE), host_(host), control_(control) {}

void QorIteratorThread::RequestStop() {
    wxCriticalSectionLocker lock(threadStopLock);
    stopRequested_ = true;
}

bool QorIteratorThread::IsStopRequested() {
    wxCriticalSectionLocker lock(threadStopLock);
    return stopRequested_;
}

wxThread::ExitCode QorIteratorThread::Entry() {
    control_.runMutex.Lock();
    while (!IsStopRequested() && !ending_) {
        if (control_.GetRunMode() == RunStop) {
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
            control_.SetRunMode(RunStop);
            break;
        case RunFastForward:
            StepForward();
            break;
        case RunBackward:
            if (host_.RunSpace().CurrentStep() > 0) StepBackward();
            control_.SetRunMode(RunStop);
            break;
        case RunFastBackward:
            if (host_.RunSpace().CurrentStep() > 0) StepBackward();
            if (host_.RunSpace().CurrentStep() == 0) control_.SetRunMode(RunStop);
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
    if (ended) control_.SetRunMode(RunStop);
    unsigned step = space.CurrentStep();
    int interval = host_.RefreshInterval();
    if (RefreshDue(interval, step)) {
        bool full = control_.GetRunMode() == RunFastForward && interval != 1;
        if (!RequestRefresh(full, host_.AsyncDisplay())) return false;
    }
    if (ended) return false;
    std::string message = host_.CheckBreakpoints();
    if (!message.empty()) {
        control_.SetRunMode(RunStop);
        PostOutputMessage(message, true, false);
        if (interval >= 0 && host_.LastStepDrawn() < step) RequestRefresh(true, false);
    }
    return true;
}

bool QorIteratorThread::StepBackward() {
    QorTileSpace& space = host_.RunSpace();
    space.UndoOneStep();
    int interval = host_.RefreshInterval();
    if (RefreshDue(interval, space.CurrentStep())) {
        bool full = control_.GetRunMode() == RunFastBackward && interval != 1;
        RequestRefresh(full, host_.AsyncDisplay());
    }
    return true;
}

bool QorIteratorThread::RequestRefresh(bool full, bool asynchronous) {
    if (asynchronous) {
        host_.PostRefresh(full, true);
        return true;
    }
    control_.refreshMutex.Lock();
    host_.PostRefresh(full, false);
    if (IsStopRequested()) {
        control_.refreshMutex.Unlock();
        ending_ = true;
        return false;
    }
    control_.refreshCondition.Wait();
    control_.refreshMutex.Unlock();
    if (IsStopRequested()) {
        ending_ = true;
        return false;
    }
    return true;
}
