// Draws one z-plane of an assembly as a PNG or SVG picture: one square per
// location in the tile's colour, frontier and dead frontier locations marked,
// scaled to fit a given size.
#pragma once
#include <string>

class QorTileSpace;

struct QorPictureOptions {
    int size = 1024;  // the longer side of the picture, in pixels
    int z = 0;        // the plane drawn
};

// Writes path as PNG or SVG by its extension (".png" or ".svg", any case);
// false with a one-line reason in `error` on failure.
bool WriteAssemblyPicture(const QorTileSpace& space, const std::string& path, const QorPictureOptions& options,
                          std::string& error);
