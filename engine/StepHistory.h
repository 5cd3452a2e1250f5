// The step history: one record per step (step 0 is the seed state), each
// holding the cell changes of its step in four groups by new value (tile
// positions, DeadCell, FrontierCell, EmptyCell), each group in insertion
// order, and the temperature in force for the step.
//
// Design. A long run has millions of small records, so sealed records live
// back to back in one pool of changes with a small header per record: no heap
// allocation per change or per step, and both grow in chunks, never by
// copying what they hold (chunked vectors, whose large chunks come in huge
// pages). The record being written ("open") keeps its four groups in
// separate chunked vectors so that a change lands at the end of its group in
// O(1), and, once it grows past a few dozen changes, a flat hash index from
// location to slot so that finding the earlier change of the same location
// stays O(1) even for a seed of a million tiles. A change that has to leave
// its group is marked dead in place, after its successor is in (so a record
// cut short by exhausted memory still says what every location held before
// the step); sealing compacts the open record into the pool. Reads seal
// first (sealing is cheap and idempotent), so the pool is the only
// representation readers ever see.
//
// Size. A run touches its history once per step and keeps all of it, so
// its bytes per step are what a long run costs in fresh memory. A sealed
// change holds x, y and the two values (16 bytes); the z coordinates live in
// a parallel array that exists only once some change had a z other than 0,
// so a two-dimensional run never pays for them. A header is 8 bytes: the
// starts of groups 1 to 3 are bytes relative to the record's begin, and the
// rare record whose groups start further out (a large seed, a big
// temperature change) keeps its starts in a side table instead. The
// temperatures, which change at few steps if any, are kept as runs beside
// the headers (a look-up is a binary search of the runs).
#pragma once
#include "CellChange.h"
#include "ChunkedVector.h"
#include "LocationIndex.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QorStepHistory {
public:
    // Number of records (steps 0 .. RecordCount() - 1 have records).
    size_t RecordCount() const { return headers_.size(); }
    bool HasRecord(uint32_t step) const { return step < headers_.size(); }
    // Temperature of a record; -1 for gap records and missing steps.
    int32_t Temperature(uint32_t step) const;

    // Extends the history with gap records (temperature -1) up to step, whose
    // record becomes an empty record with the given temperature. Nothing when
    // the step already has a record.
    void EnsureRecord(uint32_t step, int32_t temperature);
    // Keeps exactly count records (dropping or adding gap records).
    void Resize(size_t count);
    // Makes the record of step an empty record with the temperature.
    void ResetRecord(uint32_t step, int32_t temperature);
    // Gives the record of step another temperature, keeping its changes.
    void SetTemperature(uint32_t step, int32_t temperature) {
        if (step < headers_.size()) SetTemperatureOf(step, temperature);
    }
    // Drops every record after step.
    void TruncateAfter(uint32_t step);
    void Clear();

    // Records c into the record of step (which must exist). A record holds
    // one change per location, from the value before the step to the latest
    // value: an earlier change of the same location keeps its old value and
    // is overwritten in place when both new values are tile positions or they
    // are equal; otherwise it leaves its group and the merged change goes to
    // the end of the group of its new value. A location back at its old value
    // has no change. New values below DeadCell are not recorded.
    void RecordChange(uint32_t step, const QorCellChange& change);

    size_t ChangeCount(uint32_t step) const;
    // Empty when the step has no record or i is out of range. Changes are
    // handed out by value: the pool keeps them in a smaller form.
    std::optional<QorCellChange> ChangeAt(uint32_t step, size_t i) const;
    size_t GroupCount(uint32_t step, int group) const;
    std::optional<QorCellChange> GroupChangeAt(uint32_t step, size_t i, int group) const;

    // Compacts the open record into the pool. Reads call it; the engine also
    // calls it at the end of a step so that readers on other threads never
    // have to. All or nothing: when memory runs out it throws std::bad_alloc
    // and leaves the record open and whole (a later read seals it again).
    void Seal() const;

    // Bytes held by the history (for memory reports).
    size_t MemoryBytes() const;

    // For a reader that keeps its own copy of the records up to some step
    // (the overview copies each step's tile changes once). The reader
    // declares the step it copied up to; any later change to a record at or
    // below the highest step declared (a hand edit of the seed, a record
    // reset or cut off) moves the rewrite count on, and the reader then
    // copies everything again. Growth past that step, replays and undos
    // change no record a reader holds, so they leave the count alone.
    void NoteCopiedUpTo(uint32_t step) const { copiedUpTo_ = std::max(copiedUpTo_, int64_t(step)); }
    uint64_t Rewrites() const { return rewrites_; }

