/*
 * Maps locations to 32-bit values in a hash table with linear probing. A slot holds its value plus
 * one, so a zero-filled table is an empty one. Set keeps the table at most half full, which leaves
 * the empty slots that end a probe; Erase closes the gap it makes instead of leaving a marker.
 */
#include "LocationIndex.h"

#include "LargeBlocks.h"

#include <cstdlib>
#include <new>

QorLocationIndex::Slot* QorLocationIndex::NewTable(size_t count) {
    const size_t bytes = count * sizeof(Slot);
    if (bytes >= kLargeBlockUnit) return static_cast<Slot*>(AllocateLargeBlock(bytes));
    void* table = std::calloc(count, sizeof(Slot));
    if (!table) throw std::bad_alloc();
    return static_cast<Slot*>(table);
}

// The count must be the one the table was made with: it decides which allocator gets the memory
// back.
void QorLocationIndex::FreeTable(Slot* table, size_t count) {
    if (!table) return;
    const size_t bytes = count * sizeof(Slot);
    if (bytes >= kLargeBlockUnit)
        FreeLargeBlock(table, bytes);
    else
        std::free(table);
}

void QorLocationIndex::Clear() {
    FreeTable(slots_, capacity_);
    slots_ = nullptr;
    capacity_ = mask_ = size_ = 0;
}

void QorLocationIndex::Set(const Location& at, uint32_t value) {
    // With 64 slots, the 33rd key gives 66 > 64 and doubles the table.
    if (2 * (size_ + 1) > capacity_) Grow();
    size_t i = Home(at);
    while (slots_[i].stored != 0 && !(slots_[i].at == at)) i = (i + 1) & mask_;
    if (slots_[i].stored == 0) ++size_;
    slots_[i] = Slot{at, value + 1};
}

void QorLocationIndex::Erase(const Location& at) {
    if (!slots_) return;
    size_t i = Home(at);
    // Tests stored too, since a zero-filled slot has the coordinates (0, 0, 0) and would match
    // that location.
    while (!(slots_[i].at == at) || slots_[i].stored == 0) {
        if (slots_[i].stored == 0) return;
        i = (i + 1) & mask_;
    }
    // Backward shift: move each later slot of the run into the hole when the
    // hole lies on its way from its home, so every key stays reachable.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; slots_[j].stored != 0; j = (j + 1) & mask_) {
        // With the hole at 5 and j at 7, a slot with home 6 stays, while one with home 4 moves
        // into 5.
        const size_t home = Home(slots_[j].at);
        // Whether home lies cyclically in (hole, j]: then the slot must stay.
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!stays) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --size_;
}

void QorLocationIndex::Grow() {
    const size_t capacity = capacity_ == 0 ? 64 : 2 * capacity_;
    // Allocated before any member changes, so a failed allocation leaves the index as it was.
    Slot* table = NewTable(capacity);
    const size_t mask = capacity - 1;
    for (size_t k = 0; k < capacity_; ++k) {
        const Slot& s = slots_[k];
        if (s.stored == 0) continue;
        size_t i = QorLocationHash()(s.at) & mask;
        while (table[i].stored != 0) i = (i + 1) & mask;
        table[i] = s;
    }
    FreeTable(slots_, capacity_);
    slots_ = table;
    capacity_ = capacity;
    mask_ = mask;
}
