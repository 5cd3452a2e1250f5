#include "LocalDeterminism.h"

#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The neighbour of l in direction d; unset beyond the coordinate range,
// where no tile can be.
Location Step(const Location& l, int d) {
    const auto& o = kDirectionOffset[d];
    Location n;
    return MoveLocation(l, o.dx, o.dy, o.dz, n) ? n : Location::Unset();
}

}  // namespace

QorLDReport AnalyseLocalDeterminism(QorTileSpace& space, bool growthEnded) {
    QorLDReport report;
    const QorTileTypeSet& set = space.TileSet();
    const int32_t tau = space.Temperature();
    const int lastDirection = space.LastDirection();
    const bool threeD = IsThreeD(space.Dimension());
    const uint32_t lastStep = space.CurrentStep();

    // Attachment order of every tile of the assembly: -1 for the seed.
    std::unordered_map<Location, int64_t, QorLocationHash> order;
    int64_t next = 0;
    int32_t previous = -1;
    for (uint32_t step = 0; step <= lastStep && space.History().HasRecord(step); ++step) {
        // The seed's record keeps the temperature it was made with, which
        // plays no part in growth; the growth steps must share one.
        int32_t recorded = step == 0 ? -1 : space.History().Temperature(step);
        if (recorded != -1 && previous != -1 && recorded != previous) {
            report.applicable = false;
            report.reason = Format("the temperature changed from %d to %d at step %u", previous, recorded, step);
            return report;
        }
        if (recorded != -1) previous = recorded;
        size_t count = space.ChangeCount(step);
        for (size_t i = 0; i < count; ++i) {
            const QorCellChange c = *space.ChangeAt(step, i);
            if (c.oldValue >= 0 && step > 0) {
                report.applicable = false;
                report.reason = Format("a tile was removed at step %u", step);
                return report;
            }
            if (c.newValue >= 0) order[c.At()] = step == 0 ? -1 : next++;
        }
    }

    if (previous != -1 && previous != tau) {
        report.applicable = false;
        report.reason = Format("the assembly grew at temperature %d but the temperature is now %d", previous, tau);
        return report;
    }

    auto tileAt = [&](const Location& l) -> const QorTileType* { return space.TileAt(l); };
    // The glue of t on side d binds the neighbour q when their glue ids match
    // and the strength is positive.
    auto binds = [&](const QorTileType& t, int d, const QorTileType& q) {
        const Glue& g = t.glues[d];
        return g.strength > 0 && g.glueId == q.glues[kOppositeDirection[d]].glueId;
    };

    for (const auto& [at, rank] : order) {
        if (rank < 0) continue;
        const QorTileType* t = tileAt(at);
        if (!t) continue;
        int64_t inputStrength = 0;
        bool output[6] = {false, false, false, false, false, false};
        const QorTileType* neighbours[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        for (int d = 0; d <= lastDirection; ++d) {
            Location n = Step(at, d);
            const QorTileType* q = tileAt(n);
            neighbours[d] = q;
            if (!q || !binds(*t, d, *q)) continue;
            auto it = order.find(n);
            int64_t neighbourRank = it == order.end() ? -1 : it->second;
            if (neighbourRank < rank)
                inputStrength += t->glues[d].strength;
            else
                output[d] = true;
        }
        if (inputStrength != tau) {
            QorLDViolation v;
            v.condition = 1;
            v.at = at;
            v.tileType = t->name;
            v.strength = inputStrength;
            v.text = Format("Condition 1 violated at %s: tile type '%s' binds through its input sides with "
                            "strength %lld, not tau = %d\n",
                            LocationText(at, threeD).c_str(), t->name.c_str(), (long long)inputStrength, tau);
            report.violations.push_back(std::move(v));
        }
        // Condition 2: candidates share a positive-strength glue with a
        // neighbour on a side that is not an output side.
        std::vector<int> candidates;  // positions in set order, so reports come in a fixed order
        for (int d = 0; d <= lastDirection; ++d) {
            if (output[d] || !neighbours[d]) continue;
            const Glue& facing = neighbours[d]->glues[kOppositeDirection[d]];
            if (const auto* list = set.SideIndex(d, facing.glueId))
                for (const QorTileType* c : *list) candidates.push_back(set.IndexOfName(c->name));
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (int position : candidates) {
            const QorTileType* other = &set.TileTypeAt(size_t(position));
            if (other->name == t->name) continue;
            int64_t sum = 0;
            for (int d = 0; d <= lastDirection; ++d)
                if (!output[d] && neighbours[d] && binds(*other, d, *neighbours[d])) sum += other->glues[d].strength;
            if (sum >= tau) {
                QorLDViolation v;
                v.condition = 2;
                v.at = at;
                v.tileType = t->name;
                v.otherType = other->name;
                v.strength = sum;
                v.text = Format("Condition 2 violated at %s: tile type '%s' could bind instead of '%s' with "
                                "strength %lld through sides that are not output sides\n",
                                LocationText(at, threeD).c_str(), other->name.c_str(), t->name.c_str(), (long long)sum);
                report.violations.push_back(std::move(v));
            }
        }
    }

    // Condition 3: no empty location next to the assembly takes a tile.
    if (!growthEnded) {
        report.terminalKnown = false;
    } else {
        std::unordered_set<Location, QorLocationHash> seen;
        for (const auto& [at, rank] : order) {
            for (int d = 0; d <= lastDirection; ++d) {
                Location n = Step(at, d);
                if (n.AnyUnset() || tileAt(n) || !seen.insert(n).second) continue;
                // Only a tile type with a matching glue of positive strength
                // can reach tau: the candidates come from the glue index, in
                // set order.
                std::vector<int32_t> candidates;
                for (int e = 0; e <= lastDirection; ++e) {
                    const QorTileType* q = tileAt(Step(n, e));
                    const Glue& facing = q ? q->glues[kOppositeDirection[e]] : Glue{};
                    if (!q || facing.strength <= 0) continue;
                    if (const auto* listed = set.SidePositions(e, facing.glueId))
                        candidates.insert(candidates.end(), listed->begin(), listed->end());
                }
                std::sort(candidates.begin(), candidates.end());
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
                for (int32_t p : candidates) {
                    const QorTileType& candidate = set.TileTypeAt(size_t(p));
                    int64_t sum = 0;
                    // The attachment rule of the growth step: strengths of matching
                    // glues, summed side by side until they reach tau.
                    for (int e = 0; e <= lastDirection && sum < tau; ++e) {
                        const QorTileType* q = tileAt(Step(n, e));
                        if (q && candidate.glues[e].glueId == q->glues[kOppositeDirection[e]].glueId)
                            sum += candidate.glues[e].strength;
                    }
                    if (sum >= tau) {
                        QorLDViolation v;
                        v.condition = 3;
                        v.at = n;
                        v.otherType = candidate.name;
                        v.strength = sum;
                        v.text = Format("Condition 3 violated: the assembly is not terminal: tile type '%s' can "
                                        "still attach at %s\n",
                                        candidate.name.c_str(), LocationText(n, threeD).c_str());
                        report.violations.push_back(std::move(v));
                        break;
                    }
                }
            }
        }
    }
    // Report in a stable order: by condition, then location.
    std::stable_sort(report.violations.begin(), report.violations.end(),
                     [](const QorLDViolation& a, const QorLDViolation& b) {
                         if (a.condition != b.condition) return a.condition < b.condition;
                         return LocationLess()(a.at, b.at);
                     });
    return report;
}
