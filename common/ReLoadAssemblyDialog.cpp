/*
 * Builds one confirmation dialog in two forms and runs it modally through the installed questions.
 * The derived form hands the shared constructor a function that adds the seed choice, then finds
 * that control again by its id once the dialog is closed. The random generator is touched only
 * after OK, so cancelling leaves its state as it was.
 */
#include "ReLoadAssemblyDialog.h"

#include "Environment.h"
#include "Questions.h"

#include <wx/button.h>
#include <wx/stattext.h>

namespace {
// Links MakeSeedChoice, which creates the box under this id, with SeedChoice, which looks it up;
// both must use the same value.
constexpr int kSeedChoiceId = 5200;

wxWindow* MakeSeedChoice(wxWindow* dialog) {
    wxString choices[2] = {"Use the current seed", "Generate a new seed"};
    auto* box = new wxRadioBox(dialog, kSeedChoiceId, "Random Seed", wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                               wxRA_SPECIFY_COLS);
    // Keeping the current seed is preselected, so pressing Enter straight away does not reseed.
    box->SetSelection(0);
    return box;
}
}  // namespace

QorReLoadAssemblyDialog::QorReLoadAssemblyDialog(wxWindow* parent)
    : QorReLoadAssemblyDialog(parent, "Are you sure you want to abandon the\ncurrent assembly?", nullptr) {}

QorReLoadAssemblyDialog::QorReLoadAssemblyDialog(wxWindow* parent, const wxString& text,
                                                 wxWindow* (*extra)(wxWindow*))
    : wxDialog(parent, wxID_ANY, "Confirm abandoning assembly?", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALL, 10);
    // A plain function is passed because the derived part of the object does not exist yet while
    // this constructor runs.
    if (extra) sizer->Add(extra(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(sizer);
    Centre();
    // Enter confirms, Escape cancels.
    ok->SetDefault();
    ok->SetFocus();
}

bool QorReLoadAssemblyDialog::Confirm(wxWindow* parent) {
    QorReLoadAssemblyDialog dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return false;
    SeedRandom(0, true);
    return true;
}

QorReLoadAssemblyDialogEx::QorReLoadAssemblyDialogEx(wxWindow* parent)
    : QorReLoadAssemblyDialog(parent,
                              "Are you sure you want to abandon the\ncurrent assembly?  If so, please select\nwhether "
                              "or not you want to reseed the random\nnumber generator with a new value.",
                              MakeSeedChoice) {}

wxRadioBox* QorReLoadAssemblyDialogEx::SeedChoice() {
    // The cast is unchecked: it relies on the id belonging to the radio box made by
    // MakeSeedChoice.
    return static_cast<wxRadioBox*>(FindWindow(kSeedChoiceId));
}

bool QorReLoadAssemblyDialogEx::Confirm(wxWindow* parent) {
    QorReLoadAssemblyDialogEx dialog(parent);
    if (Questions().ShowModal(dialog) != wxID_OK) return false;
    // Selection 1 is the second entry, "Generate a new seed". The dialog is a local object, so its
    // choice can still be read after the modal loop ends.
    if (dialog.SeedChoice()->GetSelection() == 1) SeedRandom(0, true);
    return true;
}
