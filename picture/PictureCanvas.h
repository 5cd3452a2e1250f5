// What an assembly picture is drawn onto: filled rectangles, straight lines
// and short centred texts, in pixels with y growing downwards. The drawing
// code never knows the format; the PNG and SVG writers here and the window's
// device-context canvas implement it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct QorRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const QorRgb&) const = default;
};

struct QorSegment {
    double x1, y1, x2, y2;
};

class QorPictureCanvas {
public:
    virtual ~QorPictureCanvas() = default;
    virtual void Rect(double x, double y, double width, double height, QorRgb fill) = 0;
    // All segments in one colour and width (a writer may keep them as one path).
    virtual void Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) = 0;
    // Text centred on (x, y), `height` pixels high; a canvas without a font may skip it.
    virtual void Text(double x, double y, double height, const std::string& text, QorRgb colour) = 0;
};
