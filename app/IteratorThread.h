// The simulation thread: steps the tile space forward or backward as the run
// mode says, checks breakpoints after forward steps, and asks the GUI to
// redraw every refreshInterval steps. It never touches a window: everything it
// wants shown goes through QorRunHost, which posts events to the frame.
#pragma once
#include "RunControl.h"

#include <string>

class QorTileSpace;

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
    // Posts a refresh. A synchronous one first waits until the one posted
    // before it was drawn, and with waitForIt also until this one is (see
    // the handshake in RunControl.h). false when a stop was requested
    // meanwhile (the thread must end).
    bool RequestRefresh(bool full, bool asynchronous, bool waitForIt);
    // Waits until every synchronous refresh posted so far was drawn; false
    // when a stop was requested meanwhile.
    bool WaitForDisplay();

private:
    // With refreshMutex held: waits until synchronous refresh `number` was
    // answered or released; false (and the thread ends) on a stop request.
    bool WaitForRefresh(unsigned number);

    QorRunHost& host_;
    QorRunControl& control_;
    bool stopRequested_ = false;
    bool ending_ = false;
};
