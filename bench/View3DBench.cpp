// Three-dimensional view speed: the time of one paint of the main canvas after
// a rotation (the scene's arrays drawn again, the geometry kept), of building
// the whole geometry, of bringing it up to date after one step forward or
// back, and of one pick under the pointer, for assemblies of 10^3, 10^4 and
// 10^5 cubes, tile labels off and on, and a solid block of 10^6 cubes. Two
// shapes: a solid block (most faces hidden between neighbours) and a sparse
// lattice (cubes two cells apart, every face and edge drawn: the worst case).
//
// How to run it (a Release build, on a virtual display with Mesa's software
// renderer, as the tests run):
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target view3d_bench
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-release/bench/view3d_bench
//
// The canvas is 800 x 600 pixels; the assembly is zoomed so that it fills
// most of it (the counter "pixels" is the share of the window its cubes
// cover). Targets: a rotation repaint of 10^4 cubes in at most 50 ms, of the
// 10^5 lattice in at most 300 ms and of the 10^6 block in at most 500 ms; the
// geometry brought up to date after a step of a 10^5-cube assembly in at most
// 10 ms; a pick among 10^4 cubes in at most 50 ms.
#include "Canvas3D.h"
#include "EnvironmentScope.h"
#include "Panel3D.h"
#include "PlainSettings.h"
#include "QorContext.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A plain frame that holds the view, with its own tile space.
class BenchHost : public wxFrame, public QorViewHost {
public:
    BenchHost() : wxFrame(nullptr, wxID_ANY, "view3d bench", wxPoint(0, 0), wxDefaultSize) {
        SetClientSize(800, 600);
    }
    QorTileSpace& TileSpace() override { return *space; }
    QorSpaceMutex& SpaceMutex() override { return mutex; }
    void RefreshStatusLine() override {}
    void ShowZoom(double) override {}
    void ShowLocationInTileTypeWindow(const Location&) override {}
    void RefreshSideWindows() override {}
    void OnMainCanvasChanged() override {}
    QorPanelBase* MainView() override { return panel; }
    void OnPaneClosed(int) override {}

    std::unique_ptr<QorTileSpace> space;
    QorSpaceMutex mutex;
    Qor3DPanel* panel = nullptr;
};

BenchHost* host = nullptr;

void Pump(int milliseconds) {
    auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (Clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending()) loop->Dispatch();
        loop->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Dimensions of a block of about `cubes` cubes.
void BlockSize(int cubes, int size[3]) {
    if (cubes <= 1000) size[0] = size[1] = size[2] = 10;
    else if (cubes <= 10000) size[0] = 25, size[1] = size[2] = 20;
    else if (cubes <= 100000) size[0] = size[1] = 50, size[2] = 40;
    else size[0] = size[1] = size[2] = 100;
}

// A fresh space with the assembly placed at step 0; spacing 1 for the block,
// 2 for the lattice. Beside it, on the east side of the middle row, the seed
// of an arm that grows east one tile a step (its type binds west and east at
// the temperature, 2); the cubes bind nothing.
void MakeAssembly(int cubes, int spacing) {
    host->space = std::make_unique<QorTileSpace>(QorDimension::Three);
    QorTileSpace& space = *host->space;
    QorTileType tileType(QorDimension::Three);
    tileType.name = "cube";
    tileType.label = "T42";
    tileType.tileColour = QorColour::Rgb(60, 140, 220);
    space.TileSet().AddTileType(tileType, true);
    QorTileType arm(QorDimension::Three);
    arm.name = "arm";
    arm.label = "A";
    arm.tileColour = QorColour::Rgb(220, 120, 40);
    arm.glues[West] = Glue{2, "a"};
    arm.glues[East] = Glue{2, "a"};
    space.TileSet().AddTileType(arm, true);
    const QorTileType& placed = space.TileSet().TileTypeAt(0);
    int size[3];
    BlockSize(cubes, size);
    for (int z = 0; z < size[2]; ++z)
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x) space.AddTile(Location(x * spacing, y * spacing, z * spacing), placed);
    space.AddTile(Location((size[0] - 1) * spacing + 1, size[1] / 2 * spacing, size[2] / 2 * spacing),
                  space.TileSet().TileTypeAt(1));
    host->panel->OnSpaceReplaced();
    host->panel->InvalidateScene();
}

// The box of the scene's tile centres.
void TileBounds(const QorSceneGeometry& scene, float low[3], float high[3]) {
    for (int axis = 0; axis < 3; ++axis) low[axis] = 1e30f, high[axis] = -1e30f;
    scene.ForEachTile([&](const QorSceneTile& tile) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], tile.centre[axis]);
            high[axis] = std::max(high[axis], tile.centre[axis]);
        }
    });
}

// Zooms until the cubes cover a good part of the window.
double FitZoom() {
    Qor3DCanvas& canvas = *host->panel->Canvas();
    const QorSceneGeometry& scene = host->panel->Scene();
    float low[3], high[3];
    TileBounds(scene, low, high);
    double best = 100;
    for (double zoom = 100; zoom <= 1000; zoom += 25) {
        QorCamera3D camera = canvas.Camera(scene);
        camera.zoom = zoom;
        camera.viewportX = camera.viewportY = 0;
        camera.viewportWidth = 800;
        camera.viewportHeight = 600;
        bool inside = true;
        for (int corner = 0; corner < 8 && inside; ++corner) {
            const double p[3] = {(corner & 1) ? low[0] : high[0], (corner & 2) ? low[1] : high[1],
                                 (corner & 4) ? low[2] : high[2]};
            double w[2];
            inside = camera.Project(p, w) && w[0] > 20 && w[0] < 780 && w[1] > 20 && w[1] < 580;
        }
        if (!inside) break;
        best = zoom;
    }
    return best;
}

