// An ordered, uniquely named collection of tile types with the indexes the
// simulator needs: name -> position, glue key -> glue id, and per side
// glue id -> tile types, plus the fit cache of the growth step.
//
// Glue ids: the key "%d:%s" (strength, label) of a glue gets the id
// d + 6 * p the first time it is seen, on side d of the tile type at position
// p. As long as tile types are indexed in position order every new key gets a
// fresh id, which is why an insertion in the middle rebuilds all indexes.
#pragma once
#include "FitCache.h"
#include "LoadReport.h"
#include "TileType.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Strength and glue id of one side of a tile type, kept packed per position
// so that the growth step reads the glues of a neighbouring tile without
// chasing into the tile type record.
struct QorSideGlue {
    int32_t strength = 0;
    int32_t glueId = -1;
};
using QorSideGlues = std::array<QorSideGlue, 6>;

class QorTileTypeSet {
public:
    QorTileTypeSet() = default;
    virtual ~QorTileTypeSet() = default;
    QorTileTypeSet(const QorTileTypeSet&) = delete;
    QorTileTypeSet& operator=(const QorTileTypeSet&) = delete;

    unsigned TileTypeCount() const { return unsigned(tileTypes_.size()); }
    // The empty tile type when position >= count.
    const QorTileType& TileTypeAt(size_t position) const {
        return position < tileTypes_.size() ? *tileTypes_[position] : EmptyTileType();
    }
    int IndexOfName(const std::string& name) const;
    const QorTileType& TileTypeByName(const std::string& name) const;

    // Appends a copy; refused (with a message) when the name is present.
    bool AddTileType(const QorTileType& tileType, bool fullRebuild);
    // The same without a copy; the tile type is left as it was when refused.
    bool AddTileType(QorTileType&& tileType, bool fullRebuild);
    // Inserts a copy at position (position == count appends) and rebuilds.
    bool InsertTileType(const QorTileType& tileType, size_t position);
    bool RemoveTileType(size_t position);
    void ClearTileTypes();
    void CopyTileTypes(const QorTileTypeSet& other);
    // The first other tile type with the same glue on every side, or null.
    const QorTileType* FindEquivalent(const QorTileType& tileType) const;

    virtual void Rebuild();
    virtual void IndexTileType(QorTileType& tileType, size_t position);

    // Tile types carrying glue id on side d, in order of indexing (null if none).
    const std::vector<const QorTileType*>* SideIndex(int side, int32_t glueId) const;
    // Positions of the tile types carrying glue id on side d, ascending (null
    // if none): the glue index through which the growth step finds the tile
    // types that may fit a neighbourhood.
    const std::vector<int32_t>* SidePositions(int side, int32_t glueId) const {
        if (side < 0 || side >= kDirectionCount) return nullptr;
        auto it = sidePositions_[size_t(side)].find(glueId);
        return it == sidePositions_[size_t(side)].end() ? nullptr : &it->second;
    }
    // The glue id of a glue key "%d:%s", or -1.
    int32_t GlueIdOfKey(const std::string& key) const;

    // The packed glues of the tile type at a position (all default beyond the
    // end, like the empty tile type). Current after every indexing.
    const QorSideGlues& SideGluesAt(size_t position) const {
        static const QorSideGlues kNone{};
        return position < sideGlues_.size() ? sideGlues_[position] : kNone;
    }

    QorFitCache& FitCache() { return fitCache_; }
    void ClearFitCache() { fitCache_.clear(); }

    // Mutable access for callers that edit a tile type in place (and then Rebuild).
    QorTileType* MutableTileTypeAt(size_t position) {
        return position < tileTypes_.size() ? tileTypes_[position].get() : nullptr;
    }

protected:
    void ClearIndexes();


private:
    // Says in the editor's pane that a tile type of that name is in the set.
    static void ReportNameTaken(const std::string& name);

    std::vector<std::unique_ptr<QorTileType>> tileTypes_;
    std::unordered_map<std::string, int> nameIndex_;
    std::unordered_map<std::string, int32_t> glueKeyIndex_;
    std::array<std::unordered_map<int32_t, std::vector<const QorTileType*>>, 6> sideIndexes_;
    std::array<std::unordered_map<int32_t, std::vector<int32_t>>, 6> sidePositions_;
    QorFitCache fitCache_;
    std::vector<QorSideGlues> sideGlues_;
};
