// One glue strength in the tile type definition window: a choice of the
// strengths 0 ... max while max is small, a number field beyond it, so that
// the control stays small whatever strength a tile set holds (a choice of
// every number up to fifty million would hold fifty million entries).
#pragma once
#include <wx/arrstr.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <optional>

class QorStrengthField : public wxPanel {
public:
    // The largest strength for which the control is a choice.
    static constexpr int kLargestChoice = 64;

    // Its control sends its change events with `id`.
    QorStrengthField(wxWindow* parent, wxWindowID id);

    // A choice of `choices` (the strengths 0 ... maximum) while the maximum is
    // at most kLargestChoice, else a number field; the strength shown stays.
    void SetChoices(int maximum, const wxArrayString& choices);
    // Shows a strength without a change event (a choice shows none for a
    // strength it does not hold, and keeps it).
    void SetStrength(int strength);
    // The strength shown (spaces around the number are ignored); nothing
    // while the number field holds no whole number of 32 bits.
    std::optional<int> GetStrength() const;

    bool IsChoice() const { return choice_ != nullptr; }
    wxChoice* Choice() const { return choice_; }
    wxTextCtrl* NumberField() const { return field_; }

private:
    wxWindowID id_;
    int maximum_ = -1;
    int strength_ = 0;  // the strength last set
    wxChoice* choice_ = nullptr;
    wxTextCtrl* field_ = nullptr;
};
