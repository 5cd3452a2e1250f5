// One edit of the editor's tile set as data: the tile types it takes out (at
// their positions in the set before the edit) and the tile types it puts in
// (at their positions in the set after it). Every command of the editor that
// changes the set is one such change, so it can be applied, undone and
// redone the same way.
//
// Design: applying rebuilds the set once from the kept tile types merged with
// the inserted ones, so an edit of many tile types costs one pass over the
// set instead of one index rebuild per tile type (as single inserts and
// removals would).
#pragma once
#include "TileType.h"

#include <functional>
#include <string>
#include <vector>

class QorTileTypeSet;

struct QorPlacedTileType {
    size_t position = 0;
    QorTileType tileType;
};

struct QorTileSetChange {
    std::vector<QorPlacedTileType> removed;   // ascending positions in the set before
    std::vector<QorPlacedTileType> inserted;  // ascending positions in the set after

    bool Empty() const { return removed.empty() && inserted.empty(); }
};

// Applies the change (forward) or takes it back (backward).
void ApplyTileSetChange(QorTileTypeSet& set, const QorTileSetChange& change, bool forward);

// The unique-name rule: `name` when `taken` says no tile type has it, else the
// first of "name(2)", "name(3)", ... that is free.
std::string UniqueTileName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// Where pasted tile types go. Starting from the cell under the pointer
// (`hoverIndex`, -1 for none) in a set of `count` tile types, each pasted tile
// type goes right after the previous one, or to the end when there is no cell
// under the pointer or the pointer is on the last cell; positions are in the
// set after the paste, ascending. `hoverIndex` follows the end as the tile
// types are appended.
std::vector<size_t> PastePositions(int& hoverIndex, size_t count, size_t pasted);
