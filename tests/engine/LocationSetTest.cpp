// The frontier and dead location sets: members, order (z, then y, then x),
// the n-th member and iteration, checked against std::set through fills and
// drains in many orders (which split, join and drop blocks in every place)
// and through long runs of random operations on sets of up to tens of
// thousands of members.
#include "LocationSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

static_assert(std::forward_iterator<QorLocationSet::const_iterator>);

using Reference = std::set<Location, LocationLess>;

std::string Text(const Location& at) {
    std::ostringstream out;
    out << "(" << at.x << "," << at.y << "," << at.z << ")";
    return out.str();
}

// Everything the set tells about its members agrees with the reference:
// size, emptiness, iteration in order, Nth for every n, Contains.
::testing::AssertionResult Matches(const QorLocationSet& set, const Reference& reference) {
    if (set.Size() != reference.size())
        return ::testing::AssertionFailure() << "size " << set.Size() << ", expected " << reference.size();
    if (set.Empty() != reference.empty()) return ::testing::AssertionFailure() << "Empty() is " << set.Empty();
    auto expected = reference.begin();
    size_t n = 0;
    for (auto it = set.begin(); it != set.end(); ++it, ++expected, ++n) {
        if (expected == reference.end()) return ::testing::AssertionFailure() << "iteration goes past the last member";
        if (!(*it == *expected))
            return ::testing::AssertionFailure() << "member " << n << " is " << Text(*it) << ", expected "
                                                 << Text(*expected);
        if (!(set.Nth(n) == *expected))
            return ::testing::AssertionFailure() << "Nth(" << n << ") is " << Text(set.Nth(n)) << ", expected "
                                                 << Text(*expected);
        if (!set.Contains(*expected)) return ::testing::AssertionFailure() << "does not contain " << Text(*expected);
    }
    if (expected != reference.end())
        return ::testing::AssertionFailure() << "iteration stops after " << n << " of " << reference.size();
    return ::testing::AssertionSuccess();
}

// A set and its reference, changed together; each change is checked for the
// same result and the same size, first and last member.
struct Mirror {
    QorLocationSet set;
    Reference reference;

