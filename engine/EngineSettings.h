// The settings the engine reads (and the one it sets: the dimension mode).
// The application's settings object implements it.
#pragma once
#include "Dimension.h"

#include <string>

class QorEngineSettings {
public:
    virtual ~QorEngineSettings() = default;
    // Application-wide dimension mode.
    virtual QorDimension DimensionMode() const = 0;
    virtual void SetDimensionMode(QorDimension dimension) = 0;
    // Tile type concentrations take part in the choice of the next tile.
    virtual bool ConcentrationsInUse() const = 0;
    virtual bool ReportNondeterminism() const = 0;
    virtual bool Report1stCondLD() const = 0;
    virtual bool MaximizeTileAdditions() const = 0;
    // Full path of the current tile set file (pictures are looked up beside it;
    // the assembly writer names it).
    virtual std::string TileSetFileName() const = 0;
};
