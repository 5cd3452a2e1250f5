/*
 * Builds a picture of one plane completely in memory, then writes it to disk. WriteAssemblyPicture
 * chooses the format from the extension and has ReadPlane copy tiles and markers into a dense
 * grid. It then either samples that grid pixel by pixel for EncodePng or emits one SVG rectangle
 * per filled cell. The grid counts rows upwards from the smallest y while both formats count from
 * the top, so each branch flips the rows itself.
 */
#include "AssemblyPicture.h"

#include "AtomicFile.h"
#include "ChangeWalk.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// EncodePng copies rows of these as raw bytes, so the struct must stay exactly three bytes in the
// order red, green, blue.
struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kBackground{0xF3, 0xF7, 0x7D};  // the simulator's default background
constexpr Rgb kDefaultTile{0xFF, 0xFF, 0xFF};
constexpr Rgb kTileEdge{0x60, 0x60, 0x60};
constexpr Rgb kFrontier{0x28, 0x50, 0xD0};
constexpr Rgb kDead{0xD0, 0x30, 0x30};

// What one cell of the plane shows.
struct Cell {
    enum Kind { Empty, Tile, Frontier, Dead } kind = Empty;
    // Drawn only for Tile cells; markers get fixed colours and Empty cells show the background.
    Rgb colour = kBackground;
};

struct Plane {
    int32_t minX = 0, minY = 0, width = 1, height = 1;
    std::vector<Cell> cells;  // row-major, row 0 = smallest y
    // Takes offsets from minX and minY, not locations, and does no range check.
    const Cell& At(int32_t column, int32_t row) const { return cells[size_t(row) * size_t(width) + size_t(column)]; }
};

// Finds the bounding box of everything in the plane first, then fills a grid of that size. Memory
// follows the area, not the tile count: tiles at (0,0) and (999,999) alone take 1,000,000 cells.
Plane ReadPlane(const QorTileSpace& space, int z) {
    // What the plane shows: its tiles, and its frontier and dead locations.
    QorBox box;
    box.low.z = box.high.z = z;
    const std::vector<QorPlacedTile> tiles = TilesNow(space, box);
    std::vector<std::pair<Location, Cell::Kind>> markers;
    for (const Location& at : space.Frontier())
        if (at.z == z) markers.push_back({at, Cell::Frontier});
    // Added after the frontier, so a location in both lists ends up marked dead.
    for (const Location& at : space.Dead())
        if (at.z == z) markers.push_back({at, Cell::Dead});

    // Inverted limits let the first location set both ends; if nothing is included, lowX stays
    // above highX, which marks the plane as empty below.
    int32_t lowX = INT32_MAX, lowY = INT32_MAX, highX = INT32_MIN, highY = INT32_MIN;
    auto include = [&](const Location& at) {
        lowX = std::min(lowX, at.x), highX = std::max(highX, at.x);
        lowY = std::min(lowY, at.y), highY = std::max(highY, at.y);
    };
    for (const QorPlacedTile& tile : tiles) include(tile.at);
    for (const auto& marker : markers) include(marker.first);
    Plane plane;
    if (lowX > highX) {
        // An empty plane still gets one cell, so the caller never divides by a zero width or
        // height.
        plane.cells.assign(1, Cell{});
        return plane;
    }
    plane.minX = lowX;
    plane.minY = lowY;
    plane.width = highX - lowX + 1;
    plane.height = highY - lowY + 1;
    // Widened before multiplying, since a product such as 70000 x 70000 does not fit in 32 bits.
    plane.cells.assign(size_t(plane.width) * size_t(plane.height), Cell{});
    auto cellAt = [&](const Location& at) -> Cell& {
        return plane.cells[size_t(at.y - lowY) * size_t(plane.width) + size_t(at.x - lowX)];
    };
    for (const QorPlacedTile& tile : tiles) {
        const QorColour& c = space.TileSet().TileTypeAt(size_t(tile.position)).tileColour;
        Cell& cell = cellAt(tile.at);
        cell.kind = Cell::Tile;
        cell.colour = c.IsSet() ? Rgb{c.red, c.green, c.blue} : kDefaultTile;
    }
    // Runs after the tiles, so a marker overrides the kind of a cell already filled.
    for (const auto& [at, kind] : markers) cellAt(at).kind = kind;
    return plane;
}

// Appends the highest byte first, as PNG requires: 1024 becomes 00 00 04 00.
void PutBigEndian(std::string& out, uint32_t v) {
    out += char(v >> 24), out += char(v >> 16), out += char(v >> 8), out += char(v);
}