    ::testing::AssertionResult Insert(const Location& at) {
        bool inserted = set.Insert(at);
        if (inserted != reference.insert(at).second)
            return ::testing::AssertionFailure() << "Insert" << Text(at) << " returned " << inserted;
        return Ends();
    }
    ::testing::AssertionResult Erase(const Location& at) {
        bool erased = set.Erase(at);
        if (erased != (reference.erase(at) != 0))
            return ::testing::AssertionFailure() << "Erase" << Text(at) << " returned " << erased;
        return Ends();
    }
    ::testing::AssertionResult Ends() const {
        if (set.Size() != reference.size())
            return ::testing::AssertionFailure() << "size " << set.Size() << ", expected " << reference.size();
        if (reference.empty()) return ::testing::AssertionSuccess();
        if (!(*set.begin() == *reference.begin()) || !(set.Nth(0) == *reference.begin()))
            return ::testing::AssertionFailure() << "first member " << Text(*set.begin()) << " / Nth(0) "
                                                 << Text(set.Nth(0)) << ", expected " << Text(*reference.begin());
        if (!(set.Nth(set.Size() - 1) == *reference.rbegin()))
            return ::testing::AssertionFailure() << "last member " << Text(set.Nth(set.Size() - 1)) << ", expected "
                                                 << Text(*reference.rbegin());
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult NthAgrees(size_t n) const {
        const Location& expected = *std::next(reference.begin(), std::ptrdiff_t(n));
        if (!(set.Nth(n) == expected))
            return ::testing::AssertionFailure() << "Nth(" << n << ") of " << set.Size() << " is " << Text(set.Nth(n))
                                                 << ", expected " << Text(expected);
        return ::testing::AssertionSuccess();
    }
};

TEST(LocationSet, EmptySetHasNoMembers) {
    QorLocationSet set;
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_TRUE(set.begin() == set.end());
    EXPECT_FALSE(set.Contains(Location(0, 0, 0)));
    EXPECT_FALSE(set.Erase(Location(0, 0, 0)));
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_TRUE(set.begin() == set.end());
}

TEST(LocationSet, InsertAndEraseTellWhetherTheSetChanged) {
    QorLocationSet set;
    EXPECT_TRUE(set.Insert(Location(1, 2, 0)));
    EXPECT_FALSE(set.Insert(Location(1, 2, 0)));
    EXPECT_TRUE(set.Insert(Location(2, 1, 0)));
    EXPECT_EQ(set.Size(), 2u);
    EXPECT_FALSE(set.Erase(Location(1, 2, 1)));
    EXPECT_TRUE(set.Contains(Location(1, 2, 0)));
    EXPECT_FALSE(set.Contains(Location(2, 1, 1)));
    EXPECT_TRUE(set.Erase(Location(1, 2, 0)));
    EXPECT_FALSE(set.Erase(Location(1, 2, 0)));
    EXPECT_FALSE(set.Contains(Location(1, 2, 0)));
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_TRUE(set.Erase(Location(2, 1, 0)));
    EXPECT_TRUE(set.Empty());
    EXPECT_TRUE(set.begin() == set.end());
    // Usable again after emptying by erasure.
    EXPECT_TRUE(set.Insert(Location(5, 5, 5)));
    EXPECT_EQ(set.Nth(0), Location(5, 5, 5));
}

TEST(LocationSet, OrdersByZThenYThenXAcrossTheWholeCoordinateRange) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    const std::vector<Location> inOrder = {
        Location(lo, lo, lo), Location(hi, lo, lo), Location(0, hi, lo), Location(hi, hi, -1),
        Location(lo, lo, 0),  Location(5, -3, 0),   Location(-7, 0, 0),  Location(-1, 1, 0),
        Location(0, 1, 0),    Location(1, 1, 0),    Location(lo, 2, 0),  Location(-2, -2, 1),
        Location(0, 0, hi),   Location(hi, hi, hi),
    };
    std::vector<Location> shuffled = inOrder;
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    QorLocationSet set;
    for (const Location& at : shuffled) set.Insert(at);
    EXPECT_EQ(std::vector<Location>(set.begin(), set.end()), inOrder);
    for (size_t n = 0; n < inOrder.size(); ++n) EXPECT_EQ(set.Nth(n), inOrder[n]) << "n = " << n;
}

TEST(LocationSet, ClearEmptiesALargeSetThatStaysUsable) {
    Mirror m;
    for (int k = 0; k < 5000; ++k) ASSERT_TRUE(m.Insert(Location(k % 71, k / 71, k % 3)));
    m.set.Clear();
    m.reference.clear();
    ASSERT_TRUE(Matches(m.set, m.reference));
    EXPECT_TRUE(m.set.begin() == m.set.end());
    EXPECT_FALSE(m.set.Contains(Location(0, 0, 0)));
    EXPECT_FALSE(m.set.Erase(Location(0, 0, 0)));
    for (int k = 300; k-- > 0;) ASSERT_TRUE(m.Insert(Location(k, -k, 0)));
    EXPECT_TRUE(Matches(m.set, m.reference));
}

// Orders of the indices 0 .. n-1 of locations that rise with the index, so
// that each order inserts or erases at one end, at both ends, or inside the
// blocks.
using OrderMaker = std::vector<int> (*)(int);

