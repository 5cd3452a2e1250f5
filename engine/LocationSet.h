// An ordered set of locations (by z, then y, then x) that also finds its n-th
// element in O(log n): the growth step picks the r-th frontier location at
// random, and walking an ordinary ordered set to it would cost O(n) per step.
// Backed by libstdc++'s order-statistics red-black tree.
#pragma once
#include "Location.h"

#include <cstddef>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

class QorLocationSet {
    using Tree = __gnu_pbds::tree<Location, __gnu_pbds::null_type, LocationLess, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

public:
    using const_iterator = Tree::const_iterator;

    bool Insert(const Location& location) { return tree_.insert(location).second; }
    bool Erase(const Location& location) { return tree_.erase(location) != 0; }
    bool Contains(const Location& location) const { return tree_.find(location) != tree_.end(); }
    size_t Size() const { return tree_.size(); }
    bool Empty() const { return tree_.empty(); }
    void Clear() { tree_.clear(); }
    // The n-th location in set order; n must be below Size().
    const Location& Nth(size_t n) const { return *tree_.find_by_order(n); }

    const_iterator begin() const { return tree_.begin(); }
    const_iterator end() const { return tree_.end(); }

private:
    Tree tree_;
};
