// The two "Confirm abandoning assembly?" questions asked before an assembly is
// thrown away. The plain one gives the random generator a fresh seed on OK;
// the other asks whether to keep the current seed (so a reload or reset
// repeats the earlier random choices) or to generate a new one.
#pragma once
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

class QorReLoadAssemblyDialog : public wxDialog {
public:
    explicit QorReLoadAssemblyDialog(wxWindow* parent);
    // Shows the question (through the installed questions); true on OK, after
    // reseeding the generator.
    static bool Confirm(wxWindow* parent);

protected:
    // The question with `text`; `extra` (if any) goes between the text and
    // the buttons.
    QorReLoadAssemblyDialog(wxWindow* parent, const wxString& text, wxWindow* (*extra)(wxWindow*));
};

class QorReLoadAssemblyDialogEx : public QorReLoadAssemblyDialog {
public:
    explicit QorReLoadAssemblyDialogEx(wxWindow* parent);
    wxRadioBox* SeedChoice();
    // true on OK; with "Generate a new seed" chosen the generator gets a fresh seed.
    static bool Confirm(wxWindow* parent);
};
