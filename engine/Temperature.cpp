// Temperature changes and melting. Raising the temperature melts off tiles
// that are no longer bound strongly enough (never seed tiles), pass after
// pass, since a removal can unbind its neighbours; lowering it rebuilds the
// frontier from every tile ever placed up to the current step.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <unordered_set>

bool QorTileSpace::ChangeTemperature(int32_t t) { return ChangeTemperature(t, false); }

bool QorTileSpace::ChangeTemperature(int32_t t, bool takeOverStep) {
    if (t < 1) return false;
    int32_t old = temperature_;
    temperature_ = t;
    model_->TemperatureChanged(*this);
    if (currentStep_ > 0 && takeOverStep) {
        // The failed growth step becomes the temperature change. The dead
        // marks it made stay in its record, so that undoing the step takes
        // them back too.
        history_.Resize(size_t(currentStep_) + 1);
        history_.SetTemperature(currentStep_, t);
    } else if (currentStep_ > 0) {
        ++currentStep_;
        history_.Resize(size_t(currentStep_) + 1);
        history_.ResetRecord(currentStep_, t);
    }
    if (currentStep_ == 0) seedTemperature_ = t;
    PostOutputMessage(Format("Temperature value (tau) set to %d\n", t), true);

    if (t > old) {
        std::unordered_set<Location, QorLocationHash> seedLocations;
        for (const QorSeedTile& s : seedList_) seedLocations.insert(s.at);
        int total = 0;
        for (;;) {
            // The cells in location order, as a scan of the linear indexes over
            // the bounds would visit them.
            std::vector<Location> loose;
            cells_.ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
                if (value < 0 || seedLocations.count(at)) return;
                if (!IsBoundAt(tileSet_.TileTypeAt(size_t(value)), at)) loose.push_back(at);
            });
            if (loose.empty()) break;
            int removed = 0;
            for (const Location& at : loose) {
                // A tile whose tile type has left the set cannot be removed;
                // counting only real removals keeps such a tile from making
                // this loop run forever.
                if (TileAt(at) && RemoveTile(at) && !TileAt(at)) ++removed;
            }
            total += removed;
            PostDebugMessage(Format("In step %d, %d tiles melted off the assembly\n", int(currentStep_), removed), true);
            if (removed == 0) break;
        }
        PostOutputMessage(Format("The temperature change from %d to %d caused %d tiles to melt off of the assembly\n",
                                 old, t, total),
                          true);
    } else {
        // The frontier is rebuilt from scratch. Its old marks are cleared as
        // recorded changes: a location that is not marked again must get its
        // mark back when the step is undone.
        for (const QorLocationSet* marks : {&frontier_, &dead_}) {
            const int32_t mark = marks == &frontier_ ? FrontierCell : DeadCell;
            for (const Location& at : *marks) {
                RecordChange(QorCellChange{at.x, at.y, at.z, mark, EmptyCell});
                WriteCell(at, EmptyCell);
            }
        }
        frontier_.Clear();
        dead_.Clear();
        std::vector<Location> placed;
        for (uint32_t step = 0; step <= currentStep_ && history_.HasRecord(step); ++step) {
            size_t count = history_.GroupCount(step, TileGroup);
            for (size_t i = 0; i < count; ++i) placed.push_back(history_.GroupChangeAt(step, i, TileGroup)->At());
        }
        for (const Location& at : placed) MarkFrontierAround(at);
    }
    return true;
}

bool QorTileSpace::IsBoundAt(const QorTileType& tileType, const Location& l) {
    int32_t values[6];
    NeighbourValues(l, values);
    int64_t sum = 0;
    for (int d = 0; d <= lastDirection_; ++d) {
        const int32_t v = values[d];
        if (v < 0) continue;
        if (tileType.glues[d].glueId == tileSet_.TileTypeAt(size_t(v)).glues[kOppositeDirection[d]].glueId) {
            sum += tileType.glues[d].strength;
            if (sum >= temperature_) return true;
        }
    }
    return false;
}

bool QorTileSpace::IsSeedTauStable() {
    if (seedList_.size() < 2) return true;
    for (const QorSeedTile& s : seedList_) {
        if (BindingPotential(s.at) < temperature_) {
            PostOutputMessage("Warning:  this seed assembly is not tau-stable!\n", true);
            return false;
        }
    }
    return true;
}

void QorTileSpace::SetTemperatureProgram(std::vector<int32_t> program, uint32_t position) {
    program_ = std::move(program);
    programPosition_ = position;
}
