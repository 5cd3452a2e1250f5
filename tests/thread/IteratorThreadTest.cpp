// The simulation thread against a stand-in frame: the run modes, the refresh
// decision, the synchronous refresh handshake, breakpoint stops, pausing the
// thread for file commands, and shutting it down while it waits.
#include "AssemblyText.h"
#include "Environment.h"
#include "IteratorThread.h"
#include "SfmtRandom.h"
#include "SystemFiles.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Messages from the simulation thread, recorded under a lock.
class LockedSink : public QorMessageSink {
public:
    void PostOutput(const std::string& text, bool, bool) override {
        std::lock_guard<std::mutex> lock(mutex);
        output.push_back(text);
    }
    void PostDebug(const std::string&, bool, bool) override {}
    void PostEditor(const std::string&, bool, bool) override {}
    std::vector<std::string> Output() {
        std::lock_guard<std::mutex> lock(mutex);
        return output;
    }
    std::mutex mutex;
    std::vector<std::string> output;
};

// The frame's part: refresh requests land in a queue that the test thread (the
// "GUI") answers, as the frame's event handlers would.
class FakeFrame : public QorRunHost {
public:
    struct Refresh {
        bool full, asynchronous;
        unsigned step;
    };
    QorTileSpace& RunSpace() override { return *space; }
    int RefreshInterval() override { return interval.load(); }
    unsigned LastStepDrawn() override { return lastDrawn.load(); }
    bool AsyncDisplay() override { return async.load(); }
    void PostRefresh(bool full, bool asynchronous) override {
        std::lock_guard<std::mutex> lock(mutex);
        // The step is read on the thread that made it, as the GUI reads it
        // under the space mutex before drawing.
        queue.push_back({full, asynchronous, space->CurrentStep()});
        posted.notify_all();
    }
    QorRefreshPacing RefreshPacing() override { return pacing; }
    std::string CheckBreakpoints() override {
        // A command given while the thread is inside a step (as a user's
        // click may come).
        if (const int mode = commandDuringStep.exchange(0)) control->Command(mode);
        unsigned step = space->CurrentStep();
        unsigned at = breakAt.load();
        return at != 0 && step == at ? "Stopping simulation:  Hit breakpoint at step " + std::to_string(at) + "\n"
                                     : std::string();
    }

    size_t Queued() {
        std::lock_guard<std::mutex> lock(mutex);
        return queue.size();
    }
    // Waits until n refreshes are queued (false after the time limit).
    bool WaitQueued(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        return posted.wait_for(lock, limit, [&] { return queue.size() >= n; });
    }
    // Handles queued refreshes like the GUI: draws (records the step) and
    // signals the synchronous ones: each for itself, or, with answerAll as
    // the window does, every refresh counted when the event is handled.
    void Drain(QorRunControl& control) {
        // With answerAll, one pass answers what was counted when it began (a
        // count read per event would race with the thread, which goes on
        // counting as soon as the first answer frees it).
        const unsigned counted = control.RefreshesPosted();
        std::deque<Refresh> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.swap(queue);
        }
        for (const Refresh& refresh : pending) {
            drawn.push_back(refresh);
            lastDrawn = refresh.step;
            if (refresh.asynchronous) continue;
            if (answerAll)
                control.AnswerRefreshes(counted);
            else
                control.SignalRefreshDone();
        }
    }

    QorTileSpace* space = nullptr;
    QorRunControl* control = nullptr;
    std::atomic<int> commandDuringStep{0};
    std::atomic<int> interval{1};
    std::atomic<unsigned> lastDrawn{0};
    std::atomic<bool> async{false};
    std::atomic<unsigned> breakAt{0};
    QorRefreshPacing pacing;  // the strict handshake unless a test sets it
    bool answerAll = false;
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Refresh> queue;
    std::vector<Refresh> drawn;
};

class IteratorThreadTest : public testing::Test {
protected:
    void SetUp() override {
        QorEnvironment environment;
        environment.messages = &sink;
        environment.random = &random;
        environment.spaceMutex = &spaceMutex;
        previous = InstallEnvironment(environment);
        random.SeedRandom(7, false);
        std::string tiles;
        ASSERT_TRUE(ReadWholeFile(QOR_EXAMPLES_DIR "/sierpinski.tds", tiles));
        ReadTileSetText(space.TileSet(), tiles);
        ASSERT_TRUE(ReadAssemblyFile(space, QOR_EXAMPLES_DIR "/sierpinski.tdp").usable);
        frame.space = &space;
        frame.control = &control;
        thread = new QorIteratorThread(frame, control);
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    }
    void TearDown() override {
        StopThread();
        InstallEnvironment(previous);
    }

