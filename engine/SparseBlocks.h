// The memory of the cell store's sparse pages: blocks of a few sizes (whole
// multiples of kBlockUnit bytes), handed out and taken back without a heap
// allocation per block.
//
// Design. Blocks are cut in turn from slabs of one large block (2 MB,
// LargeBlocks.h). A block given back goes onto a free list of its size,
// linked through its own first bytes, and the next request of that size
// takes it again. A sparse page grows by moving to a block of the next size
// and giving its old one back, so the free lists hold at most about one
// block a size for every page that is growing at once; they are not
// returned to the slabs (Clear drops everything).
#pragma once
#include "LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QorSparseBlocks {
public:
    static constexpr size_t kBlockUnit = 32;
    // Sizes 1 .. kMaxUnits units: up to a sparse page of 128 cells and its
    // row index (SparsePage.h).
    static constexpr size_t kMaxUnits = 33;

    QorSparseBlocks() = default;
    // A moved-from set holds nothing (its free lists went with the slabs).
    QorSparseBlocks(QorSparseBlocks&& other) noexcept { *this = std::move(other); }
    QorSparseBlocks& operator=(QorSparseBlocks&& other) noexcept {
        if (this == &other) return *this;
        slabs_ = std::move(other.slabs_);
        used_ = other.used_;
        for (size_t k = 0; k < kMaxUnits; ++k) free_[k] = other.free_[k];
        other.Clear();
        return *this;
    }
    QorSparseBlocks(const QorSparseBlocks&) = delete;
    QorSparseBlocks& operator=(const QorSparseBlocks&) = delete;

    // A block of `units` units (1 .. kMaxUnits), its contents undefined.
    // Throws std::bad_alloc, changing nothing, when a slab cannot be had.
    void* Allocate(size_t units);
    // Gives back a block of Allocate with the same `units`.
    void Free(void* block, size_t units) {
        auto* node = static_cast<FreeNode*>(block);
        node->next = free_[units - 1];
        free_[units - 1] = node;
    }
    // Drops every block and slab.
    void Clear();
    // Bytes of the slabs.
    size_t MemoryBytes() const { return slabs_.size() * kLargeBlockUnit; }

private:
    struct FreeNode {
        FreeNode* next;
    };
    struct SlabDeleter {
        void operator()(unsigned char* p) const { FreeLargeBlock(p, kLargeBlockUnit); }
    };
    FreeNode* free_[kMaxUnits] = {};
    std::vector<std::unique_ptr<unsigned char, SlabDeleter>> slabs_;
    size_t used_ = kLargeBlockUnit;  // bytes cut from the last slab (full: none yet)
};