std::vector<int> Ascending(int n) {
    std::vector<int> order(size_t(n), 0);
    for (int k = 0; k < n; ++k) order[size_t(k)] = k;
    return order;
}
std::vector<int> Descending(int n) {
    std::vector<int> order = Ascending(n);
    std::reverse(order.begin(), order.end());
    return order;
}
std::vector<int> OutsideIn(int n) {
    std::vector<int> order;
    for (int lo = 0, hi = n - 1; lo <= hi; ++lo, --hi) {
        order.push_back(lo);
        if (lo != hi) order.push_back(hi);
    }
    return order;
}
std::vector<int> EvensThenOdds(int n) {
    std::vector<int> order;
    for (int k = 0; k < n; k += 2) order.push_back(k);
    for (int k = 1; k < n; k += 2) order.push_back(k);
    return order;
}
std::vector<int> Shuffled(int n) {
    std::vector<int> order = Ascending(n);
    std::mt19937 rng{uint32_t(n)};
    std::shuffle(order.begin(), order.end(), rng);
    return order;
}

struct NamedOrder {
    const char* name;
    OrderMaker make;
};
const NamedOrder kOrders[] = {{"ascending", Ascending},
                              {"descending", Descending},
                              {"outside in", OutsideIn},
                              {"evens then odds", EvensThenOdds},
                              {"shuffled", Shuffled}};

TEST(LocationSet, FillsAndDrainsInEveryOrderMatchAnOrderedSet) {
    // Enough members for a dozen blocks or more; every change is followed by
    // a full comparison, so each split, join and drop is seen as it happens.
    constexpr int kCount = 700;
    auto at = [](int k) { return Location(k % 10 - 5, (k / 10) % 10, k / 100 - 3); };
    for (const NamedOrder& fill : kOrders) {
        for (const NamedOrder& drain : kOrders) {
            SCOPED_TRACE(std::string("fill ") + fill.name + ", drain " + drain.name);
            Mirror m;
            for (int k : fill.make(kCount)) {
                ASSERT_TRUE(m.Insert(at(k)));
                ASSERT_TRUE(Matches(m.set, m.reference)) << "after inserting " << k;
            }
            for (int k : drain.make(kCount)) {
                ASSERT_TRUE(m.Erase(at(k)));
                ASSERT_TRUE(Matches(m.set, m.reference)) << "after erasing " << k;
            }
            EXPECT_TRUE(m.set.Empty());
        }
    }
}

class LocationSetRandom : public ::testing::Test {
protected:
    Mirror m;
    std::mt19937 rng{20240611};
    long op = 0;

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    Location InBox() { return Location(Uniform(-100, 99), Uniform(-40, 39), Uniform(-1, 1)); }

    // One insertion (with the given chance) or erasure of the location, then
    // a membership probe, a random Nth now and then, and a full comparison
    // every few thousand operations.
    void Step(const Location& at, bool insert) {
        ++op;
        if (insert) {
            ASSERT_TRUE(m.Insert(at)) << "op " << op;
        } else {
            ASSERT_TRUE(m.Erase(at)) << "op " << op;
        }
        const Location probe = InBox();
        ASSERT_EQ(m.set.Contains(probe), m.reference.count(probe) != 0) << Text(probe) << " at op " << op;
        if (op % 16 == 0 && !m.reference.empty()) {
            ASSERT_TRUE(m.NthAgrees(size_t(Uniform(0, int(m.reference.size()) - 1)))) << "op " << op;
        }
        if (op % 5000 == 0) {
            ASSERT_TRUE(Matches(m.set, m.reference)) << "op " << op;
        }
    }
};

TEST_F(LocationSetRandom, LongRunsMatchAnOrderedSet) {
    // Grow to tens of thousands of members in a box of 48,000 cells.
    for (int i = 0; i < 35000; ++i) ASSERT_NO_FATAL_FAILURE(Step(InBox(), Uniform(0, 99) < 85));
    ASSERT_GT(m.reference.size(), 20000u);
    ASSERT_TRUE(Matches(m.set, m.reference));

    // Churn at that size.
    for (int i = 0; i < 15000; ++i) ASSERT_NO_FATAL_FAILURE(Step(InBox(), Uniform(0, 1) == 0));
    ASSERT_TRUE(Matches(m.set, m.reference));

    // Drain: erase every cell of the box, in random order, down to nothing.
    std::vector<Location> cells;
    for (int z = -1; z <= 1; ++z)
        for (int y = -40; y < 40; ++y)
            for (int x = -100; x < 100; ++x) cells.emplace_back(x, y, z);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (const Location& at : cells) ASSERT_NO_FATAL_FAILURE(Step(at, false));
    ASSERT_TRUE(Matches(m.set, m.reference));
    EXPECT_TRUE(m.set.Empty());
}

