/*
 * Works out the present assembly from the step history. Both functions walk the tile changes of
 * steps 0 to the current one and keep a location only if its cell holds a tile now. TilesNow
 * collects the tiles and must sort out repeats; TileBoundsNow only widens a box, where a repeated
 * location changes nothing.
 */
#include "ChangeWalk.h"

std::vector<QorPlacedTile> TilesNow(const QorTileSpace& space, const QorBox& box) {
    std::vector<QorPlacedTile> tiles;
    // A location may have been given a tile at several steps (placed, melted,
    // placed again); its cell says what it holds now.
    WalkChanges(
        space.History(), 0, space.CurrentStep(), box, QorWalkDirection::Forward,
        [&](uint32_t, const QorCellChange& change, int32_t) {
            const Location at = change.At();
            const int32_t now = space.PeekCellValue(at);
            if (now >= 0) tiles.push_back({at, now});
        },
        TileGroup);
    auto before = [](const QorPlacedTile& a, const QorPlacedTile& b) { return LocationLess()(a.at, b.at); };
    std::sort(tiles.begin(), tiles.end(), before);
    // std::unique drops only neighbouring equals, so the sort has to come first. Repeats of a
    // location all carry the value read from its cell, so it doesn't matter which one stays.
    tiles.erase(std::unique(tiles.begin(), tiles.end(),
                            [](const QorPlacedTile& a, const QorPlacedTile& b) { return a.at == b.at; }),
                tiles.end());
    return tiles;
}

QorBox TileBoundsNow(const QorTileSpace& space) {
    QorBox box;
    // Starts inverted so that the first tile sets both corners: a lone tile at (3,4,0) gives low =
    // high = (3,4,0).
    box.low = Location(INT32_MAX, INT32_MAX, INT32_MAX);
    box.high = Location(INT32_MIN + 1, INT32_MIN + 1, INT32_MIN + 1);
    WalkChanges(
        space.History(), 0, space.CurrentStep(), QorBox::Everything(), QorWalkDirection::Forward,
        [&](uint32_t, const QorCellChange& change, int32_t) {
            const Location at = change.At();
            if (space.PeekCellValue(at) < 0) return;
            box.low = Location(std::min(box.low.x, at.x), std::min(box.low.y, at.y), std::min(box.low.z, at.z));
            box.high = Location(std::max(box.high.x, at.x), std::max(box.high.y, at.y), std::max(box.high.z, at.z));
        },
        TileGroup);
    return box;
}
