// The "Assembly output options" dialog: save only the seed assembly, or the
// entire assembly as it currently exists.
#pragma once

#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

// The choice of the dialog.
enum class QorAssemblyOutputChoice { SeedOnly, EntireAssembly, Cancel };

class QorSpaceSaveOptionsDlg : public wxDialog {
public:
    enum Choice { SeedOnlyChoice = 0, EntireAssemblyChoice = 1 };

    explicit QorSpaceSaveOptionsDlg(wxWindow* parent);

    wxRadioBox* ChoiceBox() const { return choiceBox; }
    wxStaticText* Explanation() const { return explanation; }

private:
    wxStaticText* explanation;
    wxRadioBox* choiceBox;
};

// Shows the dialog modally (through Questions()) and returns the choice:
// SeedOnly or EntireAssembly when closed with OK, Cancel otherwise.
QorAssemblyOutputChoice AskAssemblyOutputOptions(wxWindow* parent);
