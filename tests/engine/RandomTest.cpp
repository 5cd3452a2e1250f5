#include "Sfmt19937.h"
#include "SfmtRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kReferencePath = QOR_SHARED_DIR "/testdata/sfmt/sfmt19937-32bit-outputs.txt";

// The numbers of each block of the reference file, keyed by the block's name
// (the header line with its trailing underscores removed).
std::map<std::string, std::vector<uint32_t>> ReadReferenceBlocks() {
    std::map<std::string, std::vector<uint32_t>> blocks;
    std::ifstream in(kReferencePath);
    std::string line;
    std::vector<uint32_t>* current = nullptr;
    while (std::getline(in, line)) {
        if (line.find("__") != std::string::npos) {
            std::string name = line.substr(0, line.find_last_not_of("_ \r") + 1);
            current = &blocks[name];
            continue;
        }
        if (current == nullptr) continue;
        std::istringstream words(line);
        unsigned long value = 0;
        while (words >> value) current->push_back(static_cast<uint32_t>(value));
    }
    return blocks;
}

class SfmtReferenceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { blocks_ = ReadReferenceBlocks(); }
    static std::map<std::string, std::vector<uint32_t>> blocks_;
};
std::map<std::string, std::vector<uint32_t>> SfmtReferenceTest::blocks_;

void ExpectStream(QorSfmt19937& engine, const std::vector<uint32_t>& expected) {
    ASSERT_EQ(expected.size(), 1000u) << "reference block incomplete in " << kReferencePath;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(engine.Next32(), expected[i]) << "output " << i;
    }
}

TEST_F(SfmtReferenceTest, InitGenRandMatchesReference) {
    QorSfmt19937 engine;
    engine.InitGenRand(1234);
    ExpectStream(engine, blocks_["init_gen_rand"]);
}

TEST_F(SfmtReferenceTest, InitByArrayMatchesReference) {
    const uint32_t key[] = {0x1234, 0x5678, 0x9abc, 0xdef0};
    QorSfmt19937 engine;
    engine.InitByArray(key, 4);
    ExpectStream(engine, blocks_["init_by_array"]);
}

TEST_F(SfmtReferenceTest, ReseedingRestartsTheStream) {
    // Seeding after outputs were drawn (mid-block and past a regeneration) must
    // discard the old position.
    QorSfmt19937 engine;
    engine.InitGenRand(99);
    for (int i = 0; i < 700; ++i) engine.Next32();
    engine.InitGenRand(1234);
    ExpectStream(engine, blocks_["init_gen_rand"]);
}

std::vector<uint32_t> Draw(QorSfmtRandom& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Next32());
    return out;
}

TEST(SfmtRandomTest, FixedSeedIsReproducible) {
    QorSfmtRandom random;
    random.SeedRandom(424242, false);
    EXPECT_EQ(random.CurrentSeed(), 424242u);
    const auto first = Draw(random, 1000);
    random.SeedRandom(424242, false);
    EXPECT_EQ(Draw(random, 1000), first);

    // The fixed seed is the one-word vector {value} fed to InitByArray.
    const uint32_t key[] = {424242};
    QorSfmt19937 engine;
    engine.InitByArray(key, 1);
    for (uint32_t value : first) ASSERT_EQ(value, engine.Next32());

    random.SeedRandom(424243, false);
    EXPECT_NE(Draw(random, 1000), first);
}

TEST(SfmtRandomTest, FreshSeedUsesEntropyVector) {
    uint32_t next = 1;
    QorSfmtRandom random([&next] { return next++ * 11; });  // 11, 22, 33, 44, then 55, ...
    EXPECT_EQ(random.CurrentSeed(), 11u);
    const uint32_t key[] = {11, 22, 33, 44};
    QorSfmt19937 engine;
    engine.InitByArray(key, 4);
    for (uint32_t value : Draw(random, 700)) ASSERT_EQ(value, engine.Next32());

    random.SeedRandom(7, true);  // the value is ignored when fresh
    EXPECT_EQ(random.CurrentSeed(), 55u);
}

