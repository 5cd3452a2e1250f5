// "Save assembly picture...": in two dimensions the assembly's plane as a PNG
// or SVG file at a size the user chooses, with or without labels and glue
// marks, in the view's colours; in three dimensions the current view as PNG.
#pragma once
#include <wx/dialog.h>

class QorApp;
class QorPanelBase;
class wxCheckBox;
class wxSpinCtrl;

// The picture's options: the longer side in pixels, labels, glue marks.
class QorPictureOptionsDialog : public wxDialog {
public:
    // threeD: the view is drawn as it is, so labels and marks follow its settings.
    QorPictureOptionsDialog(wxWindow* parent, bool threeD);
    wxSpinCtrl* size = nullptr;
    wxCheckBox* labels = nullptr;
    wxCheckBox* glueMarks = nullptr;
};

// The caller pauses the run: no step may run while the picture reads the space.
void SaveAssemblyPicture(wxWindow* parent, QorApp& app, QorPanelBase* view);
