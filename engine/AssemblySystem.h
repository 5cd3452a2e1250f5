// A tile assembly system with its run, as a document is in a desktop
// program: the tile space (tile set, assembly, temperature, seed), the files
// it came from, and what every front end does with it — load (into a new
// space through the format registry, swapped in only when the load is
// usable), grow, step back, save (the caller says what) and hash. The
// window, Qor_grow, the benchmarks and the fuzz targets all go through it.
// It asks no question: what a load found and the messages it held come back
// to the caller, which shows them outside any lock.
#pragma once
#include "FileFormat.h"
#include "StopReason.h"
#include "SystemLoader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QorTileSpace;

// How growth ended: nothing more could attach, the steps asked for were
// made, the caller stopped it, or one of the engine's limits did.
struct QorGrowthEnd {
    uint64_t steps = 0;                        // steps made
    bool terminal = false;                     // nothing more could attach
    QorStopReason stop = QorStopReason::None;  // the engine's limit that stopped growth, if any
    bool budget = false;                       // the caller's own limit (a memory budget) stopped growth
    bool Limited() const { return budget || IsGrowthLimit(stop); }
    // The limit's name for summaries ("memory budget", "frontier limit", ...).
    const char* LimitName() const;
};

// What a load of a system did: what was read (the reports and the held
// messages; its space is gone once installed), whether it was swapped in,
// and the space it replaced, for the caller to free outside any lock.
struct QorSystemSwap {
    QorLoadedSystem read;
    bool installed = false;
    std::unique_ptr<QorTileSpace> replaced;
};

class QorAssemblySystem {
public:
    // A system with the space given, or none until one is loaded or
    // installed (a new space posts its reset, which a caller that is about
    // to load does not want said). Everything but loading needs a space.
    explicit QorAssemblySystem(std::unique_ptr<QorTileSpace> space = nullptr);
    ~QorAssemblySystem();

    // Reads a system through the format registry (the format of the
    // assembly path's extension) into a new space; changes nothing here.
    static QorLoadedSystem Read(const QorSystemRequest& request, QorFileAccess& files);
    // Reads, then swaps the new space in when the load is Ok() (or only
    // Usable(), when problems of single lines are accepted).
    QorSystemSwap Load(const QorSystemRequest& request, QorFileAccess& files, bool acceptLineProblems = false);
    // Swaps in the space of a load the caller checked, with its paths; gives
    // back the space it replaces.
    std::unique_ptr<QorTileSpace> Install(QorLoadedSystem& loaded);
    // Swaps in a space of the caller's (a new one, or an assembly read onto
    // the tile set in use); the files it came from are the caller's to know,
    // so the paths are cleared.
    std::unique_ptr<QorTileSpace> Install(std::unique_ptr<QorTileSpace> space);

    bool HasSpace() const { return space_ != nullptr; }
    QorTileSpace& Space() { return *space_; }
    const QorTileSpace& Space() const { return *space_; }
    const std::string& AssemblyPath() const { return assemblyPath_; }
    const std::string& TileSetPath() const { return tileSetPath_; }

    // Steps forward until nothing can attach, a limit stops growth, maxSteps
    // steps were made (none: no count), or keepGoing (asked before every
    // step with the steps made so far) says no, which ends it as the
    // caller's limit.
    QorGrowthEnd Grow(std::optional<uint64_t> maxSteps = std::nullopt,
                      const std::function<bool(uint64_t steps)>& keepGoing = {});
    // Takes back up to `steps` steps (not past the seed); the steps taken back.
    uint32_t StepBack(uint32_t steps);
    // Writes what the request asks in the format the path and the ability
    // call for (see FormatFor); the request's space and tile set default to
    // this system's.
    QorWriteOutcome Save(const std::string& path, QorWriteRequest request,
                         QorFormatAbility ability = &QorFormatAbilities::writesSystem);
    // A 64-bit FNV-1a hash of the assembly: each tile's location and tile
    // type name, in location order. Equal assemblies hash alike.
    uint64_t Hash() const;

private:
    std::unique_ptr<QorTileSpace> space_;
    std::string assemblyPath_;
    std::string tileSetPath_;
};
