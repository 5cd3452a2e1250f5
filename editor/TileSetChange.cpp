/*
 * Replays an edit of the tile set in either direction and works out names and positions for tile
 * types about to be added. Undo is the same merge with the removed and inserted lists exchanged,
 * so both lists must be in ascending order.
 */
#include "TileSetChange.h"

#include "TileTypeSet.h"

#include <cstdio>
#include <set>

void ApplyTileSetChange(QorTileTypeSet& set, const QorTileSetChange& change, bool forward) {
    const std::vector<QorPlacedTileType>& out = forward ? change.removed : change.inserted;
    const std::vector<QorPlacedTileType>& in = forward ? change.inserted : change.removed;
    std::set<size_t> leaving;
    for (const QorPlacedTileType& placed : out) leaving.insert(placed.position);

    // These pointers refer into the set, so the result has to be complete before ClearTileTypes is
    // called.
    std::vector<const QorTileType*> kept;
    kept.reserve(set.TileTypeCount());
    for (size_t i = 0; i < set.TileTypeCount(); ++i)
        if (!leaving.count(i)) kept.push_back(&set.TileTypeAt(i));

    // Merge: an inserted tile type takes its position, the kept ones fill the rest.
    std::vector<QorTileType> result;
    result.reserve(kept.size() + in.size());
    // With A and C kept and B placed at position 1, the loop copies A, adds B, and the tail copies
    // C.
    size_t next = 0;
    for (const QorPlacedTileType& placed : in) {
        while (result.size() < placed.position && next < kept.size()) result.push_back(*kept[next++]);
        result.push_back(placed.tileType);
    }
    while (next < kept.size()) result.push_back(*kept[next++]);

    set.ClearTileTypes();
    for (const QorTileType& tileType : result) set.AddTileType(tileType, false);
}

std::string UniqueTileName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) return name;
    for (int k = 2;; ++k) {
        std::string candidate = name + "(" + std::to_string(k) + ")";
        if (!taken(candidate)) return candidate;
    }
}

// With the pointer on cell 1 of 3, two pasted tile types get positions 2 and 3. With it on cell 2
// they get 3 and 4, and hoverIndex ends at 4.
std::vector<size_t> PastePositions(int& hoverIndex, size_t count, size_t pasted) {
    std::vector<size_t> positions;
    size_t inserted = 0;  // pasted tile types that went in after the hover cell
    for (size_t k = 0; k < pasted; ++k) {
        long p = long(hoverIndex) + long(inserted);
        if (p != -1 && size_t(p + 1) < count) {
            positions.push_back(size_t(p + 1));
            ++inserted;
        } else {
            positions.push_back(count);
            hoverIndex = int(count);
        }
        ++count;
    }
    return positions;
}
