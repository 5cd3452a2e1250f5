#include "CellStore.h"

#include "LargeBlocks.h"

#include <new>

namespace {
constexpr size_t kInitialSlots = 64;
}

QorCellStore::QorCellStore(int dimension)
    : xyBits_(dimension == 3 ? 4 : 5),
      zBits_(dimension == 3 ? 4 : 0),
      pageCells_(size_t(1) << (2 * xyBits_ + zBits_)),
      slots_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

void QorCellStore::Clear() {
    slots_.assign(kInitialSlots, Slot{});
    mask_ = kInitialSlots - 1;
    pages_.clear();
    slabs_.clear();
}

size_t QorCellStore::MemoryBytes() const {
    return slabs_.size() * kLargeBlockUnit + pages_.capacity() * sizeof(Page) +
           slots_.capacity() * sizeof(Slot);
}

void QorCellStore::Insert(const Slot& slot) {
    size_t i = Hash(slot.px, slot.py, slot.pz) & mask_;
    while (slots_[i].cells) i = (i + 1) & mask_;
    slots_[i] = slot;
}

QorCellStore::Word* QorCellStore::AddPage(int32_t px, int32_t py, int32_t pz) {
    // Everything that can fail is done before anything changes, so a failed
    // allocation leaves the store as it was (a directory grown early is as good).
    if (2 * (pages_.size() + 1) > slots_.size()) {
        std::vector<Slot> bigger(2 * slots_.size());
        std::swap(slots_, bigger);
        mask_ = slots_.size() - 1;
        for (const Slot& s : bigger)
            if (s.cells) Insert(s);
    }
    const size_t perSlab = PagesPerSlab();
    if (pages_.size() % perSlab == 0) {
        if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
        std::unique_ptr<Word, SlabDeleter> slab(
            static_cast<Word*>(AllocateLargeBlock(kLargeBlockUnit)));
        if (pages_.size() == pages_.capacity()) pages_.reserve(2 * pages_.size() + perSlab);
        slabs_.push_back(std::move(slab));
    } else if (pages_.size() == pages_.capacity()) {
        pages_.reserve(2 * pages_.size() + perSlab);
    }
    Word* raw = slabs_.back().get() + (pages_.size() % perSlab) * PageWords();
    pages_.push_back(Page{px, py, pz, raw});
    Insert(Slot{px, py, pz, raw});
    return raw;
}
