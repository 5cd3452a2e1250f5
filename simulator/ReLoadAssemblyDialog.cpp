/*
 * Asks whether the current assembly may be abandoned, in a plain form and in one that also offers
 * a choice of random seed. Both Confirm functions build their dialog, show it modally and return
 * true just for OK. Any SeedRandom call is made before they return, so it has taken place when the
 * caller goes on.
 */
#include "ReLoadAssemblyDialog.h"

#include "Environment.h"
#include "Questions.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
// The standard ids let wxDialog end itself on either button with that id as the result, so neither
// class needs an event handler.
void AddButtons(wxDialog* dialog, wxBoxSizer* sizer) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(dialog, wxID_OK, "OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}
}  // namespace

QorReLoadAssemblyDialog::QorReLoadAssemblyDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Confirm abandoning assembly?", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Are you sure you want to abandon the\ncurrent assembly?"), 0,
               wxALL, 10);
    AddButtons(this, sizer);
    SetSizerAndFit(sizer);
    Centre();
}

bool QorReLoadAssemblyDialog::Confirm(wxWindow* parent) {
    QorReLoadAssemblyDialog dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return false;
    // Runs on OK without a further question; a cancel has already returned above.
    SeedRandom(0, true);
    return true;
}

QorReLoadAssemblyDialogEx::QorReLoadAssemblyDialogEx(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Confirm abandoning assembly?", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Are you sure you want to abandon the\ncurrent assembly?  If so, please select\nwhether "
                                "or not you want to reseed the random\nnumber generator with a new value."),
               0, wxALL, 10);
    wxString choices[2] = {"Use the current seed", "Generate a new seed"};
    m_seedChoice = new wxRadioBox(this, wxID_ANY, "Random Seed", wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                                  wxRA_SPECIFY_COLS);
    // Preselects "Use the current seed", so pressing OK straight away does not call SeedRandom.
    m_seedChoice->SetSelection(0);
    sizer->Add(m_seedChoice, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    AddButtons(this, sizer);
    SetSizerAndFit(sizer);
    Centre();
}

bool QorReLoadAssemblyDialogEx::Confirm(wxWindow* parent) {
    QorReLoadAssemblyDialogEx dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return false;
    // 1 is the index of "Generate a new seed" in choices, so the order of that array and this
    // number must stay in step.
    if (dialog.SeedChoice()->GetSelection() == 1) SeedRandom(0, true);
    return true;
}
