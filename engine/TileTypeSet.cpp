/*
 * Keeps the ordered tile types and the look-up tables over them in step. An append may index just
 * the new tile type, while an insertion or removal shifts positions and so rebuilds everything.
 * Indexing also writes the glue ids back into the tile types, and FindEquivalent depends on those
 * ids. Rebuild and IndexTileType are virtual, so a derived set can keep further lists through the
 * same calls.
 */
#include "TileTypeSet.h"

#include "Environment.h"
#include "TextUtil.h"

int QorTileTypeSet::IndexOfName(const std::string& name) const {
    auto it = nameIndex_.find(name);
    return it == nameIndex_.end() ? -1 : it->second;
}

const QorTileType& QorTileTypeSet::TileTypeByName(const std::string& name) const {
    int position = IndexOfName(name);
    return position < 0 ? EmptyTileType() : TileTypeAt(size_t(position));
}

bool QorTileTypeSet::AddTileType(const QorTileType& tileType, bool fullRebuild) {
    // Checked here as well as in the moving overload, so that a refused tile type is not copied
    // first.
    if (nameIndex_.count(tileType.name)) {
        ReportNameTaken(tileType.name);
        return false;
    }
    return AddTileType(QorTileType(tileType), fullRebuild);
}

void QorTileTypeSet::ReportNameTaken(const std::string& name) {
    PostEditorMessage(Format("Error loading tile type named '%s' - a tile type with that name already exists!\n",
                             name.c_str()),
                      true, true);
}

bool QorTileTypeSet::AddTileType(QorTileType&& tileType, bool fullRebuild) {
    if (nameIndex_.count(tileType.name)) {
        ReportNameTaken(tileType.name);
        return false;
    }
    // Each tile type has its own allocation, so the pointers held in sideIndexes_ stay valid when
    // the vector grows.
    tileTypes_.push_back(std::make_unique<QorTileType>(std::move(tileType)));
    size_t position = tileTypes_.size() - 1;
    // Without a full rebuild the existing positions and glue ids stand, since the new tile type
    // comes last.
    if (fullRebuild)
        Rebuild();
    else
        IndexTileType(*tileTypes_.back(), position);
    return true;
}

bool QorTileTypeSet::InsertTileType(const QorTileType& tileType, size_t position) {
    if (nameIndex_.count(tileType.name) || position > tileTypes_.size()) {
        PostEditorMessage(Format("Error inserting tile type named '%s' - a tile type with that name already "
                                 "exists or insertion is out of range!\n",
                                 tileType.name.c_str()),
                          true, true);
        return false;
    }
    tileTypes_.insert(tileTypes_.begin() + std::ptrdiff_t(position), std::make_unique<QorTileType>(tileType));
    Rebuild();
    return true;
}

bool QorTileTypeSet::RemoveTileType(size_t position) {
    if (position >= tileTypes_.size()) return false;
    tileTypes_.erase(tileTypes_.begin() + std::ptrdiff_t(position));
    // Until this runs, the side indexes still point at the erased tile type and later positions
    // are one too high.
    Rebuild();
    return true;
}

void QorTileTypeSet::ClearTileTypes() {
    tileTypes_.clear();
    nameIndex_.clear();
    glueKeyIndex_.clear();
    fitCache_.clear();
    // With no tile types left this empties the remaining side tables and, being virtual, the lists
    // of a derived set.
    Rebuild();
}

void QorTileTypeSet::CopyTileTypes(const QorTileTypeSet& other) {
    // Clearing first would otherwise destroy the source.
    if (&other == this) return;
    ClearTileTypes();
    for (const auto& tileType : other.tileTypes_) AddTileType(*tileType, false);
}

// The argument's glue ids must come from this set, as ids and not labels are compared. A candidate
// with the same name is passed over, so a tile type does not find itself.
const QorTileType* QorTileTypeSet::FindEquivalent(const QorTileType& tileType) const {
    int lastSide = IsThreeDimensionalMode() ? Down : West;
    auto accept = [&](const QorTileType* candidate) {
        return candidate->name != tileType.name && tileType.IsEquivalent(candidate, false, false);
    };
    for (int d = 0; d <= lastSide; ++d) {
        // The first side with a strength of at least 1 settles the search: an equivalent must
        // carry the same id there, so that side's list is enough. With strength 0 on side 0 and id
        // 7 at strength 2 on side 1, just the list for id 7 on side 1 is walked. If no side
        // qualifies, the whole set is scanned below.
        if (tileType.glues[d].strength < 1) continue;
        if (const auto* list = SideIndex(d, tileType.glues[d].glueId)) {
            for (const QorTileType* candidate : *list)
                if (accept(candidate)) return candidate;
        }
        return nullptr;
    }
    for (const auto& candidate : tileTypes_)
        if (accept(candidate.get())) return candidate.get();
    return nullptr;
}

void QorTileTypeSet::ClearIndexes() {
    nameIndex_.clear();
    glueKeyIndex_.clear();
    fitCache_.clear();
    sideGlues_.clear();
    for (auto& index : sideIndexes_) index.clear();
    for (auto& index : sidePositions_) index.clear();
}

void QorTileTypeSet::Rebuild() {
    ClearIndexes();
    for (size_t p = 0; p < tileTypes_.size(); ++p) IndexTileType(*tileTypes_[p], p);
}

void QorTileTypeSet::IndexTileType(QorTileType& tileType, size_t position) {
    // If a name occurs twice, say after an edit in place, the first position keeps it.
    nameIndex_.try_emplace(tileType.name, int(position));
    int lastSide = IsThreeDimensionalMode() ? Down : West;
    for (int d = 0; d <= lastSide; ++d) {
        Glue& glue = tileType.glues[d];
        std::string key = Format("%d:", glue.strength) + glue.label;
        // An existing key keeps its id. A key first seen on side 1 of position 2 gets 1 + 6 * 2 =
        // 13, and the same strength and label on another side or tile type later gets 13 too.
        auto [it, inserted] = glueKeyIndex_.emplace(key, int32_t(d + 6 * int64_t(position)));
        glue.glueId = it->second;
        sideIndexes_[d][glue.glueId].push_back(&tileType);
        sidePositions_[d][glue.glueId].push_back(int32_t(position));
    }
    // Sides outside the current mode get no id and no index entry, which also wipes ids left from
    // three-dimensional mode.
    for (int d = lastSide + 1; d < kDirectionCount; ++d) tileType.glues[d].glueId = -1;
    if (sideGlues_.size() <= position) sideGlues_.resize(position + 1);
    // Copied last, once the ids of all six sides are settled.
    for (int d = 0; d < kDirectionCount; ++d)
        sideGlues_[position][d] = QorSideGlue{tileType.glues[d].strength, tileType.glues[d].glueId};
}

// The list belongs to the index: a rebuild ends its life, and an append may lengthen it.
const std::vector<const QorTileType*>* QorTileTypeSet::SideIndex(int side, int32_t glueId) const {
    if (side < 0 || side >= kDirectionCount) return nullptr;
    auto it = sideIndexes_[side].find(glueId);
    return it == sideIndexes_[side].end() ? nullptr : &it->second;
}

int32_t QorTileTypeSet::GlueIdOfKey(const std::string& key) const {
    auto it = glueKeyIndex_.find(key);
    return it == glueKeyIndex_.end() ? -1 : it->second;
}
