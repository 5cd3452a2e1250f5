/*
 * Looks growth models up by name in a constant table whose entries carry a factory, so each
 * successful call builds a new instance owned by the caller.
 */
#include "GrowthModels.h"

#include "AtamGrowth.h"

namespace {
template <class Model>
std::unique_ptr<QorGrowthModel> MakeModel() {
    return std::make_unique<Model>();
}

// One line a model; the first is the default.
constexpr QorGrowthModelEntry kModels[] = {
    {QorAtamGrowth::kName, "abstract Tile Assembly Model: a tile attaches where its matching glues reach the temperature",
     &MakeModel<QorAtamGrowth>},
};
}  // namespace

std::span<const QorGrowthModelEntry> QorGrowthModels::All() { return kModels; }

std::unique_ptr<QorGrowthModel> QorGrowthModels::Make(std::string_view name) {
    for (const QorGrowthModelEntry& entry : kModels)
        if (entry.name == name) return entry.make();
    return nullptr;
}

// Entry 0 is the default, so reordering the table changes it.
std::unique_ptr<QorGrowthModel> QorGrowthModels::MakeDefault() { return kModels[0].make(); }
