// Where the cells of the tile set grid lie: tile types in set order, row by
// row, each cell a tile drawing with a gap after it, 20 pixels of margin at
// the left and top. Positions are in the grid's scrolled (logical) pixels.
#pragma once
#include "Dimension.h"

#include <wx/gdicmn.h>

struct QorTileGrid {
    static constexpr int Margin = 20;
    static constexpr int Gap = 20;
    static constexpr int ScrollStep = 20;

    int cellWidth = 100;
    int cellHeight = 100;
    int columns = 1;

    // The cell size of a dimension mode (2-D: 100 x 100 faces, 3-D: 180 x 240 nets).
    static wxSize CellSize(QorDimension dimension) { return IsThreeD(dimension) ? wxSize(180, 240) : wxSize(100, 100); }
    // Cells per row for a client width: at least one.
    static int ColumnsFor(int clientWidth, int cellWidth) {
        int columns = clientWidth / (cellWidth + Gap);
        return columns < 1 ? 1 : columns;
    }

    int PitchX() const { return cellWidth + Gap; }
    int PitchY() const { return cellHeight + Gap; }
    // Column and row of a point, truncating towards zero (the margin belongs
    // to the first column and row).
    int ColumnAt(int x) const { return (x - Margin) / PitchX(); }
    int RowAt(int y) const { return (y - Margin) / PitchY(); }
    // The top-left corner of the tile drawing of cell `index`.
    wxPoint Origin(int index) const {
        return wxPoint((index % columns) * PitchX() + Margin, (index / columns) * PitchY() + Margin);
    }
    // The cell under a point, without range checks.
    int IndexAt(const wxPoint& p) const { return ColumnAt(p.x) + columns * RowAt(p.y); }
    // The tile type index under a point, -1 beyond the last column or the set.
    int HitTest(const wxPoint& p, int count) const {
        int column = ColumnAt(p.x);
        if (column >= columns) return -1;
        int index = column + columns * RowAt(p.y);
        return index >= count ? -1 : index;
    }
    // The scrolled area: every row of the set and one more.
    wxSize VirtualSize(int count) const { return wxSize(columns * PitchX(), (count / columns + 1) * PitchY()); }
    // The highlighted rectangle around a cell (its pitch box shifted by half a gap).
    wxRect CellRect(int index) const {
        wxPoint o = Origin(index);
        return wxRect(o.x - Gap / 2, o.y - Gap / 2, PitchX(), PitchY());
    }
};
