// Reading TXF fonts: the built-in font, both byte orders, both image formats,
// and refusal of damaged files with the right message.
#include "BuiltInFont.h"
#include "TextureFont.h"
#include "TxfBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> BuiltInBytes() {
    return std::vector<unsigned char>(QorBuiltInFont(), QorBuiltInFont() + QorBuiltInFontSize());
}

const std::string kNotFont = "not a texture font file.";
const std::string kShort = "premature end of file.";
const std::string kNoMemory = "out of memory.";

TEST(BuiltInFont, IsTheCommittedFileAndLoads) {
    std::ifstream in(QOR_FONT_FILE, std::ios::binary);
    ASSERT_TRUE(in) << QOR_FONT_FILE;
    const std::vector<unsigned char> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(BuiltInBytes(), committed);
    ASSERT_EQ(QorBuiltInFontSize(), 9352u);

    const TextureFont font = LoadGood(BuiltInBytes());
    EXPECT_EQ(font.glyphs.size(), 94u);
    EXPECT_EQ(font.quads.size(), 94u);
    EXPECT_EQ(font.width, 256);
    EXPECT_EQ(font.height, 256);
    EXPECT_EQ(font.maxAscent, 16);
    EXPECT_EQ(font.maxDescent, 4);
    EXPECT_EQ(font.firstCode, 33);
    EXPECT_EQ(font.codeRange, 94);
    EXPECT_EQ(font.textureId, 0u);
    EXPECT_EQ(font.image.size(), 256u * 256u);
    EXPECT_NE(FindFontQuad(font, 'A'), nullptr);
    EXPECT_EQ(FindFontQuad(font, ' '), nullptr);
    for (int code = 33; code <= 126; ++code) EXPECT_NE(FindFontQuad(font, static_cast<unsigned char>(code)), nullptr);
    EXPECT_TRUE(TextureFontLastError().empty());
}

// Each glyph's box is the tight box of its ink: texels are set on all four
// edges of the box and nowhere outside the boxes, it stays within the font's
// ascent and descent, and its advance moves the pen. This holds only when the
// bits are expanded in the right order (leftmost texel in the lowest bit) and
// rows are read from the bottom of the texture.
TEST(BuiltInFont, GlyphBoxesHoldExactlyTheInk) {
    const TextureFont font = LoadGood(BuiltInBytes());
    ASSERT_EQ(font.image.size(), 256u * 256u);
    const auto set = [&font](int x, int y) { return font.image[std::size_t(y * font.width + x)] != 0; };
    std::vector<bool> inBox(font.image.size(), false);
    for (const TextureFontGlyph& g : font.glyphs) {
        SCOPED_TRACE(std::string("glyph ") + char(g.code));
        ASSERT_GT(g.width, 0);
        ASSERT_GT(g.height, 0);
        ASSERT_GE(g.x, 0);
        ASSERT_GE(g.y, 0);
        ASSERT_LE(g.x + g.width, font.width);
        ASSERT_LE(g.y + g.height, font.height);
        EXPECT_GE(g.yOffset, -font.maxDescent);
        EXPECT_LE(g.yOffset + g.height, font.maxAscent);
        EXPECT_GT(g.advance, 0);
        bool left = false, right = false, bottom = false, top = false;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) {
                inBox[std::size_t(y * font.width + x)] = true;
                if (!set(x, y)) continue;
                left |= x == g.x;
                right |= x == g.x + g.width - 1;
                bottom |= y == g.y;
                top |= y == g.y + g.height - 1;
            }
        }
        EXPECT_TRUE(left && right && bottom && top);
    }
    for (std::size_t i = 0; i < font.image.size(); ++i) {
        ASSERT_TRUE(font.image[i] == 0 || font.image[i] == 255);
        if (!inBox[i]) {
            ASSERT_EQ(font.image[i], 0) << "ink outside every glyph at texel " << i;
        }
    }
    // Descenders reach below the baseline, capitals sit on it.
    const auto glyphOf = [&font](char c) { return font.glyphs[std::size_t(c - font.firstCode)]; };
    EXPECT_LT(glyphOf('g').yOffset, 0);
    EXPECT_EQ(glyphOf('A').yOffset, 0);
    EXPECT_GT(glyphOf('W').advance, glyphOf('i').advance);
}

TEST(TextureFontByteOrder, BigEndianFileLoadsToTheSameFont) {
    const TextureFont little = LoadGood(BuiltInBytes());
    const std::vector<unsigned char> swapped = SwapTxfByteOrder(BuiltInBytes());
    ASSERT_NE(swapped, BuiltInBytes());
    const TextureFont big = LoadGood(swapped);

    ASSERT_EQ(big.glyphs.size(), little.glyphs.size());
    for (std::size_t i = 0; i < little.glyphs.size(); ++i) {
        const TextureFontGlyph& a = little.glyphs[i];
        const TextureFontGlyph& b = big.glyphs[i];
        EXPECT_EQ(b.code, a.code);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        EXPECT_EQ(b.xOffset, a.xOffset);
        EXPECT_EQ(b.yOffset, a.yOffset);
        EXPECT_EQ(b.advance, a.advance);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(big.quads[i].texCoord[corner][0], little.quads[i].texCoord[corner][0]);
            EXPECT_EQ(big.quads[i].texCoord[corner][1], little.quads[i].texCoord[corner][1]);
            EXPECT_EQ(big.quads[i].vertex[corner][0], little.quads[i].vertex[corner][0]);
            EXPECT_EQ(big.quads[i].vertex[corner][1], little.quads[i].vertex[corner][1]);
        }
        EXPECT_EQ(big.quads[i].advance, little.quads[i].advance);
    }
    EXPECT_EQ(big.width, 256);
    EXPECT_EQ(big.height, 256);
    EXPECT_EQ(big.maxAscent, 16);
    EXPECT_EQ(big.maxDescent, 4);
    EXPECT_EQ(big.firstCode, little.firstCode);
    EXPECT_EQ(big.lookup, little.lookup);
    EXPECT_EQ(big.image, little.image);
}

