// The abstract Tile Assembly Model as a growth model: a tile type attaches at
// a frontier location when the strengths of its glues that match the
// neighbours' facing glues add up to the temperature, and a location joins
// the frontier when the strengths its neighbours turn towards it do.
#pragma once
#include "GrowthModel.h"

#include <cstdint>
#include <vector>

class QorAtamGrowth final : public QorGrowthModel {
public:
    static constexpr std::string_view kName = "aTAM";

    std::string_view Name() const override { return kName; }
    // Fitting lists are kept per neighbourhood in the tile set's fit cache
    // (emptied with the tile set), so a neighbourhood seen before costs one
    // hash look-up.
    const QorFitList* FittingTileTypes(QorTileSpace& space, const Location& location) override;
    void MarkFrontierAround(QorTileSpace& space, const Location& placed) override;
    void RecomputeAround(QorTileSpace& space, const Location& removed) override;
    // Draws a frontier location and tries the locations from there on in set
    // order until one takes a tile (single tile), or tries them all.
    bool ChooseAttachments(QorTileSpace& space, bool singleTile) override;
    // The fit cache holds lists for one temperature only.
    void TemperatureChanged(QorTileSpace& space) override;

    // Places one of the tile types that fit the location: the only one, one
    // drawn by concentration, or one drawn uniformly. False when none fits.
    bool AttachAt(QorTileSpace& space, const Location& location);

private:
    std::vector<int32_t> fitCandidates_;  // scratch of FittingTileTypes
};
