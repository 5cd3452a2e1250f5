#include "CellStore.h"

#include "LargeBlocks.h"

#include <new>

namespace {
constexpr size_t kInitialSlots = 64;
}

QorCellStore::QorCellStore(int dimension)
    : xyBits_(dimension == 3 ? 4 : 5),
      zBits_(dimension == 3 ? 4 : 0),
      xyMask_((uint32_t(1) << xyBits_) - 1),
      zMask_((uint32_t(1) << zBits_) - 1),
      row_(ptrdiff_t(1) << xyBits_),
      layer_(ptrdiff_t(1) << (2 * xyBits_)),
      pageCells_(size_t(1) << (2 * xyBits_ + zBits_)),
      slots_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

void QorCellStore::NeighbourValuesAtBorder(const Location& l, int count, const Word* page, int32_t* values) const {
    const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
    const Word* cell = page ? page + Offset(l) : nullptr;
    const bool inside[6] = {ly < xyMask_, lx < xyMask_, ly > 0, lx > 0, lz < zMask_, lz > 0};
    const ptrdiff_t step[6] = {row_, 1, -row_, -1, layer_, -layer_};
    static constexpr int kOffset[6][3] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int d = 0; d < count; ++d) {
        if (inside[d]) {
            values[d] = cell ? ValueOf(cell[step[d]]) : EmptyCell;
        } else {
            Location n;
            values[d] = MoveLocation(l, kOffset[d][0], kOffset[d][1], kOffset[d][2], n) ? Value(n) : EmptyCell;
        }
    }
}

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
