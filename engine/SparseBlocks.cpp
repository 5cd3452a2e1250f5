#include "SparseBlocks.h"

void* QorSparseBlocks::Allocate(size_t units) {
    if (FreeNode* node = free_[units - 1]) {
        free_[units - 1] = node->next;
        return node;
    }
    const size_t bytes = units * kBlockUnit;
    if (used_ + bytes > kLargeBlockUnit) {
        // The slot first, so that a failed allocation leaves nothing behind.
        // The rest of the old slab goes to the free lists in blocks of one unit.
        if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
        std::unique_ptr<unsigned char, SlabDeleter> slab(static_cast<unsigned char*>(AllocateLargeBlock(kLargeBlockUnit)));
        for (; used_ + kBlockUnit <= kLargeBlockUnit; used_ += kBlockUnit) Free(slabs_.back().get() + used_, 1);
        slabs_.push_back(std::move(slab));
        used_ = 0;
    }
    void* block = slabs_.back().get() + used_;
    used_ += bytes;
    return block;
}

void QorSparseBlocks::Clear() {
    for (FreeNode*& list : free_) list = nullptr;
    slabs_.clear();
    used_ = kLargeBlockUnit;
}
