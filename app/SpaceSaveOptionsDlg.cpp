#include "SpaceSaveOptionsDlg.h"

#include "Questions.h"

#include <wx/button.h>
#include <wx/sizer.h>

QorSpaceSaveOptionsDlg::QorSpaceSaveOptionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Assembly output options") {
    explanation = new wxStaticText(this, wxID_ANY,
                                   "Please select whether you want to save just the seed assembly\n"
                                   "or the entire assembly as it currently exists.");
    const wxString choices[] = {"Seed only", "Entire assembly"};
    // Two columns in one row: the choices side by side.
    choiceBox = new wxRadioBox(this, wxID_ANY, "Assembly to save", wxDefaultPosition, wxDefaultSize, 2, choices,
                               2, wxRA_SPECIFY_COLS);
    choiceBox->SetSelection(SeedOnlyChoice);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxLEFT | wxRIGHT, 10);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(explanation, 0, wxALL, 10);
    top->Add(choiceBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    top->Add(5, 5);
    SetSizerAndFit(top);
}

QorAssemblyOutputChoice AskAssemblyOutputOptions(wxWindow* parent) {
    QorSpaceSaveOptionsDlg dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return QorAssemblyOutputChoice::Cancel;
    return dialog.ChoiceBox()->GetSelection() == QorSpaceSaveOptionsDlg::EntireAssemblyChoice
               ? QorAssemblyOutputChoice::EntireAssembly
               : QorAssemblyOutputChoice::SeedOnly;
}
