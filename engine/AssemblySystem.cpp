/*
 * Owns one tile space and runs it a step at a time, leaving file formats to the format registry
 * and the growth rule to the space. A load reads into a separate space and touches the current one
 * only after the result is accepted, so a refused load leaves the running system as it was.
 * Growing, stepping back and hashing go straight to the space and need one installed.
 */
#include "AssemblySystem.h"

#include "AssemblyHash.h"
#include "FileFormats.h"
#include "TileSpace.h"

// The caller's limit wins over whatever stop holds.
const char* QorGrowthEnd::LimitName() const { return budget ? "memory budget" : StopReasonName(stop); }

QorAssemblySystem::QorAssemblySystem(std::unique_ptr<QorTileSpace> space) : space_(std::move(space)) {}

// Defined here, where QorTileSpace is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
QorAssemblySystem::~QorAssemblySystem() = default;

QorLoadedSystem QorAssemblySystem::Read(const QorSystemRequest& request, QorFileAccess& files) {
    return FormatFor(request.assemblyPath, &QorFormatAbilities::readsSystem).ReadSystem(request, files);
}

QorSystemSwap QorAssemblySystem::Load(const QorSystemRequest& request, QorFileAccess& files,
                                      bool acceptLineProblems) {
    QorSystemSwap load;
    load.read = Read(request, files);
    load.installed = acceptLineProblems ? load.read.Usable() : load.read.Ok();
    // Install moves the space out of load.read; the reports stay there for the caller.
    if (load.installed) load.replaced = Install(load.read);
    return load;
}

std::unique_ptr<QorTileSpace> QorAssemblySystem::Install(QorLoadedSystem& loaded) {
    // This overload clears both paths, so they must be set after it.
    std::unique_ptr<QorTileSpace> replaced = Install(std::move(loaded.space));
    assemblyPath_ = loaded.assemblyPath;
    tileSetPath_ = loaded.tileSet.path;
    return replaced;
}

std::unique_ptr<QorTileSpace> QorAssemblySystem::Install(std::unique_ptr<QorTileSpace> space) {
    // After the swap the parameter holds the old space, null if there was none.
    std::swap(space_, space);
    assemblyPath_.clear();
    tileSetPath_.clear();
    return space;
}

QorGrowthEnd QorAssemblySystem::Grow(std::optional<uint64_t> maxSteps,
                                     const std::function<bool(uint64_t)>& keepGoing) {
    QorGrowthEnd end;
    while (!maxSteps || end.steps < *maxSteps) {
        if (keepGoing && !keepGoing(end.steps)) {
            end.budget = true;
            break;
        }
        if (!space_->AdvanceOneStep()) {
            // A limit is no end of growth: the assembly is not known to be terminal.
            end.stop = space_->LastStopReason();
            end.terminal = !IsGrowthLimit(end.stop);
            break;
        }
        // Counted only once a step succeeds: with maxSteps 3, keepGoing is given 0, 1 and 2.
        ++end.steps;
    }
    return end;
}

uint32_t QorAssemblySystem::StepBack(uint32_t steps) {
    // The result falls short of steps when step 0 is reached or an undo fails.
    uint32_t taken = 0;
    while (taken < steps && space_->CurrentStep() > 0 && space_->UndoOneStep()) ++taken;
    return taken;
}

QorWriteOutcome QorAssemblySystem::Save(const std::string& path, QorWriteRequest request, QorFormatAbility ability) {
    // The request is a copy, so these defaults never reach the caller's own.
    if (!request.space) request.space = space_.get();
    if (!request.tileSet) request.tileSet = &space_->TileSet();
    return WriteInFormat(path, ability, request);
}

uint64_t QorAssemblySystem::Hash() const {
    QorAssemblyHasher hash;
    // Straight from the cell store, which visits cells in location order and
    // holds no list of the tiles: the hash must be had when memory is short.
    space_->Cells().ForEachNonEmpty([&](const Location& l, int32_t value, uint32_t) {
        // Negative values are marks such as frontier or dead cells, so they leave the hash
        // unchanged.
        if (value >= 0) hash.Add(l, space_->TileSet().TileTypeAt(unsigned(value)).name);
    });
    return hash.Value();
}