TEST_F(LocationSetRandom, AMovingBandLikeAGrowingFrontierMatchesAnOrderedSet) {
    // Locations enter ahead of a band moving up in y and leave behind it, as
    // a frontier does while an assembly grows: blocks split at the front
    // and empty out at the back.
    // About 30 members a row and 40 rows: a thousand members in a few dozen
    // blocks.
    for (int row = 0; row < 400; ++row) {
        for (int k = 0; k < 32; ++k) ASSERT_NO_FATAL_FAILURE(Step(Location(Uniform(-300, 300), row, 0), true));
        if (row < 40) continue;
        std::vector<Location> leaving(m.reference.lower_bound(Location(-301, row - 40, 0)),
                                      m.reference.lower_bound(Location(-301, row - 39, 0)));
        std::shuffle(leaving.begin(), leaving.end(), rng);
        for (const Location& at : leaving) ASSERT_NO_FATAL_FAILURE(Step(at, false));
        ASSERT_NO_FATAL_FAILURE(Step(Location(301, row - 40, 0), false));  // never a member
    }
    ASSERT_GT(m.reference.size(), 1000u);
    ASSERT_LT(m.reference.size(), 1300u);
    ASSERT_TRUE(Matches(m.set, m.reference));
    ASSERT_FALSE(m.set.Empty());
}

}  // namespace

namespace {

TEST_F(LocationSetRandom, ErasingWhatNthFoundAndInsertingItsNeighboursMatchesAnOrderedSet) {
    // The growth step's pattern: pick the n-th member, erase it, insert its
    // four neighbours (the east and west ones belong right where it was,
    // the others elsewhere, sometimes in another block or at a block's
    // end). Each erase and insert takes the place the set remembered when
    // it fits, so a place taken wrongly would break the order here. The
    // operations go to the set directly: the mirror's checks call Nth,
    // which would move the remembered place.
    auto insert = [&](const Location& n) {
        ASSERT_EQ(m.set.Insert(n), m.reference.insert(n).second) << "Insert" << Text(n) << " at " << op;
    };
    for (int x = 0; x < 200; x += 3) ASSERT_NO_FATAL_FAILURE(insert(Location(x, 0, 0)));
    for (op = 1; op <= 30000; ++op) {
        const Location at = m.set.Nth(size_t(Uniform(0, int(m.set.Size()) - 1)));
        ASSERT_TRUE(m.set.Erase(at)) << Text(at) << " at " << op;
        m.reference.erase(at);
        for (const Location& n : {Location(at.x, at.y + 1, 0), Location(at.x + 1, at.y, 0),
                                  Location(at.x, at.y - 1, 0), Location(at.x - 1, at.y, 0)})
            if (Uniform(0, 99) < 55) {
                ASSERT_NO_FATAL_FAILURE(insert(n));
            }
        ASSERT_FALSE(m.set.Erase(at)) << "erased twice: " << Text(at);
        if (m.set.Empty()) {
            ASSERT_NO_FATAL_FAILURE(insert(at));
        }
        if (op % 1000 == 0) {
            ASSERT_TRUE(Matches(m.set, m.reference)) << "op " << op;
        }
    }
    ASSERT_GT(m.reference.size(), 200u);
    ASSERT_TRUE(Matches(m.set, m.reference));
}

}  // namespace