// The length counts the data alone, but the checksum covers the type as well. The type must have
// four characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Lays out each row as a filter byte and three bytes per pixel, then deflates them all as one IDAT
// chunk. On failure png is left unchanged.
bool EncodePng(const std::vector<Rgb>& pixels, int width, int height, std::string& png) {
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(&pixels[size_t(y) * size_t(width)]), size_t(width) * 3);
    }
    // Goes in as the buffer's capacity and comes back as the size used, hence the resize after
    // compressing.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header += char(8), header += char(2), header += char(0), header += char(0), header += char(0);  // 8-bit RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return true;
}

std::string Hex(Rgb c) { return Format("#%02X%02X%02X", c.r, c.g, c.b); }

}  // namespace

bool WriteAssemblyPicture(const QorTileSpace& space, const std::string& path, const QorPictureOptions& options,
                          std::string& error) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool svg = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".svg") == 0;
    bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
    if (!svg && !png) {
        error = "the picture file must end with .png or .svg";
        return false;
    }
    Plane plane = ReadPlane(space, options.z);
    // Pixels per cell, chosen so that the longer side fills options.size: a 4 x 2 plane at 1024
    // gives 256, so 1024 x 512 pixels. Below 1, some cells fall between the samples.
    const double scale = double(std::max(options.size, 1)) / double(std::max(plane.width, plane.height));
    std::string data;
    if (png) {
        int width = std::max(1, int(std::lround(plane.width * scale)));
        int height = std::max(1, int(std::lround(plane.height * scale)));
        std::vector<Rgb> pixels(size_t(width) * size_t(height), kBackground);
        for (int py = 0; py < height; ++py) {
            double cy = (height - 1 - py + 0.5) / scale;  // north up
            // The clamp matters for thin planes: 1 x 10000 cells at size 1024 has scale 0.1024 and
            // is widened to one pixel, whose cx of about 4.9 would lie outside the only column.
            int32_t row = std::min(plane.height - 1, int32_t(cy));
            double fy = cy - row;
            for (int px = 0; px < width; ++px) {
                double cx = (px + 0.5) / scale;
                int32_t column = std::min(plane.width - 1, int32_t(cx));
                double fx = cx - column;
                const Cell& cell = plane.At(column, row);
                Rgb colour = kBackground;
                // Darkens the one-pixel strip along a tile's west and south sides; below 4 pixels
                // per cell it would swallow too much of the colour.
                bool edge = scale >= 4 && (fx * scale < 1 || fy * scale < 1);
                // The middle 60 percent of the cell, matching the 0.2 offset and 0.6 size in the
                // SVG. Below 3 pixels per cell the whole cell is filled instead.
                bool centre = std::fabs(fx - 0.5) < 0.3 && std::fabs(fy - 0.5) < 0.3;
                switch (cell.kind) {
                case Cell::Tile: colour = edge ? kTileEdge : cell.colour; break;
                case Cell::Frontier: colour = (scale < 3 || centre) ? kFrontier : kBackground; break;
                case Cell::Dead: colour = (scale < 3 || centre) ? kDead : kBackground; break;
                case Cell::Empty: break;
                }
                pixels[size_t(py) * size_t(width) + size_t(px)] = colour;
            }
        }
        if (!EncodePng(pixels, width, height, data)) {
            error = "the picture could not be compressed";
            return false;
        }
    } else {
        double cellSize = scale;
        // The viewBox is in cells, so the coordinates below are plain columns and rows and the
        // viewer does the scaling.
        data = Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %d %d\">\n",
                      plane.width * cellSize, plane.height * cellSize, plane.width, plane.height);
        data += Format("<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", plane.width, plane.height,
                       Hex(kBackground).c_str());
        for (int32_t row = 0; row < plane.height; ++row) {
            for (int32_t column = 0; column < plane.width; ++column) {
                const Cell& cell = plane.At(column, row);
                // SVG y grows downwards: with three rows, row 0 lands at 2.
                int32_t top = plane.height - 1 - row;
                switch (cell.kind) {
                case Cell::Tile:
                    data += Format("<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"%s\" stroke=\"%s\" "
                                   "stroke-width=\"0.04\"/>\n",
                                   column, top, Hex(cell.colour).c_str(), Hex(kTileEdge).c_str());
                    break;
                case Cell::Frontier:
                case Cell::Dead:
                    data += Format("<rect x=\"%.2f\" y=\"%.2f\" width=\"0.6\" height=\"0.6\" fill=\"%s\"/>\n",
                                   column + 0.2, top + 0.2,
                                   Hex(cell.kind == Cell::Frontier ? kFrontier : kDead).c_str());
                    break;
                case Cell::Empty: break;
                }
            }
        }
        data += "</svg>\n";
    }
    QorAtomicFile file(path);
    // Stops at the first step that fails; the file's own reason is preferred over the general
    // message.
    if (!file.IsOpen() || !file.Write(data) || !file.Commit()) {
        error = "--picture: " + (file.Problem().empty() ? "cannot write '" + path + "'" : file.Problem());
        return false;
    }
    return true;
}
