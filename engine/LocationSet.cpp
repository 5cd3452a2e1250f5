// The rarer parts of QorLocationSet: starting, splitting, joining and dropping
// blocks, each of which also rebuilds the Fenwick tree over the block sizes.
#include "LocationSet.h"

#include <bit>
#include <utility>

void QorLocationSet::Clear() {
    blocks_.clear();
    starts_.clear();
    counts_.clear();
    fenwickTop_ = 0;
    size_ = 0;
}

// The rare operations allocate everything they need before they change
// anything, so that memory running out leaves the set as it was (the growth
// step takes itself back then, through this set).

void QorLocationSet::StartFirstBlock(const Location& location) {
    std::vector<Location> block;
    block.reserve(kBlockCapacity);
    block.push_back(location);
    blocks_.reserve(1);
    starts_.reserve(1);
    counts_.reserve(2);
    blocks_.push_back(std::move(block));
    starts_.push_back(location);
    size_ = 1;
    RebuildCounts();
}

void QorLocationSet::SplitAndInsert(size_t b, size_t position, const Location& location) {
    constexpr size_t half = kBlockCapacity / 2;
    std::vector<Location> upper;
    upper.reserve(kBlockCapacity);
    blocks_.reserve(blocks_.size() + 1);
    starts_.reserve(starts_.size() + 1);
    counts_.reserve(blocks_.size() + 2);
    std::vector<Location>& lower = blocks_[b];
    upper.assign(lower.begin() + std::ptrdiff_t(half), lower.end());
    lower.resize(half);
    // At position == half either block would do: the lower one takes it.
    if (position <= half) {
        lower.insert(lower.begin() + std::ptrdiff_t(position), location);
    } else {
        upper.insert(upper.begin() + std::ptrdiff_t(position - half), location);
    }
    starts_.insert(starts_.begin() + std::ptrdiff_t(b + 1), upper.front());
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(b + 1), std::move(upper));
    RebuildCounts();
}

void QorLocationSet::MergeOrDrop(size_t b) {
    std::vector<Location>& block = blocks_[b];
    if (block.empty()) {
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(b));
        starts_.erase(starts_.begin() + std::ptrdiff_t(b));
        RebuildCounts();
        return;
    }
    // Join into the block before, or take in the block after; the joined
    // block keeps the start of the lower of the two.
    size_t gone = blocks_.size();
    if (b > 0 && blocks_[b - 1].size() + block.size() <= kMergedAtMost) {
        blocks_[b - 1].insert(blocks_[b - 1].end(), block.begin(), block.end());
        gone = b;
    } else if (b + 1 < blocks_.size() && block.size() + blocks_[b + 1].size() <= kMergedAtMost) {
        block.insert(block.end(), blocks_[b + 1].begin(), blocks_[b + 1].end());
        gone = b + 1;
    }
    if (gone == blocks_.size()) {
        AddToCount(b, -1);
        return;
    }
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(gone));
    starts_.erase(starts_.begin() + std::ptrdiff_t(gone));
    RebuildCounts();
}

void QorLocationSet::RebuildCounts() {
    const size_t count = blocks_.size();
    counts_.assign(count + 1, 0);
    for (size_t i = 1; i <= count; ++i) {
        counts_[i] += blocks_[i - 1].size();
        size_t parent = i + (i & (~i + 1));
        if (parent <= count) counts_[parent] += counts_[i];
    }
    fenwickTop_ = std::bit_floor(count);
}
