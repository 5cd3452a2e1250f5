/*
 * Turns the bytes of a file into UTF-8 inside the caller's string. DecodeToUtf8 looks for a wide
 * byte-order mark first, then tests for UTF-8, and otherwise takes each byte as one character, so
 * bytes without such a mark always decode. The converting paths build a second string through
 * AppendUtf8 and move it over the input only at the end, which is why a failed conversion leaves
 * the input as it was.
 */
#include "TextDecoding.h"

#include <cstdint>

namespace {

// Nothing is checked here: the caller passes a code point up to 0x10FFFF that is no surrogate.
// 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Takes the most significant byte first in either byte order: the little-endian bytes 41 00 are
// read as 00, then 41, giving 0x41. The caller makes sure that `width` bytes are left at `at`.
uint32_t Unit(std::string_view b, size_t at, size_t width, bool big) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        const uint32_t byte = static_cast<unsigned char>(b[at + (big ? i : width - 1 - i)]);
        v = (v << 8) | byte;
    }
    return v;
}

// Decodes UTF-16 (width 2) or UTF-32 (width 4) after a byte-order mark of
// `skip` bytes.
bool DecodeWide(std::string_view b, size_t skip, size_t width, bool big, std::string& text) {
    // Only whole units from here on, so each Unit call in the loop stays inside b.
    if ((b.size() - skip) % width) return false;
    std::string out;
    out.reserve(b.size());
    for (size_t at = skip; at < b.size(); at += width) {
        uint32_t c = Unit(b, at, width, big);
        if (width == 2 && c >= 0xD800 && c < 0xDC00) {
            // Steps onto the low half here; the loop's own step then passes it.
            at += width;
            if (at >= b.size()) return false;
            const uint32_t low = Unit(b, at, width, big);
            if (low < 0xDC00 || low >= 0xE000) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            return false;
        }
        AppendUtf8(out, c);
    }
    // b views the bytes of text, so text may change only after the last unit was read.
    text = std::move(out);
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view b) {
    const size_t n = b.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time: tile set files are mostly ASCII.
        while (i + 8 <= n) {
            uint64_t word = 0;
            for (int k = 0; k < 8; ++k) word |= uint64_t(static_cast<unsigned char>(b[i + k])) << (8 * k);
            // A set high bit in any of the eight bytes means one that is not ASCII; the code below
            // then goes on from i byte by byte.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t least;
        uint32_t code;
        if ((c & 0xE0) == 0xC0) length = 2, least = 0x80, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) length = 3, least = 0x800, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) length = 4, least = 0x10000, code = c & 0x07;
        else return false;
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(b[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        // `least` turns away overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        i += length;
    }
    return true;
}

bool DecodeToUtf8(std::string& text) {
    const std::string_view b = text;
    auto starts = [&](std::string_view mark) { return b.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it must be tested first. The sv
    // suffix keeps the zero bytes in the marks.
    if (starts("\xFF\xFE\0\0"sv)) return DecodeWide(b, 4, 4, false, text);
    if (starts("\0\0\xFE\xFF"sv)) return DecodeWide(b, 4, 4, true, text);
    if (starts("\xFF\xFE"sv)) return DecodeWide(b, 2, 2, false, text);
    if (starts("\xFE\xFF"sv)) return DecodeWide(b, 2, 2, true, text);
    if (IsValidUtf8(b)) return true;
    std::string out;
    out.reserve(b.size() + b.size() / 8);
    // The byte E9 becomes C3 A9.
    for (char byte : b) AppendUtf8(out, static_cast<unsigned char>(byte));
    text = std::move(out);
    return true;
}
