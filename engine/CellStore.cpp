/*
 * Implements the parts of the cell store that change its directory or page form, and the slower
 * reads. A write that finds no dense page goes to ExchangeSlow, which adds a page through AddPage
 * if there is none, then edits the sparse block, moves it to a larger one, or has Promote turn the
 * page dense. A slot's units field tells the forms apart, 0 meaning dense, so it must change
 * together with cells. TakeNear stamps each copy it takes with sparseWrites_ and
 * directoryGeneration_, and a later mismatch makes the reader take it again.
 */
#include "CellStore.h"

#include "LargeBlocks.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>

namespace {
// Must be a power of two: probing wraps with size - 1 as a bit mask, and doubling keeps that true.
constexpr size_t kInitialSlots = 64;
}

QorCellStore::QorCellStore(QorDimension dimension, bool sparsePages)
    : xyBits_(IsThreeD(dimension) ? 4 : 5),
      zBits_(IsThreeD(dimension) ? 4 : 0),
      xyMask_((uint32_t(1) << xyBits_) - 1),
      zMask_((uint32_t(1) << zBits_) - 1),
      row_(ptrdiff_t(1) << xyBits_),
      layer_(ptrdiff_t(1) << (2 * xyBits_)),
      pageCells_(size_t(1) << (2 * xyBits_ + zBits_)),
      sparseLimit_(!sparsePages ? 0 : IsThreeD(dimension) ? kSparseLimit3 : kSparseLimit2),
      // The row index's ranges split the offset's bits (2 * xyBits_ + zBits_)
      // into kBuckets.
      bucketShift_(2 * xyBits_ + zBits_ - std::countr_zero(QorSparsePage::kBuckets)),
      slots_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

void QorCellStore::NeighbourValuesSlow(const Location& l, int count, const Slot* page, int32_t* values) const {
    const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
    const size_t offset = Offset(l);
    const bool inside[6] = {ly < xyMask_, lx < xyMask_, ly > 0, lx > 0, lz < zMask_, lz > 0};
    const ptrdiff_t step[6] = {row_, 1, -row_, -1, layer_, -layer_};
    static constexpr int kOffset[6][3] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int d = 0; d < count; ++d) {
        if (inside[d]) {
            // No page means that nothing in it was written, so its inside neighbours are empty
            // without another look-up.
            values[d] = page ? ValueIn(*page, size_t(ptrdiff_t(offset) + step[d])) : EmptyCell;
        } else {
            Location n;
            values[d] = MoveLocation(l, kOffset[d][0], kOffset[d][1], kOffset[d][2], n) ? Value(n) : EmptyCell;
        }
    }
}

uint64_t QorCellStore::NewDirectoryGeneration() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, since only the uniqueness of the number matters and no other data
    // is published with it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void QorCellStore::Clear() {
    slots_.assign(kInitialSlots, Slot{});
    directoryGeneration_ = NewDirectoryGeneration();
    mask_ = kInitialSlots - 1;
    // densePages_ must return to 0 together with the slabs: NewDensePage takes a new slab only
    // when the count is a multiple of the pages per slab.
    pageCount_ = densePages_ = 0;
    slabs_.clear();
    blocks_.Clear();
}

size_t QorCellStore::MemoryBytes() const {
    return slabs_.size() * kLargeBlockUnit + blocks_.MemoryBytes() + slots_.capacity() * sizeof(Slot);
}

// The caller ensures that the page is not in the directory yet and that a slot is free, or the
// probe would duplicate it or never end. The returned pointer holds until the next rebuild.
QorCellStore::Slot* QorCellStore::Insert(const Slot& slot) {
    size_t i = Hash(slot.px, slot.py, slot.pz) & mask_;
    while (slots_[i].cells) i = (i + 1) & mask_;
    slots_[i] = slot;
    return &slots_[i];
}

QorCellStore::Word* QorCellStore::NewDensePage() {
    const size_t perSlab = PagesPerSlab();
    if (densePages_ % perSlab == 0) {
        // Growing the vector first means emplace_back cannot throw once the large block exists,
        // which would leak it.
        if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
        slabs_.emplace_back(static_cast<Word*>(AllocateLargeBlock(kLargeBlockUnit)));
    }
    Word* raw = slabs_.back().get() + (densePages_ % perSlab) * PageWords();
    ++densePages_;
    return raw;
}

