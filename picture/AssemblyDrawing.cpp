#include "AssemblyDrawing.h"

#include "ChangeWalk.h"
#include "Direction.h"
#include "TileSpace.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

namespace {

// What one cell of the plane shows.
struct Cell {
    enum Kind : uint8_t { Empty, Tile, Frontier, Dead } kind = Empty;
    QorRgb colour;
    int32_t position = -1;  // the tile type's position in the tile set
    bool operator==(const Cell& other) const { return kind == other.kind && colour == other.colour; }
};

struct Plane {
    std::vector<Cell> cells;  // row-major, row 0 = smallest y
    int32_t columns = 1;
    Cell& At(int32_t column, int32_t row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

std::vector<std::pair<Location, Cell::Kind>> Markers(const QorTileSpace& space, int z) {
    std::vector<std::pair<Location, Cell::Kind>> markers;
    for (const Location& at : space.Frontier())
        if (at.z == z) markers.push_back({at, Cell::Frontier});
    for (const Location& at : space.Dead())
        if (at.z == z) markers.push_back({at, Cell::Dead});
    return markers;
}

QorBox PlaneBox(int z) {
    QorBox box;
    box.low.z = box.high.z = z;
    return box;
}

}  // namespace

QorPlaneLayout LayoutPlane(const QorTileSpace& space, int z, int size) {
    int32_t lowX = INT32_MAX, lowY = INT32_MAX, highX = INT32_MIN, highY = INT32_MIN;
    auto include = [&](const Location& at) {
        lowX = std::min(lowX, at.x), highX = std::max(highX, at.x);
        lowY = std::min(lowY, at.y), highY = std::max(highY, at.y);
    };
    for (const QorPlacedTile& tile : TilesNow(space, PlaneBox(z))) include(tile.at);
    for (const auto& marker : Markers(space, z)) include(marker.first);
    QorPlaneLayout layout;
    if (lowX <= highX) {
        layout.minX = lowX, layout.minY = lowY;
        layout.columns = highX - lowX + 1, layout.rows = highY - lowY + 1;
    }
    layout.cell = double(std::max(size, 1)) / double(std::max(layout.columns, layout.rows));
    layout.width = std::max(1, int(layout.columns * layout.cell + 0.5));
    layout.height = std::max(1, int(layout.rows * layout.cell + 0.5));
    return layout;
}

void DrawAssemblyPlane(const QorTileSpace& space, int z, const QorPlaneLayout& layout, const QorDrawingStyle& style,
                       QorPictureCanvas& canvas) {
    Plane plane;
    plane.columns = layout.columns;
    plane.cells.assign(size_t(layout.columns) * size_t(layout.rows), Cell{});
    auto inside = [&](const Location& at) {
        return at.x >= layout.minX && at.y >= layout.minY && at.x - layout.minX < layout.columns &&
               at.y - layout.minY < layout.rows;
    };
    for (const QorPlacedTile& tile : TilesNow(space, PlaneBox(z))) {
        if (!inside(tile.at)) continue;
        const QorColour& c = space.TileSet().TileTypeAt(size_t(tile.position)).tileColour;
        Cell& cell = plane.At(tile.at.x - layout.minX, tile.at.y - layout.minY);
        cell.kind = Cell::Tile;
        cell.colour = c.IsSet() ? QorRgb{c.red, c.green, c.blue} : style.defaultTile;
        cell.position = tile.position;
    }
    for (const auto& [at, kind] : Markers(space, z)) {
        if (!inside(at)) continue;
        Cell& cell = plane.At(at.x - layout.minX, at.y - layout.minY);
        cell.kind = kind;
        cell.colour = kind == Cell::Frontier ? style.frontier : style.dead;
    }

    const double s = layout.cell;
    // Row r of the plane (r = 0 the southernmost) starts at this y.
    auto top = [&](int32_t row) { return (layout.rows - 1 - row) * s; };
    canvas.Rect(0, 0, layout.width, layout.height, style.background);

    // Tiles: runs of equal cells along a row, and runs of equal runs in the
    // rows above, become one rectangle each.
    std::map<std::tuple<int32_t, int32_t>, std::pair<int32_t, Cell>> open;  // (first column, length) -> (first row, cell)
    auto flush = [&](int32_t column, int32_t length, int32_t firstRow, int32_t lastRow, const Cell& cell) {
        canvas.Rect(column * s, top(lastRow), length * s, (lastRow - firstRow + 1) * s, cell.colour);
    };
    for (int32_t row = 0; row <= layout.rows; ++row) {
        std::map<std::tuple<int32_t, int32_t>, std::pair<int32_t, Cell>> next;
        for (int32_t column = 0; row < layout.rows && column < layout.columns;) {
            const Cell cell = plane.At(column, row);
            int32_t end = column + 1;
            while (end < layout.columns && plane.At(end, row) == cell) ++end;
            if (cell.kind == Cell::Tile) {
                auto key = std::make_tuple(column, end - column);
                auto found = open.find(key);
                int32_t firstRow = row;
                if (found != open.end() && found->second.second == cell) {
                    firstRow = found->second.first;
                    open.erase(found);
                }
                next[key] = {firstRow, cell};
            }
            column = end;
        }
        for (auto& [key, run] : open) flush(std::get<0>(key), std::get<1>(key), run.first, row - 1, run.second);
        open.swap(next);
    }

    // Frontier and dead markers: a square in the middle of the cell, the
    // whole cell when cells are too small for one.
    for (int32_t row = 0; row < layout.rows; ++row)
        for (int32_t column = 0; column < layout.columns; ++column) {
            const Cell& cell = plane.At(column, row);
            if (cell.kind != Cell::Frontier && cell.kind != Cell::Dead) continue;
            if (s < 3)
                canvas.Rect(column * s, top(row), s, s, cell.colour);
            else
                canvas.Rect(column * s + 0.2 * s, top(row) + 0.2 * s, 0.6 * s, 0.6 * s, cell.colour);
        }

    // Tile edges, once each, when cells are large enough to show them.
    if (s >= 4) {
        std::vector<QorSegment> edges;
        for (int32_t row = 0; row < layout.rows; ++row)
            for (int32_t column = 0; column < layout.columns; ++column) {
                if (plane.At(column, row).kind != Cell::Tile) continue;
                const double x = column * s, y = top(row);
                edges.push_back({x, y, x + s, y});
                edges.push_back({x, y, x, y + s});
                if (row == 0 || plane.At(column, row - 1).kind != Cell::Tile) edges.push_back({x, y + s, x + s, y + s});
                if (column + 1 == layout.columns || plane.At(column + 1, row).kind != Cell::Tile)
                    edges.push_back({x + s, y, x + s, y + s});
            }
        canvas.Lines(edges, style.edge, 1);
    }

    if (s < 12 || (!style.labels && !style.glueMarks)) return;
    std::vector<QorSegment> marks;
    for (int32_t row = 0; row < layout.rows; ++row)
        for (int32_t column = 0; column < layout.columns; ++column) {
            const Cell& cell = plane.At(column, row);
            if (cell.kind != Cell::Tile) continue;
            const QorTileType& type = space.TileSet().TileTypeAt(size_t(cell.position));
            const double x = column * s, y = top(row);
            if (style.labels && !type.label.empty()) {
                const QorColour& c = type.textColour;
                canvas.Text(x + s / 2, y + s / 2, s * 0.3, type.label,
                            c.IsSet() ? QorRgb{c.red, c.green, c.blue} : style.text);
            }
            if (!style.glueMarks) continue;
            // Up to three parallel strokes inside each side, one per unit of strength.
            for (int side : {North, East, South, West}) {
                const int32_t strength = std::min<int32_t>(type.glues[size_t(side)].strength, 3);
                for (int32_t k = 0; k < strength; ++k) {
                    const double inset = s * (0.06 + 0.05 * k), from = s * 0.3, to = s * 0.7;
                    switch (side) {
                    case North: marks.push_back({x + from, y + inset, x + to, y + inset}); break;
                    case South: marks.push_back({x + from, y + s - inset, x + to, y + s - inset}); break;
                    case East: marks.push_back({x + s - inset, y + from, x + s - inset, y + to}); break;
                    default: marks.push_back({x + inset, y + from, x + inset, y + to}); break;
                    }
                }
            }
        }
    if (!marks.empty()) canvas.Lines(marks, style.text, std::max(1.0, s / 40));
}