TEST(SfmtRandomTest, FreshSeedsFromDeviceDiffer) {
    QorSfmtRandom a;
    QorSfmtRandom b;
    const auto streamA = Draw(a, 8);
    EXPECT_NE(streamA, Draw(b, 8));
    // A fresh vector holds more than its first word: reseeding with only the
    // reported seed gives a different stream.
    const uint32_t seed = a.CurrentSeed();
    a.SeedRandom(0, true);
    const auto fresh = Draw(a, 8);
    a.SeedRandom(a.CurrentSeed(), false);
    EXPECT_NE(Draw(a, 8), fresh);
    EXPECT_NE(seed, a.CurrentSeed());
}

// Two generators on the same seed; after `call` on the first, the streams
// must still agree, which shows the call drew nothing.
TEST(SfmtRandomTest, DegenerateBoundsReturnZeroWithoutDrawing) {
    for (int64_t n : {int64_t{1}, int64_t{-1}, int64_t{-2}, int64_t{INT32_MIN}, INT64_MIN}) {
        SCOPED_TRACE(n);
        QorSfmtRandom random;
        QorSfmtRandom twin;
        random.SeedRandom(5, false);
        twin.SeedRandom(5, false);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(random.RandomBelow(n), 0);
        EXPECT_EQ(Draw(random, 10), Draw(twin, 10));
    }
}

TEST(SfmtRandomTest, ZeroBoundGivesOneUnboundedDrawShiftedRight) {
    QorSfmtRandom random;
    QorSfmtRandom twin;
    random.SeedRandom(77, false);
    twin.SeedRandom(77, false);
    bool highHalfSeen = false;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = random.RandomBelow(0);
        ASSERT_EQ(static_cast<uint32_t>(value), twin.Next32() >> 1);
        highHalfSeen = highHalfSeen || value >= (1 << 30);
    }
    EXPECT_TRUE(highHalfSeen);
}

TEST(SfmtRandomTest, SmallBoundsAreInRangeAndEvenlySpread) {
    constexpr int kDraws = 70000;
    for (int64_t n : {2, 3, 7}) {
        SCOPED_TRACE(n);
        QorSfmtRandom random;
        random.SeedRandom(static_cast<uint32_t>(1000 + n), false);
        std::vector<int> counts(n, 0);
        for (int i = 0; i < kDraws; ++i) {
            const int32_t value = random.RandomBelow(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            ++counts[value];
        }
        const double expected = static_cast<double>(kDraws) / n;
        double chiSquare = 0;
        for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
        // At most 6 degrees of freedom: 30 is far out in the tail.
        EXPECT_LT(chiSquare, 30.0);
    }
}

TEST(SfmtRandomTest, LargeBoundsAreClampedToInt32Max) {
    for (int64_t n : {int64_t{INT32_MAX} + 1, int64_t{1} << 40, INT64_MAX}) {
        SCOPED_TRACE(n);
        QorSfmtRandom random;
        QorSfmtRandom twin;
        random.SeedRandom(9, false);
        twin.SeedRandom(9, false);
        for (int i = 0; i < 200; ++i) {
            const int32_t value = random.RandomBelow(n);
            ASSERT_GE(value, 0);
            ASSERT_EQ(value, twin.RandomBelow(INT32_MAX));
        }
    }
}

TEST(SfmtRandomTest, NoModuloBiasWhenTheRemainderIsHalfTheBound) {
    // For this n, 2^32 = 2n + r with r = n/2 + 1, so reducing draws modulo n
    // would give values below r three chances and the rest two: 60% of results
    // would fall below n/2. Rejection must keep that at 50%. (About a fifth of
    // the draws are rejected here, so the rejection loop runs.)
    constexpr int64_t n = 1717986918;
    constexpr int kDraws = 200000;
    QorSfmtRandom random;
    random.SeedRandom(31337, false);
    int below = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int32_t value = random.RandomBelow(n);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, n);
        below += value < n / 2;
    }
    EXPECT_NEAR(static_cast<double>(below) / kDraws, 0.5, 0.01);
}

}  // namespace
