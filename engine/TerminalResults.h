// What the terminal assembly search hands back besides the search itself:
// the start assembly it searches from, the hashes of the assemblies it
// found and the first differences between them.
#pragma once
#include "TerminalSearch.h"

#include <string>
#include <vector>

class QorTileSpace;

// The tiles the space holds, in location order.
std::vector<QorSearchTile> StartTiles(const QorTileSpace& space);
// The space's temperature program as its .tdp file writes it ("2;1").
std::string TemperatureProgramText(const QorTileSpace& space);
// Fills in each assembly's hash and the differences between them.
void FinishResult(const QorTileSpace& space, const std::vector<QorSearchTile>& start, QorTerminalResult& result);
