// Qor_grow --terminals: every terminal assembly of the system, found by the
// engine's search (TerminalSearch.h), printed as a count, each one's hash and
// tile count and the pairs' first differences (or one JSON object), and
// with --out-dir written as .tdp files (and pictures) in a folder.
#pragma once
#include "GrowOptions.h"
#include "WriteTarget.h"

#include <vector>

class QorAssemblySystem;

// Searches from the system's assembly. `kept` are the files no output may
// replace (the system's own). Returns the exit status: 0 when the search is
// complete and everything asked for was written; 2 when the system cannot
// be searched (a temperature program) or the folder or a file cannot be
// used; 3 when a bound stopped the search before it was complete.
int RunTerminals(QorAssemblySystem& system, const QorGrowOptions& options, const std::vector<QorKeptFile>& kept);
