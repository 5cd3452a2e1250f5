// Local determinism of a recorded assembly sequence (after Soloveichik and
// Winfree, 2007). For each non-seed tile, its input sides are the sides
// through which it bound when it attached (neighbours present then, with a
// matching glue of positive strength); its output sides are the sides
// through which later tiles bound to it. The sequence is locally
// deterministic when
//   (1) every non-seed tile binds through its input sides with strength
//       exactly tau,
//   (2) no other tile type could bind at its location with strength at least
//       tau through the sides that are not output sides, given the terminal
//       assembly's neighbours, and
//   (3) the assembly is terminal.
// A locally deterministic sequence proves the system directed. The analysis
// reads the step history of the tile space: tiles placed at step 0 are the
// seed, later placements give the order of attachment.
#pragma once
#include "Location.h"

#include <cstdint>
#include <string>
#include <vector>

class QorTileSpace;

struct QorLDViolation {
    int condition = 0;        // 1, 2 or 3
    Location at;              // unset for "not known to be terminal"
    std::string tileType;     // the tile at the location (condition 1 and 2)
    std::string otherType;    // the tile type that could bind instead (2) or still attach (3)
    int64_t strength = 0;     // 64-bit: sums of 32-bit strengths
    std::string text;         // one line describing the violation, ending with "\n"
};

struct QorLDReport {
    // False when the history cannot be read as one assembly sequence at a
    // single temperature (tiles were removed after the seed, or the
    // temperature changed); `reason` then says why.
    bool applicable = true;
    std::string reason;
    std::vector<QorLDViolation> violations;
    // False when growth was stopped before it ended (a step limit or a limit
    // of the engine): condition 3 is then not analysed, which is no violation,
    // and the sequence is not known to be locally deterministic.
    bool terminalKnown = true;

    bool LocallyDeterministic() const { return applicable && terminalKnown && violations.empty(); }
};

// growthEnded: growth stopped because no tile could be added (false when a
// step limit or a limit of the engine stopped it, so the assembly is not
// known to be terminal and condition 3 is not analysed).
QorLDReport AnalyseLocalDeterminism(QorTileSpace& space, bool growthEnded);
