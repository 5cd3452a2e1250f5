// Turns a TXF file into the same font in the other byte order: the marker,
// the six header fields, and each glyph's code and texture position have
// their bytes reversed; the one-byte fields and the image stay. Used by the
// TXF fuzz target and the font tests to check that both orders read alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// bytes must hold the whole header and glyph table (a file the reader took).
inline std::vector<unsigned char> SwapTxfByteOrder(std::vector<unsigned char> bytes) {
    const auto reverse = [&bytes](std::size_t at, std::size_t size) {
        for (std::size_t i = 0; i < size / 2; ++i) std::swap(bytes[at + i], bytes[at + size - 1 - i]);
    };
    // The marker 0x12345678 begins with 0x78 in a little-endian file.
    const bool littleEndian = bytes[4] == 0x78;
    uint32_t count = 0;
    for (std::size_t i = 0; i < 4; ++i) count |= uint32_t(bytes[littleEndian ? 28 + i : 31 - i]) << (8 * i);
    for (std::size_t at = 4; at < 32; at += 4) reverse(at, 4);
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        const std::size_t record = 32 + 12 * glyph;
        reverse(record, 2);
        reverse(record + 8, 2);
        reverse(record + 10, 2);
    }
    return bytes;
}
