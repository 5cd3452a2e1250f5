// Window speed: how many growth steps per second a fast-forward run makes in
// the real simulator window, for the refresh intervals 1, 10 and 100 with
// synchronous and asynchronous display, next to the engine's own speed
// (AdvanceOneStep in a loop, no window) on the same system, with the same
// seed and the same number of steps.
//
// How to run it (a Release build, on a virtual display):
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target gui_bench
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-release/bench/gui_bench
// Google Benchmark's flags work as usual, e.g. --benchmark_filter=Window/refresh:1/.
//
// What a window run does: the whole program starts in-process (settings in a
// scratch folder), the unbounded Sierpinski system is loaded through the File
// menu's load command before every run (so each run starts from the seed), the
// refresh interval and display mode are set through their menu items, and the
// Fast forward command starts the simulation thread. The program's own event
// loop runs meanwhile, as it does for a user. A watcher thread reads the step
// count under the space mutex every 0.2 ms; when the target is reached it
// notes the time and stops the run the way the Stop command does (through the
// frame's run control, which either thread may use: with asynchronous
// display the event loop may be too busy to take a Stop command in time).
//
// Reported per run:
//   steps_per_second         steps made / time from Fast forward to the target
//   engine_steps_per_second  AdvanceOneStep in a loop on a window-less space,
//                            measured right before the window run
//   ratio_to_engine          the two divided
//   display_lag_steps        steps not yet drawn when the target was reached
//                            (asynchronous display falls behind)
//   drain_seconds            time from the target until the event loop had
//                            worked off the refreshes still queued
// The label says whether the run meets its target: refresh every 100 steps at
// least half the engine's speed, refresh every step at least 1,000 steps/s.
// The runs named status-line-hidden are diagnostics: the same synchronous runs
// with the status bar hidden, to show what its repaints cost per refresh.
// The LargeView runs (LargeViewBench.cpp) time Zoom to fit, a pan and a zoom
// step with 10^7 tiles loaded.
#include "BenchSystems.h"
#include "GuiBenchSupport.h"
#include "LargeViewBench.h"
#include "ProgramFrames.h"
#include "QorApp.h"
#include "Questions.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kSeed = 1;
// A run that has not reached its target after this long is stopped and
// reported with the steps it made.
constexpr auto kRunLimit = std::chrono::seconds(60);

void ShowStatusBar(bool show) {
    wxStatusBar* bar = Frame()->GetStatusBar();
    if (!bar || bar->IsShown() == show) return;
    bar->Show(show);
    Frame()->SendSizeEvent();
    PumpEvents(50);
}

unsigned CurrentStep() {
    std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
    return wxGetApp().TileSpace().CurrentStep();
}

