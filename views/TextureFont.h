// Texture fonts in the TXF format: reading a font from a block of bytes,
// looking up glyphs, measuring strings and laying them out as textured quads.
// Standard C++ only; the OpenGL side (texture upload, drawing) is in
// TextureFontGL.h, so everything here is testable without a display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One glyph record as stored in the file.
struct TextureFontGlyph {
    uint16_t code = 0;     // character code
    uint8_t width = 0;     // bitmap size in texels
    uint8_t height = 0;
    int8_t xOffset = 0;    // bitmap's lower left corner relative to the pen on the baseline
    int8_t yOffset = 0;
    int8_t advance = 0;    // pen movement after the glyph
    int16_t x = 0;         // bitmap's lower left corner in the texture
    int16_t y = 0;
};

// What is drawn for one glyph: a quad with corners in the order lower left,
// lower right, upper right, upper left (counter-clockwise, so it faces the
// viewer), each with its texture coordinate, and the pen advance.
struct TextureFontQuad {
    float texCoord[4][2] = {};
    int vertex[4][2] = {};
    float advance = 0;
};

// A loaded font.
//
// Design: `glyphs` and `quads` are parallel arrays in file order. `lookup`
// covers the codes firstCode .. firstCode + codeRange - 1 and holds for each
// the index of its quad, or -1 when the font has no glyph for it; indexes
// rather than pointers keep a copied font valid. The image is one byte per
// texel, row 0 first (the bottom row of the texture), 0 or 255 for a one-bit
// font.
struct TextureFont {
    unsigned int textureId = 0;  // OpenGL texture object, 0 until established
    int width = 0;               // texture size in texels
    int height = 0;
    int maxAscent = 0;           // above the baseline
    int maxDescent = 0;          // below the baseline, as a positive distance
    std::vector<TextureFontGlyph> glyphs;
    std::vector<TextureFontQuad> quads;
    int firstCode = 0;
    int codeRange = 0;
    std::vector<int> lookup;
    std::vector<unsigned char> image;
    // The pen advance of a character that has no glyph (the built-in font has
    // none for the space): the space glyph's own advance when the font has
    // one, else a third of the font's height. Drawing and measuring both
    // leave this gap, so "a b" keeps its space and centring stays right.
    float missingAdvance = 0;
};

// The outcome of LoadTextureFont: the font, or the reason it could not be read.
struct TextureFontLoad {
    std::optional<TextureFont> font;
    std::string error;  // "not a texture font file.", "premature end of file." or "out of memory."
};

// Reads a TXF font from buffer[0 .. length). Never reads past the end. Either
// byte order; format 0 (a byte per texel) or 1 (a bit per texel, leftmost
// texel in the lowest bit). A size that cannot be allocated (negative glyph
// count or texture size, or a texture without texels) fails with "out of
// memory."; an unknown image format with "not a texture font file.".
TextureFontLoad LoadTextureFont(const unsigned char* buffer, std::size_t length);

// The message of the most recent LoadTextureFont on this thread; empty when it
// succeeded. Kept for diagnosis; the program does not show it.
const std::string& TextureFontLastError();

// The quad of a character: its own glyph, else for a letter the glyph of the
// other case; null when neither exists.
const TextureFontQuad* FindFontQuad(const TextureFont& font, unsigned char character);

// The pen advance of a character: its quad's, or the font's missingAdvance.
float FontCharacterAdvance(const TextureFont& font, unsigned char character);

struct FontStringSize {
    float width = 0;   // sum of the characters' advances
    int ascent = 0;    // the font's maxima
    int descent = 0;
};

FontStringSize FontStringMetrics(const TextureFont& font, const char* text, std::size_t length);

// One step of drawing a string: the quad drawn with the pen at x (null for a
// character without a glyph), then the pen moves by advance.
struct FontStringStep {
    const TextureFontQuad* quad = nullptr;
    float x = 0;
    float advance = 0;
};

// What RenderFontString draws, one step per character.
std::vector<FontStringStep> LayOutFontString(const TextureFont& font, const char* text, std::size_t length);

// How a label is placed on a cube face: scaled uniformly by `scale` (1 / w
// for the label's width w, so that every label spans one model unit), then
// moved by (xShift, yShift) in font units so that the text box from the
// descent to the ascent is centred. `drawn` is false for a label of no width,
// which cannot be scaled to one unit and is not drawn.
struct FaceLabelPlacement {
    bool drawn = false;
    float scale = 0;
    float xShift = 0;
    float yShift = 0;
};

FaceLabelPlacement PlaceFaceLabel(const TextureFont& font, const std::string& label);
