// The tile space: the grid in which an assembly grows. It holds the
// simulator's tile set, the bounded and growable cell store, the frontier and
// dead sets, the seed, the temperature and its program, the current step, the
// tile count, the step history and the growth model that decides where and
// how the assembly grows (GrowthModel.h). Its operations are spread over
// several files: geometry (TileSpace.cpp), placement and the frontier marks
// (Placement.cpp), temperature and melting (Temperature.cpp), the growth step
// around the model (Growth.cpp), the history operations with the replayed
// and the new step (History.cpp) and the seed (Seeds.cpp). The .tdp file is
// read and written outside it (formats/AssemblyText.h).
#pragma once
#include "CellChange.h"
#include "CellStore.h"
#include "Dimension.h"
#include "FitCache.h"
#include "GrowthModel.h"
#include "LoadReport.h"
#include "LocationSet.h"
#include "SeedTile.h"
#include "Space.h"
#include "StepHistory.h"
#include "StopReason.h"
#include "TileTypeSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QorTileSpace : public QorSpace {
public:
    explicit QorTileSpace(QorDimension dimension);

    // --- Tile set -------------------------------------------------------
    QorTileTypeSet& TileSet() { return tileSet_; }
    const QorTileTypeSet& TileSet() const { return tileSet_; }

    // --- Geometry -------------------------------------------------------
    // The bounds: the box from MinCorner to MaxCorner, which holds every cell
    // that is not empty. Growth widens them (with a margin) and costs
    // nothing else: the cell store is found by location, not by index.
    int64_t GetWidth() const override { return size_[0]; }
    int64_t GetHeight() const override { return size_[1]; }
    int64_t GetDepth() const override { return size_[2]; }
    // The linear index of a location over the bounds (x fastest, then y,
    // then z), growing the bounds first when the location lies outside them;
    // -1 for a location the space refuses (see CanHold) and for one whose
    // index would not fit in 64 bits (bounds of more than 2^63 cells).
    int64_t CellIndex(const Location& location) override {
        int64_t index = IndexInBounds(location);
        return index >= 0 || !CanHold(location) ? index : GrowAndIndex(location);
    }
    Location CellLocation(int64_t index) const override;
    // True when the location is set and, in two dimensions, lies in the
    // plane z = 0: every such location can be stored.
    bool CanHold(const Location& location) const;

    // The value and step of a cell, growing the bounds to the location first;
    // EmptyCell and step UINT32_MAX for a location the space refuses. A cell
    // never written has step 0.
    int32_t GetCellValue(const Location& location);
    uint32_t GetCellStep(const Location& location);
    // Cell value without growing the space (EmptyCell outside the bounds).
    int32_t PeekCellValue(const Location& location) const {
        return location.AnyUnset() ? EmptyCell : cells_.Value(location);
    }

    void SetSpaceBounds(const Location& minimum, const Location& maximum);
    void GrowToInclude(const Location& location);
    void SetDimension(QorDimension dimension);
    QorDimension Dimension() const { return dimension_; }
    int LastDirection() const { return lastDirection_; }
    Location MinCorner() const { return minCorner_; }
    Location MaxCorner() const { return maxCorner_; }
    const QorCellStore& Cells() const { return cells_; }

    // --- Queries for the views and the frame ------------------------------
    // Null when any coordinate is unset or the cell holds no tile; the empty
    // tile type for a value beyond the tile set.
    const QorTileType* TileAt(const Location& location);
    bool IsFrontierOrDead(const Location& location);
    bool IsDead(const Location& location);
    const QorLocationSet& Frontier() const { return frontier_; }
    const QorLocationSet& Dead() const { return dead_; }
    uint32_t CurrentStep() const { return currentStep_; }
    int32_t TileCount() const { return tileCount_; }
    int32_t Temperature() const { return temperature_; }
    bool IsReplay() const { return replay_; }
    // The temperature in force once the space is back at step (after its
    // record): the latest one recorded up to it, at the seed the one set there.
    int32_t TemperatureInForce(uint32_t step) const;

    // --- Temperature and melting ------------------------------------------
    bool ChangeTemperature(int32_t temperature);
    bool IsBoundAt(const QorTileType& tileType, const Location& location);
    bool IsSeedTauStable();
    const std::vector<int32_t>& TemperatureProgram() const { return program_; }
    uint32_t ProgramPosition() const { return programPosition_; }
    // Replaces the program and its position (the temperature dialog and the
    // assembly reader); the temperature itself is not applied here.
    void SetTemperatureProgram(std::vector<int32_t> program, uint32_t position);
    // How the assembly reader applies a temperature: the application's
    // SetTemperature (which also refreshes its displays); ChangeTemperature
    // when unset.
    void SetTemperatureSetter(std::function<void(int32_t)> setter) { temperatureSetter_ = std::move(setter); }
    // A temperature an assembly file gives, applied the way SetTemperatureSetter says.
    void ApplyFileTemperature(int32_t temperature) {
        if (temperatureSetter_)
            temperatureSetter_(temperature);
        else
            ChangeTemperature(temperature);
    }

    // --- Growth -----------------------------------------------------------
    // The model the space grows by: the registry's default (QorGrowthModels)
    // until another is set. Setting one keeps the assembly and its history; a
    // null model is ignored.
    QorGrowthModel& GrowthModel() { return *model_; }
    void SetGrowthModel(std::unique_ptr<QorGrowthModel> model);
    // The tile types that the model lets attach at the location now, or null
    // when none may.
    const QorFitList* FittingTileTypes(const Location& location);
    // The growth step: the frontier's limits, then the model's attachments;
    // a step that attached nothing moves the temperature program on.
    bool GrowStep(bool singleTile);

    // --- Seed and assembly files ------------------------------------------
    void ResetSpace(bool keepSeed);
    bool LoadSeed();
    std::string ValidateSeedNames();
    void SeedFromStepZero();
    const std::vector<QorSeedTile>& SeedList() const { return seedList_; }
    Location SeedAnchor() const { return anchor_; }
    // Replaces the seed tiles and the anchor (the seed tile the view
    // centres on) with those an assembly file gives; LoadSeed places them.
    void SetSeedList(std::vector<QorSeedTile> seeds, const Location& anchor);

    // --- Step history -----------------------------------------------------
    const QorStepHistory& History() const { return history_; }
    size_t ChangeCount(uint32_t step) const { return history_.ChangeCount(step); }
    std::optional<QorCellChange> ChangeAt(uint32_t step, size_t i) const { return history_.ChangeAt(step, i); }
    size_t GroupCount(uint32_t step, int group) const { return history_.GroupCount(step, group); }
    std::optional<QorCellChange> GroupChangeAt(uint32_t step, size_t i, int group) const {
        return history_.GroupChangeAt(step, i, group);
    }
    void EnsureStepRecord();
    void RecordChange(const QorCellChange& change);
    void TruncateHistory();
    // A forward step: replays the next recorded step, or computes a new one
    // (GrowStep). False when no step was made; LastStopReason then says why.
    // A limit (the frontier limit, the coordinate limit, exhausted memory)
    // stops growth with a message naming it, and leaves the assembly as it
    // was after the last step made.
    bool AdvanceOneStep();
    bool UndoOneStep();
    // Why the last AdvanceOneStep returned false; None after one that made a step.
    QorStopReason LastStopReason() const { return stopReason_; }
    unsigned TileTypesNotPlaced(uint32_t lastStep, QorTileTypeSet& output) const;

    // --- Placement and frontier upkeep ------------------------------------
    // The sum of the strengths that neighbouring tiles turn towards the
    // location, whatever their labels (64 bits: six 32-bit strengths cannot
    // overflow it).
    int64_t BindingPotential(const Location& location);
    bool AddTile(const Location& location, const QorTileType& tileType);
    // Places the tile type at a position of the set (AddTile after its name
    // look-up); the model then marks the frontier around it.
    bool AddTileAt(const Location& location, int32_t position);
    bool RemoveTile(const Location& location);
    bool MarkDead(const Location& location);
    // Sets the mark of a location that holds no tile (FrontierCell, DeadCell
    // or EmptyCell), `from` being its value now: the change is recorded, the
    // cell written and the location moved between the frontier and dead sets.
    // How a growth model keeps the frontier; inline, as it runs for about
    // every other tile placed.
    void ChangeMark(const Location& l, int32_t from, int32_t to) {
        // Recorded first, then written, then moved between the sets: when
        // memory runs out on the way, taking the record back restores all.
        RecordChange(QorCellChange{l.x, l.y, l.z, from, to});
        if (to != EmptyCell) Include(l);
        WriteCell(l, to);
        if (to == FrontierCell)
            frontier_.Insert(l);
        else if (to == DeadCell)
            dead_.Insert(l);
        if (from == FrontierCell)
            frontier_.Erase(l);
        else if (from == DeadCell)
            dead_.Erase(l);
    }
    // Notes that the tile at l binds its neighbour in direction d, which lies
    // beyond the coordinate range, strongly enough to make it a frontier
    // location: growth stops there (see BlockedByCoordinateLimit).
    void NoteCoordinateLimit(const Location& l, int d);
    // Switches a frontier location off (it becomes dead) or a dead one back
    // on, outside the step records: the user's choice of where the assembly
    // may grow, not a step. False when the location is not in the set it would
    // leave.
    bool SwitchFrontierLocation(const Location& location, bool on);
    // The model's frontier upkeep around a tile placed (removed) at the location.
    void MarkFrontierAround(const Location& location);
    void RecomputeAround(const Location& location);

