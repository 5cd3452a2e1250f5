// An ordered set of locations (by z, then y, then x) that also finds its n-th
// element in O(log n): the growth step picks the r-th frontier location at
// random, and walking an ordinary ordered set to it would cost O(n) per step.
//
// Layout: "sorted blocks". The members sit, in order, in a sequence of small
// sorted arrays (blocks) of at most kBlockCapacity locations each; no block is
// ever empty. Beside them are a start key for every block (searched to find
// the block a location belongs in) and a Fenwick tree over the block sizes
// (descended to find the block that holds the n-th member).
//
// Why: a growth step does about one Nth, one Erase and one or two Inserts on
// a set of a few thousand locations. A balanced tree pays a node allocation,
// a rebalancing and a cache miss per level for each of them; here a look-up
// is two binary searches over contiguous memory, and an insertion or erasure
// moves at most a block's worth of locations (memmove) and adjusts
// O(log B) Fenwick counters.
//
// Cost, for n members in B blocks (n / kBlockCapacity <= B; a block under a
// quarter full joins a neighbour that leaves room, so neighbouring blocks are
// not both that small and B stays below about 8n / kBlockCapacity + 1):
//   Contains           O(log n)
//   Insert, Erase      O(log n + kBlockCapacity); the rare ones that split,
//                      join or drop a block also cost O(B) (vector shifts
//                      of B pointers and a Fenwick rebuild)
//   Nth                O(log B)
//   iteration          O(1) per step
// Any Insert, Erase or Clear invalidates iterators and references into the set.
#pragma once
#include "Location.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

class QorLocationSet {
public:
    // Forward iterator over the members in order: a block and a position in it.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Location;
        using difference_type = std::ptrdiff_t;
        using pointer = const Location*;
        using reference = const Location&;

        const_iterator() = default;

        reference operator*() const { return (*blocks_)[block_][index_]; }
        pointer operator->() const { return &(*blocks_)[block_][index_]; }
        const_iterator& operator++() {
            if (++index_ == (*blocks_)[block_].size()) {
                ++block_;
                index_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.block_ == b.block_ && a.index_ == b.index_;
        }

    private:
        friend class QorLocationSet;
        const_iterator(const std::vector<std::vector<Location>>* blocks, size_t block, size_t index)
            : blocks_(blocks), block_(block), index_(index) {}

        const std::vector<std::vector<Location>>* blocks_ = nullptr;
        size_t block_ = 0;
        size_t index_ = 0;
    };

    // False (and nothing changes) when the location is already a member.
    bool Insert(const Location& location) {
        if (blocks_.empty()) {
            StartFirstBlock(location);
            return true;
        }
        size_t b = BlockFor(location);
        std::vector<Location>& block = blocks_[b];
        size_t position = PositionIn(block, location);
        if (position < block.size() && block[position] == location) return false;
        if (block.size() == kBlockCapacity) {
            SplitAndInsert(b, position, location);
        } else {
            block.insert(block.begin() + std::ptrdiff_t(position), location);  // within the block's capacity
            AddToCount(b, +1);
        }
        ++size_;
        return true;
    }

    // False (and nothing changes) when the location is not a member.
    bool Erase(const Location& location) {
        if (blocks_.empty()) return false;
        size_t b = BlockFor(location);
        std::vector<Location>& block = blocks_[b];
        size_t position = PositionIn(block, location);
        if (position == block.size() || !(block[position] == location)) return false;
        block.erase(block.begin() + std::ptrdiff_t(position));
        --size_;
        if (block.size() < kMergeBelow)
            MergeOrDrop(b);
        else
            AddToCount(b, -1);
        return true;
    }

    bool Contains(const Location& location) const {
        if (blocks_.empty()) return false;
        const std::vector<Location>& block = blocks_[BlockFor(location)];
        size_t position = PositionIn(block, location);
        return position < block.size() && block[position] == location;
    }

    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear();

    // The n-th location in set order; n must be below Size().
    const Location& Nth(size_t n) const {
        // Descend the Fenwick tree: the largest block prefix that holds at most
        // n members ends just before the block the n-th member is in.
        size_t prefix = 0;
        for (size_t step = fenwickTop_; step != 0; step >>= 1) {
            size_t next = prefix + step;
            if (next <= blocks_.size() && counts_[next] <= n) {
                prefix = next;
                n -= counts_[next];
            }
        }
        return blocks_[prefix][n];
    }

    const_iterator begin() const { return const_iterator(&blocks_, 0, 0); }
    const_iterator end() const { return const_iterator(&blocks_, blocks_.size(), 0); }

private:
    // A full block splits in two halves; a block that drops below a quarter
    // joins a neighbour when the two fit in three quarters, so a block made by
    // either takes at least a quarter of the capacity in changes to split or
    // join again.
    static constexpr size_t kBlockCapacity = 64;
    static constexpr size_t kMergeBelow = kBlockCapacity / 4;
    static constexpr size_t kMergedAtMost = kBlockCapacity * 3 / 4;

    // The position of the location in a block, or where it would go.
    static size_t PositionIn(const std::vector<Location>& block, const Location& location) {
        return size_t(std::lower_bound(block.begin(), block.end(), location, LocationLess()) - block.begin());
    }

    // The block a location is in or belongs in: the last block whose start
    // is not after it, or the first block.
    size_t BlockFor(const Location& location) const {
        auto after = std::upper_bound(starts_.begin() + 1, starts_.end(), location, LocationLess());
        return size_t(after - starts_.begin()) - 1;
    }

    // Fenwick point update: block b gained (+1) or lost (-1) a member.
    void AddToCount(size_t b, int delta) {
        for (size_t i = b + 1; i <= blocks_.size(); i += i & (~i + 1)) counts_[i] += size_t(ptrdiff_t(delta));
    }

    void StartFirstBlock(const Location& location);
    // Block b is full: move its upper half into a new block after it, then
    // put the location at position (in block b before the split).
    void SplitAndInsert(size_t b, size_t position, const Location& location);
    // Block b has become small: drop it when empty, else join it to a
    // neighbour when the two fit; brings starts_ and the counts up to date.
    void MergeOrDrop(size_t b);
    // Rebuilds the Fenwick tree from the block sizes in O(B).
    void RebuildCounts();

    std::vector<std::vector<Location>> blocks_;
    // starts_[b] (for b > 0) comes after every member of block b - 1 and not
    // after any member of block b, so it tells which block a location belongs
    // in. It is block b's first member when the block is made by a split;
    // later insertions and erasures at the front of a block leave it be, as
    // it still separates the blocks. starts_[0] is never read.
    std::vector<Location> starts_;
    std::vector<size_t> counts_;  // Fenwick tree over block sizes, 1-based
    size_t fenwickTop_ = 0;       // highest power of two <= blocks_.size()
    size_t size_ = 0;
};
