#include "StepHistory.h"

#include <algorithm>

int32_t QorStepHistory::Temperature(uint32_t step) const {
    return step < headers_.size() ? temperatures_[RunOf(step)].temperature : -1;
}

size_t QorStepHistory::RunOf(uint32_t step) const {
    // The last run whose first step is not after step.
    const auto after = std::upper_bound(temperatures_.begin(), temperatures_.end(), step,
                                        [](uint32_t s, const TemperatureRun& run) { return s < run.first; });
    return size_t(after - temperatures_.begin()) - 1;
}

void QorStepHistory::AppendTemperature(uint32_t step, int32_t temperature) {
    if (!temperatures_.empty() && temperatures_.back().temperature == temperature) return;
    temperatures_.push_back(TemperatureRun{step, temperature});
}

void QorStepHistory::SetTemperatureOf(uint32_t step, int32_t temperature) {
    const size_t i = RunOf(step);
    const TemperatureRun run = temperatures_[i];
    if (run.temperature == temperature) return;
    if (i + 1 == temperatures_.size() && size_t(step) + 1 == headers_.size()) {
        // The last record (a temperature change while growing): no copy.
        if (run.first < step)
            temperatures_.push_back(TemperatureRun{step, temperature});
        else if (i > 0 && temperatures_[i - 1].temperature == temperature)
            temperatures_.pop_back();
        else
            temperatures_[i].temperature = temperature;
        return;
    }
    const uint32_t end = i + 1 < temperatures_.size() ? temperatures_[i + 1].first : uint32_t(headers_.size());
    // Run i becomes up to three: before the step, the step, after it.
    std::vector<TemperatureRun> pieces;
    if (run.first < step) pieces.push_back(run);
    pieces.push_back(TemperatureRun{step, temperature});
    if (step + 1 < end) pieces.push_back(TemperatureRun{step + 1, run.temperature});
    std::vector<TemperatureRun> runs;
    runs.reserve(temperatures_.size() + 2);
    runs.insert(runs.end(), temperatures_.begin(), temperatures_.begin() + std::ptrdiff_t(i));
    // The step's run joins a neighbour of the same temperature.
    for (const TemperatureRun& piece : pieces)
        if (runs.empty() || runs.back().temperature != piece.temperature) runs.push_back(piece);
    for (size_t k = i + 1; k < temperatures_.size(); ++k)
        if (runs.back().temperature != temperatures_[k].temperature) runs.push_back(temperatures_[k]);
    temperatures_.swap(runs);
}

void QorStepHistory::EnsureRecord(uint32_t step, int32_t temperature) {
    if (step < headers_.size()) return;
    Seal();
    // Room for two more runs first, so that nothing fails half-way.
    if (temperatures_.capacity() < temperatures_.size() + 2) temperatures_.reserve(2 * temperatures_.size() + 2);
    uint32_t begin = uint32_t(pool_.size());
    if (headers_.size() < step) AppendTemperature(uint32_t(headers_.size()), -1);
    while (headers_.size() < step) headers_.push_back(EmptyHeader(begin));
    headers_.push_back(EmptyHeader(begin));
    AppendTemperature(step, temperature);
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
    if (headers_.size() < count) AppendTemperature(uint32_t(headers_.size()), -1);
    while (headers_.size() < count) headers_.push_back(EmptyHeader(begin));
}

void QorStepHistory::ResetRecord(uint32_t step, int32_t temperature) {
    if (step >= headers_.size()) return;
    Seal();
    Touch(step);
    // The temperature first: it may allocate, and then throws having changed nothing.
    SetTemperatureOf(step, temperature);
    Header& h = headers_[step];
    uint32_t count = CountOf(step);
    if (count > 0) {
        PoolErase(h.begin, count);
        for (size_t s = step + 1; s < headers_.size(); ++s) headers_[s].begin -= count;
    }
    SetStarts(step, {0, 0, 0});
}

