// A model of growth: what decides where and how an assembly grows, apart from
// the tile space that stores it. The space keeps the cells, the frontier and
// dead sets, the history and its replay, the seed and the temperature; it
// asks its model which tile types fit a location, how the frontier follows a
// tile placed or removed, which attachments a new step makes, and what a
// change of temperature drops. QorGrowthModels (GrowthModels.h) lists the
// models a space can be given.
#pragma once
#include "FitCache.h"
#include "Location.h"

#include <string_view>

class QorTileSpace;

class QorGrowthModel {
public:
    virtual ~QorGrowthModel() = default;

    // The name under which QorGrowthModels lists the model.
    virtual std::string_view Name() const = 0;

    // The attachment rule: the positions, in set order, of the tile types
    // that may attach at the location now, or null when none may.
    virtual const QorFitList* FittingTileTypes(QorTileSpace& space, const Location& location) = 0;

    // Frontier upkeep after a tile was placed at the location (growth, the
    // seed, a tile added by hand, the frontier rebuilt at a lower
    // temperature): marks the neighbours that may now grow. Each mark goes
    // through QorTileSpace::ChangeMark, so the step records it.
    virtual void MarkFrontierAround(QorTileSpace& space, const Location& placed) = 0;
    // Frontier upkeep after the tile at the location was removed (melting,
    // a tile removed by hand): the location and its neighbours gain or lose
    // their marks.
    virtual void RecomputeAround(QorTileSpace& space, const Location& removed) = 0;

    // The attachments of a new step, chosen with the run's random source
    // (RandomBelow): one attachment, or with singleTile false one at every
    // frontier location that takes one. Locations that take none are marked
    // dead (QorTileSpace::MarkDead). True when a tile was placed. Called
    // with a frontier that is neither empty nor over its limit.
    virtual bool ChooseAttachments(QorTileSpace& space, bool singleTile) = 0;

    // The temperature in force changed (a change, a reset, a replayed or
    // undone step reaching another one, a step taken back): whatever the
    // model derived from the old temperature is dropped.
    virtual void TemperatureChanged(QorTileSpace& space) = 0;
};