QorCellStore::Slot* QorCellStore::AddPage(int32_t px, int32_t py, int32_t pz, bool sparse) {
    // Everything that can fail is done before anything changes, so a failed
    // allocation leaves the store as it was (a directory grown early is as good).
    if (4 * (pageCount_ + 1) > 3 * slots_.size()) {
        // With 64 slots, the 49th page triggers this: 4 * 49 = 196 exceeds 192. The free slots
        // that remain are what ends the probe in FindSlotAt for an absent page.
        std::vector<Slot> bigger(2 * slots_.size());
        std::swap(slots_, bigger);
        directoryGeneration_ = NewDirectoryGeneration();
        mask_ = slots_.size() - 1;
        for (const Slot& s : bigger)
            if (s.cells) Insert(s);
    }
    Slot slot{px, py, pz, 0, 0, 0, nullptr};
    if (sparse) {
        slot.units = QorSparsePage::kIndexUnits + 1;
        slot.cells = blocks_.Allocate(slot.units);
        Sparse(slot).Start();
    } else {
        slot.cells = NewDensePage();
    }
    ++pageCount_;
    return Insert(slot);
}

void QorCellStore::Promote(Slot& s) {
    Word* page = NewDensePage();  // zero-filled
    const QorSparsePage sparse = Sparse(s);
    const uint16_t* offsets = sparse.Offsets();
    for (size_t i = 0; i < s.count; ++i) {
        // An entry holding EmptyCell becomes 0 here, like an unwritten cell, but its step is still
        // carried over.
        page[offsets[i]] = Word(QorSparsePage::ValueOf(sparse.Values()[i])) + 1;
        page[pageCells_ + offsets[i]] = sparse.Steps()[i];
    }
    // The old block is freed only after the copy, because sparse and offsets still point into it.
    blocks_.Free(s.cells, s.units);
    s.cells = page;
    s.units = 0;
    s.count = 0;
}

