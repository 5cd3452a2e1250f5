// The editor's tile set: a tile set that also keeps the lists of names, tile
// labels and glue labels the editor offers, and the two change marks.
#pragma once
#include "TileTypeSet.h"

#include <map>
#include <string>
#include <vector>

class QorTileTypeSetEx : public QorTileTypeSet {
public:
    void Rebuild() override;
    void IndexTileType(QorTileType& tileType, size_t position) override;

    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& TileLabels() const { return tileLabels_; }
    const std::vector<std::string>& GlueLabels() const { return glueLabels_; }
    const std::map<std::string, int>& TileLabelCounts() const { return tileLabelCounts_; }
    const std::map<std::string, int>& GlueLabelCounts() const { return glueLabelCounts_; }

    bool unsavedChanges = false;        // the set differs from its file
    bool changedSinceTransfer = false;  // the set may differ from the simulator's

private:
    std::vector<std::string> names_;
    std::vector<std::string> tileLabels_;
    std::vector<std::string> glueLabels_;
    std::map<std::string, int> tileLabelCounts_;
    std::map<std::string, int> glueLabelCounts_;
};
