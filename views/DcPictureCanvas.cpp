/*
 * Draws rectangles, lines and centred labels into a 24-bit bitmap through a memory device context
 * that holds it from construction on. Coordinates stay fractional until the moment of drawing,
 * when they are rounded to whole pixels. Drawing must come before EncodePng, which takes the
 * bitmap out of the context and does not put it back.
 */
#include "DcPictureCanvas.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cmath>

namespace {
wxColour ToColour(QorRgb c) { return wxColour(c.r, c.g, c.b); }
int Edge(double v) { return int(std::lround(v)); }
}  // namespace

// A zero or negative size becomes one pixel, because a bitmap needs a positive size.
QorDcPictureCanvas::QorDcPictureCanvas(int width, int height) : bitmap_(std::max(width, 1), std::max(height, 1), 24) {
    dc_.SelectObject(bitmap_);
}

QorDcPictureCanvas::~QorDcPictureCanvas() { dc_.SelectObject(wxNullBitmap); }

void QorDcPictureCanvas::Rect(double x, double y, double width, double height, QorRgb fill) {
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToColour(fill)));
    // The same pixel edges as the PNG writer of Qor_grow.
    dc_.DrawRectangle(Edge(x), Edge(y), Edge(x + width) - Edge(x), Edge(y + height) - Edge(y));
}

void QorDcPictureCanvas::Lines(const std::vector<QorSegment>& segments, QorRgb colour, double width) {
    // Lines are horizontal or vertical: drawn as thin rectangles, which land
    // on exact pixels whatever the toolkit's line caps.
    const int thickness = std::max(1, Edge(width));
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToColour(colour)));
    const wxSize size = bitmap_.GetSize();
    for (const QorSegment& s : segments) {
        // A line on the right or bottom border is pulled inside by its thickness: at x 100 in a
        // bitmap 100 wide, a one-pixel line lands on column 99.
        const int x0 = std::min(Edge(std::min(s.x1, s.x2)), size.x - thickness);
        const int y0 = std::min(Edge(std::min(s.y1, s.y2)), size.y - thickness);
        if (s.y1 == s.y2)
            dc_.DrawRectangle(Edge(std::min(s.x1, s.x2)), y0, Edge(std::max(s.x1, s.x2)) - Edge(std::min(s.x1, s.x2)),
                              thickness);
        else
            dc_.DrawRectangle(x0, Edge(std::min(s.y1, s.y2)), thickness,
                              Edge(std::max(s.y1, s.y2)) - Edge(std::min(s.y1, s.y2)));
    }
}

void QorDcPictureCanvas::Text(double x, double y, double height, const std::string& text, QorRgb colour) {
    wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS));
    font.SetPixelSize(wxSize(0, std::max(1, Edge(height))));
    dc_.SetFont(font);
    dc_.SetTextForeground(ToColour(colour));
    const wxString label = wxString::FromUTF8(text);
    const wxSize extent = dc_.GetTextExtent(label);
    dc_.DrawText(label, Edge(x - extent.x / 2.0), Edge(y - extent.y / 2.0));
}

bool QorDcPictureCanvas::EncodePng(std::string& png) {
    dc_.SelectObject(wxNullBitmap);
    wxMemoryOutputStream stream;
    // Saving fails unless wxImage has a PNG handler registered; png is then left unchanged.
    if (!bitmap_.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG)) return false;
    png.resize(stream.GetLength());
    stream.CopyTo(png.data(), png.size());
    return true;
}
