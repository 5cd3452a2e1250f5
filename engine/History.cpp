// The step history operations of the tile space: recording changes into the
// current step's record, and the forward and backward steps that the
// simulation thread calls. A forward step either replays the step's record
// (ReplayStep) or computes a new step through the growth model (NewStep). A
// recorded step is replayed exactly (no random draws, the model not asked),
// so stepping back and forward again reproduces the same assembly.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <mutex>
#include <new>
#include <unordered_set>

namespace {
// Locks the tile space mutex of the environment, when there is one.
class SpaceLock {
public:
    SpaceLock() : mutex_(CurrentEnvironment().spaceMutex) {
        if (mutex_) mutex_->lock();
    }
    ~SpaceLock() {
        if (mutex_) mutex_->unlock();
    }
    SpaceLock(const SpaceLock&) = delete;
    SpaceLock& operator=(const SpaceLock&) = delete;

private:
    QorSpaceMutex* mutex_;
};
}  // namespace

void QorTileSpace::EnsureStepRecord() { history_.EnsureRecord(currentStep_, temperature_); }

void QorTileSpace::RecordChange(const QorCellChange& change) {
    EnsureStepRecord();
    history_.RecordChange(currentStep_, change);
}

void QorTileSpace::TruncateHistory() { history_.TruncateAfter(currentStep_); }

void QorTileSpace::ApplyTemperature(int32_t temperature) {
    // Gap records carry no temperature (-1); the temperature in force stays.
    if (temperature < 1 || temperature == temperature_) return;
    temperature_ = temperature;
    model_->TemperatureChanged(*this);
}

void QorTileSpace::ApplyRecord(uint32_t step, bool forward) {
    const size_t count = history_.ChangeCount(step);
    for (size_t i = 0; i < count; ++i) {
        const QorCellChange c = *history_.ChangeAt(step, i);
        const int32_t from = forward ? c.oldValue : c.newValue;
        const int32_t to = forward ? c.newValue : c.oldValue;
        const Location at = c.At();
        if (to != EmptyCell) Include(at);
        WriteCell(at, to);
        // Insertion and erasure are no-ops for a location already in (not in)
        // the set, which lets this also take back a step that memory cut short.
        if (to == FrontierCell) frontier_.Insert(at);
        if (to == DeadCell) dead_.Insert(at);
        if (from == FrontierCell) frontier_.Erase(at);
        if (from == DeadCell) dead_.Erase(at);
    }
}

void QorTileSpace::EnsureMemoryReserve() {
    if (!memoryReserve_) memoryReserve_.reset(new (std::nothrow) char[kMemoryReserveBytes]);
}

void QorTileSpace::ReleaseMemoryReserve() { memoryReserve_.reset(); }

bool QorTileSpace::ComputeStep() {
    // What a step may change besides cells, sets and its own record.
    const int32_t temperature = temperature_;
    const uint32_t programPosition = programPosition_;
    const uint32_t step = currentStep_;
    try {
        const bool grew =
            GrowStep(!(CurrentEnvironment().settings && CurrentEnvironment().settings->MaximizeTileAdditions()));
        // Sealed inside the step: moving the record into the pool is the
        // step's largest allocation (a new block of the pool now and then),
        // and running out of memory there takes the step back like anywhere
        // else. A failed seal leaves the record open and whole.
        history_.Seal();
        return grew;
    } catch (const std::bad_alloc&) {
        // Give back the memory kept for this moment, then take the step back:
        // its record holds every change it made so far (each change is
        // recorded before the cell is written and the sets follow), so
        // applying it backwards restores the state after the last step.
        ReleaseMemoryReserve();
        currentStep_ = step;
        if (history_.HasRecord(step)) ApplyRecord(step, false);
        history_.TruncateAfter(step - 1);
        temperature_ = temperature;
        programPosition_ = programPosition;
        model_->TemperatureChanged(*this);
        --currentStep_;
        stopReason_ = QorStopReason::MemoryExhausted;
        const std::string text = Format("Growth stopped: memory is exhausted. Step %u was taken back; the assembly "
                                        "is kept as it was after step %u.\n",
                                        step, currentStep_);
        PostOutputMessage(text, true, true);
        ShowMessageBox(text, "Memory exhausted", QorBoxIcon::Error);
        return false;
    }
}

bool QorTileSpace::AdvanceOneStep() {
    SpaceLock lock;
    stopReason_ = QorStopReason::None;
    if (currentStep_ == 0) SeedFromStepZero();
    ++currentStep_;
    replay_ = history_.HasRecord(currentStep_);
    return replay_ ? ReplayStep() : NewStep();
}

bool QorTileSpace::ReplayStep() {
    ApplyTemperature(history_.Temperature(currentStep_));
    ApplyRecord(currentStep_, true);
    return true;
}

bool QorTileSpace::NewStep() {
    Location edge;
    if (BlockedByCoordinateLimit(edge)) {
        --currentStep_;
        stopReason_ = QorStopReason::CoordinateLimit;
        const bool threeD = IsThreeD(dimension_);
        const std::string text =
            Format("Growth stopped at the coordinate limit: the tile at %s binds a location beyond the 32-bit "
                   "coordinate range (%d to %d).\n",
                   LocationText(edge, threeD).c_str(), kMinCoordinate, kMaxCoordinate);
        PostOutputMessage(text, true, true);
        ShowMessageBox(text, "Coordinate limit reached", QorBoxIcon::Error);
        return false;
    }
    EnsureMemoryReserve();
    const bool grew = ComputeStep();
    if (stopReason_ == QorStopReason::MemoryExhausted) return false;
    if (!grew && (!history_.HasRecord(currentStep_) || history_.ChangeCount(currentStep_) == 0)) --currentStep_;
    return grew;
}

bool QorTileSpace::UndoOneStep() {
    SpaceLock lock;
    if (currentStep_ < 1) return false;
    replay_ = true;
    ApplyRecord(currentStep_, false);
    --currentStep_;
    // The frontier is now the one of the step reached, made at the
    // temperature in force there.
    ApplyTemperature(TemperatureInForce(currentStep_));
    return true;
}

int32_t QorTileSpace::TemperatureInForce(uint32_t step) const {
    // A step's record carries the temperature in force after it; gap records
    // carry none, and the seed's record keeps the one it was made with, which
    // a change at the seed does not touch.
    for (; step > 0; --step)
        if (const int32_t t = history_.Temperature(step); t >= 1) return t;
    return seedTemperature_;
}

unsigned QorTileSpace::TileTypesNotPlaced(uint32_t lastStep, QorTileTypeSet& output) const {
    std::unordered_set<std::string> placed;
    for (uint32_t step = 0; step <= lastStep && history_.HasRecord(step); ++step) {
        size_t count = history_.GroupCount(step, TileGroup);
        for (size_t i = 0; i < count; ++i)
            placed.insert(tileSet_.TileTypeAt(size_t(history_.GroupChangeAt(step, i, TileGroup)->newValue)).name);
    }
    for (unsigned p = 0; p < tileSet_.TileTypeCount(); ++p) {
        const QorTileType& t = tileSet_.TileTypeAt(p);
        if (!placed.count(t.name)) output.AddTileType(t, false);
    }
    return output.TileTypeCount();
}
