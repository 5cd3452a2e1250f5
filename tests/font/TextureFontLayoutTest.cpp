// Quads, glyph lookup, string metrics and layout, and the placement of a
// label on a cube face.
#include "BuiltInFont.h"
#include "TextureFont.h"
#include "TxfBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A font of the given glyphs in a 16 x 32 byte texture (all texels clear).
TextureFont FontOf(std::vector<TextureFontGlyph> glyphs, int32_t ascent = 12, int32_t descent = 3) {
    TxfFields fields = Fields(0, 16, 32, ascent, descent);
    fields.glyphs = std::move(glyphs);
    fields.image.assign(16 * 32, 0);
    return LoadGood(BuildTxf(fields));
}

TextureFont BuiltIn() {
    TextureFontLoad load = LoadTextureFont(QorBuiltInFont(), QorBuiltInFontSize());
    EXPECT_TRUE(load.font.has_value()) << load.error;
    return load.font ? std::move(*load.font) : TextureFont{};
}

// Texture position (3, 5), size 4 x 6, offsets (-1, -2), in 16 x 32 texels:
// texture coordinates step by whole texels plus half a texel (1/32 across,
// 1/64 up), vertices counter-clockwise from the lower left.
TEST(TextureFontQuads, CornersFollowTheGlyphRecord) {
    const TextureFont font = FontOf({Glyph('q', 4, 6, -1, -2, 7, 3, 5)});
    const TextureFontQuad* quad = FindFontQuad(font, 'q');
    ASSERT_NE(quad, nullptr);
    const float texCoords[4][2] = {{0.21875f, 0.171875f}, {0.46875f, 0.171875f},
                                   {0.46875f, 0.359375f}, {0.21875f, 0.359375f}};
    const int vertices[4][2] = {{-1, -2}, {3, -2}, {3, 4}, {-1, 4}};
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        EXPECT_FLOAT_EQ(quad->texCoord[corner][0], texCoords[corner][0]);
        EXPECT_FLOAT_EQ(quad->texCoord[corner][1], texCoords[corner][1]);
        EXPECT_EQ(quad->vertex[corner][0], vertices[corner][0]);
        EXPECT_EQ(quad->vertex[corner][1], vertices[corner][1]);
    }
    EXPECT_EQ(quad->advance, 7.0f);
}

TEST(TextureFontLookup, LettersFallBackToTheOtherCase) {
    const TextureFont upper = FontOf({Glyph('A', 1, 1, 0, 0, 5, 0, 0), Glyph('B', 1, 1, 0, 0, 6, 2, 0)});
    const std::vector<FontStringStep> steps = LayOutFontString(upper, "ab", 2);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].quad, FindFontQuad(upper, 'A'));
    EXPECT_EQ(steps[1].quad, FindFontQuad(upper, 'B'));
    EXPECT_NE(steps[0].quad, nullptr);
    EXPECT_NE(steps[0].quad, steps[1].quad);
    EXPECT_EQ(steps[1].x, 5.0f);

    const TextureFont lower = FontOf({Glyph('a', 1, 1, 0, 0, 5, 0, 0)});
    EXPECT_EQ(FindFontQuad(lower, 'A'), FindFontQuad(lower, 'a'));
    EXPECT_NE(FindFontQuad(lower, 'A'), nullptr);
}

TEST(TextureFontLookup, AbsentCodesHaveNoQuad) {
    // 'B' lies inside the range 'A'..'{' without a glyph; '[' and '{' are
    // not letters, so neither stands in for the other.
    const TextureFont font = FontOf({Glyph('A', 1, 1, 0, 0, 5, 0, 0), Glyph('{', 1, 1, 0, 0, 5, 2, 0)});
    EXPECT_EQ(font.firstCode, 'A');
    EXPECT_EQ(font.codeRange, '{' - 'A' + 1);
    EXPECT_EQ(FindFontQuad(font, 'B'), nullptr);
    EXPECT_EQ(FindFontQuad(font, 'b'), nullptr);
    EXPECT_EQ(FindFontQuad(font, '['), nullptr);
    EXPECT_NE(FindFontQuad(font, '{'), nullptr);
    EXPECT_EQ(FindFontQuad(font, '@'), nullptr);   // below the range
    EXPECT_EQ(FindFontQuad(font, 0xE9), nullptr);  // above it
    EXPECT_EQ(FindFontQuad(TextureFont{}, 'A'), nullptr);
}