private:
    // The values of the neighbours of l in the directions used (EmptyCell
    // beyond the coordinate range). Never grows the bounds.
    void NeighbourValues(const Location& l, int32_t (&values)[6]) const {
        cells_.NeighbourValues(l, lastDirection_ + 1, values);
    }
    // The linear index of a location inside the bounds, or -1 outside them
    // (an unset coordinate always lies outside) or when it does not fit.
    int64_t IndexInBounds(const Location& l) const;
    // Grows the bounds to the location and indexes it.
    int64_t GrowAndIndex(const Location& location);
    // Grows the bounds to hold a cell about to be written (a set location).
    void Include(const Location& l) {
        if (l.x < minCorner_.x || l.x > maxCorner_.x || l.y < minCorner_.y || l.y > maxCorner_.y ||
            l.z < minCorner_.z || l.z > maxCorner_.z)
            GrowToInclude(l);
    }
    // Writes a cell and keeps the tile count equal to the number of tiles.
    // The store is written first: when it throws, nothing has changed.
    void WriteCell(const Location& l, int32_t value) {
        const int32_t old = cells_.Exchange(l, value, currentStep_);
        tileCount_ += int32_t(old < 0 && value >= 0) - int32_t(old >= 0 && value < 0);
    }
    // True when a tile noted by NoteCoordinateLimit is still in place and
    // still reaches the temperature towards the range's edge; `at` is that tile.
    bool BlockedByCoordinateLimit(Location& at) const;
    // The two halves of AdvanceOneStep, with currentStep_ already moved on.
    // ReplayStep applies the step's record (no random draws); NewStep checks
    // the coordinate limit and computes the step through ComputeStep.
    bool ReplayStep();
    bool NewStep();
    // Computes a new step (the growth step), taking back whatever it changed
    // when memory runs out on the way.
    bool ComputeStep();
    // Memory kept aside while a step is computed, given back when memory runs
    // out so that taking the step back and reporting it can still allocate.
    // Never written, so it costs address space but no resident memory.
    static constexpr size_t kMemoryReserveBytes = size_t(16) << 20;
    void EnsureMemoryReserve();
    void ReleaseMemoryReserve();
    void ApplyTemperature(int32_t temperature);
    // Replays the record of a step (forward) or takes it back: every cell to
    // its new (old) value, with the frontier and dead sets following.
    void ApplyRecord(uint32_t step, bool forward);
    // ChangeTemperature; takeOverStep (at a step after the seed) makes the
    // change the current step itself instead of a new one, keeping what the
    // step recorded: the temperature program moving on after a growth step
    // that failed, which may have marked locations dead.
    bool ChangeTemperature(int32_t temperature, bool takeOverStep);

    QorTileTypeSet tileSet_;
    Location minCorner_;
    Location maxCorner_;
    std::array<int64_t, 3> size_{0, 0, 0};
    QorLocationSet frontier_;
    QorLocationSet dead_;
    uint32_t currentStep_ = 0;
    int32_t tileCount_ = 0;
    bool replay_ = false;
    std::vector<QorSeedTile> seedList_;
    Location anchor_;
    int32_t temperature_ = 2;
    // The temperature in force at step 0: set by a reset and by every change
    // made at the seed.
    int32_t seedTemperature_ = 2;
    std::vector<int32_t> program_;
    uint32_t programPosition_ = UINT32_MAX;
    QorCellStore cells_;
    QorDimension dimension_ = QorDimension::Two;
    int lastDirection_ = 3;
    int32_t growthMargin_ = 200;
    QorStepHistory history_;
    std::function<void(int32_t)> temperatureSetter_;
    QorStopReason stopReason_ = QorStopReason::None;
    // Tiles that bind a location beyond the coordinate range, with the
    // direction of that location (see NoteCoordinateLimit).
    std::vector<std::pair<Location, int>> edgeTiles_;
    std::unique_ptr<char[]> memoryReserve_;
    std::unique_ptr<QorGrowthModel> model_;
};
