#include "AssemblyDrawing.h"

#include "Direction.h"
#include "TileSpace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

uint32_t Key(QorRgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
QorRgb FromKey(uint32_t k) { return QorRgb{uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)}; }

// Joins spans [x0, x1) of one colour, given row by row with the rows
// ascending: spans of a row that touch or overlap become one, and a span
// that the next row repeats extends its rectangle. Each rectangle is handed
// to `emit` once, when it can grow no more.
class SpanMerger {
public:
    using Emit = std::function<void(int64_t x0, int64_t x1, int64_t firstRow, int64_t lastRow, QorRgb colour)>;
    explicit SpanMerger(Emit emit) : emit_(std::move(emit)) {}

    void Add(int64_t row, int64_t x0, int64_t x1, QorRgb colour) {
        if (row != row_) {
            CloseRow();
            row_ = row;
        }
        const uint32_t key = Key(colour);
        // Cells come along the row in order: most join the span before.
        if (!spans_.empty() && spans_.back().colour == key && x0 >= spans_.back().x0 && x0 <= spans_.back().x1) {
            spans_.back().x1 = std::max(spans_.back().x1, x1);
            return;
        }
        spans_.push_back({x0, x1, key});
    }

    void Finish() {
        CloseRow();
        for (const auto& [key, first] : open_) emit_(std::get<0>(key), std::get<1>(key), first, openRow_, FromKey(std::get<2>(key)));
        open_.clear();
    }

private:
    struct Span {
        int64_t x0, x1;
        uint32_t colour;
    };
    using SpanKey = std::tuple<int64_t, int64_t, uint32_t>;

    void CloseRow() {
        if (spans_.empty()) return;
        // Several rows of cells may share a row of pixels: their spans come
        // in any order.
        std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
            return std::tie(a.colour, a.x0) < std::tie(b.colour, b.x0);
        });
        std::vector<Span> merged;
        for (const Span& span : spans_) {
            if (!merged.empty() && merged.back().colour == span.colour && span.x0 <= merged.back().x1)
                merged.back().x1 = std::max(merged.back().x1, span.x1);
            else
                merged.push_back(span);
        }
        spans_.clear();
        const bool follows = row_ == openRow_ + 1;
        std::map<SpanKey, int64_t> next;
        for (const Span& span : merged) {
            const SpanKey key{span.x0, span.x1, span.colour};
            int64_t first = row_;
            if (follows) {
                auto found = open_.find(key);
                if (found != open_.end()) {
                    first = found->second;
                    open_.erase(found);
                }
            }
            next.emplace(key, first);
        }
        for (const auto& [key, first] : open_) emit_(std::get<0>(key), std::get<1>(key), first, openRow_, FromKey(std::get<2>(key)));
        open_.swap(next);
        openRow_ = row_;
    }

    Emit emit_;
    int64_t row_ = INT64_MIN;
    int64_t openRow_ = INT64_MIN;
    std::vector<Span> spans_;
    std::map<SpanKey, int64_t> open_;  // the rectangles the last row ended: span -> first row
};

enum class Paint { Tile, Frontier, Dead };

// Visits the tiles (value >= 0) and markers of plane z, in location order.
template <class Visit>
void WalkPlane(const QorTileSpace& space, int z, Visit&& visit) {
    space.Cells().ForEachNonEmpty([&](const Location& at, int32_t value, uint32_t) {
        if (at.z == z && (value >= 0 || value == FrontierCell || value == DeadCell)) visit(at, value);
    });
}

}  // namespace

QorPlaneLayout LayoutPlane(const QorTileSpace& space, int z, int size) {
    int32_t lowX = INT32_MAX, lowY = INT32_MAX, highX = INT32_MIN, highY = INT32_MIN;
    WalkPlane(space, z, [&](const Location& at, int32_t) {
        lowX = std::min(lowX, at.x), highX = std::max(highX, at.x);
        lowY = std::min(lowY, at.y), highY = std::max(highY, at.y);
    });
    QorPlaneLayout layout;
    if (lowX <= highX) {
        layout.minX = lowX, layout.minY = lowY;
        layout.columns = int64_t(highX) - lowX + 1, layout.rows = int64_t(highY) - lowY + 1;
    }
    layout.cell = double(std::max(size, 1)) / double(std::max(layout.columns, layout.rows));
    layout.width = std::max(1, int(double(layout.columns) * layout.cell + 0.5));
    layout.height = std::max(1, int(double(layout.rows) * layout.cell + 0.5));
    return layout;
}

