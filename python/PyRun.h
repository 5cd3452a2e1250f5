// One run of a tile assembly system as Python sees it (qor.Run): its own
// space, loaded from the system's kept texts and grown with its own random
// generator and settings, and what growth ended with. Every call that
// touches the space installs the run's engine environment on the calling
// thread for its length, so runs on different threads never share one, and
// holds the run's lock, so that a run grown on one Python thread (without
// the GIL) is not read on another meanwhile.
#pragma once
#include "AssemblySystem.h"
#include "GrowRun.h"
#include "LocalDeterminism.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QorPySystem;

// Memory ran out where growth could not take its step back (loading, hashing):
// the run is gone. Raised as qor.LimitReached.
struct QorPyLimitReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tiles of an assembly, column by column.
struct QorPyTiles {
    std::vector<int32_t> x, y, z, type;
};

class QorPyRun {
public:
    // Loads the system and grows it as far as the options allow; throws
    // QorPyLimitReached when memory runs out outside a growth step.
    QorPyRun(std::shared_ptr<const QorPySystem> system, const QorRunOptions& options);
    ~QorPyRun();
    QorPyRun(const QorPyRun&) = delete;
    QorPyRun& operator=(const QorPyRun&) = delete;

    // Grows on from where the run is (replaying steps taken back first).
    void Grow(std::optional<uint64_t> steps);
    // Takes back up to `steps` steps; the steps taken back.
    uint32_t StepBack(uint32_t steps);

    // False once memory ran out outside a growth step and the run was given up.
    bool Usable() const { return assembly_.HasSpace(); }
    uint32_t Seed() const { return seed_; }
    uint32_t Steps() const;
    int32_t TileCount() const;
    size_t FrontierSize() const;
    size_t DeadSize() const;
    int32_t Temperature() const;
    double Seconds() const { return seconds_; }
    const QorGrowthEnd& End() const { return end_; }
    uint64_t Hash() const { return hash_; }
    const std::shared_ptr<const QorPySystem>& System() const { return system_; }

    // The tile count the tiles of Tiles() will have, and the tiles in
    // location order written into columns of that length.
    void WriteTiles(int32_t* x, int32_t* y, int32_t* z, int32_t* type, size_t count) const;
    // The tiles the assembly held after step `step` (not above the current
    // one), from the recorded history, in location order.
    QorPyTiles TilesAtStep(uint32_t step) const;
    // Every attachment recorded up to the current step, in order: columns
    // step, x, y, z, tile type.
    size_t AttachmentCount() const;
    void WriteAttachments(uint32_t* step, int32_t* x, int32_t* y, int32_t* z, int32_t* type, size_t count) const;
    // The smallest box around the tiles: low and high corners; false when there are none.
    bool Bounds(int32_t low[3], int32_t high[3]) const;
    // The cells of plane z over the box (x0, y0)-(x1, y1), row by row from y0:
    // tile type positions, -1 where no tile is.
    void WriteGrid(int32_t z, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* cells) const;

    QorLDReport CheckLocalDeterminism();
    // A PNG file's bytes or an SVG document; false with a reason.
    bool Picture(bool svg, int size, int z, bool labels, bool glueMarks, std::string& data, std::string& error) const;

private:
    void Finish(const QorGrowthEnd& end, double seconds);

    mutable std::mutex mutex_;
    std::shared_ptr<const QorPySystem> system_;
    QorRunOptions options_;
    std::unique_ptr<QorRunServices> services_;
    QorEnvironment environment_;
    QorAssemblySystem assembly_;  // after the services: freed before them
    QorGrowthEnd end_;
    uint32_t seed_ = 0;
    double seconds_ = 0;
    uint64_t hash_ = 0;
};
