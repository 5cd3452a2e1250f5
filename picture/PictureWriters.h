// The two file formats of assembly pictures: an RGB raster encoded as PNG
// (zlib; no text: it has no font), and SVG, where each call becomes one
// element, so that merged rectangles and batched lines keep files small.
#pragma once
#include "PictureCanvas.h"

class QorRasterCanvas : public QorPictureCanvas {
public:
    QorRasterCanvas(int width, int height);
    void Rect(double x, double y, double width, double height, QorRgb fill) override;
    void Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) override;
    void Text(double, double, double, const std::string&, QorRgb) override {}
    // The picture as a PNG file's bytes; false when compression failed.
    bool EncodePng(std::string& png) const;
    QorRgb Pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

private:
    void Fill(int x0, int y0, int x1, int y1, QorRgb colour);
    int width_, height_;
    std::vector<QorRgb> pixels_;
};

class QorSvgCanvas : public QorPictureCanvas {
public:
    QorSvgCanvas(int width, int height);
    void Rect(double x, double y, double width, double height, QorRgb fill) override;
    void Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) override;
    void Text(double x, double y, double height, const std::string& text, QorRgb colour) override;
    // The whole document.
    std::string Document() const { return body_ + "</svg>\n"; }

private:
    std::string body_;
};
