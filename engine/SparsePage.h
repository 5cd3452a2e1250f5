// A sparse page of the cell store (CellStore.h) seen through its block: the
// few cells written in a page, sorted by offset, and the row index that
// finds them.
//
// Design. A block of u units (SparseBlocks.h) holds the row index in its
// first unit, then room for c = (u - 1) * kCellsPerUnit cells: their offsets
// in the page (c half-words, sorted), their values (c half-words, each
// value + kBias) and their steps (c words), 8 bytes a cell. The row index
// cuts the offsets of a page into kBuckets equal ranges (a row of a 32 x 32
// page, eight rows of one layer of a 16 x 16 x 16 one) and keeps, in a byte,
// one past the last entry of each. A read goes straight to the entries of its
// range and searches only them: a thin assembly puts a cell or two into a
// row, where a search of the whole page took seven dependent steps at 96
// cells and was the largest cost of growing a staircase. The index costs one
// unit a page (half a byte a cell of a staircase); a new cell adds one to the
// ends from its range on.
#pragma once
#include "CellChange.h"
#include "SparseBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class QorSparsePage {
public:
    static constexpr size_t kBuckets = 32;
    static constexpr size_t kIndexUnits = 1;
    // Ranges of up to this many entries are searched without a branch.
    static constexpr size_t kShortRange = 4;
    static constexpr size_t kCellsPerUnit = QorSparseBlocks::kBlockUnit / 8;
    // The most cells a sparse page can hold, and the block that holds them.
    static constexpr size_t kMaxCells = 128;
    static constexpr size_t kMaxUnits = kIndexUnits + kMaxCells / kCellsPerUnit;
    // Stored values are value + kBias: the markers (down to DeadCell) and
    // tile positions below 2^16 - kBias have a sparse form.
    static constexpr int32_t kBias = -DeadCell + 1;
    static_assert(kBuckets * sizeof(uint8_t) == kIndexUnits * QorSparseBlocks::kBlockUnit, "the row index fills its unit");
    static_assert(kMaxCells <= UINT8_MAX, "the row index keeps entry counts in bytes");
    static_assert(kShortRange <= kCellsPerUnit, "a short search stays within the smallest block");
    static_assert(kMaxCells % kCellsPerUnit == 0 && kMaxUnits <= QorSparseBlocks::kMaxUnits,
                  "the largest sparse page has a block size");

    // The page in `block` of `units` units holding `count` cells, whose
    // offsets fall into range offset >> bucketShift of the row index.
    QorSparsePage(void* block, size_t units, size_t count, int bucketShift)
        : block_(static_cast<unsigned char*>(block)), capacity_(Capacity(units)), count_(count), bucketShift_(bucketShift) {}

    // Cells a block of `units` units holds.
    static constexpr size_t Capacity(size_t units) { return (units - kIndexUnits) * kCellsPerUnit; }
    static bool Fits(int32_t value) { return uint32_t(value) + uint32_t(kBias) <= 0xffffu; }
    static int32_t ValueOf(uint16_t stored) { return int32_t(stored) - kBias; }

    size_t Count() const { return count_; }
    uint16_t* Offsets() const { return reinterpret_cast<uint16_t*>(block_ + kIndexUnits * QorSparseBlocks::kBlockUnit); }
    uint16_t* Values() const { return Offsets() + capacity_; }
    uint32_t* Steps() const { return reinterpret_cast<uint32_t*>(Values() + capacity_); }

    // The index of the first entry whose offset is not below `offset`.
    size_t Find(uint32_t offset) const {
        const uint8_t* ends = block_;
        const size_t b = offset >> bucketShift_;
        // The end of the range before (none before the first): no branch.
        const size_t first = ends[(b - 1) % kBuckets] & (size_t(0) - size_t(b != 0));
        const size_t n = ends[b] - first;
        const uint16_t* base = Offsets() + first;
        if (n <= kShortRange) {
            // Counted without a branch on the data. The entries past the
            // range that this reads lie in the block: a block has room for
            // at least kShortRange cells, and its values follow the offsets.
            size_t below = 0;
            for (size_t k = 0; k < kShortRange; ++k) below += size_t(k < n) & size_t(base[k] < offset);
            return first + below;
        }
        // A binary search by conditional moves.
        size_t left = n;
        while (left > 1) {
            const size_t half = left / 2;
            base = base[half - 1] < offset ? base + half : base;
            left -= half;
        }
        return size_t(base - Offsets()) + size_t(*base < offset);
    }
    // Whether entry i (from Find) holds `offset`. (Entry count_ lies in the
    // block too: the values follow the offsets.)
    bool Holds(size_t i, uint32_t offset) const { return (i < count_) & (Offsets()[i] == offset); }
    int32_t Value(uint32_t offset) const {
        const size_t i = Find(offset);
        const int32_t value = ValueOf(Values()[i]);
        return Holds(i, offset) ? value : EmptyCell;
    }
    uint32_t Step(uint32_t offset) const {
        const size_t i = Find(offset);
        return Holds(i, offset) ? Steps()[i] : 0;
    }
    void Set(size_t i, int32_t value, uint32_t step) const {
        Values()[i] = uint16_t(value + kBias);
        Steps()[i] = step;
    }

    // An empty page in a fresh block.
    void Start() const { std::memset(block_, 0, kIndexUnits * QorSparseBlocks::kBlockUnit); }
    // Makes room for a cell at entry i (from Find), for a page with room for
    // one more, and writes it there; the caller counts it.
    void Insert(size_t i, uint32_t offset, int32_t value, uint32_t step) const {
        const size_t later = count_ - i;
        std::memmove(Steps() + i + 1, Steps() + i, later * sizeof(uint32_t));
        std::memmove(Offsets() + i + 1, Offsets() + i, later * sizeof(uint16_t));
        std::memmove(Values() + i + 1, Values() + i, later * sizeof(uint16_t));
        Place(i, offset, value, step);
    }
    // Copies this page into the larger block of `to` with a cell written at
    // entry i (from Find); the caller counts it.
    void CopyInserting(const QorSparsePage& to, size_t i, uint32_t offset, int32_t value, uint32_t step) const {
        std::memcpy(to.block_, block_, kIndexUnits * QorSparseBlocks::kBlockUnit);
        const size_t later = count_ - i;
        std::memcpy(to.Steps(), Steps(), i * sizeof(uint32_t));
        std::memcpy(to.Steps() + i + 1, Steps() + i, later * sizeof(uint32_t));
        std::memcpy(to.Offsets(), Offsets(), i * sizeof(uint16_t));
        std::memcpy(to.Offsets() + i + 1, Offsets() + i, later * sizeof(uint16_t));
        std::memcpy(to.Values(), Values(), i * sizeof(uint16_t));
        std::memcpy(to.Values() + i + 1, Values() + i, later * sizeof(uint16_t));
        to.Place(i, offset, value, step);
    }

private:
    // Writes entry i and moves the ends of its range and every later one.
    void Place(size_t i, uint32_t offset, int32_t value, uint32_t step) const {
        Offsets()[i] = uint16_t(offset);
        Set(i, value, step);
        uint8_t* ends = block_;
        for (size_t b = offset >> bucketShift_; b < kBuckets; ++b) ++ends[b];
    }

    unsigned char* block_;
    size_t capacity_;
    size_t count_;
    int bucketShift_;
};