// The share of the window that is not background.
double CoveredShare(const wxImage& image) {
    const wxColour background = QorContext::Get().BackgroundColour();
    size_t covered = 0, all = size_t(image.GetWidth()) * image.GetHeight();
    const unsigned char* p = image.GetData();
    for (size_t i = 0; i < all; ++i, p += 3)
        if (p[0] != background.Red() || p[1] != background.Green() || p[2] != background.Blue()) ++covered;
    return all ? double(covered) / all : 0;
}

void Prepare(benchmark::State& state, int cubes, int spacing, bool labels) {
    MakeAssembly(cubes, spacing);
    Qor3DPanel& panel = *host->panel;
    panel.SetShowLabels(labels);
    Qor3DCanvas& canvas = *panel.Canvas();
    canvas.ResetView();
    canvas.OnKey(QorKeyPress{'X', true, 3});
    canvas.OnKey(QorKeyPress{'Y', false, 4});
    canvas.SetZoom(FitZoom());
    Pump(50);
    const QorSceneGeometry& scene = panel.Scene();
    state.counters["cubes"] = double(scene.TileCount());
    state.counters["faces"] = double(scene.FaceVertexCount() / 4);
    state.counters["edges"] = double(scene.EdgeVertexCount() / 2);
    state.counters["zoom"] = canvas.GetZoom();
    state.counters["pixels"] = CoveredShare(canvas.RenderToImage());
}

void BM_RotationRepaint(benchmark::State& state, int cubes, int spacing, bool labels) {
    Prepare(state, cubes, spacing, labels);
    Qor3DCanvas& canvas = *host->panel->Canvas();
    canvas.Render(true);
    for (auto _ : state) {
        canvas.OnKey(QorKeyPress{'Y', true, 1});  // a turn of 10 degrees
        const auto start = Clock::now();
        canvas.Render(true);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_GeometryBuild(benchmark::State& state, int cubes, int spacing, bool labels) {
    Prepare(state, cubes, spacing, labels);
    for (auto _ : state) {
        host->panel->InvalidateScene();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(host->panel->Scene().FaceVertexCount());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// One step forward, then one back, and so on; each time the geometry is
// brought up to date with the step.
void BM_StepUpdate(benchmark::State& state, int cubes, int spacing, bool labels) {
    Prepare(state, cubes, spacing, labels);
    QorTileSpace& space = *host->space;
    bool forward = true;
    for (auto _ : state) {
        if (!(forward ? space.AdvanceOneStep() : space.UndoOneStep())) {
            state.SkipWithError("the arm did not grow");
            break;
        }
        forward = !forward;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(host->panel->Scene().FaceVertexCount());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_Pick(benchmark::State& state, int cubes, int spacing, bool labels) {
    Prepare(state, cubes, spacing, labels);
    Qor3DCanvas& canvas = *host->panel->Canvas();
    const wxSize size = canvas.GetClientSize();
    int hits = 0, picks = 0;
    for (auto _ : state) {
        // The middle of the window and points around it.
        const wxPoint at(size.x / 2 + (picks % 7) * 9 - 27, size.y / 2 + (picks % 5) * 9 - 18);
        const auto start = Clock::now();
        canvas.PickAt(at, Qor3DCanvas::PickMode::Hover);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        hits += host->panel->mouseOver.IsSet();
        ++picks;
    }
    state.counters["hit_share"] = picks ? double(hits) / picks : 0;
}

void Register() {
    for (int cubes : {1000, 10000, 100000, 1000000})
        for (int spacing : {1, 2})
            for (bool labels : {false, true}) {
                if (cubes > 100000 && (spacing != 1 || labels)) continue;  // the solid block alone
                const std::string shape = spacing == 1 ? "block" : "lattice";
                const std::string suffix = "/cubes:" + std::to_string(cubes) + "/" + shape + (labels ? "/labels" : "/plain");
                benchmark::RegisterBenchmark(("RotationRepaint" + suffix).c_str(), BM_RotationRepaint, cubes, spacing, labels)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(1);
                benchmark::RegisterBenchmark(("GeometryBuild" + suffix).c_str(), BM_GeometryBuild, cubes, spacing, labels)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(5);
                if (cubes == 100000)
                    benchmark::RegisterBenchmark(("StepUpdate" + suffix).c_str(), BM_StepUpdate, cubes, spacing, labels)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(40);
                if (!labels)
                    benchmark::RegisterBenchmark(("Pick" + suffix).c_str(), BM_Pick, cubes, spacing, labels)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(35);
            }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char pattern[] = "/tmp/qor-view3d-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        perror("view3d_bench: scratch folder");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", pattern, 1);

    QorPlainSettings settings;
    settings.dimension = QorDimension::Three;
    QorEnvironmentScope scope({.settings = &settings});

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "view3d_bench: cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        QorContext context;
        host = new BenchHost;
        host->space = std::make_unique<QorTileSpace>(QorDimension::Three);
        host->panel = new Qor3DPanel(host, *host);
        host->Show();
        Pump(300);
        Register();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        host->Destroy();
        Pump(50);
    }
    wxEntryCleanup();
    return result;
}
