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
// O(log B) Fenwick counters. The step's locations are random, so the
// searches and the Fenwick descent choose by conditional moves instead of
// branches; and the set remembers the place of its last Nth or Erase,
// where the step's next Erase (of the location Nth picked) and some of its
// Inserts (the picked location's east and west neighbours) belong, so that
// those skip the searches.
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
#include <cstdint>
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
        size_t b = hintBlock_, position = hintIndex_;
        if (!BelongsAt(b, position, location)) {
            b = BlockFor(location);
            position = PositionIn(blocks_[b], location);
        }
        std::vector<Location>& block = blocks_[b];
        if (position < block.size() && block[position] == location) return false;
        if (block.size() == kBlockCapacity) {
            SplitAndInsert(b, position, location);
        } else {
            block.insert(block.begin() + std::ptrdiff_t(position), location);  // within the block's capacity
            AddToCount(b, +1);
            // The remembered place stays on the same gap between members:
            // an insertion before it in its block moves it on by one.
            if (b == hintBlock_ && position < hintIndex_) ++hintIndex_;
        }
        ++size_;
        return true;
    }

    // False (and nothing changes) when the location is not a member.
    bool Erase(const Location& location) {
        if (blocks_.empty()) return false;
        size_t b = hintBlock_, position = hintIndex_;
        if (!(b < blocks_.size() && position < blocks_[b].size() && blocks_[b][position] == location)) {
            b = BlockFor(location);
            position = PositionIn(blocks_[b], location);
        }
        std::vector<Location>& block = blocks_[b];
        if (position == block.size() || !(block[position] == location)) return false;
        block.erase(block.begin() + std::ptrdiff_t(position));
        Hint(b, position);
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

    // The n-th location in set order; n must be below Size(). It also
    // remembers where that location is, for a following Erase: although
    // const, it writes, so it needs the same exclusive access as Insert and
    // Erase (the growth step holds the space's lock).
    const Location& Nth(size_t n) const {
        // Descend the Fenwick tree: the largest block prefix that holds at most
        // n members ends just before the block the n-th member is in.
        // (Without branches: n is random, so they would be mispredicted
        // half the time.)
        size_t prefix = 0;
        for (size_t step = fenwickTop_; step != 0; step >>= 1) {
            const size_t next = prefix + step;
            const size_t count = next <= blocks_.size() ? counts_[next] : SIZE_MAX;
            const bool take = count <= n;
            prefix = take ? next : prefix;
            n -= take ? count : 0;
        }
        Hint(prefix, n);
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
        const Key key = KeyOf(location);
        return LowerBound(block.data(), block.size(), [&](const Location& m) { return KeyOf(m) < key; });
    }

    // The block a location is in or belongs in: the last block whose start
    // is not after it, or the first block.
    size_t BlockFor(const Location& location) const {
        const Key key = KeyOf(location);
        return LowerBound(starts_.data() + 1, starts_.size() - 1, [&](const Location& m) { return !(key < KeyOf(m)); });
    }

    // A location as two unsigned words that compare in set order (z, then
    // y, then x) without a branch.
    struct Key {
        uint64_t high, low;
        friend bool operator<(const Key& a, const Key& b) {
            return (a.high < b.high) | ((a.high == b.high) & (a.low < b.low));
        }
    };
    static Key KeyOf(const Location& l) {
        constexpr uint32_t flip = 0x80000000u;  // signed order as unsigned order
        return Key{uint64_t(uint32_t(l.z) ^ flip), (uint64_t(uint32_t(l.y) ^ flip) << 32) | (uint32_t(l.x) ^ flip)};
    }
    // The number of leading members of first[0 .. count) for which `before`
    // holds (it holds for a prefix): a binary search whose steps move a base
    // pointer by a conditional move, not a branch, which a random location
    // would mispredict half the time.
    template <class Before>
    static size_t LowerBound(const Location* first, size_t count, Before before) {
        const Location* base = first;
        while (count > 1) {
            const size_t half = count / 2;
            base = before(base[half - 1]) ? base + half : base;
            count -= half;
        }
        return size_t(base - first) + size_t(count == 1 && before(*base));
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
    // A place in the set (block, position) where the next Erase or Insert
    // is likely to be: where Nth found its member, or where the last Erase
    // took place (kept on the same gap by later insertions). The growth
    // step erases the location it picked and then inserts some of its
    // neighbours: the east and west ones belong right there, since nothing
    // lies between them and the picked location in set order. A hint is
    // checked before use, and saves the two binary searches, whose branches
    // a random location mispredicts half the time. Written by the const
    // Nth (see there).
    mutable size_t hintBlock_ = 0, hintIndex_ = 0;
    void Hint(size_t b, size_t position) const {
        hintBlock_ = b;
        hintIndex_ = position;
    }
    // True when the location's place in set order is position `position` of
    // block b (which need not exist).
    bool BelongsAt(size_t b, size_t position, const Location& location) const {
        if (b >= blocks_.size()) return false;
        const std::vector<Location>& block = blocks_[b];
        const LocationLess less;
        return position <= block.size() && (b == 0 || !less(location, starts_[b])) &&
               (b + 1 == blocks_.size() || less(location, starts_[b + 1])) &&
               (position == 0 || less(block[position - 1], location)) &&
               (position == block.size() || !less(block[position], location));
    }
    size_t size_ = 0;
};
