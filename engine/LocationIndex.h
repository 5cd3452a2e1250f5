// A hash map from location to a 32-bit value: the step history's index of
// the record being written (location -> where its change sits).
//
// Design. Open addressing with linear probing in one flat table of 16-byte
// slots (the location and the value plus one, zero marking a free slot), kept
// at most half full and doubled when it would pass that; erasure shifts the
// following slots of the probe run back (no tombstones), so a long-lived
// index never degrades. Against a node-based map this saves an allocation per
// entry and most cache misses: recording a seed of a million tiles looks up
// and inserts a million locations. Because a free slot is all zero bytes, a
// table comes ready from zero-filled memory: large ones from large blocks
// (LargeBlocks.h), in huge pages.
#pragma once
#include "Location.h"

#include <cstddef>
#include <cstdint>

class QorLocationIndex {
public:
    QorLocationIndex() = default;
    ~QorLocationIndex() { Clear(); }
    QorLocationIndex(const QorLocationIndex&) = delete;
    QorLocationIndex& operator=(const QorLocationIndex&) = delete;

    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // The value of the location, or false when it is not in the index.
    bool Find(const Location& at, uint32_t& value) const {
        if (!slots_) return false;
        for (size_t i = Home(at);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.stored == 0) return false;
            if (s.at == at) {
                value = s.stored - 1;
                return true;
            }
        }
    }
    // Sets the value (below 2^32 - 1) of the location, adding it when new.
    void Set(const Location& at, uint32_t value);
    // Removes the location when it is in the index.
    void Erase(const Location& at);
    // Empties the index and gives back its table.
    void Clear();

private:
    struct Slot {
        Location at;
        uint32_t stored;  // value + 1; 0: free
    };
    size_t Home(const Location& at) const { return QorLocationHash()(at) & mask_; }
    static Slot* NewTable(size_t count);
    static void FreeTable(Slot* table, size_t count);
    void Grow();

    Slot* slots_ = nullptr;
    size_t capacity_ = 0;
    size_t mask_ = 0;
    size_t size_ = 0;
};
