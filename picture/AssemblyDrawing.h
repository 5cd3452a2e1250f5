// Draws one z-plane of an assembly onto a picture canvas: the background,
// the tiles in their colours (neighbouring cells of one colour as one
// rectangle), tile edges, frontier and dead frontier markers, and on request
// the tiles' labels and the strength marks of their glues. Qor_grow's
// pictures and the simulator's "Save assembly picture..." both draw here.
#pragma once
#include "PictureCanvas.h"

class QorTileSpace;

struct QorDrawingStyle {
    QorRgb background{0xF3, 0xF7, 0x7D};  // the simulator's default colours
    QorRgb defaultTile{0xFF, 0xFF, 0xFF};
    QorRgb text{0x00, 0x00, 0x00};
    QorRgb edge{0x60, 0x60, 0x60};
    QorRgb frontier{0x00, 0x00, 0xFF};
    QorRgb dead{0xD0, 0x30, 0x30};
    bool labels = false;     // each tile's label in its middle
    bool glueMarks = false;  // one short line per unit of strength inside each side
};

// Where the plane's cells go: the smallest box around its tiles and markers,
// each cell `cell` pixels wide (fractions allowed, far below one pixel for
// tiles billions of cells apart), north up.
struct QorPlaneLayout {
    int32_t minX = 0, minY = 0;
    int64_t columns = 1, rows = 1;
    double cell = 1;
    int width = 1, height = 1;  // the picture in pixels
};

// The layout whose longer side is `size` pixels.
QorPlaneLayout LayoutPlane(const QorTileSpace& space, int z, int size);

// Draws the plane; the caller holds whatever lock guards the space. The cost
// follows the tiles and the picture's size, never the box around the tiles:
// the cells are walked once (twice with edges), each row's runs of one colour
// become one rectangle and runs repeated in the rows above join it; where
// cells are smaller than a pixel, runs are gathered by pixel and every tile
// still colours at least one.

void DrawAssemblyPlane(const QorTileSpace& space, int z, const QorPlaneLayout& layout, const QorDrawingStyle& style,
                       QorPictureCanvas& canvas);