void QorStepHistory::TruncateAfter(uint32_t step) {
    // Nothing to drop: leave the open record open, so that placing a seed of
    // many tiles (each placement truncates) stays linear.
    if (size_t(step) + 1 >= headers_.size()) return;
    Seal();
    // The records after step are gone: a reader's copy of them is stale, and
    // the steps that replace them are new to every reader.
    Touch(step + 1);
    copiedUpTo_ = std::min(copiedUpTo_, int64_t(step));
    PoolTruncate(headers_[step + 1].begin);
    headers_.truncate(size_t(step) + 1);
    while (temperatures_.back().first > step) temperatures_.pop_back();
    wideStarts_.erase(wideStarts_.upper_bound(step), wideStarts_.end());
}

void QorStepHistory::Clear() {
    if (copiedUpTo_ >= 0) ++rewrites_;
    copiedUpTo_ = -1;
    pool_.clear();
    zs_.clear();
    hasZ_ = false;
    headers_.clear();
    temperatures_.clear();
    wideStarts_.clear();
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
            uint32_t from = h.begin + GroupStart(step, g);
            uint32_t to = h.begin + (g < 3 ? GroupStart(step, g + 1) : count);
            for (uint32_t i = from; i < to; ++i) groups_[g].push_back(PoolAt(i));
        }
        PoolErase(h.begin, count);
        for (size_t s = size_t(step) + 1; s < headers_.size(); ++s) headers_[s].begin -= count;
        SetStarts(step, {0, 0, 0});
        if (openLive_ > kIndexThreshold) BuildIndex();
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
    Touch(step);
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
        BuildIndex();
    }
}

void QorStepHistory::BuildIndex() {
    try {
        for (int g = 0; g < 4; ++g)
            for (uint32_t i = 0; i < groups_[g].size(); ++i)
                if (groups_[g][i].newValue != kRemoved) index_.Set(groups_[g][i].At(), Pack(Slot{g, i}));
    } catch (const std::bad_alloc&) {
        // The index only speeds up finding a location: without it the open
        // record is searched change by change, and the next change past the
        // threshold tries again.
        DropIndex();
    }
}