    // As the frame's destructor: stop, wake the thread wherever it waits, join.
    void StopThread() {
        if (!thread) return;
        control.SetRunMode(RunStop);
        thread->RequestStop();
        while (thread->IsAlive()) {
            control.SignalRefreshDone();
            if (control.runMutex.TryLock() == wxMUTEX_NO_ERROR) {
                control.runCondition.Signal();
                control.runMutex.Unlock();
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
        thread->Wait();
        delete thread;
        thread = nullptr;
    }

    unsigned Step() {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex);
        return space.CurrentStep();
    }
    // Answers refreshes until the mode is Stop and nothing is queued.
    bool RunUntilStopped(std::chrono::milliseconds limit = 20s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            frame.Drain(control);
            if (control.GetRunMode() == RunStop) {
                std::this_thread::sleep_for(5ms);
                frame.Drain(control);
                return true;
            }
            std::this_thread::sleep_for(100us);
        }
        return false;
    }
    // Waits until the thread has reached `step` and then a little longer,
    // and tells whether it is still there (it waits for the display).
    bool WaitForStep(unsigned step) {
        auto end = std::chrono::steady_clock::now() + 10s;
        while (Step() < step && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(30ms);
        return Step() == step;
    }
    std::vector<unsigned> DrawnSteps() {
        std::vector<unsigned> steps;
        for (auto& r : frame.drawn) steps.push_back(r.step);
        return steps;
    }

    wxInitializer toolkit;
    LockedSink sink;
    QorSfmtRandom random;
    QorSpaceMutex spaceMutex;
    QorEnvironment previous;
    QorTileSpace space{QorDimension::Two};
    FakeFrame frame;
    QorRunControl control;
    QorIteratorThread* thread = nullptr;
};

TEST_F(IteratorThreadTest, ForwardMakesOneStepAndStops) {
    control.Command(RunForward);
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), 1u);
    ASSERT_EQ(frame.drawn.size(), 1u);
    EXPECT_FALSE(frame.drawn[0].full);  // a single step is drawn incrementally
    EXPECT_FALSE(frame.drawn[0].asynchronous);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Step(), 1u);
}

// The end of a single step stops the run only if no other command came in
// meanwhile: fast forward pressed during the step goes on to the end.
TEST_F(IteratorThreadTest, ACommandGivenDuringASingleStepIsKept) {
    frame.interval = 10;
    frame.commandDuringStep = RunFastForward;
    control.Command(RunForward);
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_GT(Step(), 100u);
    std::lock_guard<QorSpaceMutex> lock(spaceMutex);
    EXPECT_TRUE(space.Frontier().Empty());
}

TEST_F(IteratorThreadTest, FastForwardRedrawsAtMultiplesOfTheIntervalUntilGrowthEnds) {
    frame.interval = 10;
    control.Command(RunFastForward);
    ASSERT_TRUE(RunUntilStopped());
    unsigned end = Step();
    EXPECT_GT(end, 100u);
    {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex);
        EXPECT_TRUE(space.Frontier().Empty());
    }
    std::vector<unsigned> steps = DrawnSteps();
    // The attempt that finds nothing to add leaves the count as it was and
    // asks again when that count is a multiple of the interval.
    if (end % 10 == 0) {
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), end);
        steps.pop_back();
    }
    ASSERT_EQ(steps.size(), size_t(end / 10));
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], 10 * (i + 1));
    // Full redraws while running fast with an interval above 1; the last one
    // (the step that ended growth, if a multiple) may be incremental.
    EXPECT_TRUE(frame.drawn.front().full);
}

TEST_F(IteratorThreadTest, FastBackwardFromTwelveRedrawsAtTenFiveAndZero) {
    frame.interval = 0;  // manually: no redraws on the way up
    for (int i = 0; i < 12; ++i) {
        control.Command(RunForward);
        ASSERT_TRUE(RunUntilStopped());
    }
    ASSERT_EQ(Step(), 12u);
    EXPECT_TRUE(frame.drawn.empty());
    frame.interval = 5;
    control.Command(RunFastBackward);
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(DrawnSteps(), (std::vector<unsigned>{10, 5, 0}));
    // Backward and fast backward at step 0 do nothing: no step, no redraw,
    // nothing recorded.
    const size_t drawn = frame.drawn.size();
    const size_t records = space.History().RecordCount();
    for (int mode : {RunBackward, RunFastBackward}) {
        control.Command(mode);
        ASSERT_TRUE(RunUntilStopped());
        EXPECT_EQ(Step(), 0u);
        EXPECT_EQ(frame.drawn.size(), drawn);
        EXPECT_EQ(space.History().RecordCount(), records);
    }
}

