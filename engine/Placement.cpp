// Tile placement and frontier upkeep: every tile that enters or leaves the
// assembly, and every frontier location that nothing fits, goes through here.
// Each operation writes the cell, records the change in the current step's
// record and brings the frontier up to date around the location.
#include "Environment.h"
#include "TextUtil.h"
#include "TileSpace.h"

int32_t QorTileSpace::BindingPotential(const Location& l) {
    const int64_t base = InteriorIndex(l);
    int32_t sum = 0;
    for (int d = 0; d <= lastDirection_; ++d) {
        int32_t v = NeighbourValue(l, base, d);
        if (v >= 0) sum += tileSet_.SideGluesAt(size_t(v))[kOppositeDirection[d]].strength;
    }
    return sum;
}

void QorTileSpace::MarkFrontierAround(const Location& l) {
    for (int d = 0; d <= lastDirection_; ++d) {
        Location n = Neighbour(l, d);
        int64_t index = CellIndex(n);
        if (index < 0) continue;  // beyond what the space may hold
        int32_t v = cells_.Value(index);
        if ((v == EmptyCell || v == DeadCell) && BindingPotential(n) >= temperature_) {
            if (v == DeadCell) dead_.Erase(n);
            frontier_.Insert(n);
            RecordChange(QorCellChange{n.x, n.y, n.z, v, FrontierCell});
            // The binding potential may have grown the space: index again.
            WriteCell(CellIndex(n), FrontierCell);
        }
    }
}

void QorTileSpace::RecomputeAround(const Location& l) {
    static constexpr Offset3 kOffsets[7] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                            {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int count = dimension_ == 3 ? 7 : 5;
    for (int k = 0; k < count; ++k) {
        Location m(l.x + kOffsets[k].dx, l.y + kOffsets[k].dy, l.z + kOffsets[k].dz);
        int64_t index = CellIndex(m);
        if (index < 0) continue;
        int32_t v = cells_.Value(index);
        if (v != EmptyCell && v != FrontierCell && v != DeadCell) continue;  // tiles stay as they are
        int32_t potential = BindingPotential(m);
        if (potential >= temperature_ && v != FrontierCell) {
            if (v == DeadCell) dead_.Erase(m);
            frontier_.Insert(m);
            RecordChange(QorCellChange{m.x, m.y, m.z, v, FrontierCell});
            WriteCell(CellIndex(m), FrontierCell);
        } else if (potential < temperature_ && (v == FrontierCell || v == DeadCell)) {
            if (v == FrontierCell)
                frontier_.Erase(m);
            else
                dead_.Erase(m);
            RecordChange(QorCellChange{m.x, m.y, m.z, v, EmptyCell});
            WriteCell(CellIndex(m), EmptyCell);
        }
    }
}

bool QorTileSpace::AddTile(const Location& l, const QorTileType& tileType) {
    int position = tileSet_.IndexOfName(tileType.name);
    return position >= 0 && AddTileAt(l, position);
}

bool QorTileSpace::AddTileAt(const Location& l, int32_t position) {
    int64_t index = CellIndex(l);
    if (index < 0) return false;
    int32_t old = cells_.Value(index);
    if (old != EmptyCell && old != FrontierCell && old != DeadCell) return false;
    EnsureStepRecord();
    // Records after the current step are discarded anyway; dropping them first
    // keeps the record written to at the end of the history.
    TruncateHistory();
    RecordChange(QorCellChange{l.x, l.y, l.z, old, position});
    WriteCell(index, position);
    if (old == FrontierCell) frontier_.Erase(l);
    if (old == DeadCell) dead_.Erase(l);
    MarkFrontierAround(l);
    return true;
}

bool QorTileSpace::RemoveTile(const Location& l) {
    int64_t index = CellIndex(l);
    if (index < 0) return true;
    int32_t value = cells_.Value(index);
    if (value < 0) return true;
    EnsureStepRecord();
    int position = tileSet_.IndexOfName(tileSet_.TileTypeAt(size_t(value)).name);
    if (position < 0) return false;
    TruncateHistory();
    RecordChange(QorCellChange{l.x, l.y, l.z, position, EmptyCell});
    WriteCell(index, EmptyCell);
    RecomputeAround(l);
    return true;
}

bool QorTileSpace::SwitchFrontierLocation(const Location& l, bool on) {
    QorLocationSet& from = on ? dead_ : frontier_;
    QorLocationSet& to = on ? frontier_ : dead_;
    if (!from.Erase(l)) return false;
    to.Insert(l);
    WriteCell(CellIndex(l), on ? FrontierCell : DeadCell);
    return true;
}

bool QorTileSpace::MarkDead(const Location& l) {
    if (!frontier_.Erase(l)) return false;
    dead_.Insert(l);
    WriteCell(CellIndex(l), DeadCell);
    EnsureStepRecord();
    RecordChange(QorCellChange{l.x, l.y, l.z, FrontierCell, DeadCell});
    PostDebugMessage(Format("Location (%d,%d) being removed from frontier - no fitting tile type\n", l.x, l.y), true);
    return true;
}
