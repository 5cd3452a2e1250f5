// The simulation run of the simulator frame: the run control, the simulation
// thread and the thread's host side (refresh decision data, refresh requests,
// breakpoint checks). The thread never reaches a window: its refresh requests
// are events posted to this object, which hands them to the display (the
// frame) on the GUI thread. The frame presents the run's state and forwards
// its commands.
#pragma once
#include "Breakpoints.h"
#include "Dimension.h"
#include "IteratorThread.h"
#include "RunControl.h"
#include "SpaceMutex.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class QorTileSpace;

// What shows the run: the simulator frame.
class QorRunDisplay {
public:
    virtual ~QorRunDisplay() = default;
    // GUI thread: show the state the run reached; full repaints everything,
    // otherwise the steps since the one shown are drawn.
    virtual void ShowRunStep(bool full, bool synchronous) = 0;
};

class QorSimulationRun : public wxEvtHandler, public QorRunHost {
public:
    // What the run works on; every pointer outlives the run.
    struct Parts {
        std::function<QorTileSpace&()> space;   // the current tile space (replaced between commands)
        QorSpaceMutex* spaceMutex = nullptr;
        BreakpointStore* breakpoints = nullptr;
        const std::atomic<bool>* asyncDisplay = nullptr;
        const std::atomic<QorDimension>* dimension = nullptr;  // the application's dimension mode
    };

    explicit QorSimulationRun(Parts parts);
    ~QorSimulationRun() override;
    QorSimulationRun(const QorSimulationRun&) = delete;
    QorSimulationRun& operator=(const QorSimulationRun&) = delete;

    // Starts the thread, which finds the mode Stop and waits; false when the
    // thread could not be created.
    bool Start();
    // Stops the thread wherever it waits and joins it. Idempotent.
    void Shutdown();

    // Run commands and mode (either thread).
    void Command(int mode) { control_.Command(mode); }
    int GetRunMode() { return control_.GetRunMode(); }
    void SetRunMode(int mode) { control_.SetRunMode(mode); }
    QorRunControl& Control() { return control_; }

    // GUI thread: who shows the run (null: nobody; refreshes are dropped and
    // synchronous ones released at once).
    void SetDisplay(QorRunDisplay* display);

    // The main view's refresh interval (0: manually), set by the frame, read by
    // the thread; and the step the main view shows, published by the frame.
    std::atomic<int> refreshInterval{1};
    std::atomic<unsigned> lastStepDrawn{0};

    // QorRunHost (simulation thread)
    QorTileSpace& RunSpace() override { return parts_.space(); }
    int RefreshInterval() override { return hasDisplay_.load() ? refreshInterval.load() : -1; }
    unsigned LastStepDrawn() override { return lastStepDrawn.load(); }
    bool AsyncDisplay() override { return parts_.asyncDisplay && parts_.asyncDisplay->load(); }
    void PostRefresh(bool full, bool asynchronous) override;
    std::string CheckBreakpoints() override;
    // A continuous run may be up to 256 synchronous refreshes ahead of the
    // window (enough to go on stepping while the window paints), and posts
    // at most one refresh event of each kind per 2 ms: each event wakes the
    // GUI thread, and thousands a second would keep it from painting.
    QorRefreshPacing RefreshPacing() override { return {256, std::chrono::milliseconds(2)}; }

    // A continuous run's full redraws come at most this often; one asked for
    // sooner is done when the period is over. A screen shows no more, and each
    // redraw holds up the simulation thread for as long as the window paints.
    static constexpr std::chrono::milliseconds kRunFramePeriod{40};
    std::chrono::milliseconds runFramePeriod{kRunFramePeriod};  // GUI thread

private:
    void OnRefreshEvent(wxThreadEvent& event);
    void Show(bool full, bool synchronous);
    void OnFrameTimer(wxTimerEvent& event);

    Parts parts_;
    QorRunControl control_;
    QorIteratorThread* thread_ = nullptr;
    QorRunDisplay* display_ = nullptr;
    std::atomic<bool> hasDisplay_{false};
    // At most one asynchronous refresh waits in the event queue; the next one
    // draws every step missed meanwhile.
    std::atomic<bool> asyncRefreshPending_{false};
    std::atomic<bool> asyncFullPending_{false};
    // The same for synchronous refreshes: one queued event answers all the
    // refreshes posted until it is handled.
    std::atomic<bool> syncRefreshPending_{false};
    std::atomic<bool> syncFullPending_{false};
    // Pacing of full redraws (GUI thread only).
    std::chrono::steady_clock::time_point lastShown_;
    wxTimer frameTimer_;
    bool deferred_ = false;
    bool deferredSynchronous_ = false;
};
