// What an xgrow tile file (.tiles) becomes in Qor: one tile type per entry,
// in file order, named by its <name> or its number; each side's glue the
// bond type's name (or number) with the bond's strength; the temperature of
// "T="; the seed of "seed=i,j,n" at x = j, y = -i (xgrow's rows grow
// southwards, Qor's y northwards), or tile type 1 at the origin. Strengths
// and the temperature that are not whole are scaled by one smallest factor
// up to 1,000; concentrations by one of their own. What cannot be had in the
// abstract model (a wrapping field, cross glues, double tiles, imported
// files) refuses the file, naming the line; kinetic and display options are
// listed as ignored.
#pragma once
#include "LoadReport.h"
#include "SeedTile.h"
#include "TileType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct QorTilesSystem {
    std::vector<QorTileType> tileTypes;
    std::optional<int32_t> temperature;  // none: the file gives no T= (or T=0)
    size_t temperatureLine = 0;          // the T= line (0: none)
    QorSeedTile seed;
    std::vector<std::string> said;       // lines for the Output pane, each ending with a line feed
};

// Reads the text of path (report.file is set from it). The report is usable
// when the tile types could be had; problems name the line and what was
// expected there. Whether a missing temperature refuses the file is the
// caller's to decide (a tile set alone needs none).
QorTilesSystem ImportTilesText(std::string_view text, const std::string& path, QorLoadReport& report);

// The smallest factor from 1 to 1,000 that makes every value whole, or none.
std::optional<int> WholeNumberScale(const std::vector<double>& values);
