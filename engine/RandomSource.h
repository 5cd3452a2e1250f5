// The process's random numbers, as the engine draws them.
#pragma once
#include <cstdint>

class QorRandomSource {
public:
    virtual ~QorRandomSource() = default;
    // Uniform in [0, n) for n >= 2; 0 for n == 1 and for negative n (no draw);
    // for n == 0 an unbounded non-negative 31-bit value.
    virtual int32_t RandomBelow(int64_t n) = 0;
    // fresh: a new seed vector from the entropy source; else the vector {value}.
    virtual void SeedRandom(uint32_t value, bool fresh) = 0;
    // The first word of the last seed vector.
    virtual uint32_t CurrentSeed() const = 0;
};
