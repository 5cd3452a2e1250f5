// The registry of growth models: each model's name with the factory that
// makes it. The first entry is the model every new tile space grows by; a
// new model is one more entry in GrowthModels.cpp.
#pragma once
#include "GrowthModel.h"

#include <memory>
#include <span>
#include <string_view>

struct QorGrowthModelEntry {
    std::string_view name;
    std::string_view description;
    std::unique_ptr<QorGrowthModel> (*make)();
};

class QorGrowthModels {
public:
    // Every registered model, the default first.
    static std::span<const QorGrowthModelEntry> All();
    // A new instance of the model of that name, or null for an unknown name.
    static std::unique_ptr<QorGrowthModel> Make(std::string_view name);
    // A new instance of the default model.
    static std::unique_ptr<QorGrowthModel> MakeDefault();
};