private:
    // A sealed change without its z (see zs_).
    struct Stored {
        int32_t x, y;
        int32_t oldValue, newValue;
    };
    struct Header {
        uint32_t begin;  // first change in the pool
        // Starts of groups 1 to 3, relative to begin (group 0 starts at 0);
        // kWide in start[0]: the starts are in wideStarts_.
        std::array<uint8_t, 3> start;
        uint8_t unused;
    };
    // The temperatures of the records, as runs of equal ones: a run holds
    // from its first step to the next run's (the last, to the last record).
    // Runs start at step 0, and neighbouring runs differ.
    struct TemperatureRun {
        uint32_t first;
        int32_t temperature;
    };
    // The run that holds a step (below RecordCount()).
    size_t RunOf(uint32_t step) const;
    // The temperature of a new last record (step RecordCount() - 1).
    void AppendTemperature(uint32_t step, int32_t temperature);
    void SetTemperatureOf(uint32_t step, int32_t temperature);
    static constexpr uint8_t kWide = 255;
    // Changes of a sealed record: they run up to the next record's begin.
    uint32_t CountOf(size_t step) const {
        uint32_t end = step + 1 < headers_.size() ? headers_[step + 1].begin : uint32_t(pool_.size());
        return end - headers_[step].begin;
    }
    uint32_t GroupStart(uint32_t step, int group) const {
        if (group == 0) return 0;
        const Header& h = headers_[step];
        return h.start[0] == kWide ? wideStarts_.at(step)[size_t(group - 1)] : h.start[size_t(group - 1)];
    }
    void SetStarts(uint32_t step, const std::array<uint32_t, 3>& starts) const;
    static Header EmptyHeader(uint32_t begin) { return Header{begin, {0, 0, 0}, 0}; }

    // The pool and its z coordinates, kept in step.
    QorCellChange PoolAt(size_t i) const {
        const Stored& s = pool_[i];
        return QorCellChange{s.x, s.y, hasZ_ ? zs_[i] : 0, s.oldValue, s.newValue};
    }
    void PoolPush(const QorCellChange& c) const;
    void PoolInsert(size_t position, const std::vector<QorCellChange>& changes) const;
    void PoolErase(size_t position, size_t count) const;
    void PoolTruncate(size_t count) const;
    void StartZs() const;

    struct Slot {
        int group;
        uint32_t index;
    };
    static constexpr size_t kIndexThreshold = 48;
    static constexpr int32_t kRemoved = INT32_MIN;  // newValue of a change that left its group

    void Open(uint32_t step);
    // A record at step changes or goes: a reader's copy of it is stale.
    void Touch(uint32_t step) {
        if (int64_t(step) <= copiedUpTo_) ++rewrites_;
    }
    // Empties the location index and gives back its table. (Clearing would
    // keep the table, and every later clear, one per step, would then wipe
    // all of it: a seed of a million tiles made each step cost a million.)
    void DropIndex() const { index_.Clear(); }
    static uint32_t Pack(const Slot& slot) { return (slot.index << 2) | uint32_t(slot.group); }
    static Slot Unpack(uint32_t packed) { return Slot{int(packed & 3), packed >> 2}; }
    bool FindInOpen(const Location& at, Slot& slot);
    // Indexes every live change of the open record; on exhausted memory it
    // leaves no index (searches then go change by change).
    void BuildIndex();

    mutable QorChunkedVector<Stored> pool_;
    mutable QorChunkedVector<int32_t> zs_;  // z of each pooled change, once hasZ_
    mutable bool hasZ_ = false;
    mutable QorChunkedVector<Header> headers_;
    std::vector<TemperatureRun> temperatures_;
    mutable std::map<uint32_t, std::array<uint32_t, 3>> wideStarts_;  // starts of records with wide groups
    // The open record, if any.
    mutable bool open_ = false;
    mutable uint32_t openStep_ = 0;
    mutable std::array<QorChunkedVector<QorCellChange>, 4> groups_;
    mutable QorLocationIndex index_;  // location -> packed slot, once the open record is large
    mutable size_t openLive_ = 0;
    mutable int64_t copiedUpTo_ = -1;  // highest step a reader copied; -1: none
    uint64_t rewrites_ = 0;
};