// Which redraws are full: those of a continuous run (fast forward, fast
// backward) with an interval other than 1; single steps and every-step runs
// draw the cells that changed.
TEST_F(IteratorThreadTest, RedrawsAreFullOnlyInContinuousRunsWithAnIntervalAboveOne) {
    const struct {
        int mode;
        int interval;
        bool full;
    } cases[] = {
        {RunForward, 1, false},      {RunForward, 2, false},      {RunFastForward, 1, false},
        {RunFastForward, 2, true},   {RunBackward, 1, false},     {RunBackward, 2, false},
        {RunFastBackward, 1, false}, {RunFastBackward, 2, true},
    };
    frame.interval = 0;
    for (int i = 0; i < 10; ++i) {
        control.Command(RunForward);
        ASSERT_TRUE(RunUntilStopped());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " interval " << c.interval);
        // Every run ends at step 8, a multiple of both intervals: single steps
        // from 7 or 9, continuous runs from 6 or 10 (forward steps replay
        // the records made above).
        const bool backward = c.mode == RunBackward || c.mode == RunFastBackward;
        const bool continuous = c.mode == RunFastForward || c.mode == RunFastBackward;
        const unsigned from = backward ? (continuous ? 10u : 9u) : (continuous ? 6u : 7u);
        frame.interval = 0;
        while (Step() != from) {
            control.Command(Step() < from ? RunForward : RunBackward);
            ASSERT_TRUE(RunUntilStopped());
        }
        frame.drawn.clear();
        frame.interval = c.interval;
        // A continuous run is stopped by hand once its first redraw is
        // posted: the thread waits for that one before it posts the next.
        control.Command(c.mode);
        if (continuous) {
            std::unique_lock<std::mutex> lock(frame.mutex);
            ASSERT_TRUE(frame.posted.wait_for(lock, 10s, [&] { return !frame.queue.empty(); }));
            lock.unlock();
            control.Command(RunStop);
        }
        ASSERT_TRUE(RunUntilStopped());
        ASSERT_FALSE(frame.drawn.empty());
        for (const auto& refresh : frame.drawn) EXPECT_EQ(refresh.full, c.full) << "step " << refresh.step;
    }
}

TEST_F(IteratorThreadTest, ABreakpointStopsTheRunWithItsMessageAndOneFullRedraw) {
    frame.interval = 0;
    frame.breakAt = 5;
    control.Command(RunFastForward);
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), 5u);
    std::vector<std::string> output = sink.Output();
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.back(), "Stopping simulation:  Hit breakpoint at step 5\n");
    ASSERT_EQ(frame.drawn.size(), 1u);  // the view was behind: one synchronous full redraw
    EXPECT_TRUE(frame.drawn[0].full);
    EXPECT_FALSE(frame.drawn[0].asynchronous);
}

// "Go to step": a fast run that ends at the step asked for, forward or
// backward, with one full redraw there whatever the interval; past the end
// of growth it ends where growth does. A command given meanwhile ends it.
TEST_F(IteratorThreadTest, GoToStepEndsTheFastRunThereWithAFullRedraw) {
    const struct {
        unsigned target;
        int interval;
        bool growthEnds;  // before the step: the run ends where growth does
    } cases[] = {{37, 10, false}, {12, 0, false}, {40, 1, false}, {3, 10, false}, {0, 5, false}, {100000, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.target << " interval " << c.interval);
        frame.interval = c.interval;
        frame.drawn.clear();
        const int mode = c.target < Step() ? RunFastBackward : RunFastForward;
        control.GoTo(c.target, mode);
        ASSERT_TRUE(RunUntilStopped());
        if (!c.growthEnds) {
            EXPECT_EQ(Step(), c.target);
            ASSERT_FALSE(frame.drawn.empty());
            EXPECT_EQ(frame.drawn.back().step, c.target);
            EXPECT_TRUE(frame.drawn.back().full);
        } else {
            std::lock_guard<QorSpaceMutex> lock(spaceMutex);
            EXPECT_TRUE(space.Frontier().Empty());
            EXPECT_LT(space.CurrentStep(), c.target);
        }
        EXPECT_EQ(control.targetStep.load(), -1);
        // Stopped for good: no step after it.
        const unsigned at = Step();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(Step(), at);
    }
    // A plain command clears the step: fast forward then goes to the end.
    control.GoTo(20, RunFastBackward);
    control.Command(RunFastForward);
    ASSERT_TRUE(RunUntilStopped());
    std::lock_guard<QorSpaceMutex> lock(spaceMutex);
    EXPECT_TRUE(space.Frontier().Empty());
}

