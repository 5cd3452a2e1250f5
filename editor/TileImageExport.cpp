/*
 * Turns the tile types of the editor's set into picture files. A dialog collects the folder,
 * format and side length, and its results hold once OnOk has run. ExportTileImages then walks the
 * set and sends each tile type down one of two paths: bitmap formats are painted into a memory
 * bitmap, scaled and saved, while SVG is drawn straight into a file device context. X bitmaps
 * leave the bitmap path at the last step for a writer of their own. A tile type that fails is
 * reported and the loop goes on with the next one.
 */
#include "TileImageExport.h"

#include "EditorIds.h"
#include "QorApp.h"
#include "Questions.h"
#include "TilePainter.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/quantize.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
struct Format {
    const char* label;
    int type;
    const char* extension;
};
// The row number doubles as the radio button number: the dialog fills its labels from this table
// in order, and OnOk turns the selection back into a row. A format can be added or moved here
// without touching the dialog.
const Format kFormats[] = {
    {"Windows BMP", wxBITMAP_TYPE_BMP, "bmp"}, {"GIF", wxBITMAP_TYPE_GIF, "gif"},
    {"X bitmap", wxBITMAP_TYPE_XBM, "xbm"},    {"XPM bitmap", wxBITMAP_TYPE_XPM, "xpm"},
    {"JPEG", wxBITMAP_TYPE_JPEG, "jpg"},       {"TIF", wxBITMAP_TYPE_TIFF, "tif"},
    {"PNG", wxBITMAP_TYPE_PNG, "png"},         {"PCX", wxBITMAP_TYPE_PCX, "pcx"},
    {"PNM", wxBITMAP_TYPE_PNM, "pnm"},         {"SVG", QorSvgImageType, "svg"},
};
constexpr int kFormatCount = int(sizeof(kFormats) / sizeof(kFormats[0]));

// The toolkit reads X bitmaps but cannot write them: a monochrome picture,
// dark pixels set, written as the C source text of the format.
bool SaveXbm(const wxImage& image, const wxString& path, const wxString& name) {
    // Opening with "w" empties an existing file at once, so the path has to be checked before the
    // call, as ExportTileImages does.
    wxFFile file(path, "w");
    if (!file.IsOpened()) return false;
    wxString id;
    // The name becomes part of C identifiers, so "a-b" turns into "a_b", and "2x" into "tile_2x"
    // because an identifier cannot begin with a digit.
    for (wxUniChar c : name) id += wxIsalnum(c) ? c : wxUniChar('_');
    if (id.empty() || wxIsdigit(id[0])) id = "tile_" + id;
    const int w = image.GetWidth(), h = image.GetHeight();
    wxString text = wxString::Format("#define %s_width %d\n#define %s_height %d\nstatic unsigned char %s_bits[] = {",
                                     id, w, id, h, id);
    int written = 0;
    for (int y = 0; y < h; ++y)
        for (int x0 = 0; x0 < w; x0 += 8) {
            // Each row starts on a fresh byte and the leftmost pixel goes into the lowest bit. A
            // row of 100 pixels takes 13 bytes, the last holding 4 pixels with its upper bits left
            // at 0.
            unsigned byte = 0;
            for (int bit = 0; bit < 8 && x0 + bit < w; ++bit) {
                // The weights add up to 100, so grey stays within 0 to 255. Pure red gives 76 and
                // sets its bit, pure green gives 150 and leaves it clear.
                int grey = (image.GetRed(x0 + bit, y) * 30 + image.GetGreen(x0 + bit, y) * 59 +
                            image.GetBlue(x0 + bit, y) * 11) / 100;
                if (grey < 128) byte |= 1u << bit;
            }
            // The comma goes in front of each value but the first, so none trails at the end. A
            // line break comes before values 0, 12, 24 and so on.
            text += wxString::Format("%s%s0x%02x", written ? "," : "", written % 12 ? " " : "\n   ", byte);
            ++written;
        }
    text += " };\n";
    // Closing can fail too, since buffered text may reach the disk only then, so its result counts
    // as part of the write.
    return file.Write(text) && file.Close();
}

