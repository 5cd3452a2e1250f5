// The seed of the tile space and the reset to the seed state.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>

// Keeps the list of seed tiles by name and puts the space back to its start from it. ResetSpace
// rewinds the counters and the temperature program, restarts the random numbers from the current
// seed, sets the default bounds and then has LoadSeed place the tiles. The other methods only edit
// the list, so their changes reach the space at the next load.
void QorTileSpace::ResetSpace(bool keepSeed) {
    if (!keepSeed) seedList_.clear();
    currentStep_ = 0;
    tileCount_ = 0;
    replay_ = false;
    if (!program_.empty()) {
        temperature_ = program_[0];
        programPosition_ = 0;
        model_->TemperatureChanged(*this);
    }
    // Taken after the program's first temperature is in force; with an empty program the current
    // temperature stays.
    seedTemperature_ = temperature_;
    SeedRandom(CurrentSeed(), false);
    PostOutputMessage("Reseting tile assembly space.\n", true);
    if (IsThreeD(dimension_))
        SetSpaceBounds(Location(-5, -5, -5), Location(10, 10, 10));
    else
        SetSpaceBounds(Location(-10, -10, 0), Location(20, 20, 0));
    LoadSeed();
}

bool QorTileSpace::LoadSeed() {
    // Seeds often repeat a name: the last look-up is kept.
    const std::string* lastName = nullptr;
    int position = -1;
    for (const QorSeedTile& seed : seedList_) {
        if (!lastName || seed.name != *lastName) position = tileSet_.IndexOfName(seed.name);
        lastName = &seed.name;
        // The first unknown name ends the load: later seeds are not placed and the stability check
        // is skipped.
        if (position < 0) {
            ShowMessageBox(Format("No tile type matching the name '%s' exists\nin the current tile set.  Unable to "
                                  "load seed.",
                                  seed.name.c_str()),
                           "Invalid Seed", QorBoxIcon::Error);
            return false;
        }
        AddTileAt(seed.at, position);
    }
    IsSeedTauStable();
    return true;
}

// Compacts the list in place, keeping its order: from A, X, B with X unknown, B moves to slot 1
// and the result is "'X'". A name dropped twice is reported twice.
std::string QorTileSpace::ValidateSeedNames() {
    std::string dropped;
    size_t kept = 0;
    const std::string* lastKnown = nullptr;  // the last name found in the set
    for (size_t i = 0; i < seedList_.size(); ++i) {
        QorSeedTile& seed = seedList_[i];
        if ((lastKnown && seed.name == *lastKnown) || tileSet_.IndexOfName(seed.name) >= 0) {
            if (kept != i) seedList_[kept] = std::move(seed);
            // Points at the kept slot, since the name in the old one may have been moved away.
            lastKnown = &seedList_[kept].name;
            ++kept;
        } else {
            if (!dropped.empty()) dropped += ", ";
            dropped += "'" + seed.name + "'";
        }
    }
    seedList_.erase(seedList_.begin() + std::ptrdiff_t(kept), seedList_.end());
    return dropped;
}

void QorTileSpace::SeedFromStepZero() {
    seedList_.clear();
    size_t count = history_.GroupCount(0, TileGroup);
    for (size_t i = 0; i < count; ++i) {
        const std::optional<QorCellChange> c = history_.GroupChangeAt(0, i, TileGroup);
        const std::string& name = tileSet_.TileTypeAt(size_t(c->newValue)).name;
        // Seeds refer to types by name, so a tile of an unnamed type cannot be kept.
        if (!name.empty()) seedList_.push_back(QorSeedTile{name, c->At()});
    }
}

void QorTileSpace::SetSeedList(std::vector<QorSeedTile> seeds, const Location& anchor) {
    seedList_ = std::move(seeds);
    anchor_ = anchor;
}
