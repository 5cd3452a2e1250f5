#include "TilePainter.h"

#include "ShortText.h"

#include "Environment.h"
#include "QorContext.h"
#include "WxPicture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <memory>
#include <vector>

namespace {

// Drawing state kept with each tile type: the picture loaded from its file,
// the reused pen and brush, one bitmap per pixel size with the mask it was
// drawn with, and the net.
class TileDrawCache : public QorPaintCache {
public:
    struct SizeEntry {
        std::unique_ptr<wxBitmap> bitmap;
        int mask = 0;
    };
    QorPicturePtr loadedImage;
    wxPen pen{*wxBLACK, 1, wxPENSTYLE_SOLID};
    wxBrush brush{*wxWHITE, wxBRUSHSTYLE_SOLID};
    std::vector<SizeEntry> sizes;
    std::unique_ptr<wxBitmap> net;
    // What TileSummaryColour found: whether the tile has a picture, and the
    // picture's mean colour (0xRRGGBB).
    enum class Summary { Unknown, NoPicture, PictureMean } summary = Summary::Unknown;
    uint32_t pictureColour = 0;
};

TileDrawCache& CacheOf(const QorTileType& tileType) {
    auto* cache = dynamic_cast<TileDrawCache*>(tileType.paintCache.get());
    if (!cache) {
        auto fresh = std::make_shared<TileDrawCache>();
        cache = fresh.get();
        tileType.paintCache = std::move(fresh);
    }
    return *cache;
}

// The fonts of the painter, made once on first use (the toolkit must be
// running) and shared by every drawing.
struct PainterFonts {
    wxFont glue{wxFontInfo(8).Family(wxFONTFAMILY_SWISS)};
    wxFont label{wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold()};
    wxFont directGlue{wxFontInfo(4).Family(wxFONTFAMILY_SWISS)};
    wxFont directLabel{wxFontInfo(6).Family(wxFONTFAMILY_SWISS).Bold()};
    wxFont net{wxFontInfo(12).Family(wxFONTFAMILY_SWISS)};
    wxFont name{*wxSWISS_FONT};
};

const PainterFonts& Fonts() {
    static const PainterFonts fonts;
    return fonts;
}

wxColour ToWx(const QorColour& colour, const wxColour& fallback) {
    return colour.IsSet() ? wxColour(colour.red, colour.green, colour.blue) : fallback;
}

wxColour TileColourOf(const QorTileType& tileType) {
    return ToWx(tileType.tileColour, QorContext::Get().DefaultTileColour());
}

wxColour TextColourOf(const QorTileType& tileType) {
    return ToWx(tileType.textColour, QorContext::Get().DefaultTextColour());
}

const wxImage* WxImageOf(const QorPicturePtr& picture) {
    if (!picture || !picture->IsValid()) return nullptr;
    auto* wxPicture = dynamic_cast<const QorWxPicture*>(picture.get());
    return wxPicture ? &wxPicture->Image() : nullptr;
}

// The picture of the tile type: the one the tile set loader decoded, or else
// the named file, looked for beside the tile set file and loaded now. A load
// that fails is tried again on the next call.
const wxImage* ImageOf(const QorTileType& tileType, TileDrawCache& cache) {
    if (const wxImage* image = WxImageOf(tileType.image)) return image;
    if (tileType.imageFileName.empty()) return nullptr;
    if (const wxImage* image = WxImageOf(cache.loadedImage)) return image;
    wxFileName named(wxString::FromUTF8(tileType.imageFileName));
    wxString path = named.GetFullPath();
    if (!named.IsAbsolute() && QorContext::Exists())
        path = wxFileName(QorContext::Get().tileSetFile.GetPath(), named.GetFullName()).GetFullPath();
    QorPictureLoader* loader = CurrentEnvironment().pictures;
    QorWxPictureLoader fallback;
    cache.loadedImage = (loader ? loader : &fallback)->Load(std::string(path.utf8_str()));
    return WxImageOf(cache.loadedImage);
}

// The glue marks of one in-plane side, in unit coordinates offset by (x, y):
// one line per strength up to three (dotted for strength 0 or less) and the
// glue label beside them when wanted.
void DrawGlueMarks(wxDC& dc, TileDrawCache& cache, const Glue& glue, int side, bool labels, int x, int y) {
    cache.pen.SetStyle(glue.strength > 0 ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT);
    dc.SetPen(cache.pen);
    wxCoord w = 0, h = 0;
    wxString label = QorShortText(glue.label);
    if (labels) dc.GetTextExtent(label, &w, &h);
    // Insets of the first, second (strength 2 or more) and third (3 or more) line.
    static constexpr int kInsets[3] = {2, 7, 4};
    int lines = glue.strength >= 3 ? 3 : glue.strength >= 2 ? 2 : 1;
    for (int k = 0; k < lines; ++k) {
        int near = kInsets[k], far = TileUnitSize - kInsets[k];
        switch (side) {
            case North: dc.DrawLine(x + 2, y + near, x + 98, y + near); break;
            case East: dc.DrawLine(x + far, y + 2, x + far, y + 98); break;
            case South: dc.DrawLine(x + 2, y + far, x + 98, y + far); break;
            case West: dc.DrawLine(x + near, y + 2, x + near, y + 98); break;
        }
    }
    if (glue.strength <= 0 || !labels) return;
    switch (side) {
        case North: dc.DrawText(label, x + 48 - w / 2, y + h - 2); break;
        case South: dc.DrawText(label, x + 48 - w / 2, y + 88 - h); break;
        case East: dc.DrawRotatedText(label, x + 90, y + 50 - w / 2, 270); break;
        case West: dc.DrawRotatedText(label, x + h, y + 50 + w / 2, 90); break;
    }
}

// The face's fill: tile colour for brush and outline, so no border shows.
void FillFace(wxDC& dc, const QorTileType& tileType, TileDrawCache& cache, int x, int y) {
    wxColour fill = TileColourOf(tileType);
    cache.brush.SetColour(fill);
    cache.pen.SetColour(fill);
    cache.pen.SetStyle(wxPENSTYLE_SOLID);
    dc.SetBrush(cache.brush);
    dc.SetPen(cache.pen);
    dc.DrawRectangle(x, y, TileUnitSize, TileUnitSize);
}

// Marks, label and name over the filled face, with the given fonts.
void DrawFaceText(wxDC& dc, const QorTileType& tileType, TileDrawCache& cache, int x, int y, int mask,
                  const wxFont& glueFont, const wxFont& labelFont) {
    wxColour text = TextColourOf(tileType);
    cache.pen.SetColour(text);
    dc.SetTextForeground(text);
    dc.SetFont(glueFont);
    bool labels = (mask & DisplayGlues) != 0;
    for (int side : {North, East, South, West})
        DrawGlueMarks(dc, cache, tileType.glues[side], side, labels, x, y);
    wxCoord w = 0, h = 0;
    if (mask & DisplayLabel) {
        dc.SetFont(labelFont);
        wxString label = QorShortText(tileType.label);
        dc.GetTextExtent(label, &w, &h);
        dc.DrawText(label, x + 50 - w / 2, y + 40);
    }
    dc.SetFont(Fonts().name);
    if (mask & DisplayName) {
        // A long name is cut short: the face shows its middle part anyway.
        wxString name = QorShortText(tileType.name);
        dc.GetTextExtent(name, &w, &h);
        dc.DrawText(name, x + 50 - w / 2, y + 57);
    }
}

bool ShowsMarks(int mask) { return (mask & (DisplayGlues | DisplayGlueMarks)) != 0; }

// Where each face sits in the net (column, row), by direction.
constexpr int kNetPlace[6][2] = {{1, 1}, {2, 1}, {1, 3}, {0, 1}, {1, 0}, {1, 2}};

}  // namespace

