// Scalar SFMT19937 (see Sfmt19937.h for the algorithm and the state layout).
#include "Sfmt19937.h"

namespace {

constexpr int kPos1 = 122;  // offset of the second recurrence term, in 128-bit words
constexpr int kSl1 = 18;    // left shift per 32-bit lane
constexpr int kSl2 = 1;     // left shift of the whole 128-bit word, in bytes
constexpr int kSr1 = 11;    // right shift per 32-bit lane
constexpr int kSr2 = 1;     // right shift of the whole 128-bit word, in bytes
constexpr uint32_t kMask[4] = {0xdfffffefU, 0xddfecb7fU, 0xbffaffffU, 0xbffffff6U};
constexpr uint32_t kParity[4] = {0x00000001U, 0x00000000U, 0x00000000U, 0x13c9e684U};

struct Word128 {
    uint32_t u[4];
};

// The 128-bit word shifted left by `bytes` bytes as one integer.
Word128 ShiftLeft128(const uint32_t* in, int bytes) {
    const uint64_t high = (static_cast<uint64_t>(in[3]) << 32) | in[2];
    const uint64_t low = (static_cast<uint64_t>(in[1]) << 32) | in[0];
    const int bits = bytes * 8;
    const uint64_t outHigh = (high << bits) | (low >> (64 - bits));
    const uint64_t outLow = low << bits;
    return {{static_cast<uint32_t>(outLow), static_cast<uint32_t>(outLow >> 32),
             static_cast<uint32_t>(outHigh), static_cast<uint32_t>(outHigh >> 32)}};
}

// The 128-bit word shifted right by `bytes` bytes as one integer.
Word128 ShiftRight128(const uint32_t* in, int bytes) {
    const uint64_t high = (static_cast<uint64_t>(in[3]) << 32) | in[2];
    const uint64_t low = (static_cast<uint64_t>(in[1]) << 32) | in[0];
    const int bits = bytes * 8;
    const uint64_t outLow = (low >> bits) | (high << (64 - bits));
    const uint64_t outHigh = high >> bits;
    return {{static_cast<uint32_t>(outLow), static_cast<uint32_t>(outLow >> 32),
             static_cast<uint32_t>(outHigh), static_cast<uint32_t>(outHigh >> 32)}};
}

// r = a ^ (a << SL2) ^ ((b >> SR1) & MSK) ^ (c >> SR2) ^ (d << SL1).
// r may alias a; c and d are the two most recently produced words.
void Recursion(uint32_t* r, const uint32_t* a, const uint32_t* b, const uint32_t* c,
               const uint32_t* d) {
    const Word128 x = ShiftLeft128(a, kSl2);
    const Word128 y = ShiftRight128(c, kSr2);
    for (int lane = 0; lane < 4; ++lane) {
        r[lane] = a[lane] ^ x.u[lane] ^ ((b[lane] >> kSr1) & kMask[lane]) ^ y.u[lane] ^
                  (d[lane] << kSl1);
    }
}

uint32_t MixForSum(uint32_t x) { return (x ^ (x >> 27)) * 1664525U; }
uint32_t MixForXor(uint32_t x) { return (x ^ (x >> 27)) * 1566083941U; }

}  // namespace

QorSfmt19937::QorSfmt19937() { InitGenRand(5489U); }

void QorSfmt19937::GenerateAll() {
    uint32_t* w = state_.data();
    auto word = [w](int i) { return w + 4 * i; };
    const uint32_t* r1 = word(kWords128 - 2);
    const uint32_t* r2 = word(kWords128 - 1);
    for (int i = 0; i < kWords128; ++i) {
        const int partner = i < kWords128 - kPos1 ? i + kPos1 : i + kPos1 - kWords128;
        Recursion(word(i), word(i), word(partner), r1, r2);
        r1 = r2;
        r2 = word(i);
    }
}

void QorSfmt19937::CertifyPeriod() {
    uint32_t inner = 0;
    for (int i = 0; i < 4; ++i) inner ^= state_[i] & kParity[i];
    for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
    if (inner & 1U) return;
    // Parity is even: flip the lowest bit set in the parity vector.
    for (int i = 0; i < 4; ++i) {
        for (int bit = 0; bit < 32; ++bit) {
            const uint32_t work = 1U << bit;
            if (work & kParity[i]) {
                state_[i] ^= work;
                return;
            }
        }
    }
}

void QorSfmt19937::InitGenRand(uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kWords32; ++i) {
        const uint32_t prev = state_[i - 1];
        state_[i] = 1812433253U * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
    }
    index_ = kWords32;
    CertifyPeriod();
}

void QorSfmt19937::InitByArray(const uint32_t* key, size_t length) {
    constexpr int size = kWords32;
    constexpr int lag = size >= 623 ? 11 : size >= 68 ? 7 : size >= 39 ? 5 : 3;
    constexpr int mid = (size - lag) / 2;
    auto& s = state_;
    s.fill(0x8b8b8b8bU);

    const size_t count = length + 1 > static_cast<size_t>(size) ? length + 1 : size;
    uint32_t r = MixForSum(s[0] ^ s[mid] ^ s[size - 1]);
    s[mid] += r;
    r += static_cast<uint32_t>(length);
    s[mid + lag] += r;
    s[0] = r;

    // Mix the key in, then run on until every word has been touched.
    int i = 1;
    for (size_t j = 0; j + 1 < count; ++j) {
        r = MixForSum(s[i] ^ s[(i + mid) % size] ^ s[(i + size - 1) % size]);
        s[(i + mid) % size] += r;
        r += (j < length ? key[j] : 0U) + static_cast<uint32_t>(i);
        s[(i + mid + lag) % size] += r;
        s[i] = r;
        i = (i + 1) % size;
    }
    for (int j = 0; j < size; ++j) {
        r = MixForXor(s[i] + s[(i + mid) % size] + s[(i + size - 1) % size]);
        s[(i + mid) % size] ^= r;
        r -= static_cast<uint32_t>(i);
        s[(i + mid + lag) % size] ^= r;
        s[i] = r;
        i = (i + 1) % size;
    }
    index_ = kWords32;
    CertifyPeriod();
}

uint32_t QorSfmt19937::Next32() {
    if (index_ >= kWords32) {
        GenerateAll();
        index_ = 0;
    }
    return state_[index_++];
}
