// Engine settings held in plain fields: what the headless tool, the tests,
// the benchmarks and the fuzz targets hand the engine instead of the
// application's settings object.
#pragma once
#include "EngineSettings.h"

#include <string>

class QorPlainSettings : public QorEngineSettings {
public:
    QorDimension DimensionMode() const override { return dimension; }
    void SetDimensionMode(QorDimension dimension) override { this->dimension = dimension; }
    bool ConcentrationsInUse() const override { return concentrations; }
    bool ReportNondeterminism() const override { return reportNondeterminism; }
    bool Report1stCondLD() const override { return report1stCondLD; }
    bool MaximizeTileAdditions() const override { return maximize; }
    std::string TileSetFileName() const override { return tileSetFile; }

    QorDimension dimension = QorDimension::Two;
    bool concentrations = false;
    bool reportNondeterminism = false;
    bool report1stCondLD = false;
    bool maximize = false;
    std::string tileSetFile = "untitled.tds";
};
