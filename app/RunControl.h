// Run control of the simulation: the run mode, and the mutexes
// and conditions through which the GUI thread and the simulation thread meet.
// The simulator frame owns one; the simulation thread works on it.
//
// Locks:
//   runMode       an atomic: the thread reads it after every step, and a lock
//                 there cost more than the flag is worth.
//   runMutex      held by the simulation thread for its whole life except while
//                 it waits on runCondition; the GUI only signals runCondition.
//                 The GUI takes runMutex itself only to pause the thread while
//                 it replaces the tile space (see QorRunPause).
//   refreshMutex  the synchronous-refresh handshake: guards the counts of
//                 synchronous refreshes posted, answered and released; the
//                 thread waits on refreshCondition until the refresh it needs
//                 is answered or released. The counts, not the signal, say
//                 whether a refresh was answered, so a signal can neither come
//                 too early nor be lost, and a spurious wake-up waits again.
//
// The handshake bounds how far a continuous run (fast forward, fast backward)
// may go ahead of the display: the thread counts each synchronous refresh and
// goes on stepping while at most the host's QorRefreshPacing::refreshesAhead
// of them are unanswered (one for the strict handshake; the simulator window
// allows 256, enough to go on stepping while the window paints). Refreshes
// that come faster than the window could use are counted but held back, and
// one event answers every refresh counted when the GUI handles it, so the GUI
// wakes a few hundred times a second instead of once per interval. A refresh
// that ends a run (single steps, growth ended, a breakpoint) is waited for at
// once.
#pragma once
#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

enum QorRunMode : int {
    RunForward = 1,
    RunFastForward = 2,
    RunStop = 3,
    RunBackward = 4,
    RunFastBackward = 5,
};

class QorRunControl {
public:
    QorRunControl() : runCondition(runMutex), refreshCondition(refreshMutex) {}

    // Stores mode if it is 1 to 5; ignores anything else. Either thread.
    void SetRunMode(int mode) {
        if (mode < RunForward || mode > RunFastBackward) return;
        runMode.store(mode);
    }
    int GetRunMode() const { return runMode.load(); }
    // Ends a run of the given mode: stores RunStop unless a command stored
    // another mode meanwhile, which must not be overwritten.
    void StopIf(int mode) { runMode.compare_exchange_strong(mode, RunStop); }
    // A run command: store the mode, then wake the thread. Never waits. It
    // ends a "Go to step" run, whose step no longer counts.
    void Command(int mode) {
        targetStep.store(-1);
        SetRunMode(mode);
        runCondition.Signal();
    }
    // "Go to step": a fast run (RunFastForward or RunFastBackward) that the
    // thread ends once the current step reaches `step`.
    void GoTo(uint32_t step, int mode) {
        targetStep.store(int64_t(step));
        SetRunMode(mode);
        runCondition.Signal();
    }
    // Thread side, after a step of a fast run in `mode`: whether the step
    // reached is the one a "Go to step" run goes to. Then the target is
    // cleared; the thread shows the step and ends the run (StopIf), in that
    // order, so that whoever sees the run stopped finds its last refresh
    // posted.
    bool ReachedTarget(uint32_t step, int mode) {
        int64_t target = targetStep.load();
        if (target < 0 || GetRunMode() != mode) return false;
        const bool reached = mode == RunFastBackward ? int64_t(step) <= target : int64_t(step) >= target;
        if (!reached) return false;
        targetStep.compare_exchange_strong(target, -1);
        return true;
    }
    // The GUI's side of the synchronous refresh handshake: one synchronous
    // refresh was handled. The GUI handles them in the order they were posted.
    void SignalRefreshDone() {
        wxMutexLocker lock(refreshMutex);
        ++refreshesAnswered;
        refreshCondition.Broadcast();
    }
    // The GUI's side when one event stands for several refreshes: every
    // synchronous refresh up to number n was handled.
    void AnswerRefreshes(unsigned n) {
        wxMutexLocker lock(refreshMutex);
        refreshesAnswered = std::max(refreshesAnswered, n);
        refreshCondition.Broadcast();
    }
    unsigned RefreshesPosted() {
        wxMutexLocker lock(refreshMutex);
        return refreshesPosted;
    }
    // Frees the thread from waiting for any refresh posted so far (a pause or
    // the shutdown, which must not wait for the display). Their events may
    // still be handled later; they are counted as answered then.
    void ReleaseRefreshes() {
        wxMutexLocker lock(refreshMutex);
        refreshesReleased = refreshesPosted;
        refreshCondition.Broadcast();
    }
    // Thread side, with refreshMutex held: whether synchronous refresh number
    // n (counted from 1; 0 is none) needs no more waiting for.
    bool RefreshSettled(unsigned n) const { return refreshesAnswered >= n || refreshesReleased >= n; }

    std::atomic<int> runMode{RunStop};
    // The step a "Go to step" run ends at; -1 while there is none.
    std::atomic<int64_t> targetStep{-1};
    wxMutex runMutex;
    wxCondition runCondition;
    wxMutex refreshMutex;
    wxCondition refreshCondition;
    // Under refreshMutex: synchronous refreshes posted by the thread, handled
    // by the GUI, and the count last released.
    unsigned refreshesPosted = 0;
    unsigned refreshesAnswered = 0;
    unsigned refreshesReleased = 0;
    // Pauses in force (GUI thread only): a command that pauses may call
    // another that pauses too (a load that switches the dimension mode).
    int pauseDepth = 0;
};

// While it lives, the simulation thread is stopped and idle (waiting for a run
// command), so the GUI may replace or reset the tile space. It sets the mode to
// Stop and waits for the step in progress to finish; a synchronous refresh the
// thread is waiting for is released so that the wait cannot deadlock. Pauses
// nest: only the outermost one takes and gives back runMutex.
class QorRunPause {
public:
    explicit QorRunPause(QorRunControl* control);
    ~QorRunPause();
    QorRunPause(const QorRunPause&) = delete;
    QorRunPause& operator=(const QorRunPause&) = delete;

private:
    QorRunControl* control_;
    bool locked_ = false;
};
