// Many runs of one tile assembly system with consecutive seeds, on several
// threads: one JSON line per run in seed order, then a summary that counts
// the distinct terminal assemblies; a progress bar on standard error when
// standard error is a terminal.
#pragma once
#include "GrowOptions.h"
#include "GrowRun.h"

// Grows options.runs runs with the seeds first, first + 1, ... (wrapping
// past 2^32 - 1) on options.jobs threads (0: one per processor; fewer when
// no more threads can be started). Returns the exit status: 3 when a limit
// stopped a run or memory ran out in one, else 0. With --lenient the summary
// lists the warnings of the load under "warnings".
int RunBatch(const QorGrowInputs& inputs, const QorGrowOptions& options, uint32_t first,
             const std::vector<std::string>& warnings);
