// Loading a tile assembly system into Qor_grow's tile space: the tile set,
// then the assembly, with the engine's messages held back until it is known
// whether the run goes on. Strict (the default), any line a reader drops or
// refuses, and any temperature the file does not give, stops the run before
// it grows; lenient (--lenient), the run goes on and they become warnings.
#pragma once
#include "GrowOptions.h"
#include "GrowRun.h"

#include <string>
#include <vector>

class QorTileSpace;

struct QorSystemLoad {
    bool refused = false;               // nothing may grow: the lines that say why are printed
    std::vector<std::string> warnings;  // every problem and note of the load, one line each
    size_t droppedLines = 0;            // lines the readers dropped or refused
};

// Loads the tile set into the space, sets the dimension, concentrations and
// random seed as the options say, and parses the assembly. Refused (strict,
// with problems or notes; or a tile set with no tile type), every problem is
// printed on standard error, also with --quiet, followed by a line saying
// that nothing was grown. Otherwise the engine's messages are printed as
// they came, the problems on standard output as before and the notes on
// standard error as warnings (both not with --quiet).
QorSystemLoad LoadSystem(QorTileSpace& space, QorGrowServices& services, const QorGrowInputs& inputs,
                         const QorGrowOptions& options);
