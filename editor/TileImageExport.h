// Tile image export: the "Save images of all tiletypes" dialog (folder and
// format) and the export that writes one picture per tile type of the
// editor's tile set, drawn by the tile painter, named after the tile type.
#pragma once
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class QorApp;

// The vector format's code (outside the toolkit's bitmap types).
constexpr int QorSvgImageType = 51;

class QorTileImageDialog : public wxDialog {
public:
    explicit QorTileImageDialog(wxWindow* parent);

    const wxString& OutputPath() const { return outputPath; }
    int ImageType() const { return imageType; }
    const wxString& Extension() const { return extension; }
    // The side of each image in pixels (SVG: in units), 100 unless chosen.
    int ImageSize() const { return imageSize; }
    wxSpinCtrl* SizeField() const { return sizeField; }
    wxTextCtrl* PathField() const { return pathField; }
    wxRadioBox* TypeRadio() const { return typeRadio; }

private:
    void OnDirectory(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxString outputPath;
    int imageType = 0;
    wxString extension;
    int imageSize = 100;
    wxTextCtrl* pathField = nullptr;
    wxSpinCtrl* sizeField = nullptr;
    wxRadioBox* typeRadio = nullptr;
};

// Writes every tile type of the editor's tile set into `folder` (created when
// missing, one level) as NAME.EXTENSION (INDEX.EXTENSION for an empty name),
// reporting in the editor's Output pane and, on the first failure, in an
// error box. A name that would leave the folder is refused. Each image is
// `size` pixels square (the painter's 100-pixel face, scaled). True when
// every image was written.
bool ExportTileImages(QorApp& app, wxWindow* parent, const wxString& folder, int imageType,
                      const wxString& extension, int size = 100);
