// The 2-D view with a large assembly loaded: what Zoom to fit, a pan and a
// zoom step cost, each with the repaint of the main view and the overview
// that follows it, for a dense assembly (Sierpinski) and a sparse one (the
// staircase: one tile east, one north) of 10^7 tiles.
//
// The system is loaded through the File menu's load command and grown by the
// engine on the window's own tile space (under its mutex), then the frame
// refreshes as after a run. Each operation is timed from the command to the
// end of the repaints, which are made straight into memory bitmaps of the
// windows' sizes through the paint handlers' own RenderTo (as a paint event
// would, but without waiting for the display server). Between operations the
// event loop works off what they queued, untimed.
//
// Reported per shape (milliseconds): fit_ms, pan_ms, zoom_ms (each with both
// repaints), overview_ms (the overview's share of the zoom step), and
// overview_ok, 1 when the overview's frame lies inside the overview after the
// pan and the zoom step and its picture is not blank. The label says whether
// every operation met 100 ms.
#include "LargeViewBench.h"

#include "BenchSystems.h"
#include "GuiBenchSupport.h"
#include "QorApp.h"
#include "SimulatorFrame.h"
#include "SimulatorIds.h"
#include "TileOverviewWin.h"
#include "TilePanel.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Shape {
    const char* name;
    std::string (*tileSet)();
    const char* assembly;  // the .tdp text after its first line
};

std::string Sierpinski() { return SierpinskiTileSet(); }
std::string Staircase() { return StaircaseTileSet(); }

const Shape kShapes[] = {
    {"sierpinski", Sierpinski, "Temperature=2\nseed 0 0\n"},
    {"staircase", Staircase, "Temperature=1\nstart 0 0\n"},
};

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

QorTilePanel* MainPanel() { return dynamic_cast<QorTilePanel*>(Frame()->MainView()); }
QorTileOverviewWin* Overview() { return dynamic_cast<QorTileOverviewWin*>(Frame()->OverviewWindow()); }

// The main view's visible part painted into a bitmap of its size.
void PaintMainView(QorTilePanel& panel) {
    const wxSize size = panel.GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    wxMemoryDC dc(bitmap);
    panel.DoPrepareDC(dc);
    const wxPoint start = panel.CalcUnscrolledPosition(wxPoint(0, 0));
    panel.RenderTo(dc, wxRegion(start.x, start.y, size.x, size.y));
}

// The overview painted into a bitmap of its size; the number of distinct
// colours in it (a blank overview has one).
size_t PaintOverview(QorTileOverviewWin& overview) {
    const wxSize size = overview.GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        overview.RenderTo(dc);
    }
    std::set<uint32_t> colours;
    wxNativePixelData data(bitmap);
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < bitmap.GetHeight() && colours.size() < 3; ++y, row.OffsetY(data, 1)) {
        wxNativePixelData::Iterator p = row;
        for (int x = 0; x < bitmap.GetWidth(); ++x, ++p)
            colours.insert(uint32_t(p.Red()) << 16 | uint32_t(p.Green()) << 8 | p.Blue());
    }
    return colours.size();
}

bool FrameInsideOverview(QorTileOverviewWin& overview) {
    const wxRect frame = overview.ViewportFrame();
    const wxRect all(overview.GetClientSize());
    return !frame.IsEmpty() && all.Contains(frame.GetTopLeft()) && all.Contains(frame.GetBottomRight());
}

// Loads the shape's system in the window and grows it by the engine.
bool LoadAndGrow(const Shape& shape, uint32_t steps) {
    const wxString before = systemPath;
    const wxString name = scratchFolder + "/large-" + shape.name;
    systemPath = name + ".tdp";
    const bool written =
        WriteText(name + ".tds", shape.tileSet()) &&
        WriteText(systemPath, std::string("large-") + shape.name + ".tds\n" + shape.assembly);
    if (written) Command(ID_LoadTileAssemblySystem);
    systemPath = before;
    if (!written) return false;
    PumpEvents(100);
    Drain();
    // Each step takes the space's lock itself, as the simulation thread's do.
    QorTileSpace& space = wxGetApp().TileSpace();
    if (space.CurrentStep() != 0) return false;
    for (uint32_t i = 0; i < steps; ++i)
        if (!space.AdvanceOneStep()) return false;
    Frame()->DoRefresh();
    PumpEvents(200);
    Drain();
    return true;
}

void BM_LargeView(benchmark::State& state, const Shape* shape) {
    const uint32_t steps = uint32_t(state.range(0));
    if (!LoadAndGrow(*shape, steps)) {
        state.SkipWithError("the system did not load or stopped growing");
        return;
    }
    QorTilePanel* panel = MainPanel();
    QorTileOverviewWin* overview = Overview();
    if (!panel || !overview) {
        state.SkipWithError("no 2-D main view or overview");
        return;
    }
    double fit = 0, pan = 0, zoom = 0, overviewMs = 0;
    bool overviewOk = true;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Command(ID_ZoomToFit);
        PaintMainView(*panel);
        fit = Milliseconds(start);
        Drain();

        // A zoom step in from the fit, then a pan of half the view's width.
        start = Clock::now();
        Command(ID_ZoomIn);
        PaintMainView(*panel);
        const Clock::time_point overviewStart = Clock::now();
        const size_t colours = PaintOverview(*overview);
        overviewMs = Milliseconds(overviewStart);
        zoom = Milliseconds(start);
        Drain();
        overviewOk = overviewOk && colours > 1 && FrameInsideOverview(*overview);

        start = Clock::now();
        const wxPoint view = panel->CalcUnscrolledPosition(wxPoint(0, 0));
        panel->ScrollToPixel(view.x + panel->GetClientSize().x / 2, view.y);
        PaintMainView(*panel);
        PaintOverview(*overview);
        pan = Milliseconds(start);
        Drain();
        overviewOk = overviewOk && FrameInsideOverview(*overview);
        state.SetIterationTime((fit + zoom + pan) / 1000);
    }
    state.counters["tiles"] = double(wxGetApp().TileSpace().TileCount());
    state.counters["fit_ms"] = fit;
    state.counters["zoom_ms"] = zoom;
    state.counters["pan_ms"] = pan;
    state.counters["overview_ms"] = overviewMs;
    state.counters["overview_ok"] = overviewOk ? 1 : 0;
    const bool met = fit <= 100 && zoom <= 100 && pan <= 100;
    state.SetLabel(std::string(met ? "each <= 100 ms: met" : "each <= 100 ms: NOT met") +
                   (overviewOk ? "" : "; overview wrong"));
}

// 10^7, or QOR_LARGE_VIEW_STEPS when set (a quicker look at the same paths).
int64_t LargeViewSteps() {
    const char* steps = std::getenv("QOR_LARGE_VIEW_STEPS");
    return steps && std::atoll(steps) > 0 ? std::atoll(steps) : 10000000;
}

}  // namespace

void RegisterLargeViewBenchmarks() {
    for (const Shape& shape : kShapes)
        benchmark::RegisterBenchmark((std::string("LargeView/") + shape.name).c_str(), BM_LargeView, &shape)
            ->Arg(LargeViewSteps())
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}
