/*
 * Turns one plane into picture bytes in memory, then into a file. The path picks the format, the
 * whole PNG or SVG is built in a string, and only then is the file opened, so a wrong extension or
 * failed compression ends before the disk is touched. One layout sizes the canvas and places the
 * drawing, which keeps the two in step.
 */
#include "AssemblyPicture.h"

#include "AtomicFile.h"
#include "PictureWriters.h"

#include <algorithm>
#include <cctype>

bool IsPicturePath(const std::string& path, bool* svg) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto endsWith = [&](const char* extension) {
        // The length test comes first because size() - 4 would wrap for shorter names. Extensions
        // passed here must have four characters.
        return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, extension) == 0;
    };
    if (svg) *svg = endsWith(".svg");
    return endsWith(".svg") || endsWith(".png");
}

bool DrawAssemblyPicture(const QorTileSpace& space, bool svg, const QorPictureOptions& options, std::string& data,
                         std::string& error) {
    const QorPlaneLayout layout = LayoutPlane(space, options.z, options.size);
    if (svg) {
        QorSvgCanvas canvas(layout.width, layout.height);
        DrawAssemblyPlane(space, options.z, layout, options.style, canvas);
        data = canvas.Document();
    } else {
        QorRasterCanvas canvas(layout.width, layout.height);
        DrawAssemblyPlane(space, options.z, layout, options.style, canvas);
        // A failed encoding leaves data as it was.
        if (!canvas.EncodePng(data)) {
            error = "the picture could not be compressed";
            return false;
        }
    }
    return true;
}

bool WriteAssemblyPicture(const QorTileSpace& space, const std::string& path, const QorPictureOptions& options,
                          std::string& error) {
    bool svg = false;
    if (!IsPicturePath(path, &svg)) {
        error = "the picture file must end with .png or .svg";
        return false;
    }
    std::string data;
    if (!DrawAssemblyPicture(space, svg, options, data, error)) return false;
    QorAtomicFile file(path);
    // The order matters: Commit runs only after the whole write succeeded.
    if (!file.IsOpen() || !file.Write(data) || !file.Commit()) {
        error = "--picture: " + (file.Problem().empty() ? "cannot write '" + path + "'" : file.Problem());
        return false;
    }
    return true;
}