void DrawTile(const QorTileType& tileType, wxDC* dc, int x, int y, int size, int mask) {
    if (size <= 0) return;
    TileDrawCache& cache = CacheOf(tileType);
    if (cache.sizes.size() < size_t(size) + 1) cache.sizes.resize(size_t(size) + 1);
    TileDrawCache::SizeEntry& entry = cache.sizes[size_t(size)];
    if (!entry.bitmap || entry.mask != mask) {
        entry.bitmap.reset();
        if (const wxImage* image = ImageOf(tileType, cache)) {
            entry.bitmap = std::make_unique<wxBitmap>(image->Scale(size, size, wxIMAGE_QUALITY_NORMAL));
            entry.mask = mask;
        } else {
            entry.mask = mask;
            auto bitmap = std::make_unique<wxBitmap>(size, size);
            wxMemoryDC memory(*bitmap);
            if (!memory.IsOk()) return;
            // Cleared in the tile colour first, so that the outline's
            // anti-aliased corners leave no darker pixels.
            memory.SetBackground(wxBrush(TileColourOf(tileType)));
            memory.Clear();
            memory.SetUserScale(size / double(TileUnitSize), size / double(TileUnitSize));
            FillFace(memory, tileType, cache, 0, 0);
            if (ShowsMarks(mask)) {
                cache.pen.SetWidth(3);
                DrawFaceText(memory, tileType, cache, 0, 0, mask, Fonts().glue, Fonts().label);
            }
            memory.SelectObject(wxNullBitmap);
            entry.bitmap = std::move(bitmap);
        }
    }
    if (dc && entry.bitmap && entry.bitmap->IsOk()) dc->DrawBitmap(*entry.bitmap, x, y, false);
}

