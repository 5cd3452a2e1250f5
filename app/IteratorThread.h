// The simulation thread: steps the tile space forward or backward as the run
// mode says, checks breakpoints after forward steps, and asks the GUI to
// redraw every refreshInterval steps. It never touches a window: everything it
// wants shown goes through QorRunHost, which posts events to the frame.
#pragma once
#include "RunControl.h"

#include <chrono>
#include <string>

class QorTileSpace;

// How far a continuous run may go ahead of the display with synchronous
// refreshes. The default is the strict handshake: every refresh is posted,
// and the thread waits for one before it posts the next.
struct QorRefreshPacing {
    // Synchronous refreshes that may be unanswered when the thread goes on.
    unsigned refreshesAhead = 1;
    // A refresh due sooner than this after the last posted event of its kind
    // is held back (a synchronous one is counted); the next event shows it
    // too. Refreshes that end a run, those the thread waits for and the one
    // held when the thread comes to rest are always posted.
    std::chrono::microseconds postGap{0};
};

// What the simulation thread needs from the simulator frame. Called on the
// simulation thread; implementations only read thread-safe state and post events.
class QorRunHost {
public:
    virtual ~QorRunHost() = default;
    virtual QorTileSpace& RunSpace() = 0;
    // The main view's refresh interval (0: manually) and last step drawn;
    // an interval below 0 means there is no main view.
    virtual int RefreshInterval() = 0;
    virtual unsigned LastStepDrawn() = 0;
    virtual bool AsyncDisplay() = 0;
    // Posts one of the four refresh events to the frame.
    virtual void PostRefresh(bool full, bool asynchronous) = 0;
    // The stop message of the breakpoints that the state after a forward step
    // hits, or an empty text when none hits.
    virtual std::string CheckBreakpoints() { return std::string(); }
    virtual QorRefreshPacing RefreshPacing() { return QorRefreshPacing(); }
};

class QorIteratorThread : public wxThread {
public:
    QorIteratorThread(QorRunHost& host, QorRunControl& control);

    void RequestStop();
    bool IsStopRequested();

    // Refresh decision after a step: due when interval >= 1 divides the step
    // count; full in continuous mode of the step's direction with interval != 1.
    static bool RefreshDue(int interval, unsigned step) { return interval >= 1 && step % unsigned(interval) == 0; }

protected:
    ExitCode Entry() override;
    virtual bool StepForward();
    virtual bool StepBackward();
    // Posts a refresh. A synchronous one is counted, waits while the host's
    // pacing allows no more refreshes unanswered, is posted (or held, see
    // QorRefreshPacing), and with waitForIt is waited for (see the handshake
    // in RunControl.h). false when a stop was requested meanwhile (the
    // thread must end).
    bool RequestRefresh(bool full, bool asynchronous, bool waitForIt);
    // Waits until every synchronous refresh posted so far was drawn; false
    // when a stop was requested meanwhile.
    bool WaitForDisplay();

private:
    // With refreshMutex held: waits until synchronous refresh `number` was
    // answered or released; false (and the thread ends) on a stop request.
    bool WaitForRefresh(unsigned number);
    // Refreshes of one kind counted but not yet posted.
    struct HeldRefreshes {
        bool any = false;
        bool full = false;  // one of them is full
        std::chrono::steady_clock::time_point lastPost;
        void Add(bool fullOne) {
            any = true;
            full = full || fullOne;
        }
        // Whether the gap since the last posted event is over.
        bool GapOver(const QorRefreshPacing& pacing) const;
    };
    // Posts one event for the refreshes held (synchronous ones with
    // refreshMutex held).
    void Post(HeldRefreshes& held, bool asynchronous);

    QorRunHost& host_;
    QorRunControl& control_;
    std::atomic<bool> stopRequested_{false};  // read after every step
    bool ending_ = false;
    HeldRefreshes sync_;   // under refreshMutex
    HeldRefreshes async_;  // simulation thread only
};