// Synchronous display in a continuous run: the thread posts a redraw and
// goes on stepping, and waits for it to be drawn before it posts the next,
// so one redraw at most is in flight.
TEST_F(IteratorThreadTest, ContinuousRunsKeepOneSynchronousRedrawInFlight) {
    frame.interval = 10;
    control.Command(RunFastForward);
    ASSERT_TRUE(frame.WaitQueued(1));
    // Not drawn yet: the thread has made the next ten steps and waits.
    for (unsigned next : {20u, 30u, 40u}) {
        ASSERT_TRUE(WaitForStep(next));
        EXPECT_EQ(frame.Queued(), 1u);
        frame.Drain(control);
        ASSERT_TRUE(frame.WaitQueued(1));  // the redraw of `next`
    }
    // Stopped while it waits, the thread still posts the redraw of the step
    // it stopped at once the one before is drawn.
    ASSERT_TRUE(WaitForStep(50));
    control.Command(RunStop);
    frame.Drain(control);
    ASSERT_TRUE(frame.WaitQueued(1));
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), 50u);
    EXPECT_EQ(DrawnSteps(), (std::vector<unsigned>{10, 20, 30, 40, 50}));
}

// The window's pacing: a refresh due soon after the last event is held and
// answered with the next event; the thread goes on while at most
// `refreshesAhead` refreshes are unanswered, and posts what it holds before it
// waits.
TEST_F(IteratorThreadTest, PacedRefreshesAreHeldAndAnsweredByTheNextEvent) {
    frame.pacing = {3, std::chrono::hours(1)};
    frame.answerAll = true;
    frame.interval = 10;
    control.Command(RunFastForward);
    // 10 is posted (the first), 20 and 30 are held; 40 would be the fourth
    // unanswered, so the held ones go out in one event and the thread waits.
    ASSERT_TRUE(WaitForStep(40));
    EXPECT_EQ(frame.Queued(), 2u);
    frame.Drain(control);  // answers 10, 20 and 30
    // 40, 50 and 60 are held; at 70 the thread posts them and waits again.
    ASSERT_TRUE(WaitForStep(70));
    EXPECT_EQ(frame.Queued(), 1u);
    control.Command(RunStop);
    ASSERT_TRUE(RunUntilStopped());
    // Answered, the thread counts 70, finds the run stopped and posts it
    // before it rests.
    EXPECT_EQ(Step(), 70u);
    EXPECT_EQ(DrawnSteps(), (std::vector<unsigned>{10, 40, 70, 70}));
}

// Growth that ends between two refreshes leaves the last due one held; it is
// posted when the thread comes to rest, in both display modes.
TEST_F(IteratorThreadTest, ARefreshHeldWhenTheRunEndsIsStillPosted) {
    for (bool asynchronous : {false, true}) {
        SCOPED_TRACE(asynchronous);
        {
            // The run starts from the seed again.
            QorRunPause pause(&control);
            ASSERT_TRUE(ReadAssemblyFile(space, QOR_EXAMPLES_DIR "/sierpinski.tdp").usable);
        }
        frame.drawn.clear();
        frame.pacing = {1000, std::chrono::hours(1)};
        frame.answerAll = true;
        frame.async = asynchronous;
        frame.interval = 10;
        control.Command(RunFastForward);
        ASSERT_TRUE(RunUntilStopped());
        // The example grows 1088 steps: 10 is posted, 20 ... 1080 are held
        // and shown by the event posted at rest.
        EXPECT_EQ(Step(), 1088u);
        EXPECT_EQ(DrawnSteps(), (std::vector<unsigned>{10, 1088}));
    }
}