// The picture of a tile type as the editor's grid draws it, `size` pixels square.
wxImage TileImage(const QorTileType& tileType, int mask, int size) {
    wxBitmap bitmap(TileUnitSize, TileUnitSize);
    {
        // The inner block ends the device context before the bitmap is converted, because a bitmap
        // should not be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        if (!dc.IsOk()) return wxImage();
        // A new bitmap has undefined pixels, so it is filled before the tile is painted over it.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawTile(tileType, &dc, 0, 0, TileUnitSize, mask);
    }
    wxImage image = bitmap.ConvertToImage();
    // The tile is painted at the painter's own size and scaled as a whole, so text and borders
    // keep their proportions. At that size the step is skipped and the pixels stay exact.
    if (image.IsOk() && size != TileUnitSize) image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return image;
}

// Whether a tile type's name stays inside the folder as a file name.
bool SafeFileName(const wxString& name) {
    // Both names stand for directories, the second for the one above the target folder.
    if (name == "." || name == "..") return false;
    for (wxUniChar c : name)
        if (c == 0 || wxFileName::GetPathSeparators().Find(c) != wxNOT_FOUND || c == '/') return false;
    return true;
}
}  // namespace

QorTileImageDialog::QorTileImageDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Save images of all tiletypes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      outputPath(wxGetCwd()) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Use this dialog to save images of each tiletype.  Select the type of images,\n"
                              "their size, and the directory in which the image files should be saved."),
             0, wxALL, 10);
    auto* folder = new wxBoxSizer(wxHORIZONTAL);
    folder->Add(new wxButton(this, ID_ImageDirectory, "Directory"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    pathField = new wxTextCtrl(this, ID_ImagePath, outputPath, wxDefaultPosition, wxSize(270, -1));
    folder->Add(pathField, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(folder, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    wxArrayString labels;
    for (const Format& format : kFormats) labels.Add(format.label);
    // Ten formats in at most three rows give four columns.
    typeRadio = new wxRadioBox(this, wxID_ANY, "Image type", wxDefaultPosition, wxDefaultSize, labels, 3,
                               wxRA_SPECIFY_ROWS);
    top->Add(typeRadio, 0, wxEXPAND | wxALL, 10);
    // The size the text speaks of: the side of each image.
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    size->Add(new wxStaticText(this, wxID_ANY, "Image size (pixels, square): "), 0, wxALIGN_CENTER_VERTICAL);
    sizeField = new wxSpinCtrl(this, wxID_ANY, "100", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 16, 1000,
                               imageSize);
    size->Add(sizeField, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(size, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 10);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &QorTileImageDialog::OnDirectory, this, ID_ImageDirectory);
    // Typing keeps outputPath in step with the field, which is why OnOk does not read the field
    // itself.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { outputPath = pathField->GetValue(); }, ID_ImagePath);
    Bind(wxEVT_BUTTON, &QorTileImageDialog::OnOk, this, wxID_OK);
}

void QorTileImageDialog::OnDirectory(wxCommandEvent&) {
    wxString folder = Questions().ChooseDirectory(this, "Select a directory", outputPath);
    // A cancelled choice comes back empty and leaves the earlier folder in place.
    if (folder.empty()) return;
    outputPath = folder;
    // ChangeValue raises no text event, so outputPath is set by hand above.
    pathField->ChangeValue(folder);
}

void QorTileImageDialog::OnOk(wxCommandEvent&) {
    int item = typeRadio->GetSelection();
    // With no selection the index is -1, which falls back to the first row instead of reading
    // outside the table.
    const Format& format = kFormats[item >= 0 && item < kFormatCount ? item : 0];
    imageType = format.type;
    extension = format.extension;
    imageSize = sizeField->GetValue();
    // Shown modally by the toolkit, or driven by a test without a modal loop.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
}

bool ExportTileImages(QorApp& app, wxWindow* parent, const wxString& folder, int imageType,
                      const wxString& extension, int size) {
    // PCX serves as the probe: if its handler is missing, the full set of image handlers is
    // registered, and later exports find it there.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PCX)) wxInitAllImageHandlers();
    // Failures are reported here, not by the toolkit's own error boxes.
    wxLogNull quiet;
    // Mkdir without the full-path flag creates only the last level, so a missing parent folder
    // ends the export here, before an image is drawn.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777)) {
        wxString text = wxString::Format("Failed to create directory '%s', so images could not be saved", folder);
        QorMessageBox(text, "Error saving image files", wxOK | wxICON_ERROR, parent);
        app.PostEditorMessage(text + "\n", true, false);
        return false;
    }
    const QorTileTypeSetEx& set = app.EditorTileSet();
    const int mask = app.Context().editorDisplayMask;
    bool ok = true;
    // The error box appears only while ok is still true, so a set with many failures opens one box
    // and lists each failure in the Output pane.
    auto fail = [&](const wxString& message) {
        if (ok)
            QorMessageBox("Error saving tile type images to files. Please\nsee the Output message pane for details.",
                          "Error saving images", wxOK | wxICON_ERROR, parent);
        ok = false;
        app.PostEditorMessage(message, true, false);
    };
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) {
        const QorTileType& tileType = set.TileTypeAt(i);
        wxString name = wxString::FromUTF8(tileType.name);
        // A nameless tile type is named after its index, so the one at index 3 becomes "3.png" in
        // a PNG export.
        wxString base = name.empty() ? wxString::Format("%u", i) : name;
        wxFileName file(folder, base, extension);
        // A name with a separator (or "..") would write outside the folder.
        if (!SafeFileName(base)) {
            fail(wxString::Format("Failed to save image of tiletype '%s' to file '%s'\n", name, file.GetFullPath()));
            continue;
        }
        wxString path = file.GetFullPath();
        // An image never replaces a file in use, a link, a folder or a file
        // that must not be written.
        if (const wxString problem = app.WriteTargetProblemFor(path); !problem.empty()) {
            fail(wxString::Format("Failed to save image of tiletype '%s' to file '%s': %s\n", name, path, problem));
            continue;
        }
        if (imageType == QorSvgImageType) {
            bool written;
            {
                wxSVGFileDC dc(path, size, size);
                written = dc.IsOk();
                if (written) {
                    // The painter works in TileUnitSize units, so the scale makes the drawing fill
                    // the requested square: with a unit of 100 and a size of 250 the factor is
                    // 2.5.
                    dc.SetUserScale(double(size) / TileUnitSize, double(size) / TileUnitSize);
                    DrawTileDirect(tileType, dc, 0, 0, mask);
                }
            }
            // This check sits after the block because the SVG file is completed when its device
            // context is destroyed.
            if (!written || !wxFileName::FileExists(path))
                fail(wxString::Format("Failed to save image of tiletype '%s' to file '%s'\n", name, path));
            continue;
        }
        wxImage image = TileImage(tileType, mask, size);
        if (!image.IsOk()) {
            fail(wxString::Format("Failed to get image of tiletype '%s'\n", name));
            continue;
        }
        // GIF holds at most 256 colours; the drawn text's shades need reducing.
        if (imageType == wxBITMAP_TYPE_GIF) {
            // If the reduction fails, the full-colour image goes on to SaveFile, whose result
            // still decides whether the tile type counts as saved.
            wxImage reduced;
            if (wxQuantize::Quantize(image, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE)) image = reduced;
        }
        bool saved = imageType == wxBITMAP_TYPE_XBM ? SaveXbm(image, path, base)
                                                     : image.SaveFile(path, wxBitmapType(imageType));
        if (!saved) fail(wxString::Format("Failed to save image of tiletype '%s' to file '%s'\n", name, path));
    }
    // An empty set also ends here, with a count of 0 and a true result.
    if (ok)
        app.PostEditorMessage(wxString::Format("Successfully output images of %d tile types to directory '%s'\n",
                                               int(set.TileTypeCount()), folder),
                              true, false);
    return ok;
}