void DrawAssemblyPlane(const QorTileSpace& space, int z, const QorPlaneLayout& layout, const QorDrawingStyle& style,
                       QorPictureCanvas& canvas) {
    const double s = layout.cell;
    const QorTileTypeSet& set = space.TileSet();
    auto inside = [&](const Location& at) {
        return at.x >= layout.minX && at.y >= layout.minY && int64_t(at.x) - layout.minX < layout.columns &&
               int64_t(at.y) - layout.minY < layout.rows;
    };
    auto column = [&](const Location& at) { return int64_t(at.x) - layout.minX; };
    auto row = [&](const Location& at) { return int64_t(at.y) - layout.minY; };  // 0: the southernmost
    // Row r of the plane starts at this y.
    auto top = [&](int64_t r) { return double(layout.rows - 1 - r) * s; };
    auto paintOf = [&](int32_t value, QorRgb& colour) {
        if (value == FrontierCell) return colour = style.frontier, Paint::Frontier;
        if (value == DeadCell) return colour = style.dead, Paint::Dead;
        const QorColour& c = set.TileTypeAt(size_t(value)).tileColour;
        colour = c.IsSet() ? QorRgb{c.red, c.green, c.blue} : style.defaultTile;
        return Paint::Tile;
    };

    canvas.Rect(0, 0, layout.width, layout.height, style.background);

    // Markers, then tiles: where cells share a pixel the tiles show.
    const bool pixels = s < 1;
    for (bool tiles : {false, true}) {
        SpanMerger merger([&](int64_t x0, int64_t x1, int64_t firstRow, int64_t lastRow, QorRgb colour) {
            if (pixels)
                canvas.Rect(double(x0), double(layout.height - 1 - lastRow), double(x1 - x0),
                            double(lastRow - firstRow + 1), colour);
            else
                canvas.Rect(double(x0) * s, top(lastRow), double(x1 - x0) * s, double(lastRow - firstRow + 1) * s,
                            colour);
        });
        WalkPlane(space, z, [&](const Location& at, int32_t value) {
            QorRgb colour;
            if ((paintOf(value, colour) == Paint::Tile) != tiles || !inside(at)) return;
            if (pixels) {
                // Pixel rows counted from the bottom; every cell at least one pixel.
                const int64_t x = std::min<int64_t>(layout.width - 1, int64_t(std::floor(double(column(at)) * s)));
                const int64_t y = std::min<int64_t>(layout.height - 1, int64_t(std::floor(double(row(at)) * s)));
                merger.Add(y, x, x + 1, colour);
            } else if (!tiles && s >= 3) {
                // A marker is a square in the middle of its cell.
                canvas.Rect(double(column(at)) * s + 0.2 * s, top(row(at)) + 0.2 * s, 0.6 * s, 0.6 * s, colour);
            } else {
                merger.Add(row(at), column(at), column(at) + 1, colour);
            }
        });
        merger.Finish();
    }

    // Tile edges, once each, when cells are large enough to show them; the
    // cells then number no more than the picture's pixels.
    auto isTile = [&](const Location& at) { return space.PeekCellValue(at) >= 0; };
    if (s >= 4) {
        std::vector<QorSegment> edges;
        WalkPlane(space, z, [&](const Location& at, int32_t value) {
            if (value < 0 || !inside(at)) return;
            const double x = double(column(at)) * s, y = top(row(at));
            edges.push_back({x, y, x + s, y});
            edges.push_back({x, y, x, y + s});
            if (row(at) == 0 || !isTile(Location(at.x, at.y - 1, at.z))) edges.push_back({x, y + s, x + s, y + s});
            if (column(at) + 1 == layout.columns || !isTile(Location(at.x + 1, at.y, at.z)))
                edges.push_back({x + s, y, x + s, y + s});
        });
        canvas.Lines(edges, style.edge, 1);
    }

    if (s < 12 || (!style.labels && !style.glueMarks)) return;
    std::vector<QorSegment> marks;
    WalkPlane(space, z, [&](const Location& at, int32_t value) {
        if (value < 0 || !inside(at)) return;
        const QorTileType& type = set.TileTypeAt(size_t(value));
        const double x = double(column(at)) * s, y = top(row(at));
        if (style.labels && !type.label.empty()) {
            const QorColour& c = type.textColour;
            canvas.Text(x + s / 2, y + s / 2, s * 0.3, type.label, c.IsSet() ? QorRgb{c.red, c.green, c.blue} : style.text);
        }
        if (!style.glueMarks) return;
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
    });
    if (!marks.empty()) canvas.Lines(marks, style.text, std::max(1.0, s / 40));
}
