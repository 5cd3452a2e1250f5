// The calling thread's environment for the length of a load: the engine's
// messages and boxes held (QorHeldMessages), and settings whose dimension
// mode and tile set file are those of what is being loaded. Every reader of
// a system or tile set (the .tdp loader, the format plug-ins) makes its
// spaces and tile sets inside one, so that a load changes nothing outside
// its result and asks no question.
#pragma once
#include "Dimension.h"
#include "EngineSettings.h"
#include "Environment.h"
#include "EnvironmentScope.h"
#include "HeldMessages.h"

#include <string>

// The settings a load sees: those installed, with the dimension mode and the
// tile set file of what is being loaded. Setting the dimension mode changes
// nothing outside the load.
class QorLoadSettings : public QorEngineSettings {
public:
    QorLoadSettings(const QorEngineSettings* outer, QorDimension dimension, std::string tileSetFile)
        : outer_(outer), dimension_(dimension), tileSetFile_(std::move(tileSetFile)) {}
    QorDimension DimensionMode() const override { return dimension_; }
    void SetDimensionMode(QorDimension dimension) override { dimension_ = dimension; }
    bool ConcentrationsInUse() const override { return outer_ && outer_->ConcentrationsInUse(); }
    bool ReportNondeterminism() const override { return outer_ && outer_->ReportNondeterminism(); }
    bool Report1stCondLD() const override { return outer_ && outer_->Report1stCondLD(); }
    bool MaximizeTileAdditions() const override { return outer_ && outer_->MaximizeTileAdditions(); }
    // Empty: the installed settings' tile set file (an assembly loaded onto the tile set in use).
    std::string TileSetFileName() const override {
        if (!tileSetFile_.empty()) return tileSetFile_;
        return outer_ ? outer_->TileSetFileName() : std::string("untitled.tds");
    }

private:
    const QorEngineSettings* outer_;
    QorDimension dimension_;
    std::string tileSetFile_;
};

class QorLoadScope {
public:
    QorLoadScope(QorHeldMessages& messages, QorDimension dimension, const std::string& tileSetFile)
        : settings_(CurrentEnvironment().settings, dimension, tileSetFile),
          environment_(WithLoadParts(CurrentEnvironment(), messages, settings_)),
          scope_(environment_) {}

private:
    static QorEnvironment WithLoadParts(QorEnvironment environment, QorHeldMessages& messages,
                                        QorLoadSettings& settings) {
        environment.messages = &messages;
        environment.prompts = &messages;
        environment.settings = &settings;
        return environment;
    }
    QorLoadSettings settings_;
    QorEnvironment environment_;
    QorThreadEnvironmentScope scope_;
};
