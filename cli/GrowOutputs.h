// What a single run of Qor_grow makes after growing: the --out save, the
// --picture and the --check analysis. Each survives memory running out:
// what cannot be made within memory is refused with a line on standard error
// that says so, an existing file of that name is kept, and the run's exit
// status becomes 3 (2 when a file could not be written for another reason).
#pragma once
#include "GrowOptions.h"
#include "GrowRun.h"

#include <string>

class QorTileSpace;

// Whether --out to path exports the system into another program's format
// (the system itself, seed and all, rather than the grown assembly).
bool ExportsSystem(const std::string& path);

// The exit status a stage asks for: 0 done; 2 a file that cannot be written
// (the run stops there); 3 memory ran out.
int SaveAssemblyFile(QorAssemblySystem& system, const std::string& path);
int DrawPictureFile(const QorTileSpace& space, const QorGrowOptions& options);

struct QorCheckOutcome {
    int status = 0;       // 1 for a violation, 3 when memory ran out
    std::string verdict;  // "locally deterministic", "violated" or "not analysed"
};
// Analyses local determinism and prints its report (not with --quiet).
// Condition 3 is not analysed when growth did not end on its own.
QorCheckOutcome CheckLocalDeterminism(QorTileSpace& space, const QorGrowthEnd& end, bool quiet);

// Why growth did not end on its own, as a phrase: "by --steps", "by the
// frontier limit", "because memory ran out", ...
std::string StoppedBy(const QorGrowthEnd& end);
