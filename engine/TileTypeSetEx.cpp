/*
 * Refills the editor's lists as the base set indexes each tile type, so both an append and a
 * rebuild keep them current.
 */
#include "TileTypeSetEx.h"

#include "Environment.h"

void QorTileTypeSetEx::Rebuild() {
    names_.clear();
    tileLabels_.clear();
    glueLabels_.clear();
    tileLabelCounts_.clear();
    glueLabelCounts_.clear();
    // The lists must be empty by now, because the base calls back into IndexTileType below for
    // each tile type.
    QorTileTypeSet::Rebuild();
}

void QorTileTypeSetEx::IndexTileType(QorTileType& tileType, size_t position) {
    QorTileTypeSet::IndexTileType(tileType, position);
    names_.push_back(tileType.name);
    // The label is listed at its first use and afterwards just counted: labels a, b, a give the
    // list a, b with counts 2 and 1.
    if (tileLabelCounts_[tileType.label]++ == 0) tileLabels_.push_back(tileType.label);
    int sides = IsThreeDimensionalMode() ? 6 : 4;
    for (int d = 0; d < sides; ++d) {
        const std::string& label = tileType.glues[d].label;
        if (glueLabelCounts_[label]++ == 0) glueLabels_.push_back(label);
    }
}
