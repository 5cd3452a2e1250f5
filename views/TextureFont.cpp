// Reading TXF texture fonts, glyph lookup, string metrics and layout.
#include "TextureFont.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

const char kNotTextureFont[] = "not a texture font file.";
const char kPrematureEnd[] = "premature end of file.";
const char kOutOfMemory[] = "out of memory.";

const unsigned char kMagic[4] = {0xFF, 't', 'x', 'f'};
const uint32_t kMarker = 0x12345678;
const uint32_t kSwappedMarker = 0x78563412;

const std::size_t kHeaderFieldSize = 4;
const std::size_t kGlyphRecordSize = 12;

thread_local std::string lastError;

// Reads from a block of bytes like fread from a file that ends with the
// block: a read of count elements of size bytes copies only the whole
// elements that are left and returns how many it copied.
class BoundedReader {
public:
    BoundedReader(const unsigned char* data, std::size_t length) : data_(data), length_(data ? length : 0) {}

    std::size_t Read(void* destination, std::size_t size, std::size_t count) {
        const std::size_t whole = std::min(count, ElementsLeft(size));
        if (whole > 0) std::memcpy(destination, data_ + position_, whole * size);
        position_ += whole * size;
        return whole;
    }

    std::size_t ElementsLeft(std::size_t size) const { return (length_ - position_) / size; }

private:
    const unsigned char* data_;
    std::size_t length_;
    std::size_t position_ = 0;
};

// Multi-byte fields in the file's byte order, which the marker gives.
class FieldDecoder {
public:
    explicit FieldDecoder(bool bigEndian) : bigEndian_(bigEndian) {}

    uint16_t U16(const unsigned char* b) const {
        return bigEndian_ ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    }
    uint32_t U32(const unsigned char* b) const {
        return bigEndian_ ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                          : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    }
    int32_t I32(const unsigned char* b) const { return static_cast<int32_t>(U32(b)); }

private:
    bool bigEndian_;
};

struct Header {
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxAscent = 0;
    int32_t maxDescent = 0;
    int32_t glyphCount = 0;
};

TextureFontGlyph DecodeGlyph(const unsigned char* record, const FieldDecoder& decode) {
    TextureFontGlyph glyph;
    glyph.code = decode.U16(record);
    glyph.width = record[2];
    glyph.height = record[3];
    glyph.xOffset = static_cast<int8_t>(record[4]);
    glyph.yOffset = static_cast<int8_t>(record[5]);
    glyph.advance = static_cast<int8_t>(record[6]);
    // record[7] is padding
    glyph.x = static_cast<int16_t>(decode.U16(record + 8));
    glyph.y = static_cast<int16_t>(decode.U16(record + 10));
    return glyph;
}

