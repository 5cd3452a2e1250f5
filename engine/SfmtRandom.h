// The process's random source: SFMT19937 behind QorRandomSource.
//
// A seeded run is reproducible only if the same calls consume the same draws
// from the engine, so which calls draw is part of the contract:
//   RandomBelow(n), n >= 2: one 32-bit draw, plus another for each rejected
//       draw (rejection happens with probability below n / 2^32); n above
//       INT32_MAX is treated as INT32_MAX.
//   RandomBelow(0): exactly one 32-bit draw.
//   RandomBelow(1), RandomBelow(n < 0): no draw.
//   Next32(): exactly one 32-bit draw.
//   SeedRandom: restarts the stream; CurrentSeed: no draw.
// Not thread-safe: callers share one instance under their own lock.
#pragma once
#include "RandomSource.h"
#include "Sfmt19937.h"

#include <cstdint>
#include <functional>
#include <vector>

class QorSfmtRandom : public QorRandomSource {
public:
    // Number of entropy words in a fresh seed vector.
    static constexpr int kFreshSeedWords = 4;

    // `entropy` supplies the words of fresh seed vectors; empty means
    // std::random_device. Seeds fresh.
    explicit QorSfmtRandom(std::function<uint32_t()> entropy = {});

    int32_t RandomBelow(int64_t n) override;
    void SeedRandom(uint32_t value, bool fresh) override;
    uint32_t CurrentSeed() const override;

    // Reseeds the engine from `key` (InitByArray); the current seed becomes
    // key[0] (0 for an empty key).
    void SeedWithVector(const std::vector<uint32_t>& key);

    // The next raw 32-bit output of the engine.
    uint32_t Next32();

private:
    std::function<uint32_t()> entropy_;
    QorSfmt19937 engine_;
    uint32_t seed_ = 0;
};
