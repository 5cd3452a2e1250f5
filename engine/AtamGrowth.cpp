// The abstract Tile Assembly Model: the attachment rule with its fit cache,
// the frontier kept by binding potential, and the choice of the step's
// attachments.
#include "AtamGrowth.h"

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

const QorFitList* QorAtamGrowth::FittingTileTypes(QorTileSpace& space, const Location& l) {
    const QorTileTypeSet& tileSet = space.TileSet();
    const int lastDirection = space.LastDirection();
    const int32_t temperature = space.Temperature();
    QorNeighbourhoodKey key;
    int32_t values[6];
    space.Cells().NeighbourValues(l, lastDirection + 1, values);
    for (int d = 0; d <= lastDirection; ++d) {
        const int32_t v = values[d];
        if (v >= 0) {
            const QorSideGlue& glue = tileSet.SideGluesAt(size_t(v))[kOppositeDirection[d]];
            key.strength[d] = glue.strength;
            key.glueId[d] = glue.glueId;
        }
    }
    QorFitCache& cache = space.TileSet().FitCache();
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
            if (const std::vector<int32_t>* listed = tileSet.SidePositions(i, key.glueId[i])) {
                candidates.insert(candidates.end(), listed->begin(), listed->end());
                ++listsMerged;
            }
        }
        if (listsMerged > 1) {
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        // The sum may stop once it reaches the temperature only when no side
        // takes strength away: a matched negative glue on a later side would
        // otherwise be left out, and whether a tile fits would hang on the
        // order of its sides (and on whether the report is on).
        bool takesAway = false;
        for (int i = 0; i < kDirectionCount; ++i) takesAway = takesAway || key.strength[i] < 0;
        const bool stopEarly = !report && !takesAway;
        QorFitList list;
        for (int32_t p : candidates) {
            const QorSideGlues& glues = tileSet.SideGluesAt(size_t(p));
            int64_t sum = 0;
            for (int i = 0; i < kDirectionCount; ++i) {
                if (glues[i].glueId == key.glueId[i]) {
                    sum += key.strength[i];
                    if (stopEarly && sum >= temperature) break;
                }
            }
            if (sum >= temperature) {
                if (report && sum > temperature)
                    PostOutputMessage(Format("Tile type '%s' can bind with strength %lld (greater than tau = %d), "
                                             "detected at step %d\n",
                                             tileSet.TileTypeAt(size_t(p)).name.c_str(), (long long)sum, temperature,
                                             int(space.CurrentStep())),
                                      true);
                list.push_back(p);
            }
        }
        it = cache.emplace(key, std::move(list)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

bool QorAtamGrowth::AttachAt(QorTileSpace& space, const Location& l) {
    const QorFitList* fits = FittingTileTypes(space, l);
    if (!fits) return false;
    const QorTileTypeSet& tileSet = space.TileSet();
    int32_t chosen = -1;
    if (fits->size() == 1) {
        chosen = (*fits)[0];
    } else if (ConcentrationsInUse()) {
        int64_t total = 0;
        for (int32_t p : *fits) total += tileSet.TileTypeAt(size_t(p)).concentration;
        int64_t r = RandomBelow(total);
        int64_t running = 0;
        for (int32_t p : *fits) {
            running += tileSet.TileTypeAt(size_t(p)).concentration;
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
                names += "'" + tileSet.TileTypeAt(size_t((*fits)[i])).name + "'";
            }
            PostOutputMessage(Format("Nondeterminism detected:  %d possible tiletypes fit into location (%d,%d): %s\n",
                                     int(fits->size()), l.x, l.y, names.c_str()),
                              true);
        }
        chosen = (*fits)[size_t(RandomBelow(int64_t(fits->size())))];
    }
    // The chosen position is the tile type's own: no name look-up needed.
    return space.AddTileAt(l, chosen);
}

bool QorAtamGrowth::ChooseAttachments(QorTileSpace& space, bool singleTile) {
    const QorLocationSet& frontier = space.Frontier();
    // The start is drawn in either mode, so that both take the same draws
    // from the run's random stream before the attachments.
    size_t i = size_t(RandomBelow(int64_t(frontier.Size())));
    if (singleTile) {
        for (;;) {
            const Location at = frontier.Nth(i);
            if (AttachAt(space, at)) return true;
            space.MarkDead(at);
            if (frontier.Empty()) return false;
            i = (i + 1) % frontier.Size();
        }
    }
    // Every location of the frontier as it was at the start of the step.
    const std::vector<Location> tried(frontier.begin(), frontier.end());
    bool added = false;
    for (const Location& at : tried) {
        if (AttachAt(space, at))
            added = true;
        else
            space.MarkDead(at);
    }
    return added;
}

void QorAtamGrowth::MarkFrontierAround(QorTileSpace& space, const Location& l) {
    const QorCellStore& cells = space.Cells();
    const QorTileTypeSet& tileSet = space.TileSet();
    const int lastDirection = space.LastDirection();
    const int32_t temperature = space.Temperature();
    // Most locations have their neighbours and the neighbours' neighbours
    // in their own page: those are read through one page look-up; for the
    // others each neighbourhood is looked up on its own.
    const QorCellStore::Near near = cells.NearTo(l);
    int32_t values[6];
    if (!near.Inner()) cells.NeighbourValues(l, lastDirection + 1, values);
    // The neighbours that become frontier, and what they held, marked once
    // every read is done: a write into a sparse page would make the reads
    // after it take their copy of the page again.
    Location marked[6];
    int32_t held[6];
    int markedCount = 0;
    for (int d = 0; d <= lastDirection; ++d) {
        const Offset3& o = kDirectionOffset[d];
        Location n;
        if (!MoveLocation(l, o.dx, o.dy, o.dz, n)) {
            space.NoteCoordinateLimit(l, d);
            continue;
        }
        // Marking one neighbour frontier changes neither another's value
        // nor its potential (which counts tiles only), so reading them all
        // first is the same as reading each just before marking it.
        const int32_t v = near.Inner() ? near.Value(o.dx, o.dy, o.dz) : values[d];
        if (v != EmptyCell && v != DeadCell) continue;
        int64_t potential = 0;
        if (near.Inner()) {
            for (int e = 0; e <= lastDirection; ++e) {
                const Offset3& p = kDirectionOffset[e];
                const int32_t w = near.Value(o.dx + p.dx, o.dy + p.dy, o.dz + p.dz);
                if (w >= 0) potential += tileSet.SideGluesAt(size_t(w))[kOppositeDirection[e]].strength;
            }
        } else {
            potential = space.BindingPotential(n);
        }
        if (potential >= temperature) {
            marked[markedCount] = n;
            held[markedCount++] = v;
        }
    }
    for (int k = 0; k < markedCount; ++k) space.ChangeMark(marked[k], held[k], FrontierCell);
}

void QorAtamGrowth::RecomputeAround(QorTileSpace& space, const Location& l) {
    static constexpr Offset3 kOffsets[7] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                            {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int32_t temperature = space.Temperature();
    const int count = IsThreeD(space.Dimension()) ? 7 : 5;
    for (int k = 0; k < count; ++k) {
        Location m;
        // Beyond the coordinate range nothing is stored, and a removal only
        // lowers the potential there.
        if (!MoveLocation(l, kOffsets[k].dx, kOffsets[k].dy, kOffsets[k].dz, m)) continue;
        const int32_t v = space.Cells().Value(m);
        if (v != EmptyCell && v != FrontierCell && v != DeadCell) continue;  // tiles stay as they are
        const int64_t potential = space.BindingPotential(m);
        if (potential >= temperature && v != FrontierCell)
            space.ChangeMark(m, v, FrontierCell);
        else if (potential < temperature && (v == FrontierCell || v == DeadCell))
            space.ChangeMark(m, v, EmptyCell);
    }
}

void QorAtamGrowth::TemperatureChanged(QorTileSpace& space) { space.TileSet().ClearFitCache(); }
