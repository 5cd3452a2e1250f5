// Tile placement and the marks of the frontier and dead sets: every tile that
// enters or leaves the assembly, and every mark set or cleared, goes through
// here. Each operation records the change in the current step's record,
// writes the cell and, for a tile, has the growth model bring the frontier
// up to date around the location.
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

void QorTileSpace::MarkFrontierAround(const Location& l) { model_->MarkFrontierAround(*this, l); }

void QorTileSpace::RecomputeAround(const Location& l) { model_->RecomputeAround(*this, l); }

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
    model_->MarkFrontierAround(*this, l);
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
    model_->RecomputeAround(*this, l);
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
    ChangeMark(l, FrontierCell, DeadCell);
    PostDebugMessage(Format("Location (%d,%d) being removed from frontier - no fitting tile type\n", l.x, l.y), true);
    return true;
}
