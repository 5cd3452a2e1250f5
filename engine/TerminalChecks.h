// The two facts the terminal assembly search relies on to branch little
// (TerminalSearch.cpp says why they are sound): a certificate that an
// assembly sequence is locally deterministic, which proves that its start
// has one terminal assembly, and a check that the tile types attachable at
// a location now are all that ever will be while it stays empty.
#pragma once
#include "Location.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QorSearchAssembly;

// True when the attachments from `from` on (the assembly now being terminal)
// form a locally deterministic sequence from the assembly before them: each
// tile binds through its input sides with exactly the temperature, and no
// other tile type reaches the temperature at its location through the sides
// that are not its output sides.
bool LocallyDeterministicFrom(QorSearchAssembly& assembly, size_t from);

// True when no tile type outside `enabled` (the types attachable at the
// empty location l now) can become attachable there by attachments elsewhere:
// an over-approximation of what may ever sit at each empty neighbour, looking
// `depth` locations further out, with any tile type possible beyond that.
bool AttachableSetIsFinal(QorSearchAssembly& assembly, const Location& l, const std::vector<int32_t>& enabled,
                          int depth = 2);

// The same, sharper and dearer: what may ever sit at each empty location
// while l stays empty, as the least fixed point over the whole region that
// the assembly may grow into (every tile type that reaches the temperature
// from the tiles there and from what may sit at the empty neighbours). False
// as well when that region grows beyond `maxLocations` locations.
bool AttachableSetIsFinalByClosure(QorSearchAssembly& assembly, const Location& l,
                                   const std::vector<int32_t>& enabled, size_t maxLocations);
