/*
 * Carries one run from loading through growth to reading it out. The constructor builds the run's
 * services and environment, loads and sets up the space and then calls Grow; after that Grow and
 * StepBack move the run and refresh end_ and hash_, which the header's plain getters return
 * without touching the space. Readers walk the cell store for the present and the recorded history
 * for the past, mostly into memory the caller has sized. When memory runs out outside a step, an
 * empty space is installed and Usable() turns false; methods that go through assembly_.Space()
 * need it to be true.
 */
#include "PyRun.h"

#include "AssemblyPicture.h"
#include "ChangeWalk.h"
#include "EnvironmentScope.h"
#include "MemoryBudget.h"
#include "PySystem.h"
#include "StopReason.h"
#include "TileSpace.h"

#include <array>
#include <chrono>
#include <map>
#include <new>

// If this throws, the destructor does not run, so the handlers here and in Grow drop the space
// themselves while the run's environment is still installed on the thread.
QorPyRun::QorPyRun(std::shared_ptr<const QorPySystem> system, const QorRunOptions& options)
    : system_(std::move(system)), options_(options) {
    const QorGrowInputs& inputs = system_->Inputs();
    services_ = std::make_unique<QorRunServices>(options_, inputs.tileSetPath);
    environment_ = services_->Environment();
    QorThreadEnvironmentScope scope(environment_);
    try {
        // Loaded and set up as each run of a batch is, from the texts read once.
        if (!assembly_.Load(inputs.request, *inputs.files, system_->Lenient()).installed)
            throw QorPyLimitReached("the system could not be loaded again from its texts");
        SetUpRun(assembly_.Space(), *services_, options_);
        // Read back after the set-up, so that a run started without a seed knows the one it got.
        // Storing it in options_ hands the same seed to later calls of Grow.
        seed_ = services_->random.CurrentSeed();
        options_.seed = seed_;
    } catch (const std::bad_alloc&) {
        assembly_.Install(std::unique_ptr<QorTileSpace>());
        throw QorPyLimitReached("memory ran out while the system was loaded; nothing was grown");
    }
    Grow(options_.steps);
}

QorPyRun::~QorPyRun() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The space is freed in the run's environment, as it was made.
    QorThreadEnvironmentScope scope(environment_);
    assembly_.Install(std::unique_ptr<QorTileSpace>());
}

void QorPyRun::Grow(std::optional<uint64_t> steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    QorThreadEnvironmentScope scope(environment_);
    QorRunOptions options = options_;
    // Only the step limit is this call's own, and an empty one replaces the constructor's too; the
    // memory budget and the other settings stay as the run was made.
    options.steps = steps;
    const auto start = std::chrono::steady_clock::now();
    try {
        const QorGrowthEnd end = GrowSpace(assembly_, options);
        // The time covers this call alone: growing a run twice leaves the seconds of the second
        // call, not the sum.
        Finish(end, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    } catch (const std::bad_alloc&) {
        // Outside a growth step, which takes itself back: what grew is given back.
        assembly_.Install(std::unique_ptr<QorTileSpace>());
        throw QorPyLimitReached("memory ran out outside a growth step; the run was given up");
    }
}

// Runs inside Grow's try block and under its lock, so running out of memory while hashing also
// gives the run up.
void QorPyRun::Finish(const QorGrowthEnd& end, double seconds) {
    end_ = end;
    seconds_ = seconds;
    // What the hash needs more than the fit cache, when memory ran out.
    if (end.stop == QorStopReason::MemoryExhausted) assembly_.Space().TileSet().ClearFitCache();
    hash_ = assembly_.Hash();
}

uint32_t QorPyRun::StepBack(uint32_t steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    QorThreadEnvironmentScope scope(environment_);
    const uint32_t taken = assembly_.StepBack(steps);
    // When nothing was taken back, for instance at the seed, the end and the hash still describe
    // the assembly and are kept.
    if (taken > 0) {
        // Not grown to its end any more, and no limit stopped it here.
        end_ = QorGrowthEnd{};
        end_.steps = assembly_.Space().CurrentStep();
        hash_ = assembly_.Hash();
    }
    return taken;
}

uint32_t QorPyRun::Steps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_.Space().CurrentStep();
}
int32_t QorPyRun::TileCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_.Space().TileCount();
}
size_t QorPyRun::FrontierSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_.Space().Frontier().Size();
}
size_t QorPyRun::DeadSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_.Space().Dead().Size();
}
int32_t QorPyRun::Temperature() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_.Space().Temperature();
}

void QorPyRun::WriteTiles(int32_t* x, int32_t* y, int32_t* z, int32_t* type, size_t count) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Straight from the cell store in location order: no list of the tiles.
    size_t i = 0;
    assembly_.Space().Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        // Negative values mark cells that hold no tile. The bound on i keeps the writes inside the
        // caller's columns.
        if (value < 0 || i >= count) return;
        x[i] = at.x, y[i] = at.y, z[i] = at.z, type[i] = value;
        ++i;
    });
}

