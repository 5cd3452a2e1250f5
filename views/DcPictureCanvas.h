// An assembly picture drawn with the toolkit onto a bitmap, so that the
// window's pictures carry labels in the system's font; saved as PNG.
#pragma once
#include "PictureCanvas.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class QorDcPictureCanvas : public QorPictureCanvas {
public:
    QorDcPictureCanvas(int width, int height);
    ~QorDcPictureCanvas() override;
    void Rect(double x, double y, double width, double height, QorRgb fill) override;
    void Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) override;
    void Text(double x, double y, double height, const std::string& text, QorRgb colour) override;
    // Ends the drawing and writes the bitmap's PNG bytes.
    bool EncodePng(std::string& png);

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};
