#include "CellStore.h"

#include <new>

namespace {
constexpr size_t kInitialSlots = 64;
}

QorCellStore::QorCellStore(int dimension)
    : xyBits_(dimension == 3 ? 4 : 6), zBits_(dimension == 3 ? 4 : 0), slots_(kInitialSlots), mask_(kInitialSlots - 1) {}

void QorCellStore::Clear() {
    slots_.assign(kInitialSlots, Slot{});
    mask_ = kInitialSlots - 1;
    pages_.clear();
}

size_t QorCellStore::MemoryBytes() const {
    return pages_.size() * (kCellsPerPage * sizeof(Entry)) + pages_.capacity() * sizeof(Page) +
           slots_.capacity() * sizeof(Slot);
}

void QorCellStore::Insert(const Slot& slot) {
    size_t i = Hash(slot.px, slot.py, slot.pz) & mask_;
    while (slots_[i].cells) i = (i + 1) & mask_;
    slots_[i] = slot;
}

QorCellStore::Entry* QorCellStore::AddPage(int32_t px, int32_t py, int32_t pz) {
    // Everything that can fail is done before anything changes, so a failed
    // allocation leaves the store as it was.
    std::unique_ptr<Entry[], FreeDeleter> cells(static_cast<Entry*>(std::calloc(kCellsPerPage, sizeof(Entry))));
    if (!cells) throw std::bad_alloc();
    if (pages_.size() == pages_.capacity()) pages_.reserve(pages_.empty() ? 16 : 2 * pages_.size());
    if (2 * (pages_.size() + 1) > slots_.size()) {
        std::vector<Slot> bigger(2 * slots_.size());
        std::swap(slots_, bigger);
        mask_ = slots_.size() - 1;
        for (const Slot& s : bigger)
            if (s.cells) Insert(s);
    }
    Entry* raw = cells.get();
    pages_.push_back(Page{px, py, pz, std::move(cells)});
    Insert(Slot{px, py, pz, raw});
    return raw;
}