void QorStepHistory::Seal() const {
    if (!open_) return;
    Header& h = headers_[openStep_];
    const size_t poolBefore = pool_.size();
    const bool append = h.begin == poolBefore;
    uint32_t count = 0;
    std::array<uint32_t, 3> starts{0, 0, 0};
    try {
        if (append) {
            // The usual case: nothing follows the open record in the pool,
            // so append in place.
            for (int g = 0; g < 4; ++g) {
                if (g > 0) starts[size_t(g - 1)] = count;
                for (size_t i = 0; i < groups_[g].size(); ++i)
                    if (groups_[g][i].newValue != kRemoved) {
                        PoolPush(groups_[g][i]);
                        ++count;
                    }
            }
        } else {
            std::vector<QorCellChange> live;
            live.reserve(openLive_);
            for (int g = 0; g < 4; ++g) {
                if (g > 0) starts[size_t(g - 1)] = uint32_t(live.size());
                for (size_t i = 0; i < groups_[g].size(); ++i)
                    if (groups_[g][i].newValue != kRemoved) live.push_back(groups_[g][i]);
            }
            PoolInsert(h.begin, live);
            count = uint32_t(live.size());
        }
        SetStarts(openStep_, starts);
    } catch (...) {
        // All or nothing: the pool goes back to what it was and the record
        // stays open, so the next read seals it again. (A half-sealed record
        // would pass for complete and lose changes an undo needs.)
        if (append) {
            PoolTruncate(poolBefore);
        } else if (pool_.size() > poolBefore) {
            PoolErase(h.begin, count);
        }
        throw;
    }
    open_ = false;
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

std::optional<QorCellChange> QorStepHistory::ChangeAt(uint32_t step, size_t i) const {
    if (step >= headers_.size()) return std::nullopt;
    Seal();
    if (i >= CountOf(step)) return std::nullopt;
    return PoolAt(headers_[step].begin + i);
}

size_t QorStepHistory::GroupCount(uint32_t step, int group) const {
    if (step >= headers_.size() || group < 0 || group > 3) return 0;
    Seal();
    uint32_t end = group < 3 ? GroupStart(step, group + 1) : CountOf(step);
    return end - GroupStart(step, group);
}

std::optional<QorCellChange> QorStepHistory::GroupChangeAt(uint32_t step, size_t i, int group) const {
    if (i >= GroupCount(step, group)) return std::nullopt;
    return PoolAt(headers_[step].begin + GroupStart(step, group) + i);
}

size_t QorStepHistory::MemoryBytes() const {
    return pool_.CapacityBytes() + zs_.CapacityBytes() + headers_.CapacityBytes() +
           temperatures_.capacity() * sizeof(TemperatureRun) +
           wideStarts_.size() * (sizeof(std::array<uint32_t, 3>) + 4 * sizeof(void*));
}

void QorStepHistory::SetStarts(uint32_t step, const std::array<uint32_t, 3>& starts) const {
    Header& h = headers_[step];
    if (starts[0] < kWide && starts[1] < kWide && starts[2] < kWide) {
        if (h.start[0] == kWide) wideStarts_.erase(step);
        h.start = {uint8_t(starts[0]), uint8_t(starts[1]), uint8_t(starts[2])};
    } else {
        wideStarts_[step] = starts;  // first, so that a failure leaves the header as it was
        h.start = {kWide, 0, 0};
    }
}

void QorStepHistory::StartZs() const {
    // The first change off the plane: every change pooled so far has z = 0.
    zs_.clear();
    try {
        for (size_t i = 0; i < pool_.size(); ++i) zs_.push_back(0);
    } catch (...) {
        zs_.clear();
        throw;
    }
    hasZ_ = true;
}

void QorStepHistory::PoolPush(const QorCellChange& c) const {
    if (!hasZ_ && c.z != 0) StartZs();
    if (hasZ_) zs_.push_back(c.z);
    try {
        pool_.push_back(Stored{c.x, c.y, c.oldValue, c.newValue});
    } catch (...) {
        if (hasZ_) zs_.truncate(pool_.size());  // the two stay in step
        throw;
    }
}

void QorStepHistory::PoolInsert(size_t position, const std::vector<QorCellChange>& changes) const {
    // The chunked vectors make room at their end first (the only step that
    // allocates), so a failure is undone by cutting them back.
    if (changes.empty()) return;
    if (!hasZ_ && std::any_of(changes.begin(), changes.end(), [](const QorCellChange& c) { return c.z != 0; }))
        StartZs();
    const size_t before = pool_.size();
    std::vector<Stored> stored;
    stored.reserve(changes.size());
    for (const QorCellChange& c : changes) stored.push_back(Stored{c.x, c.y, c.oldValue, c.newValue});
    try {
        if (hasZ_) {
            std::vector<int32_t> z;
            z.reserve(changes.size());
            for (const QorCellChange& c : changes) z.push_back(c.z);
            zs_.insert(position, z.data(), z.size());
        }
        pool_.insert(position, stored.data(), stored.size());
    } catch (...) {
        pool_.truncate(before);
        if (hasZ_) {
            if (zs_.size() == before + changes.size()) {
                zs_.erase(position, changes.size());  // its insertion was complete
            } else {
                zs_.truncate(before);
            }
        }
        throw;
    }
}

void QorStepHistory::PoolErase(size_t position, size_t count) const {
    pool_.erase(position, count);
    if (hasZ_) zs_.erase(position, count);
}

void QorStepHistory::PoolTruncate(size_t count) const {
    pool_.truncate(count);
    if (hasZ_) zs_.truncate(count);
}
