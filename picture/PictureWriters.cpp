/*
 * Implements the canvas twice. The raster canvas rounds shapes to whole pixels in an RGB array,
 * later shapes overwriting earlier ones, and EncodePng deflates that array and wraps it in PNG
 * chunks. The SVG canvas appends markup to a string in call order and keeps fractional
 * coordinates. Either way drawing comes first, and the finished bytes are taken at the end.
 */
#include "PictureWriters.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace {

std::string Hex(QorRgb c) { return Format("#%02X%02X%02X", c.r, c.g, c.b); }

// Pixel edges: a shape covers the pixels whose centres it contains.
int Edge(double v) { return int(std::lround(v)); }

// PNG stores integers high byte first whatever the machine's order: 1024 becomes 00 00 04 00.
void PutBigEndian(std::string& out, uint32_t v) {
    out += char(v >> 24), out += char(v >> 16), out += char(v >> 8), out += char(v);
}

// The length counts the data alone, while the checksum runs over the type and the data. Empty
// data, as in IEND, gives length 0 and a checksum of the type only.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    PutBigEndian(out, uint32_t(crc));
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole; the unsigned cast is
// needed because a signed char would compare as negative and be dropped. Line breaks are dropped
// too.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

}  // namespace

QorRasterCanvas::QorRasterCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(size_t(width_) * size_t(height_)) {}

// The right and bottom bounds are exclusive. Shapes partly outside are cut to the picture, and a
// reversed or empty range fills nothing.
void QorRasterCanvas::Fill(int x0, int y0, int x1, int y1, QorRgb colour) {
    x0 = std::clamp(x0, 0, width_), x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_), y1 = std::clamp(y1, 0, height_);
    for (int y = y0; y < y1; ++y) std::fill_n(&pixels_[size_t(y) * size_t(width_) + size_t(x0)], std::max(0, x1 - x0), colour);
}

// Both edges are rounded rather than the width, so neighbours meet without gap or overlap: cells
// 2.5 wide cover pixels 0 to 2 and 3 to 4.
void QorRasterCanvas::Rect(double x, double y, double width, double height, QorRgb fill) {
    Fill(Edge(x), Edge(y), Edge(x + width), Edge(y + height), fill);
}

void QorRasterCanvas::Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) {
    const int thickness = std::max(1, int(std::lround(width)));
    for (const QorSegment& s : segments) {
        // Pictures draw only horizontal and vertical lines: each is a thin
        // rectangle starting on its pixel row or column (clamped inside).
        int x = std::min(Edge(std::min(s.x1, s.x2)), width_ - thickness);
        // A line on the bottom border would fall outside: with height 100 and thickness 1, y = 100
        // moves to 99.
        int y = std::min(Edge(std::min(s.y1, s.y2)), height_ - thickness);
        // Exact comparison works because the drawing code passes the same y for both ends of a
        // horizontal line.
        if (s.y1 == s.y2)
            Fill(Edge(std::min(s.x1, s.x2)), y, Edge(std::max(s.x1, s.x2)), y + thickness, colour);
        else
            Fill(x, Edge(std::min(s.y1, s.y2)), x + thickness, Edge(std::max(s.y1, s.y2)), colour);
    }
}

bool QorRasterCanvas::EncodePng(std::string& png) const {
    // Compressed row by row: the filtered rows are never held whole beside
    // the pixels, which for the largest pictures would double the memory.
    z_stream stream{};
    if (deflateInit(&stream, 6) != Z_OK) return false;
    // Ended however this ends, also when memory runs out on the way.
    struct StreamEnd {
        // A reference, since deflateEnd must receive the same z_stream that deflateInit set up.
        z_stream& stream;
        ~StreamEnd() { deflateEnd(&stream); }
    } streamEnd{stream};
    std::string packed;
    std::string row(size_t(width_) * 3 + 1, '\0');  // filter byte 0: none
    char chunk[1 << 16];
    bool ok = true;
    // One pass more than there are rows: the extra one brings no input and finishes the stream.
    for (int y = 0; y <= height_ && ok; ++y) {
        const bool last = y == height_;
        if (!last) {
            for (int x = 0; x < width_; ++x) {
                const QorRgb& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
                row[1 + 3 * size_t(x)] = char(p.r), row[2 + 3 * size_t(x)] = char(p.g), row[3 + 3 * size_t(x)] = char(p.b);
            }
            stream.next_in = reinterpret_cast<Bytef*>(row.data());
            stream.avail_in = uInt(row.size());
        }
        int result;
        // A full chunk may mean more output is waiting, so deflate is called again. When the loop
        // ends the row has been consumed and its buffer can be refilled.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            packed.append(chunk, sizeof chunk - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    if (!ok) return false;
    // Assigned only after compression succeeded, so a failure leaves the caller's string alone.
    png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, uint32_t(width_));
    PutBigEndian(header, uint32_t(height_));
    header += char(8), header += char(2), header += char(0), header += char(0), header += char(0);  // 8-bit RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return true;
}

// The svg element stays open here; Document adds the closing tag to a copy, so drawing may go on
// afterwards.
QorSvgCanvas::QorSvgCanvas(int width, int height) {
    body_ = Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n",
                   width, height, width, height);
}

void QorSvgCanvas::Rect(double x, double y, double width, double height, QorRgb fill) {
    body_ += Format("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n", x, y, width, height,
                    Hex(fill).c_str());
}

void QorSvgCanvas::Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) {
    if (segments.empty()) return;
    std::string path;
    // Each segment starts with its own move, so separate lines share one path without being
    // joined.
    for (const QorSegment& s : segments) path += Format("M%g %gL%g %g", s.x1, s.y1, s.x2, s.y2);
    body_ += Format("<path d=\"%s\" stroke=\"%s\" stroke-width=\"%g\" fill=\"none\"/>\n", path.c_str(),
                    Hex(colour).c_str(), width);
}

void QorSvgCanvas::Text(double x, double y, double height, const std::string& text, QorRgb colour) {
    body_ += Format("<text x=\"%g\" y=\"%g\" font-family=\"sans-serif\" font-size=\"%g\" text-anchor=\"middle\" "
                    "dominant-baseline=\"central\" fill=\"%s\">%s</text>\n",
                    x, y, height, Hex(colour).c_str(), EscapeXml(text).c_str());
}
