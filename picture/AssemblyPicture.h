// Writes one z-plane of an assembly as a PNG or SVG file, drawn by
// DrawAssemblyPlane at a given size.
#pragma once
#include "AssemblyDrawing.h"

#include <string>

class QorTileSpace;

struct QorPictureOptions {
    int size = 1024;  // the longer side of the picture, in pixels
    int z = 0;        // the plane drawn
    QorDrawingStyle style;
};

// True when the name ends with ".png" or ".svg" (any case).
bool IsPicturePath(const std::string& path, bool* svg = nullptr);

// The picture as the bytes of a PNG file, or the text of an SVG one; false
// with a one-line reason in `error`.
bool DrawAssemblyPicture(const QorTileSpace& space, bool svg, const QorPictureOptions& options, std::string& data,
                         std::string& error);

// Writes path as PNG or SVG by its extension, through a temporary file that
// replaces it only when complete; false with a one-line reason in `error`.
bool WriteAssemblyPicture(const QorTileSpace& space, const std::string& path, const QorPictureOptions& options,
                          std::string& error);
