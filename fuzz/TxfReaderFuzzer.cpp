// Fuzz target for the TXF texture font reader.
//
// Any input is read without reading past its end and either refused with
// one of the reader's three messages or read into a consistent font: one quad
// per glyph, an image of width x height texels, a lookup table that finds
// each code's last glyph. A font that was read reads the same from the file
// in the other byte order, and measuring a string agrees with its layout.
#include "TextureFont.h"
#include "TxfByteOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void TxfCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define TXF_CHECK(condition) \
    do {                     \
        if (!(condition)) TxfCheckFailed(#condition, __FILE__, __LINE__); \
    } while (0)

bool SameGlyph(const TextureFontGlyph& a, const TextureFontGlyph& b) {
    return a.code == b.code && a.width == b.width && a.height == b.height && a.xOffset == b.xOffset &&
           a.yOffset == b.yOffset && a.advance == b.advance && a.x == b.x && a.y == b.y;
}

// Quads are made of the same integers in both orders, so even their
// floating-point bits agree.
bool SameQuad(const TextureFontQuad& a, const TextureFontQuad& b) {
    return std::memcmp(a.texCoord, b.texCoord, sizeof a.texCoord) == 0 &&
           std::memcmp(a.vertex, b.vertex, sizeof a.vertex) == 0 && std::memcmp(&a.advance, &b.advance, sizeof a.advance) == 0;
}

void CheckFont(const TextureFont& font) {
    TXF_CHECK(font.textureId == 0);
    TXF_CHECK(font.width > 0 && font.height > 0);
    TXF_CHECK(font.image.size() == std::size_t(font.width) * std::size_t(font.height));
    TXF_CHECK(font.quads.size() == font.glyphs.size());
    TXF_CHECK(font.lookup.size() == std::size_t(font.codeRange));

    int lowest = 0x10000, highest = -1;
    std::vector<int> lastRecord(0x10000, -1);
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const TextureFontGlyph& g = font.glyphs[i];
        const TextureFontQuad& q = font.quads[i];
        lowest = std::min(lowest, int(g.code));
        highest = std::max(highest, int(g.code));
        lastRecord[g.code] = int(i);
        TXF_CHECK(q.vertex[0][0] == g.xOffset && q.vertex[0][1] == g.yOffset);
        TXF_CHECK(q.vertex[2][0] == g.xOffset + g.width && q.vertex[2][1] == g.yOffset + g.height);
        TXF_CHECK(q.advance == float(g.advance));
    }
    if (font.glyphs.empty()) {
        TXF_CHECK(font.codeRange == 0);
        return;
    }
    TXF_CHECK(font.firstCode == lowest && font.codeRange == highest - lowest + 1);
    // Each code of the range finds its last record, or nothing.
    for (int code = lowest; code <= highest; ++code)
        TXF_CHECK(font.lookup[std::size_t(code - lowest)] == lastRecord[std::size_t(code)]);
}

// Every character code once, then the input's first bytes as a label.
void CheckLayout(const TextureFont& font, const uint8_t* data, std::size_t size) {
    std::string text;
    for (int c = 0; c < 256; ++c) text += char(c);
    const std::vector<FontStringStep> steps = LayOutFontString(font, text.data(), text.size());
    TXF_CHECK(steps.size() == text.size());
    float x = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        TXF_CHECK(steps[i].quad == FindFontQuad(font, c));
        TXF_CHECK(std::memcmp(&steps[i].x, &x, sizeof x) == 0);
        x += steps[i].advance;
    }
    const FontStringSize metrics = FontStringMetrics(font, text.data(), text.size());
    TXF_CHECK(std::memcmp(&metrics.width, &x, sizeof x) == 0);
    TXF_CHECK(metrics.ascent == font.maxAscent && metrics.descent == font.maxDescent);

    const std::string label(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 32));
    const FaceLabelPlacement placement = PlaceFaceLabel(font, label);
    const float width = FontStringMetrics(font, label.data(), label.size()).width;
    TXF_CHECK(placement.drawn == (width > 0));
    if (placement.drawn) TXF_CHECK(placement.scale == 1.0f / width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TextureFontLoad load = LoadTextureFont(data, size);
    TXF_CHECK(load.error == TextureFontLastError());
    if (!load.font) {
        TXF_CHECK(load.error == "not a texture font file." || load.error == "premature end of file." ||
                  load.error == "out of memory.");
        return 0;
    }
    TXF_CHECK(load.error.empty());
    const TextureFont& font = *load.font;
    CheckFont(font);
    CheckLayout(font, data, size);

    const std::vector<unsigned char> swapped = SwapTxfByteOrder(std::vector<unsigned char>(data, data + size));
    const TextureFontLoad other = LoadTextureFont(swapped.data(), swapped.size());
    TXF_CHECK(other.font.has_value());
    TXF_CHECK(other.font->width == font.width && other.font->height == font.height);
    TXF_CHECK(other.font->maxAscent == font.maxAscent && other.font->maxDescent == font.maxDescent);
    TXF_CHECK(other.font->glyphs.size() == font.glyphs.size());
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        TXF_CHECK(SameGlyph(other.font->glyphs[i], font.glyphs[i]));
        TXF_CHECK(SameQuad(other.font->quads[i], font.quads[i]));
    }
    TXF_CHECK(other.font->firstCode == font.firstCode && other.font->lookup == font.lookup);
    TXF_CHECK(other.font->image == font.image);
    return 0;
}