uint32_t TileSummaryColour(const QorTileType& tileType) {
    TileDrawCache& cache = CacheOf(tileType);
    if (cache.summary == TileDrawCache::Summary::Unknown) {
        // A picture that cannot be loaded is not looked for again until the
        // tile type's paint cache is dropped (its drawing does the same).
        cache.summary = TileDrawCache::Summary::NoPicture;
        if (const wxImage* image = ImageOf(tileType, cache)) {
            // The mean of the pixels stands for the picture.
            uint64_t sum[3] = {0, 0, 0};
            const size_t pixels = size_t(image->GetWidth()) * size_t(image->GetHeight());
            const unsigned char* data = image->GetData();
            for (size_t i = 0; i < pixels; ++i)
                for (size_t c = 0; c < 3; ++c) sum[c] += data[3 * i + c];
            if (pixels > 0) {
                cache.pictureColour =
                    uint32_t(sum[0] / pixels) << 16 | uint32_t(sum[1] / pixels) << 8 | uint32_t(sum[2] / pixels);
                cache.summary = TileDrawCache::Summary::PictureMean;
            }
        }
    }
    if (cache.summary == TileDrawCache::Summary::PictureMean) return cache.pictureColour;
    const wxColour colour = TileColourOf(tileType);
    return uint32_t(colour.Red()) << 16 | uint32_t(colour.Green()) << 8 | uint32_t(colour.Blue());
}

void DrawTileNet(const QorTileType& tileType, wxDC* dc, int x, int y, int width, int height) {
    TileDrawCache& cache = CacheOf(tileType);
    if (!cache.net && width > 0 && height > 0) {
        auto bitmap = std::make_unique<wxBitmap>(width, height);
        wxMemoryDC memory(*bitmap);
        if (memory.IsOk()) {
            memory.SetUserScale(width / 300.0, height / 400.0);
            wxColour background = QorContext::Get().BackgroundColour();
            memory.SetBrush(wxBrush(background));
            memory.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
            memory.DrawRectangle(0, 0, 300, 400);

            cache.brush.SetColour(TileColourOf(tileType));
            memory.SetBrush(cache.brush);
            memory.SetFont(Fonts().net);
            wxColour text = TextColourOf(tileType);
            cache.pen.SetColour(text);
            memory.SetTextForeground(text);

            wxCoord w = 0, h = 0;
            memory.DrawText("Name:", 3, 3);
            memory.GetTextExtent("Name:", &w, &h);
            memory.DrawText(QorShortText(tileType.name), 3, h + 8);
            memory.DrawText("Label:", 203, 3);
            memory.DrawText(QorShortText(tileType.label), 203, h + 8);

            for (int d = North; d <= Down; ++d) {
                int left = 100 * kNetPlace[d][0], top = 100 * kNetPlace[d][1];
                const Glue& glue = tileType.glues[d];
                cache.pen.SetStyle(glue.strength > 0 ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT);
                memory.SetPen(cache.pen);
                memory.DrawRectangle(left, top, 100, 100);
                if (glue.strength > 1) memory.DrawRectangle(left + 4, top + 4, 92, 92);
                if (glue.strength > 0) {
                    wxString label = QorShortText(glue.label);
                    memory.GetTextExtent(label, &w, &h);
                    memory.DrawText(label, left + 50 - w / 2, top + 50 - h / 2);
                }
            }
            memory.SelectObject(wxNullBitmap);
            cache.net = std::move(bitmap);
        }
    }
    if (dc && cache.net && cache.net->IsOk()) dc->DrawBitmap(*cache.net, x, y, false);
}

void DrawTileDirect(const QorTileType& tileType, wxDC& dc, int x, int y, int mask) {
    TileDrawCache& cache = CacheOf(tileType);
    if (ImageOf(tileType, cache) || !dc.IsOk()) return;
    FillFace(dc, tileType, cache, x, y);
    if (!ShowsMarks(mask)) return;
    DrawFaceText(dc, tileType, cache, x, y, mask, Fonts().directGlue, Fonts().directLabel);
}
