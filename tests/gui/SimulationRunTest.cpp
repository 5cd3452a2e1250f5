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

    QorTileSpace space{2};
    std::mutex mutex;
    RecordingDisplay display;
    QorSimulationRun run;
};

TEST_F(SimulationRunTest, OneQueuedEventAnswersEveryRefreshPostedBeforeItIsHandled) {
    run.SetRunMode(RunForward);
    PostSynchronous(false);
    PostSynchronous(true);
    PostSynchronous(false);
    EXPECT_FALSE(Answered(1));
    PumpEvents(20);
    // One drawing, full because one of the three was.
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0], std::make_pair(true, true));
    EXPECT_TRUE(Answered(3));
}

TEST_F(SimulationRunTest, FullRedrawsOfARunningRunAreSpacedAndTheLastIsShownAtOnce) {
    run.SetRunMode(RunFastForward);
    PostSynchronous(true);
    PumpEvents(5);
    ASSERT_EQ(display.shown.size(), 1u);
    // Soon after: answered at once, drawn when the period is over.
    PostSynchronous(true);
    PumpEvents(5);
    EXPECT_EQ(display.shown.size(), 1u);
    EXPECT_TRUE(Answered(2));
    PumpEvents(int(QorSimulationRun::kRunFramePeriod.count()) + 40, [&] { return display.shown.size() == 2; });
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[1], std::make_pair(true, true));

    // The refresh that ends the run comes with the mode already Stop.
    PostSynchronous(true);
    PumpEvents(5);
    ASSERT_EQ(display.shown.size(), 2u);  // deferred again
    run.SetRunMode(RunStop);
    run.PostRefresh(true, true);
    PumpEvents(5);
    ASSERT_EQ(display.shown.size(), 3u);  // shown at once, the deferred one with it
    EXPECT_EQ(display.shown[2], std::make_pair(true, false));
    PumpEvents(int(QorSimulationRun::kRunFramePeriod.count()) + 40);
    EXPECT_EQ(display.shown.size(), 3u);
}

}  // namespace
