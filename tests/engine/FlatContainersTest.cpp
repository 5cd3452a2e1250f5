// The step history's containers checked against the standard ones: the
// chunked vector across its small first chunk and its large chunks, and the
// flat location index through insertions, overwrites and erasures that
// shift probe runs back.
#include "CellChange.h"
#include "ChunkedVector.h"
#include "LocationIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A small deterministic generator (the tests must not depend on the engine's).
struct Lcg {
    uint64_t state;
    uint32_t Below(uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33) % n;
    }
};

QorCellChange Change(uint32_t i) { return QorCellChange{int32_t(i), -int32_t(i), 7, int32_t(i % 5) - 3, int32_t(i)}; }
bool Same(const QorCellChange& a, const QorCellChange& b) {
    return std::tie(a.x, a.y, a.z, a.oldValue, a.newValue) == std::tie(b.x, b.y, b.z, b.oldValue, b.newValue);
}

TEST(QorChunkedVectorTest, MatchesAVectorAcrossChunkBoundaries) {
    using Vector = QorChunkedVector<QorCellChange>;
    const size_t beyond = Vector::kFirst + Vector::kChunk + 100;  // into the second large chunk
    Vector chunked;
    std::vector<QorCellChange> plain;
    for (uint32_t i = 0; i < beyond; ++i) {
        chunked.push_back(Change(i));
        plain.push_back(Change(i));
    }
    // Inserting and erasing near the start shift everything across the boundaries.
    const QorCellChange extra[3] = {Change(900001), Change(900002), Change(900003)};
    chunked.insert(5, extra, 3);
    plain.insert(plain.begin() + 5, extra, extra + 3);
    chunked.erase(Vector::kFirst - 2, 4);
    plain.erase(plain.begin() + std::ptrdiff_t(Vector::kFirst - 2), plain.begin() + std::ptrdiff_t(Vector::kFirst + 2));
    ASSERT_EQ(chunked.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(Same(chunked[i], plain[i])) << i;

    // Truncating into the first chunk and growing again reuses what is kept.
    chunked.truncate(10);
    plain.resize(10);
    for (uint32_t i = 0; i < Vector::kFirst + 10; ++i) {
        chunked.push_back(Change(i + 7));
        plain.push_back(Change(i + 7));
    }
    ASSERT_EQ(chunked.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(Same(chunked[i], plain[i])) << i;

    chunked.reset();
    EXPECT_TRUE(chunked.empty());
    chunked.push_back(Change(3));
    EXPECT_TRUE(Same(chunked[0], Change(3)));
    chunked.clear();
    EXPECT_EQ(chunked.CapacityBytes(), 0u);
}

TEST(QorLocationIndexTest, MatchesAMapThroughInsertionsAndErasures) {
    QorLocationIndex index;
    std::map<std::tuple<int32_t, int32_t, int32_t>, uint32_t> reference;
    Lcg random{42};
    // A small box, so that keys collide, runs grow long and erasures shift them.
    auto location = [&] { return Location(int32_t(random.Below(60)) - 30, int32_t(random.Below(60)) - 30, 0); };
    for (int round = 0; round < 40000; ++round) {
        const Location at = location();
        const auto key = std::make_tuple(at.x, at.y, at.z);
        if (random.Below(3) == 0) {
            index.Erase(at);
            reference.erase(key);
        } else {
            const uint32_t value = random.Below(1u << 30);
            index.Set(at, value);
            reference[key] = value;
        }
        ASSERT_EQ(index.Size(), reference.size()) << round;
    }
    for (int x = -31; x <= 30; ++x)
        for (int y = -31; y <= 30; ++y) {
            uint32_t value = 0;
            auto it = reference.find(std::make_tuple(x, y, 0));
            ASSERT_EQ(index.Find(Location(x, y, 0), value), it != reference.end()) << x << "," << y;
            if (it != reference.end()) {
                EXPECT_EQ(value, it->second);
            }
        }
    index.Clear();
    uint32_t value = 0;
    EXPECT_FALSE(index.Find(Location(0, 0, 0), value));
    EXPECT_TRUE(index.Empty());
}

// A table past the size of a large block (more than 2^17 slots) keeps every key.
TEST(QorLocationIndexTest, LargeTablesKeepEveryKey) {
    QorLocationIndex index;
    const int side = 400;  // 160,000 keys: a table of 2^19 slots, 8 MB
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) index.Set(Location(x, y, 0), uint32_t(x + side * y));
    for (int y = 0; y < side; y += 2)
        for (int x = 0; x < side; ++x) index.Erase(Location(x, y, 0));
    EXPECT_EQ(index.Size(), size_t(side * side / 2));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint32_t value = 0;
            const bool found = index.Find(Location(x, y, 0), value);
            ASSERT_EQ(found, y % 2 == 1) << x << "," << y;
            if (found) {
                ASSERT_EQ(value, uint32_t(x + side * y));
            }
        }
}

}  // namespace
