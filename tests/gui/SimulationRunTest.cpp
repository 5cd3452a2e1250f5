// The run's GUI side: refresh events reach the display on the GUI thread, one
// queued event of each kind stands for every refresh posted meanwhile, and a
// continuous run's full redraws are spaced out while one that ends a run is
// shown at once.
#include "GuiTestSupport.h"
#include "SimulationRun.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

namespace {

class RecordingDisplay : public QorRunDisplay {
public:
    void ShowRunStep(bool full, bool synchronous) override { shown.push_back({full, synchronous}); }
    std::vector<std::pair<bool, bool>> shown;
};

class SimulationRunTest : public testing::Test {
protected:
    SimulationRunTest() : run(Parts()) { run.SetDisplay(&display); }
    ~SimulationRunTest() override { run.SetDisplay(nullptr); }

    QorSimulationRun::Parts Parts() {
        QorSimulationRun::Parts parts;
        parts.space = [this]() -> QorTileSpace& { return space; };
        parts.spaceMutex = &mutex;
        return parts;
    }
    // What the simulation thread does for one synchronous refresh.
    void PostSynchronous(bool full) {
        {
            wxMutexLocker lock(run.Control().refreshMutex);
            ++run.Control().refreshesPosted;
        }
        run.PostRefresh(full, false);
    }
    bool Answered(unsigned n) {
        wxMutexLocker lock(run.Control().refreshMutex);
        return run.Control().RefreshSettled(n);
    }

    QorTileSpace space{QorDimension::Two};
    QorSpaceMutex mutex;
    RecordingDisplay display;
    QorSimulationRun run;
};

TEST_F(SimulationRunTest, OneQueuedEventAnswersEveryRefreshPostedBeforeItIsHandled) {
    run.SetRunMode(RunForward);
    PostSynchronous(false);
    PostSynchronous(true);
    PostSynchronous(false);
    EXPECT_FALSE(Answered(1));
    PumpEvents(2000, [&] { return Answered(3); });
    EXPECT_TRUE(Answered(3));
    // One drawing, full because one of the three was.
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0], std::make_pair(true, true));
}

TEST_F(SimulationRunTest, FullRedrawsOfARunningRunAreSpacedAndTheLastIsShownAtOnce) {
    // A long period, so that a slow machine still posts within it.
    run.runFramePeriod = std::chrono::milliseconds(500);
    auto shownCount = [&](size_t n) { return [&, n] { return display.shown.size() == n; }; };
    run.SetRunMode(RunFastForward);
    PostSynchronous(true);
    PumpEvents(2000, [&] { return Answered(1); });
    ASSERT_EQ(display.shown.size(), 1u);
    // Soon after: answered at once, drawn when the period is over.
    PostSynchronous(true);
    PumpEvents(2000, [&] { return Answered(2); });
    EXPECT_TRUE(Answered(2));
    EXPECT_EQ(display.shown.size(), 1u);
    PumpEvents(3000, shownCount(2));
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[1], std::make_pair(true, true));

    // Deferred again; then the refresh that ends the run comes with the mode
    // already Stop and is shown at once, the deferred one with it.
    PostSynchronous(true);
    PumpEvents(2000, [&] { return Answered(3); });
    ASSERT_EQ(display.shown.size(), 2u);
    run.SetRunMode(RunStop);
    run.PostRefresh(true, true);
    PumpEvents(2000, shownCount(3));
    ASSERT_EQ(display.shown.size(), 3u);
    EXPECT_EQ(display.shown[2], std::make_pair(true, false));
    PumpEvents(700);
    EXPECT_EQ(display.shown.size(), 3u);
}

}  // namespace