// The engine alone: `steps` steps on a fresh space, in seconds.
double EngineSeconds(unsigned steps) {
    QorQuietEnvironment quiet;
    auto space = SierpinskiSpace(kSeed);
    auto start = Clock::now();
    for (unsigned i = 0; i < steps; ++i)
        if (!space->AdvanceOneStep()) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct WindowRun {
    double seconds = 0;
    unsigned steps = 0;
    unsigned lag = 0;
    double drainSeconds = 0;
    bool timedOut = false;
    bool failed = false;
};

WindowRun FastForwardInWindow(int refreshItem, bool async, unsigned target) {
    WindowRun run;
    // Load the system again: the run starts from the seed.
    Command(ID_LoadTileAssemblySystem);
    PumpEvents(100);
    Drain();
    if (CurrentStep() != 0) {
        run.failed = true;
        return run;
    }
    Command(refreshItem, true);
    Frame()->GetMenuBar()->Check(refreshItem, true);
    Command(ID_AsyncDisplay, async);
    Frame()->GetMenuBar()->Check(ID_AsyncDisplay, async);
    PumpEvents(50);
    Drain();
    SeedRandom(kSeed, false);

    QorTileSpace& space = wxGetApp().TileSpace();
    QorSpaceMutex& mutex = wxGetApp().SpaceMutex();
    QorRunControl& control = Frame()->RunControl();
    std::atomic<bool> reached{false};
    Clock::time_point start, end;
    std::thread watcher;

    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (reached.load() && loop.IsRunning()) loop.Exit();
    });

    start = Clock::now();
    Command(ID_FastForward);
    watcher = std::thread([&] {
        for (;;) {
            unsigned step;
            {
                std::lock_guard<QorSpaceMutex> lock(mutex);
                step = space.CurrentStep();
            }
            auto now = Clock::now();
            bool late = now - start > kRunLimit;
            if (step >= target || late || control.GetRunMode() == RunStop) {
                end = now;
                run.steps = step;
                unsigned drawn = wxGetApp().Run().LastStepDrawn();
                run.lag = drawn < step ? step - drawn : 0;
                run.timedOut = late;
                control.Command(RunStop);
                reached = true;
                wxWakeUpIdle();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    timer.Start(5);
    loop.Run();
    timer.Stop();
    watcher.join();

    // The thread finishes its step (and the refresh it may wait for).
    PumpEvents(30000, [&] { return Frame()->GetRunMode() == RunStop; });
    Drain();
    // The event loop works off queued refreshes before it takes the timer
    // that ends it, so the catching up is counted from the target on.
    run.drainSeconds = std::chrono::duration<double>(Clock::now() - end).count();
    run.seconds = std::chrono::duration<double>(end - start).count();
    return run;
}

void BM_Window(benchmark::State& state, int refreshItem, bool async, unsigned target, bool statusBar) {
    const int interval = kRefreshRates[refreshItem - ID_RefreshFirst];
    for (auto _ : state) {
        double engine = EngineSeconds(target);
        ShowStatusBar(statusBar);
        WindowRun run = FastForwardInWindow(refreshItem, async, target);
        ShowStatusBar(true);
        if (run.failed || engine <= 0 || run.seconds <= 0) {
            state.SkipWithError("the run did not start from the seed or the system stopped growing");
            return;
        }
        state.SetIterationTime(run.seconds);
        double speed = run.steps / run.seconds;
        double engineSpeed = target / engine;
        double ratio = speed / engineSpeed;
        state.counters["steps"] = run.steps;
        state.counters["steps_per_second"] = speed;
        state.counters["engine_steps_per_second"] = engineSpeed;
        state.counters["ratio_to_engine"] = ratio;
        state.counters["display_lag_steps"] = run.lag;
        state.counters["drain_seconds"] = run.drainSeconds;
        std::string label;
        if (interval == 100)
            label = ratio >= 0.5 ? "target >= 0.5x engine: met" : "target >= 0.5x engine: NOT met";
        else if (interval == 1)
            label = speed >= 1000 ? "target >= 1000 steps/s: met" : "target >= 1000 steps/s: NOT met";
        if (!statusBar) label = "diagnostic, not a target run";
        if (run.timedOut) label += " (time limit hit before the target)";
        state.SetLabel(label);
    }
}

void BM_Engine(benchmark::State& state, unsigned steps) {
    for (auto _ : state) {
        double seconds = EngineSeconds(steps);
        if (seconds <= 0) {
            state.SkipWithError("growth stopped early");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["steps_per_second"] = steps / seconds;
    }
}

// Steps per run, chosen so that a run takes about 0.5 to 5 seconds on a
// 2-core machine. `statusBar` false hides the status line during the run: a
// diagnostic that shows how much of a refresh its synchronous repaints cost.
struct Mode {
    int refreshItem;
    bool async;
    unsigned steps;
    bool statusBar = true;
};
const Mode kModes[] = {
    {ID_RefreshFirst + 0, false, 2000},         {ID_RefreshFirst + 0, true, 300000},
    {ID_RefreshFirst + 5, false, 4000},         {ID_RefreshFirst + 5, true, 500000},
    {ID_RefreshFirst + 9, false, 1000000},      {ID_RefreshFirst + 9, true, 1000000},
    {ID_RefreshFirst + 0, false, 2000, false},  {ID_RefreshFirst + 5, false, 4000, false},
    {ID_RefreshFirst + 9, false, 20000, false},
};

void RegisterBenchmarks() {
    std::vector<unsigned> engineSteps;
    for (const Mode& mode : kModes) {
        std::string name = "Window/refresh:" + std::to_string(kRefreshRates[mode.refreshItem - ID_RefreshFirst]) +
                           (mode.async ? "/async" : "/sync") + (mode.statusBar ? "" : "/status-line-hidden") +
                           "/steps:" + std::to_string(mode.steps);
        benchmark::RegisterBenchmark(name.c_str(), BM_Window, mode.refreshItem, mode.async, mode.steps, mode.statusBar)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (std::find(engineSteps.begin(), engineSteps.end(), mode.steps) == engineSteps.end())
            engineSteps.push_back(mode.steps);
    }
    for (unsigned steps : engineSteps)
        benchmark::RegisterBenchmark(("Engine/steps:" + std::to_string(steps)).c_str(), BM_Engine, steps)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Settings and the system's files live in a scratch folder.
    char pattern[] = "/tmp/qor-gui-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        perror("gui_bench: scratch folder");
        return 2;
    }
    wxString scratch = wxString::FromUTF8(pattern);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").utf8_str(), 1);
    // The .tdp names its tile set file in its first line; the seed is the
    // one SierpinskiSpace places.
    systemPath = scratch + "/sierpinski.tdp";
    scratchFolder = scratch;
    if (!WriteText(scratch + "/sierpinski.tds", SierpinskiTileSet()) ||
        !WriteText(systemPath, "sierpinski.tds\nTemperature=2\nseed 0 0\n")) {
        fprintf(stderr, "gui_bench: cannot write the system to %s\n", pattern);
        return 2;
    }

    QorApp::SetFrameFactory(&ProgramFrames());
    wxApp::SetInstance(new QorApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "gui_bench: cannot start the toolkit (is DISPLAY set? run it under xvfb-run -a)\n");
        return 2;
    }
    wxTheApp->SetExitOnFrameDelete(false);
    QorBenchQuestions questions;
    InstallQuestions(&questions);
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (!wxGetApp().OnInit() || !Frame()) {
            fprintf(stderr, "gui_bench: the program did not start\n");
            return 2;
        }
        PumpEvents(300);
        RegisterBenchmarks();
        RegisterLargeViewBenchmarks();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        wxGetApp().Shutdown();
        PumpEvents(50);
    }
    InstallQuestions(nullptr);
    wxEntryCleanup();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
