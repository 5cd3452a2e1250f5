#include "StepHistory.h"

#include <algorithm>

int32_t QorStepHistory::Temperature(uint32_t step) const {
    return step < headers_.size() ? headers_[step].temperature : -1;
}

void QorStepHistory::EnsureRecord(uint32_t step, int32_t temperature) {
    if (step < headers_.size()) return;
    Seal();
    uint32_t begin = uint32_t(pool_.size());
    while (headers_.size() < step) headers_.push_back(Header{begin, {0, 0, 0}, -1});
    headers_.push_back(Header{begin, {0, 0, 0}, temperature});
}

void QorStepHistory::Resize(size_t count) {
    Seal();
    if (count == 0) {
        Clear();
        return;
    }
    if (count < headers_.size()) {
        TruncateAfter(uint32_t(count - 1));
        return;
    }
    uint32_t begin = uint32_t(pool_.size());
    while (headers_.size() < count) headers_.push_back(Header{begin, {0, 0, 0}, -1});
}

void QorStepHistory::ResetRecord(uint32_t step, int32_t temperature) {
    if (step >= headers_.size()) return;
    Seal();
    Header& h = headers_[step];
    uint32_t count = CountOf(step);
    if (count > 0) {
        pool_.erase(h.begin, count);
        for (size_t s = step + 1; s < headers_.size(); ++s) headers_[s].begin -= count;
    }
    h.start = {0, 0, 0};
    h.temperature = temperature;
}

void QorStepHistory::TruncateAfter(uint32_t step) {
    // Nothing to drop: leave the open record open, so that placing a seed of
    // many tiles (each placement truncates) stays linear.
    if (size_t(step) + 1 >= headers_.size()) return;
    Seal();
    pool_.truncate(headers_[step + 1].begin);
    headers_.truncate(size_t(step) + 1);
}

void QorStepHistory::Clear() {
    pool_.clear();
    headers_.clear();
    for (auto& g : groups_) g.clear();
    DropIndex();
    open_ = false;
    openLive_ = 0;
}

void QorStepHistory::Open(uint32_t step) {
    if (open_ && openStep_ == step) return;
    Seal();
    Header& h = headers_[step];
    for (auto& g : groups_) g.reset();
    DropIndex();
    const uint32_t count = CountOf(step);
    openLive_ = count;
    if (count > 0) {
        for (int g = 0; g < 4; ++g) {
            uint32_t from = h.begin + GroupStart(h, g);
            uint32_t to = h.begin + (g < 3 ? GroupStart(h, g + 1) : count);
            for (uint32_t i = from; i < to; ++i) groups_[g].push_back(pool_[i]);
        }
        pool_.erase(h.begin, count);
        for (size_t s = size_t(step) + 1; s < headers_.size(); ++s) headers_[s].begin -= count;
        h.start = {0, 0, 0};
        if (openLive_ > kIndexThreshold) {
            for (int g = 0; g < 4; ++g)
                for (uint32_t i = 0; i < groups_[g].size(); ++i) index_.Set(groups_[g][i].At(), Pack(Slot{g, i}));
        }
    }
    open_ = true;
    openStep_ = step;
}

bool QorStepHistory::FindInOpen(const Location& at, Slot& slot) {
    if (!index_.Empty()) {
        uint32_t packed = 0;
        if (!index_.Find(at, packed)) return false;
        slot = Unpack(packed);
        return true;
    }
    for (int g = 0; g < 4; ++g) {
        const auto& changes = groups_[g];
        for (uint32_t i = 0; i < changes.size(); ++i) {
            const QorCellChange& c = changes[i];
            if (c.newValue != kRemoved && c.x == at.x && c.y == at.y && c.z == at.z) {
                slot = Slot{g, i};
                return true;
            }
        }
    }
    return false;
}

