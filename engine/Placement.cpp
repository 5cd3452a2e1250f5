// Tile placement and frontier upkeep: every tile that enters or leaves the
// assembly, and every frontier location that nothing fits, goes through here.
// Each operation writes the cell, records the change in the current step's
// record and brings the frontier up to date around the location.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>

int64_t QorTileSpace::BindingPotential(const Location& l) {
    int32_t values[6];
    NeighbourValues(l, values);
    int64_t sum = 0;
    for (int d = 0; d <= lastDirection_; ++d)
        if (values[d] >= 0) sum += tileSet_.SideGluesAt(size_t(values[d]))[kOppositeDirection[d]].strength;
    return sum;
}

void QorTileSpace::MarkFrontierAround(const Location& l) {
    // Most locations have their neighbours and the neighbours' neighbours
    // in their own page: those are read through one page look-up; for the
    // others each neighbourhood is looked up on its own.
    const QorCellStore::Near near = cells_.NearTo(l);
    int32_t values[6];
    if (!near.Inner()) NeighbourValues(l, values);
    // The neighbours that become frontier, and what they held, marked once
    // every read is done: a write into a sparse page would make the reads
    // after it take their copy of the page again.
    Location marked[6];
    int32_t held[6];
    int markedCount = 0;
    for (int d = 0; d <= lastDirection_; ++d) {
        const Offset3& o = kDirectionOffset[d];
        Location n;
        if (!MoveLocation(l, o.dx, o.dy, o.dz, n)) {
            NoteCoordinateLimit(l, d);
            continue;
        }
        // Marking one neighbour frontier changes neither another's value
        // nor its potential (which counts tiles only), so reading them all
        // first is the same as reading each just before marking it.
        const int32_t v = near.Inner() ? near.Value(o.dx, o.dy, o.dz) : values[d];
        if (v != EmptyCell && v != DeadCell) continue;
        int64_t potential = 0;
        if (near.Inner()) {
            for (int e = 0; e <= lastDirection_; ++e) {
                const Offset3& p = kDirectionOffset[e];
                const int32_t w = near.Value(o.dx + p.dx, o.dy + p.dy, o.dz + p.dz);
                if (w >= 0) potential += tileSet_.SideGluesAt(size_t(w))[kOppositeDirection[e]].strength;
            }
        } else {
            potential = BindingPotential(n);
        }
        if (potential >= temperature_) {
            marked[markedCount] = n;
            held[markedCount++] = v;
        }
    }
    for (int k = 0; k < markedCount; ++k) {
        // Recorded first, then written, then moved between the sets: when
        // memory runs out on the way, taking the record back restores all.
        const Location& n = marked[k];
        RecordChange(QorCellChange{n.x, n.y, n.z, held[k], FrontierCell});
        Include(n);
        WriteCell(n, FrontierCell);
        frontier_.Insert(n);
        if (held[k] == DeadCell) dead_.Erase(n);
    }
}

void QorTileSpace::NoteCoordinateLimit(const Location& l, int d) {
    const int32_t v = cells_.Value(l);
    // The location beyond the edge has no other neighbour inside the range.
    if (v < 0 || tileSet_.SideGluesAt(size_t(v))[d].strength < temperature_) return;
    const std::pair<Location, int> edge{l, d};
    if (std::find(edgeTiles_.begin(), edgeTiles_.end(), edge) == edgeTiles_.end()) edgeTiles_.push_back(edge);
}

bool QorTileSpace::BlockedByCoordinateLimit(Location& at) const {
    for (const auto& [l, d] : edgeTiles_) {
        const int32_t v = cells_.Value(l);
        if (v >= 0 && tileSet_.SideGluesAt(size_t(v))[d].strength >= temperature_) {
            at = l;
            return true;
        }
    }
    return false;
}

void QorTileSpace::RecomputeAround(const Location& l) {
    static constexpr Offset3 kOffsets[7] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                            {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int count = dimension_ == 3 ? 7 : 5;
    for (int k = 0; k < count; ++k) {
        Location m;
        // Beyond the coordinate range nothing is stored, and a removal only
        // lowers the potential there.
        if (!MoveLocation(l, kOffsets[k].dx, kOffsets[k].dy, kOffsets[k].dz, m)) continue;
        const int32_t v = cells_.Value(m);
        if (v != EmptyCell && v != FrontierCell && v != DeadCell) continue;  // tiles stay as they are
        const int64_t potential = BindingPotential(m);
        if (potential >= temperature_ && v != FrontierCell) {
            RecordChange(QorCellChange{m.x, m.y, m.z, v, FrontierCell});
            Include(m);
            WriteCell(m, FrontierCell);
            frontier_.Insert(m);
            if (v == DeadCell) dead_.Erase(m);
        } else if (potential < temperature_ && (v == FrontierCell || v == DeadCell)) {
            RecordChange(QorCellChange{m.x, m.y, m.z, v, EmptyCell});
            WriteCell(m, EmptyCell);
            if (v == FrontierCell)
                frontier_.Erase(m);
            else
                dead_.Erase(m);
        }
    }
}

bool QorTileSpace::AddTile(const Location& l, const QorTileType& tileType) {
    int position = tileSet_.IndexOfName(tileType.name);
    return position >= 0 && AddTileAt(l, position);
}

bool QorTileSpace::AddTileAt(const Location& l, int32_t position) {
    if (!CanHold(l)) return false;
    const int32_t old = cells_.Value(l);
    if (old != EmptyCell && old != FrontierCell && old != DeadCell) return false;
    EnsureStepRecord();
    // Records after the current step are discarded anyway; dropping them first
    // keeps the record written to at the end of the history.
    TruncateHistory();
    RecordChange(QorCellChange{l.x, l.y, l.z, old, position});
    Include(l);
    WriteCell(l, position);
    if (old == FrontierCell) frontier_.Erase(l);
    if (old == DeadCell) dead_.Erase(l);
    MarkFrontierAround(l);
    return true;
}

bool QorTileSpace::RemoveTile(const Location& l) {
    if (!CanHold(l)) return true;
    const int32_t value = cells_.Value(l);
    if (value < 0) return true;
    EnsureStepRecord();
    int position = tileSet_.IndexOfName(tileSet_.TileTypeAt(size_t(value)).name);
    if (position < 0) return false;
    TruncateHistory();
    RecordChange(QorCellChange{l.x, l.y, l.z, position, EmptyCell});
    WriteCell(l, EmptyCell);
    RecomputeAround(l);
    return true;
}

bool QorTileSpace::SwitchFrontierLocation(const Location& l, bool on) {
    QorLocationSet& from = on ? dead_ : frontier_;
    QorLocationSet& to = on ? frontier_ : dead_;
    if (!from.Contains(l)) return false;
    WriteCell(l, on ? FrontierCell : DeadCell);
    to.Insert(l);
    from.Erase(l);
    return true;
}

bool QorTileSpace::MarkDead(const Location& l) {
    if (!frontier_.Contains(l)) return false;
    EnsureStepRecord();
    RecordChange(QorCellChange{l.x, l.y, l.z, FrontierCell, DeadCell});
    WriteCell(l, DeadCell);
    dead_.Insert(l);
    frontier_.Erase(l);
    PostDebugMessage(Format("Location (%d,%d) being removed from frontier - no fitting tile type\n", l.x, l.y), true);
    return true;
}
