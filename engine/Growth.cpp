// The attachment rule and the growth step. A tile type fits a frontier
// location when the strengths of its glues that match the neighbours' facing
// glues add up to the temperature. Fitting lists are kept per neighbourhood
// in the tile set's fit cache, so a neighbourhood seen before costs one hash
// look-up.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>

namespace {
bool ConcentrationsInUse() {
    const auto* s = CurrentEnvironment().settings;
    return s && s->ConcentrationsInUse();
}
bool ReportNondeterminism() {
    const auto* s = CurrentEnvironment().settings;
    return s && s->ReportNondeterminism();
}
bool Report1stCondLD() {
    const auto* s = CurrentEnvironment().settings;
    return s && s->Report1stCondLD();
}
}  // namespace

const QorFitList* QorTileSpace::FittingTileTypes(const Location& l) {
    QorNeighbourhoodKey key;
    int32_t values[6];
    NeighbourValues(l, values);
    for (int d = 0; d <= lastDirection_; ++d) {
        const int32_t v = values[d];
        if (v >= 0) {
            const QorSideGlue& glue = tileSet_.SideGluesAt(size_t(v))[kOppositeDirection[d]];
            key.strength[d] = glue.strength;
            key.glueId[d] = glue.glueId;
        }
    }
    QorFitCache& cache = tileSet_.FitCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        const bool report = Report1stCondLD();
        // A tile type reaches the temperature (at least 1) only through a
        // side of positive strength whose glue matches, so the candidates are
        // the tile types the glue index lists under those sides; merged into
        // set order, they are tried exactly as a pass over the whole set
        // would try them.
        std::vector<int32_t>& candidates = fitCandidates_;
        candidates.clear();
        int listsMerged = 0;
        for (int i = 0; i < kDirectionCount; ++i) {
            if (key.strength[i] <= 0) continue;
            if (const std::vector<int32_t>* listed = tileSet_.SidePositions(i, key.glueId[i])) {
                candidates.insert(candidates.end(), listed->begin(), listed->end());
                ++listsMerged;
            }
        }
        if (listsMerged > 1) {
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        QorFitList list;
        for (int32_t p : candidates) {
            const QorSideGlues& glues = tileSet_.SideGluesAt(size_t(p));
            int64_t sum = 0;
            for (int i = 0; i < kDirectionCount; ++i) {
                if (glues[i].glueId == key.glueId[i]) {
                    sum += key.strength[i];
                    if (!report && sum >= temperature_) break;
                }
            }
            if (sum >= temperature_) {
                if (report && sum > temperature_)
                    PostOutputMessage(Format("Tile type '%s' can bind with strength %lld (greater than tau = %d), "
                                             "detected at step %d\n",
                                             tileSet_.TileTypeAt(size_t(p)).name.c_str(), (long long)sum,
                                             temperature_, int(currentStep_)),
                                      true);
                list.push_back(p);
            }
        }
        it = cache.emplace(key, std::move(list)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

bool QorTileSpace::AttachAt(const Location& l) {
    const QorFitList* fits = FittingTileTypes(l);
    if (!fits) return false;
    int32_t chosen = -1;
    if (fits->size() == 1) {
        chosen = (*fits)[0];
    } else if (ConcentrationsInUse()) {
        int64_t total = 0;
        for (int32_t p : *fits) total += tileSet_.TileTypeAt(size_t(p)).concentration;
        int64_t r = RandomBelow(total);
        int64_t running = 0;
        for (int32_t p : *fits) {
            running += tileSet_.TileTypeAt(size_t(p)).concentration;
            if (running > r) {
                chosen = p;
                break;
            }
        }
        if (chosen < 0) return false;
    } else {
        if (ReportNondeterminism()) {
            std::string names;
            for (size_t i = 0; i < fits->size(); ++i) {
                if (i) names += ", ";
                names += "'" + tileSet_.TileTypeAt(size_t((*fits)[i])).name + "'";
            }
            PostOutputMessage(Format("Nondeterminism detected:  %d possible tiletypes fit into location (%d,%d): %s\n",
                                     int(fits->size()), l.x, l.y, names.c_str()),
                              true);
        }
        chosen = (*fits)[size_t(RandomBelow(int64_t(fits->size())))];
    }
    // The chosen position is the tile type's own: no name look-up needed.
    return AddTileAt(l, chosen);
}

bool QorTileSpace::GrowStep(bool singleTile) {
    const size_t n = frontier_.Size();
    QorStopReason end = QorStopReason::NoTileFits;
    if (n >= 32767) {
        end = QorStopReason::FrontierLimit;
        ShowMessageBox("The frontier space is too large to be processed!", "Frontier space exceeded limit",
                       QorBoxIcon::None);
    } else if (n == 0) {
        end = QorStopReason::FrontierEmpty;
        PostOutputMessage("No more tiles can be added:  the frontier is empty!\n", true, true);
    } else {
        size_t i = size_t(RandomBelow(int64_t(n)));
        if (singleTile) {
            for (;;) {
                Location at = frontier_.Nth(i);
                if (AttachAt(at)) return true;
                MarkDead(at);
                if (frontier_.Empty()) break;
                i = (i + 1) % frontier_.Size();
            }
        } else {
            std::vector<Location> tried(frontier_.begin(), frontier_.end());
            bool added = false;
            for (const Location& at : tried) {
                if (AttachAt(at))
                    added = true;
                else
                    MarkDead(at);
            }
            if (added) return true;
        }
        PostOutputMessage(Format("Stopping execution -> Unable to add tiles to any of the %d frontier locations\n",
                                 int(dead_.Size() + frontier_.Size())),
                          true, true);
        for (const Location& at : frontier_)
            PostDebugMessage(Format("  No fitting tile type for frontier location (%d,%d,%d)\n", at.x, at.y, at.z),
                             true);
        for (const Location& at : dead_)
            PostDebugMessage(Format("  No fitting tile type for frontier location (%d,%d,%d)\n", at.x, at.y, at.z),
                             true);
    }
    if (!program_.empty() && programPosition_ < program_.size() - 1) {
        PostOutputMessage("Switching to next temperature value\n", true, true);
        ++programPosition_;
        const int32_t next = program_[programPosition_];
        if (next >= 1) {
            // The temperature change takes the number of the step that failed
            // to grow, and with it what that step recorded (dead marks).
            ChangeTemperature(next, true);
        } else if (currentStep_ > 0 && history_.ChangeCount(currentStep_) == 0) {
            // A value the temperature refuses changes nothing, and a failed
            // step that changed nothing is no step.
            --currentStep_;
            history_.TruncateAfter(currentStep_);
        }
        return true;
    }
    stopReason_ = end;
    return false;
}
