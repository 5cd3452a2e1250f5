/*
 * Works out afterwards what held a tile when it attached, from the steps stored with the cells.
 * TileOriginAt reads the tile, its step and its neighbours from the space and copies names and
 * strengths into a QorTileOrigin, which the text functions then turn into words without the space.
 */
#include "TileOrigin.h"

#include "Direction.h"
#include "TextUtil.h"
#include "TileSpace.h"

// Summed in 64 bits, so that several large 32-bit strengths cannot overflow.
int64_t QorTileOrigin::Strength() const {
    int64_t sum = 0;
    for (const QorTileBinding& binding : bindings) sum += binding.strength;
    return sum;
}

std::optional<QorTileOrigin> TileOriginAt(const QorTileSpace& space, const Location& location) {
    const int32_t value = space.PeekCellValue(location);
    const QorTileTypeSet& tileSet = space.TileSet();
    // A value that is no position in the tile set counts as no tile, here and for the neighbours
    // below.
    if (value < 0 || size_t(value) >= tileSet.TileTypeCount()) return std::nullopt;
    const QorTileType& tile = tileSet.TileTypeAt(size_t(value));
    QorTileOrigin origin;
    origin.tileType = tile.name;
    origin.step = space.Cells().Step(location);
    origin.seed = origin.step == 0;
    origin.temperature = space.TemperatureInForce(origin.step);
    // Seed tiles leave before the neighbours are looked at, so their bindings stay empty.
    if (origin.seed) return origin;
    const int lastDirection = IsThreeD(space.Dimension()) ? Down : West;
    for (int d = 0; d <= lastDirection; ++d) {
        Location near;
        const Offset3 offset = kDirectionOffset[size_t(d)];
        // Without a location on that side there is no neighbour to ask.
        if (!MoveLocation(location, offset.dx, offset.dy, offset.dz, near)) continue;
        const int32_t other = space.PeekCellValue(near);
        if (other < 0 || size_t(other) >= tileSet.TileTypeCount()) continue;
        // For a tile of step 5 with neighbours of steps 3, 5 and 7, only the one of step 3 goes on
        // to the glue test.
        if (space.Cells().Step(near) >= origin.step) continue;  // not there yet when the tile attached
        const QorTileType& neighbour = tileSet.TileTypeAt(size_t(other));
        const Glue& glue = tile.glues[size_t(d)];
        // The neighbour's glue is the one on its facing side: for the tile's North side, the
        // neighbour's South side. A negative id matches nothing, not even another negative one.
        if (glue.strength == 0 || glue.glueId < 0 ||
            glue.glueId != neighbour.glues[size_t(kOppositeDirection[size_t(d)])].glueId)
            continue;
        origin.bindings.push_back({d, glue.strength, neighbour.name});
    }
    return origin;
}

std::string TileBindingsText(const QorTileOrigin& origin) {
    if (origin.bindings.empty()) return "no side";
    std::string text;
    for (size_t i = 0; i < origin.bindings.size(); ++i) {
        if (i) text += ", ";
        text += DirectionName(origin.bindings[i].direction, false) + " " +
                std::to_string(origin.bindings[i].strength);
    }
    return text;
}

// A seed has no bindings to list, so its line stops at the temperature.
std::string TileOriginText(const QorTileOrigin& origin) {
    if (origin.seed) return Format("seed tile (tau %d)", int(origin.temperature));
    return Format("step %u (tau %d): ", unsigned(origin.step), int(origin.temperature)) +
           TileBindingsText(origin);
}
