#include "SfmtRandom.h"

#include <random>
#include <utility>

QorSfmtRandom::QorSfmtRandom(std::function<uint32_t()> entropy) : entropy_(std::move(entropy)) {
    SeedRandom(0, true);
}

void QorSfmtRandom::SeedWithVector(const std::vector<uint32_t>& key) {
    engine_.InitByArray(key.data(), key.size());
    seed_ = key.empty() ? 0U : key[0];
}

void QorSfmtRandom::SeedRandom(uint32_t value, bool fresh) {
    if (!fresh) {
        SeedWithVector({value});
        return;
    }
    std::vector<uint32_t> key(kFreshSeedWords);
    if (entropy_) {
        for (auto& word : key) word = entropy_();
    } else {
        // Fresh seeding is rare, so opening the device each time costs nothing.
        std::random_device device;
        for (auto& word : key) word = static_cast<uint32_t>(device());
    }
    SeedWithVector(key);
}

uint32_t QorSfmtRandom::CurrentSeed() const { return seed_; }

uint32_t QorSfmtRandom::Next32() { return engine_.Next32(); }

int32_t QorSfmtRandom::RandomBelow(int64_t n) {
    if (n == 0) return static_cast<int32_t>(engine_.Next32() >> 1);
    if (n < 2) return 0;
    const uint32_t range = n > INT32_MAX ? static_cast<uint32_t>(INT32_MAX) : static_cast<uint32_t>(n);
    // Lemire's multiply-and-reject: the high half of draw * range is uniform in
    // [0, range) once draws whose low half falls below 2^32 mod range are thrown away.
    uint64_t product = static_cast<uint64_t>(engine_.Next32()) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0U - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(engine_.Next32()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(product >> 32);
}
