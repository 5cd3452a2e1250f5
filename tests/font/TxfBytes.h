// Small TXF files made in memory for the font tests: a little-endian writer
// for hand-made fonts (SwapTxfByteOrder, shared with the TXF fuzz target,
// gives the big-endian file).
#pragma once
#include "TextureFont.h"
#include "TxfByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

struct TxfFields {
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxAscent = 0;
    int32_t maxDescent = 0;
    std::optional<int32_t> glyphCount;  // written instead of glyphs.size() when set
    std::vector<TextureFontGlyph> glyphs;
    std::vector<unsigned char> image;   // written as given
};

inline TxfFields Fields(int32_t format, int32_t width, int32_t height, int32_t maxAscent, int32_t maxDescent) {
    TxfFields fields;
    fields.format = format;
    fields.width = width;
    fields.height = height;
    fields.maxAscent = maxAscent;
    fields.maxDescent = maxDescent;
    return fields;
}

inline void PutLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline std::vector<unsigned char> BuildTxf(const TxfFields& fields) {
    std::vector<unsigned char> bytes = {0xFF, 't', 'x', 'f'};
    PutLittleEndian(bytes, 0x12345678, 4);
    for (int32_t field : {fields.format, fields.width, fields.height, fields.maxAscent, fields.maxDescent,
                          fields.glyphCount.value_or(int32_t(fields.glyphs.size()))})
        PutLittleEndian(bytes, uint32_t(field), 4);
    for (const TextureFontGlyph& g : fields.glyphs) {
        PutLittleEndian(bytes, g.code, 2);
        bytes.insert(bytes.end(), {g.width, g.height, uint8_t(g.xOffset), uint8_t(g.yOffset), uint8_t(g.advance), 0});
        PutLittleEndian(bytes, uint16_t(g.x), 2);
        PutLittleEndian(bytes, uint16_t(g.y), 2);
    }
    bytes.insert(bytes.end(), fields.image.begin(), fields.image.end());
    return bytes;
}

inline TextureFontGlyph Glyph(uint16_t code, uint8_t width, uint8_t height, int8_t xOffset, int8_t yOffset,
                              int8_t advance, int16_t x, int16_t y) {
    TextureFontGlyph glyph;
    glyph.code = code;
    glyph.width = width;
    glyph.height = height;
    glyph.xOffset = xOffset;
    glyph.yOffset = yOffset;
    glyph.advance = advance;
    glyph.x = x;
    glyph.y = y;
    return glyph;
}

// Loads bytes that the test expects to be a good font; fails the test (and
// gives an empty font) otherwise.
inline TextureFont LoadGood(const std::vector<unsigned char>& bytes) {
    TextureFontLoad load = LoadTextureFont(bytes.data(), bytes.size());
    EXPECT_TRUE(load.font.has_value()) << load.error;
    return load.font ? std::move(*load.font) : TextureFont{};
}