bool QorCellStore::NextToDense(int32_t px, int32_t py, int32_t pz) const {
    static constexpr int kSide[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // In two dimensions zBits_ is 0, so pz is the unshifted z and pz + 1 could overflow; the z
    // sides are left out.
    const int sides = zBits_ == 0 ? 4 : 6;
    for (int d = 0; d < sides; ++d) {
        // Page coordinates are coordinates shifted right: one more or less
        // stays in the 32-bit range.
        const Slot* s = FindSlotAt(px + kSide[d][0], py + kSide[d][1], pz + kSide[d][2]);
        if (s && s->units == 0) return true;
    }
    return false;
}

bool QorCellStore::Clustered(const Slot& s) const {
    if (s.count == 0 || s.count % kClusterCheck != 0) return false;
    uint32_t xs = 0, ys = 0, zs = 0;  // the columns, rows and layers the cells lie in
    const uint16_t* offsets = Sparse(s).Offsets();
    for (size_t i = 0; i < s.count; ++i) {
        xs |= uint32_t(1) << (offsets[i] & xyMask_);
        ys |= uint32_t(1) << ((offsets[i] >> xyBits_) & xyMask_);
        zs |= uint32_t(1) << (offsets[i] >> (2 * xyBits_));
    }
    // Sixteen cells in a 4 x 4 square give 16 against 2 * (4 + 4 + 1) = 18, not clustered; 32
    // cells in an 8 x 4 block give 32 against 2 * (8 + 4 + 1) = 26, clustered.
    return s.count > 2 * size_t(std::popcount(xs) + std::popcount(ys) + std::popcount(zs));
}

void QorCellStore::TakeNear(const Near& near, const Slot* s) const {
    near.writes_ = sparseWrites_;
    near.directory_ = directoryGeneration_;
    if (s && s->units == 0) {
        // Once cell_ is set, Near::Value reads through it directly and no longer compares the
        // stamps.
        near.cell_ = Dense(*s) + Offset(near.at_);
        return;
    }
    const int zReach = zBits_ == 0 ? 0 : 2;
    int32_t* const around = near.around_;
    // (Sizes the compiler knows: it then fills without a call.)
    if (zReach == 0)
        std::fill_n(around + Near::AroundIndex(-2, -2, 0), Near::kSide * Near::kSide, EmptyCell);
    else
        std::fill_n(around, Near::kSide * Near::kSide * Near::kSide, EmptyCell);
    if (!s) return;
    const QorSparsePage page = Sparse(*s);
    const uint16_t* offsets = page.Offsets();
    const uint16_t* values = page.Values();
    const Location& l = near.at_;
    const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
    // Each layer's rows ly - 2 .. ly + 2 are one run of entries (the offsets
    // are sorted); the cells of a row beyond two of lx are passed over.
    for (int dz = -zReach; dz <= zReach; ++dz) {
        const uint32_t layer = uint32_t(int32_t(lz) + dz) << (2 * xyBits_);
        // Near::Inner() guarantees that ly - 2 and ly + 2 stay in the page. In two dimensions with
        // ly = 7, the run goes from 5 * 32 = 160 to 9 * 32 + 31 = 319.
        const uint32_t first = layer | ((ly - 2) << xyBits_), last = layer | ((ly + 2) << xyBits_) | xyMask_;
        for (size_t i = page.Find(first); i < page.Count() && offsets[i] <= last; ++i) {
            // Unsigned wrap folds both bounds into one test: with lx = 10, column 8 gives 0 and
            // column 12 gives 4, while column 7 wraps to a huge number and is skipped.
            const uint32_t dx = (offsets[i] & xyMask_) + 2 - lx;  // 0 .. 4 within two of lx
            if (dx > 4) continue;
            const uint32_t dy = ((offsets[i] >> xyBits_) & xyMask_) + 2 - ly;
            around[Near::AroundIndex(int(dx) - 2, int(dy) - 2, dz)] = QorSparsePage::ValueOf(values[i]);
        }
    }
}

int32_t QorCellStore::ExchangeSlow(const Location& l, Slot* s, int32_t value, uint32_t step) {
    const uint32_t offset = uint32_t(Offset(l));
    // Counted before the outcome is known, and also when a page is first created, since a Near may
    // hold a copy taken while there was none. An extra count only costs a fresh copy.
    ++sparseWrites_;
    if (!s) {
        const int32_t px = PageX(l), py = PageY(l), pz = PageZ(l);
        s = AddPage(px, py, pz, sparseLimit_ > 0 && QorSparsePage::Fits(value) && !NextToDense(px, py, pz));
    }
    int32_t old = EmptyCell;
    if (s->units != 0) {
        const QorSparsePage sparse = Sparse(*s);
        const size_t i = sparse.Find(offset);
        const bool present = sparse.Holds(i, offset);
        if (present) old = QorSparsePage::ValueOf(sparse.Values()[i]);
        // Overwriting a cell already present is allowed at the limit, as the count does not grow;
        // only a new cell there forces the page dense.
        if (QorSparsePage::Fits(value) && (present || s->count < sparseLimit_)) {
            if (present) {
                sparse.Set(i, value, step);
                return old;
            }
            if (s->count < QorSparsePage::Capacity(s->units)) {
                sparse.Insert(i, offset, value, step);
                ++s->count;
                return old;
            }
            if (!Clustered(*s)) {
                // Into a block one unit larger.
                const size_t units = size_t(s->units) + 1;
                // Allocated before the old block is released, so a throw leaves the slot pointing
                // at its intact block.
                void* block = blocks_.Allocate(units);
                sparse.CopyInserting(QorSparsePage(block, units, 0, bucketShift_), i, offset, value, step);
                blocks_.Free(s->cells, s->units);
                s->cells = block;
                s->units = uint8_t(units);
                ++s->count;
                return old;
            }
        }
        // Reached when the value has no sparse form, a new cell would pass the limit, or a full
        // block is clustered.
        Promote(*s);
    }
    Word* page = Dense(*s);
    old = ValueOf(page[offset]);  // (a promoted page holds the sparse one's cells)
    page[offset] = Word(value) + 1;
    page[pageCells_ + offset] = step;
    return old;
}