void QorStepHistory::RecordChange(uint32_t step, const QorCellChange& change) {
    int group = GroupOfValue(change.newValue);
    if (group < 0 || step >= headers_.size()) return;
    Open(step);
    Location at = change.At();
    QorCellChange merged = change;
    Slot slot;
    QorCellChange* existing = FindInOpen(at, slot) ? &groups_[slot.group][slot.index] : nullptr;
    if (existing) {
        // One change per location, from the value before the step to the
        // latest one: undoing the step must restore what was there before
        // it, also when the location changed twice (frontier, dead, and
        // frontier again). A location back at its old value has no change.
        merged.oldValue = existing->oldValue;
        const bool unchanged = merged.oldValue == merged.newValue;
        if (!unchanged &&
            ((existing->newValue >= 0 && change.newValue >= 0) || existing->newValue == change.newValue)) {
            *existing = merged;
            return;
        }
        if (unchanged) {
            existing->newValue = kRemoved;
            if (!index_.Empty()) index_.Erase(at);
            --openLive_;
            return;
        }
    }
    // The new change goes in before the earlier one leaves (the groups never
    // move their entries): when memory runs out here, the record still says
    // what the location held before the step.
    groups_[group].push_back(merged);
    if (existing) {
        existing->newValue = kRemoved;
        if (!index_.Empty()) index_.Erase(at);
        --openLive_;
    }
    ++openLive_;
    if (!index_.Empty()) {
        index_.Set(at, Pack(Slot{group, uint32_t(groups_[group].size() - 1)}));
    } else if (openLive_ > kIndexThreshold) {
        for (int g = 0; g < 4; ++g)
            for (uint32_t i = 0; i < groups_[g].size(); ++i)
                if (groups_[g][i].newValue != kRemoved) index_.Set(groups_[g][i].At(), Pack(Slot{g, i}));
    }
}

void QorStepHistory::Seal() const {
    if (!open_) return;
    open_ = false;
    Header& h = headers_[openStep_];
    uint32_t count = 0;
    if (h.begin == pool_.size()) {
        // The usual case: nothing follows the open record in the pool, so
        // append in place.
        for (int g = 0; g < 4; ++g) {
            if (g > 0) h.start[size_t(g - 1)] = count;
            for (size_t i = 0; i < groups_[g].size(); ++i)
                if (groups_[g][i].newValue != kRemoved) {
                    pool_.push_back(groups_[g][i]);
                    ++count;
                }
        }
    } else {
        std::vector<QorCellChange> live;
        live.reserve(openLive_);
        for (int g = 0; g < 4; ++g) {
            if (g > 0) h.start[size_t(g - 1)] = uint32_t(live.size());
            for (size_t i = 0; i < groups_[g].size(); ++i)
                if (groups_[g][i].newValue != kRemoved) live.push_back(groups_[g][i]);
        }
        count = uint32_t(live.size());
        pool_.insert(h.begin, live.data(), live.size());
    }
    // The records after this one start behind its changes. When it was
    // appended in place those records are all empty, but they still have to
    // move: otherwise the next change written to one of them would land
    // inside this record.
    for (size_t s = size_t(openStep_) + 1; s < headers_.size(); ++s) headers_[s].begin += count;
    for (auto& g : groups_) g.reset();
    DropIndex();
    openLive_ = 0;
}

size_t QorStepHistory::ChangeCount(uint32_t step) const {
    if (step >= headers_.size()) return 0;
    Seal();
    return CountOf(step);
}

const QorCellChange* QorStepHistory::ChangeAt(uint32_t step, size_t i) const {
    if (step >= headers_.size()) return nullptr;
    Seal();
    const Header& h = headers_[step];
    return i < CountOf(step) ? &pool_[h.begin + i] : nullptr;
}

size_t QorStepHistory::GroupCount(uint32_t step, int group) const {
    if (step >= headers_.size() || group < 0 || group > 3) return 0;
    Seal();
    const Header& h = headers_[step];
    uint32_t end = group < 3 ? GroupStart(h, group + 1) : CountOf(step);
    return end - GroupStart(h, group);
}

const QorCellChange* QorStepHistory::GroupChangeAt(uint32_t step, size_t i, int group) const {
    if (i >= GroupCount(step, group)) return nullptr;
    const Header& h = headers_[step];
    return &pool_[h.begin + GroupStart(h, group) + i];
}

size_t QorStepHistory::MemoryBytes() const {
    return pool_.CapacityBytes() + headers_.CapacityBytes();
}