// The glyph's quad: corners lower left, lower right, upper right, upper left,
// texture coordinates moved by half a texel so that they hit texel centres.
TextureFontQuad MakeQuad(const TextureFontGlyph& glyph, int textureWidth, int textureHeight) {
    const float w = float(textureWidth);
    const float h = float(textureHeight);
    const float sx = 0.5f / w;
    const float sy = 0.5f / h;
    const float left = float(glyph.x) / w + sx;
    const float right = float(glyph.x + glyph.width) / w + sx;
    const float bottom = float(glyph.y) / h + sy;
    const float top = float(glyph.y + glyph.height) / h + sy;
    const int x0 = glyph.xOffset;
    const int x1 = glyph.xOffset + glyph.width;
    const int y0 = glyph.yOffset;
    const int y1 = glyph.yOffset + glyph.height;

    TextureFontQuad quad;
    const float texCoords[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const int vertices[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int corner = 0; corner < 4; ++corner) {
        quad.texCoord[corner][0] = texCoords[corner][0];
        quad.texCoord[corner][1] = texCoords[corner][1];
        quad.vertex[corner][0] = vertices[corner][0];
        quad.vertex[corner][1] = vertices[corner][1];
    }
    quad.advance = float(glyph.advance);
    return quad;
}

// Reads the glyph table. It must be present in full before it is allocated,
// so that a huge count in a short buffer fails as a short read instead of
// trying to allocate the count.
const char* ReadGlyphs(BoundedReader& reader, const FieldDecoder& decode, int32_t count, TextureFont& font) {
    if (count < 0) return kOutOfMemory;
    const std::size_t glyphCount = std::size_t(count);
    if (reader.ElementsLeft(kGlyphRecordSize) < glyphCount) return kPrematureEnd;
    std::vector<unsigned char> records(glyphCount * kGlyphRecordSize);
    if (reader.Read(records.data(), kGlyphRecordSize, glyphCount) != glyphCount) return kPrematureEnd;
    font.glyphs.reserve(glyphCount);
    for (std::size_t i = 0; i < glyphCount; ++i)
        font.glyphs.push_back(DecodeGlyph(records.data() + i * kGlyphRecordSize, decode));
    return nullptr;
}

// Quads, lookup range and lookup table of the glyphs read. Done once the
// texture size is known to be positive, since the quads divide by it.
void IndexGlyphs(TextureFont& font) {
    font.quads.reserve(font.glyphs.size());
    for (const TextureFontGlyph& glyph : font.glyphs) font.quads.push_back(MakeQuad(glyph, font.width, font.height));
    if (font.glyphs.empty()) return;
    const auto [lowest, highest] = std::minmax_element(
        font.glyphs.begin(), font.glyphs.end(),
        [](const TextureFontGlyph& a, const TextureFontGlyph& b) { return a.code < b.code; });
    font.firstCode = lowest->code;
    font.codeRange = highest->code - lowest->code + 1;
    font.lookup.assign(std::size_t(font.codeRange), -1);
    // A code listed twice keeps its last record.
    for (std::size_t i = 0; i < font.glyphs.size(); ++i)
        font.lookup[std::size_t(font.glyphs[i].code - font.firstCode)] = int(i);
}

// Reads the texture image into one byte per texel.
const char* ReadImage(BoundedReader& reader, int32_t format, TextureFont& font) {
    if (format != 0 && format != 1) return kNotTextureFont;
    // No texture can be made of a negative size or of no texels.
    if (font.width <= 0 || font.height <= 0) return kOutOfMemory;
    const uint64_t texels = uint64_t(font.width) * uint64_t(font.height);
    if (texels > std::numeric_limits<std::size_t>::max()) return kOutOfMemory;
    const std::size_t width = std::size_t(font.width);
    const std::size_t height = std::size_t(font.height);

    if (format == 0) {
        if (reader.ElementsLeft(1) < texels) return kPrematureEnd;
        font.image.resize(std::size_t(texels));
        if (reader.Read(font.image.data(), 1, font.image.size()) != font.image.size()) return kPrematureEnd;
        return nullptr;
    }

    // One bit per texel: rows of whole bytes, the leftmost texel in bit 0.
    const std::size_t rowBytes = (width + 7) / 8;
    if (reader.ElementsLeft(rowBytes) < height) return kPrematureEnd;
    std::vector<unsigned char> bits(rowBytes * height);
    if (reader.Read(bits.data(), rowBytes, height) != height) return kPrematureEnd;
    font.image.resize(std::size_t(texels));
    for (std::size_t row = 0; row < height; ++row) {
        const unsigned char* source = bits.data() + row * rowBytes;
        unsigned char* texel = font.image.data() + row * width;
        for (std::size_t column = 0; column < width; ++column)
            texel[column] = (source[column >> 3] >> (column & 7)) & 1 ? 255 : 0;
    }
    return nullptr;
}

const char* ReadFont(const unsigned char* buffer, std::size_t length, TextureFont& font) {
    BoundedReader reader(buffer, length);
    unsigned char magic[4];
    if (reader.Read(magic, sizeof magic, 1) != 1 || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return kNotTextureFont;
    unsigned char marker[4];
    if (reader.Read(marker, sizeof marker, 1) != 1) return kNotTextureFont;
    // The marker is written in the file's own order: read little-endian it
    // is either the marker itself or the marker with its bytes reversed.
    const uint32_t littleEndianMarker = FieldDecoder(false).U32(marker);
    if (littleEndianMarker != kMarker && littleEndianMarker != kSwappedMarker) return kNotTextureFont;
    const FieldDecoder decode(littleEndianMarker == kSwappedMarker);

    unsigned char fields[6][kHeaderFieldSize];
    Header header;
    int32_t* const values[6] = {&header.format,    &header.width,      &header.height,
                                &header.maxAscent, &header.maxDescent, &header.glyphCount};
    for (int i = 0; i < 6; ++i) {
        if (reader.Read(fields[i], kHeaderFieldSize, 1) != 1) return kPrematureEnd;
        *values[i] = decode.I32(fields[i]);
    }
    font.width = header.width;
    font.height = header.height;
    font.maxAscent = header.maxAscent;
    font.maxDescent = header.maxDescent;

    if (const char* failure = ReadGlyphs(reader, decode, header.glyphCount, font)) return failure;
    if (const char* failure = ReadImage(reader, header.format, font)) return failure;
    IndexGlyphs(font);

    const TextureFontQuad* space = FindFontQuad(font, ' ');
    font.missingAdvance = space ? space->advance : (float(font.maxAscent) + float(font.maxDescent)) / 3.0f;
    return nullptr;
}

}  // namespace

TextureFontLoad LoadTextureFont(const unsigned char* buffer, std::size_t length) {
    TextureFontLoad result;
    try {
        TextureFont font;
        if (const char* failure = ReadFont(buffer, length, font))
            result.error = failure;
        else
            result.font = std::move(font);
    } catch (const std::bad_alloc&) {
        result.error = kOutOfMemory;
    }
    lastError = result.error;
    return result;
}

const std::string& TextureFontLastError() { return lastError; }

const TextureFontQuad* FindFontQuad(const TextureFont& font, unsigned char character) {
    const auto quadOf = [&font](int code) -> const TextureFontQuad* {
        const int slot = code - font.firstCode;
        if (slot < 0 || slot >= font.codeRange || std::size_t(slot) >= font.lookup.size()) return nullptr;
        const int index = font.lookup[std::size_t(slot)];
        return index < 0 ? nullptr : &font.quads[std::size_t(index)];
    };
    if (const TextureFontQuad* quad = quadOf(character)) return quad;
    if (character >= 'a' && character <= 'z') return quadOf(character - 'a' + 'A');
    if (character >= 'A' && character <= 'Z') return quadOf(character - 'A' + 'a');
    return nullptr;
}

float FontCharacterAdvance(const TextureFont& font, unsigned char character) {
    const TextureFontQuad* quad = FindFontQuad(font, character);
    return quad ? quad->advance : font.missingAdvance;
}

FontStringSize FontStringMetrics(const TextureFont& font, const char* text, std::size_t length) {
    FontStringSize size;
    for (std::size_t i = 0; i < length; ++i) size.width += FontCharacterAdvance(font, static_cast<unsigned char>(text[i]));
    size.ascent = font.maxAscent;
    size.descent = font.maxDescent;
    return size;
}

std::vector<FontStringStep> LayOutFontString(const TextureFont& font, const char* text, std::size_t length) {
    std::vector<FontStringStep> steps;
    steps.reserve(length);
    float x = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char character = static_cast<unsigned char>(text[i]);
        FontStringStep step;
        step.quad = FindFontQuad(font, character);
        step.x = x;
        step.advance = FontCharacterAdvance(font, character);
        x += step.advance;
        steps.push_back(step);
    }
    return steps;
}

FaceLabelPlacement PlaceFaceLabel(const TextureFont& font, const std::string& label) {
    const FontStringSize size = FontStringMetrics(font, label.data(), label.size());
    FaceLabelPlacement placement;
    if (!(size.width > 0)) return placement;
    placement.drawn = true;
    placement.scale = 1.0f / size.width;
    placement.xShift = -size.width / 2;
    placement.yShift = (float(size.descent) - float(size.ascent)) / 2;
    return placement;
}
