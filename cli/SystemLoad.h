// What Qor_grow says of a tile assembly system the engine's loader read, and
// whether the run may go on. Strict (the default), any line a reader dropped
// or refused, and any temperature the file does not give, stops the run
// before it grows; lenient (--lenient), the run goes on and they become
// warnings.
#pragma once
#include "GrowOptions.h"

#include <string>
#include <vector>

struct QorLoadedSystem;

struct QorSystemLoad {
    bool refused = false;               // nothing may grow: the lines that say why are printed
    std::vector<std::string> warnings;  // every problem and note of the load, one line each
    size_t droppedLines = 0;            // lines the readers dropped or refused
};

// Refused (strict, with problems or notes), every problem is printed on
// standard error, also with --quiet, followed by a line saying that nothing
// was grown. Otherwise the engine's messages of the load are posted as they
// came (through the installed environment), the problems on standard output
// as before and the notes on standard error as warnings (both not with
// --quiet). The system must be usable (both files read).
QorSystemLoad ReportSystemLoad(const QorLoadedSystem& loaded, const QorGrowOptions& options);
