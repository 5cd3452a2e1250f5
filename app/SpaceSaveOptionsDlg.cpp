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
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxLEFT | wxRIGHT, 10);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(explanation, 0, wxALL, 10);
    top->Add(choiceBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    top->Add(5, 5);
    SetSizerAndFit(top);

    // Enter confirms the choice also while a choice has the keyboard (a radio
    // button keeps the key for itself otherwise); on a button it presses that.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !dynamic_cast<wxButton*>(FindFocus())) {
            // Shown modally by the toolkit, or driven by a test without a modal loop.
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
            return;
        }
        event.Skip();
    });
}

QorAssemblyOutputChoice AskAssemblyOutputOptions(wxWindow* parent) {
    QorSpaceSaveOptionsDlg dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return QorAssemblyOutputChoice::Cancel;
    return dialog.ChoiceBox()->GetSelection() == QorSpaceSaveOptionsDlg::EntireAssemblyChoice
               ? QorAssemblyOutputChoice::EntireAssembly
               : QorAssemblyOutputChoice::SeedOnly;
}
