/*
 * Saves the assembly as a picture in three stages: choose and check the file name, ask for size
 * and marks, then draw into memory and write the result. A two-dimensional assembly is drawn from
 * the tile space through an SVG or bitmap canvas, while a three-dimensional view hands over its
 * image, which is scaled. Both ways leave the encoded bytes in one string, so a single write at
 * the end serves them all. The choices live in file-level variables and last until the program
 * ends.
 */
#include "PictureCommand.h"

#include "AssemblyPicture.h"
#include "AtomicFile.h"
#include "DcPictureCanvas.h"
#include "PanelBase.h"
#include "PictureWriters.h"
#include "QorApp.h"
#include "Questions.h"
#include "TileSpace.h"

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

// The last choices, offered again next time.
int g_size = 1024;
bool g_labels = true;
bool g_glueMarks = true;
// Empty until the options have been accepted once. It is set before the picture is written, so the
// path is offered again even when saving failed.
wxString g_lastFile;

QorRgb ToRgb(const wxColour& c) { return QorRgb{c.Red(), c.Green(), c.Blue()}; }

}  // namespace

QorPictureOptionsDialog::QorPictureOptionsDialog(wxWindow* parent, bool threeD)
    : wxDialog(parent, wxID_ANY, "Assembly picture options") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Longer side (pixels):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // The range of 16 to 16384 also bounds g_size, which is read back from this control.
    size = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 16, 16384,
                          g_size);
    row->Add(size, 0);
    sizer->Add(row, 0, wxALL, 10);
    labels = new wxCheckBox(this, wxID_ANY, "Tile labels");
    labels->SetValue(g_labels);
    sizer->Add(labels, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    glueMarks = new wxCheckBox(this, wxID_ANY, "Glue strength marks");
    glueMarks->SetValue(g_glueMarks);
    sizer->Add(glueMarks, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                threeD ? "The three-dimensional view is saved as it is shown."
                                       : "Labels and marks show on tiles of 12 pixels or more."),
               0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // In three dimensions the boxes are greyed but still hold the remembered values, so reading
    // them back after OK leaves g_labels and g_glueMarks unchanged.
    labels->Enable(!threeD);
    glueMarks->Enable(!threeD);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void SaveAssemblyPicture(wxWindow* parent, QorApp& app, QorPanelBase* view) {
    constexpr long kErrorBox = wxOK | wxICON_ERROR;
    const bool threeD = IsThreeD(app.Context().dimension.load());
    const wxFileName start(g_lastFile.empty() ? app.Context().assemblyFile.GetPath() + "/assembly.png" : g_lastFile);
    wxString path = Questions().ChooseFile(parent, "Save assembly picture as...", start.GetPath(), start.GetFullName(),
                                           "PNG pictures (*.png)|*.png|SVG pictures (*.svg)|*.svg", wxFD_SAVE);
    if (path.empty()) return;
    wxFileName file(path);
    // A bare "tile" becomes "tile.png" here, before the checks below, so that they and the replace
    // question see the final name.
    if (!file.HasExt()) file.SetExt("png");
    path = file.GetFullPath();
    bool svg = false;
    if (!IsPicturePath(path.utf8_string(), &svg) || (threeD && svg)) {
        if (threeD && svg) {
            QorMessageBox("The three-dimensional view is saved as a PNG picture; SVG pictures are drawn of "
                          "two-dimensional assemblies.",
                          "Save assembly picture", kErrorBox, parent);
            return;
        }
        QorMessageBox(wxString::Format("'%s' is neither a .png nor an .svg file name.", path),
                      "Save assembly picture", kErrorBox, parent);
        return;
    }
    if (file.FileExists() &&
        QorMessageBox(wxString::Format("This file already exists:\n'%s'\nDo you want to replace it?", path),
                      "Confirm file replace", wxYES_NO | wxICON_QUESTION, parent) != wxYES)
        return;

    QorPictureOptionsDialog dialog(parent, threeD);
    if (Questions().ShowModal(dialog) != wxID_OK) return;
    g_size = dialog.size->GetValue();
    g_labels = dialog.labels->GetValue();
    g_glueMarks = dialog.glueMarks->GetValue();
    g_lastFile = path;

    QorDrawingStyle style;
    style.background = ToRgb(app.Context().BackgroundColour());
    style.defaultTile = ToRgb(app.Context().DefaultTileColour());
    style.text = ToRgb(app.Context().DefaultTextColour());
    style.labels = g_labels;
    style.glueMarks = g_glueMarks;

    std::string data;
    QorPlaneLayout layout;
    bool drawn = true;
    if (threeD) {
        // The view as drawn, its longer side scaled to the size asked for.
        wxImage image = view ? view->ViewPicture() : wxImage();
        // A null view gives an empty wxImage, which is not OK; it skips the scaling and ends in
        // the error message below.
        drawn = image.IsOk();
        if (drawn) {
            // A view of 800 x 600 with size 1024 gives scale 1.28 and a picture of 1024 x 768.
            // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps a very thin view
            // from getting a zero side, which Rescale cannot take.
            const double scale = double(g_size) / std::max(image.GetWidth(), image.GetHeight());
            layout.width = std::max(1, int(image.GetWidth() * scale + 0.5));
            layout.height = std::max(1, int(image.GetHeight() * scale + 0.5));
            image.Rescale(layout.width, layout.height, wxIMAGE_QUALITY_HIGH);
            wxMemoryOutputStream stream;
            drawn = image.SaveFile(stream, wxBITMAP_TYPE_PNG);
            // CopyTo fills a buffer that must already exist, so the string first gets the encoded
            // length.
            data.resize(stream.GetLength());
            stream.CopyTo(data.data(), data.size());
        }
    } else {
        // One lock covers layout and drawing, so that both see the same tiles; it ends with this
        // branch, before the file is written.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        layout = LayoutPlane(app.TileSpace(), 0, g_size);
        if (svg) {
            QorSvgCanvas canvas(layout.width, layout.height);
            DrawAssemblyPlane(app.TileSpace(), 0, layout, style, canvas);
            data = canvas.Document();
        } else {
            QorDcPictureCanvas canvas(layout.width, layout.height);
            DrawAssemblyPlane(app.TileSpace(), 0, layout, style, canvas);
            drawn = canvas.EncodePng(data);
        }
    }
    QorAtomicFile out(path.utf8_string());
    // Tested left to right, so Commit is reached only when drawing, opening and writing have all
    // succeeded.
    if (!drawn || !out.IsOpen() || !out.Write(data) || !out.Commit()) {
        QorMessageBox(wxString::Format("The picture could not be saved to\n'%s'.\nPlease check that the folder exists "
                                       "and permissions allow this.",
                                       path),
                      "Error saving picture", kErrorBox, parent);
        return;
    }
    app.PostOutputMessage(wxString::Format("Saved a picture of the assembly (%d x %d pixels) to '%s'.\n",
                                           layout.width, layout.height, path),
                          true, false);
}