// A 10 x 2 texture: rows of two bytes, the last six bits of each row unused.
TEST(TextureFontImage, OneBitFormatSetsTexelsFromTheLowestBit) {
    TxfFields fields = Fields(1, 10, 2, 2, 0);
    fields.glyphs = {Glyph('x', 10, 2, 0, 0, 10, 0, 0)};
    fields.image = {0b00000101, 0b00000010,   // row 0: texels 0, 2 and 9
                  0b10000000, 0b11111100};  // row 1: texel 7; the set bits past texel 9 are padding
    const TextureFont font = LoadGood(BuildTxf(fields));
    const std::vector<unsigned char> expected = {255, 0, 255, 0, 0, 0, 0, 0,   0, 255,
                                                 0,   0, 0,   0, 0, 0, 0, 255, 0, 0};
    EXPECT_EQ(font.image, expected);
}

TEST(TextureFontImage, ByteFormatKeepsEveryByte) {
    TxfFields fields = Fields(0, 3, 2, 2, 0);
    fields.glyphs = {Glyph('x', 3, 2, 0, 0, 3, 0, 0)};
    fields.image = {0, 7, 128, 255, 1, 64};
    EXPECT_EQ(LoadGood(BuildTxf(fields)).image, fields.image);
}

// A small good font, 4 x 2 texels in byte format with two glyphs, that the
// damaged cases below start from: 32 bytes of header, 24 of glyphs, 8 of image.
std::vector<unsigned char> SmallFont() {
    TxfFields fields = Fields(0, 4, 2, 2, 0);
    fields.glyphs = {Glyph('A', 2, 2, 0, 0, 3, 0, 0), Glyph('B', 2, 2, 0, 0, 3, 2, 0)};
    fields.image = {255, 0, 255, 0, 0, 255, 0, 255};
    return BuildTxf(fields);
}

std::vector<unsigned char> WithField(std::vector<unsigned char> bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

std::vector<unsigned char> Prefix(const std::vector<unsigned char>& bytes, std::size_t length) {
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
}

TEST(TextureFontDamage, RefusedWithTheRightMessage) {
    const std::vector<unsigned char> good = SmallFont();
    ASSERT_EQ(good.size(), 64u);
    LoadGood(good);
    std::vector<unsigned char> badMagic = good;
    badMagic[1] = 'T';
    TxfFields hugeTexture = Fields(0, 0x40000000, 0x40000000, 2, 0);
    TxfFields hugeBitmap = Fields(1, 0x7FFFFFFF, 0x7FFFFFFF, 2, 0);

    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const std::string& message;
    } cases[] = {
        {"empty", {}, kNotFont},
        {"short magic", Prefix(good, 3), kNotFont},
        {"wrong magic", badMagic, kNotFont},
        {"short marker", Prefix(good, 6), kNotFont},
        {"wrong marker", WithField(good, 4, 0x12345679), kNotFont},
        {"marker with half its bytes swapped", WithField(good, 4, 0x56781234), kNotFont},
        {"unknown format", WithField(good, 8, 2), kNotFont},
        {"no format", Prefix(good, 8), kShort},
        {"header cut in the width", Prefix(good, 14), kShort},
        {"header cut in the glyph count", Prefix(good, 31), kShort},
        {"glyph table cut", Prefix(good, 32 + 12 + 5), kShort},
        {"glyph table missing", Prefix(good, 32), kShort},
        {"image cut", Prefix(good, 63), kShort},
        {"big-endian header cut", Prefix(SwapTxfByteOrder(good), 20), kShort},
        {"big-endian image cut", Prefix(SwapTxfByteOrder(good), 60), kShort},
        {"glyph count beyond the buffer", WithField(good, 28, 0x7FFFFFFF), kShort},
        {"texture larger than the buffer", BuildTxf(hugeTexture), kShort},
        {"bitmap larger than the buffer", BuildTxf(hugeBitmap), kShort},
        {"negative glyph count", WithField(good, 28, 0xFFFFFFFF), kNoMemory},
        {"negative width", WithField(good, 12, uint32_t(-4)), kNoMemory},
        {"negative height", WithField(good, 16, 0x80000000), kNoMemory},
        {"no texels", WithField(good, 12, 0), kNoMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextureFontLoad load = LoadTextureFont(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(load.font.has_value());
        EXPECT_EQ(load.error, c.message);
        EXPECT_EQ(TextureFontLastError(), c.message);
    }
    // A later good load clears the last error.
    LoadGood(good);
    EXPECT_TRUE(TextureFontLastError().empty());
}

// Every proper prefix of the built-in font is refused, and the reader stops
// at the end of the prefix (AddressSanitizer sees each prefix as its own
// allocation).
TEST(TextureFontDamage, EveryTruncationOfTheBuiltInFontIsRefused) {
    const std::vector<unsigned char> whole = BuiltInBytes();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<unsigned char> prefix = Prefix(whole, length);
        const TextureFontLoad load = LoadTextureFont(prefix.data(), prefix.size());
        ASSERT_FALSE(load.font.has_value()) << length;
        ASSERT_EQ(load.error, length < 8 ? kNotFont : kShort) << length;
    }
}

TEST(TextureFontDamage, NullBufferIsNotAFont) {
    EXPECT_EQ(LoadTextureFont(nullptr, 100).error, kNotFont);
}

}  // namespace
