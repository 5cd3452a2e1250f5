/*
 * Shows one strength through one of two child controls, a choice or a number field, and swaps them
 * when the maximum crosses kLargestChoice. SetChoices saves the strength, replaces the control if
 * its kind changes and puts the strength back through SetStrength. GetStrength reads whichever
 * control exists.
 */
#include "StrengthField.h"

#include <wx/sizer.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// A decimal integer of 32 bits (optional sign, digits only, spaces around
// it), else nothing.
std::optional<int> ParseStrength(const wxString& text) {
    std::string s = text.utf8_string();
    const size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    s = s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
    const size_t first = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // Refuses a lone sign, and more than 12 digits, leading zeros included.
    if (first == s.size() || s.size() - first > 12) return std::nullopt;
    for (size_t i = first; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int(value);
}
}  // namespace

QorStrengthField::QorStrengthField(wxWindow* parent, wxWindowID id) : wxPanel(parent, wxID_ANY), id_(id) {
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    wxArrayString none;
    none.Add("0");
    SetChoices(0, none);
}

void QorStrengthField::SetChoices(int maximum, const wxArrayString& choices) {
    // During the constructor's call maximum_ is still -1 and neither control exists, so
    // GetStrength would use a null field_. Later, a field with unreadable text falls back to the
    // strength last set.
    const int strength = maximum_ >= 0 ? GetStrength().value_or(strength_) : strength_;
    const bool wantChoice = maximum <= kLargestChoice;
    maximum_ = maximum;
    if (wantChoice && !choice_) {
        if (field_) field_->Destroy();
        field_ = nullptr;
        choice_ = new wxChoice(this, id_);
        GetSizer()->Add(choice_, 1, wxALIGN_CENTER_VERTICAL);
    } else if (!wantChoice && !field_) {
        if (choice_) choice_->Destroy();
        choice_ = nullptr;
        // Wide enough for any strength of 32 bits.
        field_ = new wxTextCtrl(this, id_, wxEmptyString, wxDefaultPosition,
                                wxSize(GetTextExtent("-2147483648").x + 16, -1));
        GetSizer()->Add(field_, 1, wxALIGN_CENTER_VERTICAL);
    }
    if (choice_) choice_->Set(choices);
    SetStrength(strength);
    GetSizer()->Layout();
    SetMinSize(GetSizer()->GetMinSize());
}

void QorStrengthField::SetStrength(int strength) {
    strength_ = strength;
    if (choice_) {
        // Entry n stands for strength n, so the strength is also the position; -1, or 5 among five
        // entries, selects nothing.
        choice_->SetSelection(strength >= 0 && unsigned(strength) < choice_->GetCount() ? strength : wxNOT_FOUND);
    } else {
        // ChangeValue, unlike SetValue, sends no text event.
        field_->ChangeValue(wxString::Format("%d", strength));
    }
}

std::optional<int> QorStrengthField::GetStrength() const {
    if (choice_) {
        // A strength the choice does not hold (a negative one) stays as it was.
        const int selection = choice_->GetSelection();
        // Without a selection the answer is strength_, so a strength the choice cannot show
        // survives a later SetChoices.
        return selection == wxNOT_FOUND ? strength_ : selection;
    }
    return ParseStrength(field_->GetValue());
}
