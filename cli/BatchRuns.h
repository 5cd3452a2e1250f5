// Many runs of one tile assembly system with consecutive seeds, on several
// threads: one JSON line per run in seed order, then a summary that counts
// the distinct terminal assemblies; a progress bar on standard error when
// standard error is a terminal.
#pragma once
#include "GrowRun.h"

// Grows options.runs runs with the seeds first, first + 1, ... (wrapping
// past 2^32 - 1) on options.jobs threads (0: one per processor). Returns the
// exit status: 3 when a limit of the engine stopped a run, else 0.
int RunBatch(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t first);