QorPyTiles QorPyRun::TilesAtStep(uint32_t step) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const QorTileSpace& space = assembly_.Space();
    // The tiles now, then the recorded changes of the later steps undone,
    // latest first; keyed by (z, y, x) so that the result is in location order.
    std::map<std::array<int32_t, 3>, int32_t> cells;
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        if (value >= 0) cells.emplace(std::array<int32_t, 3>{at.z, at.y, at.x}, value);
    });
    // Starts at step + 1 because the changes of `step` itself belong to the result. From step 5
    // back to step 3, the changes of steps 5 and 4 are undone; at the current step there is
    // nothing to undo.
    if (step < space.CurrentStep())
        WalkChanges(space.History(), step + 1, space.CurrentStep(), QorBox::Everything(), QorWalkDirection::Backward,
                    [&](uint32_t, const QorCellChange& change, int32_t before) {
                        const std::array<int32_t, 3> key{change.z, change.y, change.x};
                        // `before` is what the cell held ahead of the change: a tile type is put
                        // back, and a negative value means the cell was empty, so its entry goes.
                        if (before >= 0)
                            cells[key] = before;
                        else
                            cells.erase(key);
                    });
    QorPyTiles tiles;
    for (auto& column : {&tiles.x, &tiles.y, &tiles.z, &tiles.type}) column->reserve(cells.size());
    for (const auto& [key, value] : cells) {
        tiles.x.push_back(key[2]);
        tiles.y.push_back(key[1]);
        tiles.z.push_back(key[0]);
        tiles.type.push_back(value);
    }
    return tiles;
}

size_t QorPyRun::AttachmentCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const QorTileSpace& space = assembly_.Space();
    size_t count = 0;
    // Step 0, the seed, is included. The count must match what WriteAttachments visits, which is
    // why both are limited to TileGroup and to the current step; steps taken back are not counted.
    for (uint32_t step = 0; step <= space.CurrentStep(); ++step)
        if (space.History().HasRecord(step)) count += space.History().GroupCount(step, TileGroup);
    return count;
}

void QorPyRun::WriteAttachments(uint32_t* step, int32_t* x, int32_t* y, int32_t* z, int32_t* type,
                                size_t count) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const QorTileSpace& space = assembly_.Space();
    size_t i = 0;
    WalkChanges(
        space.History(), 0, space.CurrentStep(), QorBox::Everything(), QorWalkDirection::Forward,
        [&](uint32_t at, const QorCellChange& change, int32_t value) {
            if (i >= count) return;
            step[i] = at, x[i] = change.x, y[i] = change.y, z[i] = change.z, type[i] = value;
            ++i;
        },
        TileGroup);
}

bool QorPyRun::Bounds(int32_t low[3], int32_t high[3]) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const QorBox box = TileBoundsNow(assembly_.Space());
    // An inverted box is how an assembly without tiles shows itself; low and high are then left
    // unset.
    if (box.low.x > box.high.x) return false;
    low[0] = box.low.x, low[1] = box.low.y, low[2] = box.low.z;
    high[0] = box.high.x, high[1] = box.high.y, high[2] = box.high.z;
    return true;
}

void QorPyRun::WriteGrid(int32_t z, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* cells) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Computed in 64 bits, as is the index below, since a wide box would overflow int32. With x0 =
    // -2, x1 = 3 and y0 = 3 the width is 6, and a tile at (1, 4) lands at (4 - 3) * 6 + (1 + 2) =
    // 9.
    const int64_t width = int64_t(x1) - x0 + 1;
    assembly_.Space().Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        if (value < 0 || at.z != z || at.x < x0 || at.x > x1 || at.y < y0 || at.y > y1) return;
        cells[(int64_t(at.y) - y0) * width + (int64_t(at.x) - x0)] = value;
    });
}

QorLDReport QorPyRun::CheckLocalDeterminism() {
    std::lock_guard<std::mutex> lock(mutex_);
    QorThreadEnvironmentScope scope(environment_);
    // The analysis is told whether growth reached its end, which is no longer so once steps were
    // taken back, because StepBack resets end_.
    return AnalyseLocalDeterminism(assembly_.Space(), end_.terminal);
}

bool QorPyRun::Picture(bool svg, int size, int z, bool labels, bool glueMarks, std::string& data,
                       std::string& error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    QorThreadEnvironmentScope scope(environment_);
    QorPictureOptions options;
    options.size = size;
    options.z = z;
    options.style.labels = labels;
    options.style.glueMarks = glueMarks;
    return DrawAssemblyPicture(assembly_.Space(), svg, options, data, error);
}