TEST(TextureFontLookup, ACodeListedTwiceKeepsItsLastRecord) {
    const TextureFont font = FontOf({Glyph('A', 1, 1, 0, 0, 5, 0, 0), Glyph('A', 1, 1, 0, 0, 9, 2, 0)});
    ASSERT_NE(FindFontQuad(font, 'A'), nullptr);
    EXPECT_EQ(FindFontQuad(font, 'A')->advance, 9.0f);
}

// Characters without a glyph draw nothing and leave the gap of
// missingAdvance: the space glyph's advance when the font has one, else a
// third of ascent plus descent. Metrics measure exactly what is drawn.
TEST(TextureFontMetrics, WidthIsTheSumOfTheAdvancesDrawn) {
    const TextureFont noSpace = FontOf({Glyph('A', 1, 1, 0, 0, 7, 0, 0), Glyph('B', 1, 1, 0, 0, 9, 2, 0)}, 12, 3);
    const TextureFont withSpace = FontOf({Glyph(' ', 0, 0, 0, 0, 4, 0, 0), Glyph('A', 1, 1, 0, 0, 7, 0, 0),
                                          Glyph('B', 1, 1, 0, 0, 9, 2, 0)}, 12, 3);
    EXPECT_FLOAT_EQ(noSpace.missingAdvance, 5.0f);
    EXPECT_FLOAT_EQ(withSpace.missingAdvance, 4.0f);

    const struct {
        const TextureFont& font;
        std::string text;
        float width;
        std::vector<float> xs;
        std::vector<bool> drawn;
    } cases[] = {
        {noSpace, "", 0.0f, {}, {}},
        {noSpace, "ABA", 23.0f, {0, 7, 16}, {true, true, true}},
        {noSpace, "A B", 21.0f, {0, 7, 12}, {true, false, true}},
        {noSpace, "A\xE9", 12.0f, {0, 7}, {true, false}},
        {withSpace, "A B", 20.0f, {0, 7, 11}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FontStringSize size = FontStringMetrics(c.font, c.text.data(), c.text.size());
        EXPECT_FLOAT_EQ(size.width, c.width);
        EXPECT_EQ(size.ascent, 12);
        EXPECT_EQ(size.descent, 3);
        const std::vector<FontStringStep> steps = LayOutFontString(c.font, c.text.data(), c.text.size());
        ASSERT_EQ(steps.size(), c.xs.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_FLOAT_EQ(steps[i].x, c.xs[i]) << i;
            EXPECT_EQ(steps[i].quad != nullptr, c.drawn[i]) << i;
        }
        if (!steps.empty()) {
            EXPECT_FLOAT_EQ(steps.back().x + steps.back().advance, size.width);
        }
    }
    // Only the given length counts.
    EXPECT_FLOAT_EQ(FontStringMetrics(noSpace, "ABA", 2).width, 16.0f);
}

// The built-in font has no space glyph, yet a space still separates words.
TEST(TextureFontMetrics, BuiltInFontKeepsTheGapOfASpace) {
    const TextureFont font = BuiltIn();
    const float ab = FontStringMetrics(font, "ab", 2).width;
    const float aSpaceB = FontStringMetrics(font, "a b", 3).width;
    EXPECT_GT(aSpaceB - ab, 4.0f);
    EXPECT_LT(aSpaceB - ab, FontCharacterAdvance(font, 'M'));
}

// Every label spans one model unit: the scale is 1 / width, so a longer
// label is drawn smaller; the shift centres the box from descent to ascent.
TEST(FaceLabel, EveryLabelSpansOneUnitCentred) {
    const TextureFont font = BuiltIn();
    // Labels in order of growing width.
    float previousScale = 0;
    for (const std::string label : {"i", "ab", "Tile", "Tile 12", "a much longer label"}) {
        SCOPED_TRACE(label);
        const float width = FontStringMetrics(font, label.data(), label.size()).width;
        const FaceLabelPlacement placement = PlaceFaceLabel(font, label);
        ASSERT_TRUE(placement.drawn);
        EXPECT_FLOAT_EQ(placement.scale * width, 1.0f);
        EXPECT_FLOAT_EQ(placement.xShift, -width / 2);
        EXPECT_FLOAT_EQ(placement.yShift, (4.0f - 16.0f) / 2);
        if (previousScale > 0) {
            EXPECT_LT(placement.scale, previousScale);
        }
        previousScale = placement.scale;
    }
    EXPECT_FALSE(PlaceFaceLabel(font, "").drawn);
}

}  // namespace