// A redraw that ends a run (a single step, the end of growth) is waited for
// before the run stops, so the view shows the last step when it does.
TEST_F(IteratorThreadTest, TheRedrawThatEndsARunIsWaitedFor) {
    frame.interval = 1;
    control.Command(RunForward);
    ASSERT_TRUE(frame.WaitQueued(1));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(control.GetRunMode(), RunForward);  // still waiting for the display
    frame.Drain(control);
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(frame.drawn.size(), 1u);
}

// A pause frees the thread from the redraw it waits for; the events of the
// redraws posted before are still handled later, in order, and each late
// answer counts for its own redraw only, never for a later one.
TEST_F(IteratorThreadTest, ALateAnswerAfterAPauseDoesNotReleaseALaterRedraw) {
    frame.interval = 10;
    control.Command(RunFastForward);
    ASSERT_TRUE(frame.WaitQueued(1));
    ASSERT_TRUE(WaitForStep(20));  // waits for the redraw of step 10 before posting 20
    { QorRunPause pause(&control); }
    EXPECT_EQ(Step(), 20u);
    std::deque<FakeFrame::Refresh> late;
    {
        std::lock_guard<std::mutex> lock(frame.mutex);
        late.swap(frame.queue);
    }
    ASSERT_EQ(late.size(), 2u);  // released, the thread posted the redraw of step 20
    EXPECT_EQ(late[1].step, 20u);

    control.Command(RunFastForward);
    ASSERT_TRUE(WaitForStep(30));  // and now waits for the redraw of step 20
    control.SignalRefreshDone();   // the late answer for step 10
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(Step(), 30u);
    EXPECT_EQ(frame.Queued(), 0u);
    control.SignalRefreshDone();  // the answer for step 20
    ASSERT_TRUE(frame.WaitQueued(1));
    ASSERT_TRUE(WaitForStep(40));
    control.Command(RunStop);
    frame.Drain(control);
    ASSERT_TRUE(frame.WaitQueued(1));
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(DrawnSteps(), (std::vector<unsigned>{30, 40}));
}

TEST_F(IteratorThreadTest, AsynchronousRefreshesDoNotWaitForTheDisplay) {
    frame.interval = 1;
    frame.async = true;
    control.Command(RunFastForward);
    // Nobody answers: the thread must still run to the end.
    auto end = std::chrono::steady_clock::now() + 20s;
    while (control.GetRunMode() != RunStop && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(control.GetRunMode(), RunStop);
    frame.Drain(control);
    // Every step, plus the last attempt that could add nothing.
    EXPECT_EQ(frame.drawn.size(), size_t(Step()) + 1);
    for (auto& r : frame.drawn) EXPECT_TRUE(r.asynchronous);
}

TEST_F(IteratorThreadTest, APauseStopsTheRunAndHoldsTheThreadUntilReleased) {
    frame.interval = 1;
    control.Command(RunFastForward);
    for (int i = 0; i < 20; ++i) {
        frame.Drain(control);
        std::this_thread::sleep_for(1ms);
    }
    unsigned held;
    {
        QorRunPause pause(&control);  // answers the pending synchronous refresh itself
        EXPECT_EQ(control.GetRunMode(), RunStop);
        held = Step();
        control.Command(RunForward);  // a command while paused waits for the pause to end
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(Step(), held);
    }
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_EQ(Step(), held + 1);
}

TEST_F(IteratorThreadTest, StoppingWhileTheThreadWaitsForASynchronousRefreshEndsIt) {
    frame.interval = 1;
    control.Command(RunFastForward);
    {
        std::unique_lock<std::mutex> lock(frame.mutex);
        ASSERT_TRUE(frame.posted.wait_for(lock, 10s, [&] { return !frame.queue.empty(); }));
    }
    // The thread now waits for the GUI; nobody answers, and it is told to stop.
    auto start = std::chrono::steady_clock::now();
    StopThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace

namespace {
TEST_F(IteratorThreadTest, PausesNestWithoutWaitingForThemselves) {
    frame.interval = 1;
    control.Command(RunFastForward);
    {
        QorRunPause outer(&control);
        unsigned held = Step();
        {
            QorRunPause inner(&control);  // a load that switches the dimension mode pauses again
            EXPECT_EQ(Step(), held);
        }
        control.Command(RunForward);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(Step(), held);  // the outer pause still holds the thread
    }
    ASSERT_TRUE(RunUntilStopped());
    EXPECT_GT(Step(), 0u);
}
}  // namespace
