// The working assembly of the terminal assembly search.
#include "SearchAssembly.h"

#include "Direction.h"
#include "TileTypeSet.h"

#include <algorithm>

// Grows an assembly tile by tile and takes it back in reverse order, keeping the tile map, the set
// key and the frontier in step. Fits turns the glues facing an empty location into a list of
// types, cached by those glues; the constructor and Place use it to choose which neighbours join
// the frontier. Place records what it changed, so Undo recomputes no fit. Start tiles are not
// recorded and cannot be undone. The tile set is held by reference and must stay alive and
// unchanged, since cached lists are not rebuilt.
QorSearchAssembly::QorSearchAssembly(const QorTileTypeSet& tileSet, int32_t temperature, bool threeD,
                                     const std::vector<QorSearchTile>& start)
    : tileSet_(tileSet), temperature_(temperature), sides_(threeD ? 6 : 4), typeCount_(tileSet.TileTypeCount()) {
    for (const QorSearchTile& tile : start) {
        tiles_[tile.at] = tile.type;
        key_ ^= TileWord(tile.at, tile.type);
    }
    // The frontier of the start: every empty neighbour where a type fits.
    for (const QorSearchTile& tile : start)
        for (int d = 0; d < sides_; ++d) {
            const Offset3& o = kDirectionOffset[size_t(d)];
            Location n;
            if (MoveLocation(tile.at, o.dx, o.dy, o.dz, n) && !tiles_.count(n) && Fits(n)) frontier_.insert(n);
        }
}

uint64_t QorSearchAssembly::TileWord(const Location& l, int32_t t) {
    // splitmix64 of the location's hash and the type: words of different
    // tiles look independent, so that XORs of different sets rarely meet.
    uint64_t z = uint64_t(QorLocationHash()(l)) + 0x9e3779b97f4a7c15ull * (uint64_t(uint32_t(t)) + 1);
    // Every step from here is invertible, so two types at one location never share a word.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int32_t QorSearchAssembly::Strength(int32_t t, int d) const { return tileSet_.SideGluesAt(size_t(t))[size_t(d)].strength; }
int32_t QorSearchAssembly::GlueId(int32_t t, int d) const { return tileSet_.SideGluesAt(size_t(t))[size_t(d)].glueId; }

// The strength counted is the neighbour's, not t's own; a facing glue of strength 0 adds nothing
// even when the ids match.
int32_t QorSearchAssembly::Contribution(int32_t t, int d, int32_t neighbour) const {
    const QorSideGlue& facing = tileSet_.SideGluesAt(size_t(neighbour))[size_t(kOppositeDirection[size_t(d)])];
    return facing.strength > 0 && tileSet_.SideGluesAt(size_t(t))[size_t(d)].glueId == facing.glueId ? facing.strength
                                                                                                      : 0;
}

const std::vector<int32_t>* QorSearchAssembly::Fits(const Location& l, unsigned ignoredSides) {
    QorNeighbourhoodKey key;
    for (int d = 0; d < sides_; ++d) {
        if (ignoredSides & (1u << d)) continue;
        const Offset3& o = kDirectionOffset[size_t(d)];
        Location n;
        if (!MoveLocation(l, o.dx, o.dy, o.dz, n)) continue;
        const int32_t v = At(n);
        if (v < 0) continue;
        const QorSideGlue& glue = tileSet_.SideGluesAt(size_t(v))[size_t(kOppositeDirection[size_t(d)])];
        key.strength[size_t(d)] = glue.strength;
        key.glueId[size_t(d)] = glue.glueId;
    }
    // The key holds only the facing glues, so all locations with the same surroundings share one
    // entry, whatever their coordinates.
    auto it = fits_.find(key);
    if (it == fits_.end()) {
        // As the growth model: the candidates are the tile types that the
        // glue index lists under a side of positive strength.
        std::vector<int32_t> candidates;
        for (int d = 0; d < sides_; ++d) {
            if (key.strength[size_t(d)] <= 0) continue;
            if (const std::vector<int32_t>* listed = tileSet_.SidePositions(d, key.glueId[size_t(d)]))
                candidates.insert(candidates.end(), listed->begin(), listed->end());
        }
        // A type that matches on two sides was collected twice and must be listed once.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        QorFitList list;
        for (int32_t p : candidates) {
            const QorSideGlues& glues = tileSet_.SideGluesAt(size_t(p));
            // At temperature 2, a type matching two facing glues of strength 1 sums to 2 and is
            // listed; with one match it stays at 1 and is not. 64 bits keep six large strengths
            // from overflowing.
            int64_t sum = 0;
            for (int d = 0; d < sides_; ++d)
                if (key.strength[size_t(d)] > 0 && glues[size_t(d)].glueId == key.glueId[size_t(d)])
                    sum += key.strength[size_t(d)];
            if (sum >= temperature_) list.push_back(p);
        }
        it = fits_.emplace(key, std::move(list)).first;
    }
    // An empty list is cached too, so a hopeless surrounding is worked out only once.
    return it->second.empty() ? nullptr : &it->second;
}

void QorSearchAssembly::Place(const Location& l, int32_t t) {
    tiles_[l] = t;
    key_ ^= TileWord(l, t);
    placed_.push_back({l, t});
    frontier_.erase(l);
    uint32_t added = 0;
    for (int d = 0; d < sides_; ++d) {
        const Offset3& o = kDirectionOffset[size_t(d)];
        Location n;
        // The new tile is already in tiles_, so Fits counts its glue. Neighbours already on the
        // frontier are skipped and not recorded, or Undo would remove locations that an earlier
        // step added.
        if (!MoveLocation(l, o.dx, o.dy, o.dz, n) || tiles_.count(n) || frontier_.count(n) || !Fits(n)) continue;
        frontier_.insert(n);
        addedFrontier_.push_back(n);
        ++added;
    }
    // Pushed even when 0, so that each attachment has its own count: after counts 3 and 0, the
    // first Undo removes no neighbour and the second removes three.
    addedCounts_.push_back(added);
}

// Needs at least one attachment still in place.
void QorSearchAssembly::Undo() {
    const QorSearchTile last = placed_.back();
    placed_.pop_back();
    for (uint32_t i = addedCounts_.back(); i > 0; --i) {
        frontier_.erase(addedFrontier_.back());
        addedFrontier_.pop_back();
    }
    addedCounts_.pop_back();
    tiles_.erase(last.at);
    key_ ^= TileWord(last.at, last.type);
    // Only frontier locations are attached to, and a location stays on the
    // frontier while it is empty: it was on it before.
    frontier_.insert(last.at);
}

std::vector<QorSearchTile> QorSearchAssembly::SortedTiles() const {
    std::vector<QorSearchTile> all;
    all.reserve(tiles_.size());
    for (const auto& [at, type] : tiles_) all.push_back({at, type});
    // The hash map's order is arbitrary; each location occurs once, so the sorted order is unique.
    std::sort(all.begin(), all.end(),
              [](const QorSearchTile& a, const QorSearchTile& b) { return LocationLess()(a.at, b.at); });
    return all;
}

std::vector<QorSearchTile> QorSearchAssembly::SortedAttachments() const {
    // Sorts a copy, because Undo relies on placed_ staying in attachment order.
    std::vector<QorSearchTile> sorted = placed_;
    std::sort(sorted.begin(), sorted.end(),
              [](const QorSearchTile& a, const QorSearchTile& b) { return LocationLess()(a.at, b.at); });
    return sorted;
}
