// The working assembly of the terminal assembly search: the tiles by
// location, the frontier (empty locations where some tile type may attach
// now), the attachments made since the start in order, so that each can be
// taken back, and a 64-bit key of the set of tiles (an XOR of one random-like
// word per (location, tile type), so that the order of attachment does not
// matter). Which tile types may attach follows the aTAM rule exactly as the
// growth model has it: a neighbour's glue counts with its strength when its
// id equals the tile type's glue id on that side, and the sum must reach the
// temperature.
#pragma once
#include "FitCache.h"
#include "Location.h"
#include "TerminalSearch.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class QorTileTypeSet;

class QorSearchAssembly {
public:
    QorSearchAssembly(const QorTileTypeSet& tileSet, int32_t temperature, bool threeD,
                      const std::vector<QorSearchTile>& start);

    const QorTileTypeSet& TileSet() const { return tileSet_; }
    int32_t Temperature() const { return temperature_; }
    int Sides() const { return sides_; }
    size_t TypeCount() const { return typeCount_; }

    // The tile type at the location, -1 for none.
    int32_t At(const Location& l) const {
        auto it = tiles_.find(l);
        return it == tiles_.end() ? -1 : it->second;
    }
    // The tile types that may attach at an empty location now (ascending
    // positions), counting no neighbour on the sides in `ignoredSides` (a bit
    // per side); null when none may.
    const std::vector<int32_t>* Fits(const Location& l, unsigned ignoredSides = 0);
    // What a neighbour of type `neighbour` on side d of a tile of type t adds
    // to t's strength there.
    int32_t Contribution(int32_t t, int d, int32_t neighbour) const;
    // The strength of type t's glue on side d, and its id.
    int32_t Strength(int32_t t, int d) const;
    int32_t GlueId(int32_t t, int d) const;

    // Attaches type t at an empty location (the frontier follows); Undo takes
    // back the last attachment.
    void Place(const Location& l, int32_t t);
    void Undo();
    size_t Placed() const { return placed_.size(); }
    const std::vector<QorSearchTile>& Attachments() const { return placed_; }
    const std::set<Location, LocationLess>& Frontier() const { return frontier_; }
    uint64_t Key() const { return key_; }
    size_t TileCount() const { return tiles_.size(); }
    template <class Visit>
    void ForEachTile(Visit&& visit) const {
        for (const auto& [at, type] : tiles_) visit(at, type);
    }
    // Every tile, the start's included, in location order.
    std::vector<QorSearchTile> SortedTiles() const;
    // The attachments since the start, in location order: equal for equal
    // assemblies reached from the same start.
    std::vector<QorSearchTile> SortedAttachments() const;

private:
    static uint64_t TileWord(const Location& l, int32_t t);

    const QorTileTypeSet& tileSet_;
    int32_t temperature_;
    int sides_;
    size_t typeCount_;
    std::unordered_map<Location, int32_t, QorLocationHash> tiles_;
    std::set<Location, LocationLess> frontier_;
    std::vector<QorSearchTile> placed_;
    // For each attachment: the frontier locations it added, as a count into addedFrontier_.
    std::vector<uint32_t> addedCounts_;
    std::vector<Location> addedFrontier_;
    uint64_t key_ = 0;
    QorFitCache fits_;
};
