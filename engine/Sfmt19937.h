// SFMT19937: the SIMD-oriented Fast Mersenne Twister of M. Saito and
// M. Matsumoto with Mersenne exponent 19937, producing 32-bit words.
//
// The generator is a linear recurrence over 128-bit words. Its state is
// N = 156 words of 128 bits, kept here as 624 uint32 values: word k occupies
// elements 4k..4k+3, least significant 32 bits first (the layout of the
// little-endian reference, so the output order matches its 32-bit outputs).
// One regeneration step replaces every 128-bit word w[i] by
//     w[i] ^ (w[i] << 8 bits, whole 128) ^ ((w[i+122] >> 11 per 32-bit lane) & MSK)
//          ^ (w[i-2] >> 8 bits, whole 128) ^ (w[i-1] << 18 per 32-bit lane),
// indices taken mod N with the already-updated words used for i-1 and i-2.
// Next32() hands out the 624 words of the state in order and regenerates the
// whole state when they are used up. After seeding, the period certification
// flips one bit if needed so the state lies on the cycle of length 2^19937-1.
//
// This is a plain scalar implementation: the 128-bit operations are done on
// four 32-bit lanes, so it is portable and needs no SIMD instructions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class QorSfmt19937 {
public:
    static constexpr int kMersenneExponent = 19937;
    // Number of 128-bit words and of 32-bit words in the state.
    static constexpr int kWords128 = kMersenneExponent / 128 + 1;
    static constexpr int kWords32 = kWords128 * 4;

    // Seeded with InitGenRand(5489) until seeded otherwise.
    QorSfmt19937();

    // Seeds from one 32-bit integer (the reference init_gen_rand).
    void InitGenRand(uint32_t seed);
    // Seeds from an array of 32-bit integers (the reference init_by_array).
    void InitByArray(const uint32_t* key, size_t length);

    // The next 32-bit output.
    uint32_t Next32();

private:
    void GenerateAll();
    void CertifyPeriod();

    std::array<uint32_t, kWords32> state_{};
    int index_ = kWords32;
};
