// The tile type definition window of the editor: one tile type of the
// editor's tile set in editable controls (name, label, glue strengths and
// labels, concentration, colours, picture) with a preview drawn by the tile
// painter. "Apply" writes the edited tile type back into the set as one step
// of the editor's undo history; "Cancel" shows the stored one again.
#pragma once
#include "DockableWin.h"
#include "StrengthField.h"
#include "TileType.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <optional>

class QorEditorFrame;
class wxBoxSizer;

class QorTileTypeWin : public wxScrolledWindow, public QorDockableWin {
public:
    // The dimension mode is read here: 4 glue rows in 2-D, 6 in 3-D.
    QorTileTypeWin(wxWindow* parent, QorEditorFrame& frame);

    // Shows the tile type at index (the empty tile type for -1 or beyond the
    // set); nothing when it is shown already, unless forced.
    void ShowTileType(int index, bool force);
    void EnableEditing(bool flag);
    // Refills the label lists and strength choices from the set (only while
    // the editor's aids are enabled); what the controls show stays.
    void RefreshLists();
    void RefreshStrengthChoices();
    // Shows the concentration row while concentrations are in use.
    void UpdateConcentrationRow();

    // Reads the controls into the working copy and redraws the preview.
    void OnControlChanged();
    void Apply();
    void CancelEdits();
    void ChooseImage();

    int ShownIndex() const { return shownIndex; }
    int GlueRowCount() const { return glueRows; }
    const std::optional<QorTileType>& WorkingCopy() const { return workingCopy; }
    const wxArrayString& StrengthChoices() const { return strengthChoices; }
    wxTextCtrl* NameField() const { return nameField; }
    wxComboBox* LabelList() const { return labelList; }
    QorStrengthField* StrengthField(int side) const { return strengths[size_t(side)]; }
    wxComboBox* GlueLabelList(int side) const { return glueLabels[size_t(side)]; }
    wxTextCtrl* ConcentrationField() const { return concentrationField; }
    bool ConcentrationRowShown() const { return concentrationField->IsShown(); }
    // Draws the preview for a client area clientWidth wide.
    void PaintPreview(wxDC& dc, int clientWidth);

private:
    QorTileType ReadControls();
    void BuildControls();
    // Fills a label list with `labels` (or only `current` while the editor's
    // aids are off) and shows `current`.
    void FillList(wxComboBox* list, const std::vector<std::string>& labels, const std::string& current);
    void ShowColour(wxRadioBox* radio, wxColourPickerCtrl* picker, const QorColour& colour);
    void FitPane();

    QorEditorFrame& frame;
    int shownIndex = -1;
    std::optional<QorTileType> workingCopy;
    bool loading = false;
    wxString imagePath;
    std::string longName;  // the shown tile type's name while it is too long to edit
    QorPicturePtr imagePicture;  // the picture of imagePath
    wxSize netSize{180, 240};
    wxArrayString strengthChoices;  // empty while the strengths are too many for a choice
    int glueRows = 4;

    wxBoxSizer* topSizer = nullptr;
    wxTextCtrl* nameField = nullptr;
    wxComboBox* labelList = nullptr;
    std::array<QorStrengthField*, 6> strengths{};
    std::array<wxComboBox*, 6> glueLabels{};
    wxStaticText* concentrationLabel = nullptr;
    wxTextCtrl* concentrationField = nullptr;
    wxRadioBox* tileColourRadio = nullptr;
    wxColourPickerCtrl* tileColourPicker = nullptr;
    wxRadioBox* textColourRadio = nullptr;
    wxColourPickerCtrl* textColourPicker = nullptr;
    wxRadioBox* displayRadio = nullptr;
    wxButton* imageButton = nullptr;
};
