/*
 * Builds the dialog row by row from the field descriptions, splitting one style value between the
 * buttons and the text fields. Each row's sizer, label and field go into three parallel vectors,
 * so one index reaches all three. The windows belong to the dialog, and the vectors only point to
 * them.
 */
#include "TextEntryDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/utils.h>

namespace {
// These bits must not reach the fields, where the same values mean something else: wxCANCEL equals
// wxTE_READONLY, so leaving it in would make each field read-only.
constexpr long kButtonBits = wxOK | wxCANCEL | wxYES | wxNO | wxHELP | wxNO_DEFAULT | wxCANCEL_DEFAULT;
}

QorTextEntryDialog::QorTextEntryDialog(wxWindow* parent, const wxString& title, const wxString& message,
                                       const std::vector<FieldDescription>& fields, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_style(style) {
    wxBusyCursor busy;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, message), 0, wxALL, 10);

    // The fields take the caller's style without the button and centring
    // bits, and always show their text right-aligned.
    const long fieldStyle = (style & ~(kButtonBits | wxCENTRE)) | wxTE_RIGHT;
    for (const FieldDescription& field : fields) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(this, wxID_ANY, field.label);
        auto* text = new wxTextCtrl(this, wxID_ANY, field.initialText, wxDefaultPosition, wxSize(field.width, -1),
                                    fieldStyle);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
        row->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 15);
        top->Add(row, 0, wxEXPAND);
        // All three vectors grow together; the index checks elsewhere depend on their equal
        // length.
        m_rows.push_back(row);
        m_labels.push_back(label);
        m_fields.push_back(text);
    }

    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    // With no button bits in the style there may be no sizer to add, hence the test.
    if (wxSizer* buttons = CreateButtonSizer(style & kButtonBits)) top->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizerAndFit(top);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    if (!m_fields.empty()) m_fields.front()->SetFocus();
}

wxButton* QorTextEntryDialog::AddBrowseButton(size_t i, std::function<wxString(const wxString&)> choose) {
    if (i >= m_rows.size()) return nullptr;
    auto* button = new wxButton(this, wxID_ANY, "Browse...");
    m_rows[i]->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    wxTextCtrl* field = m_fields[i];
    // The field is captured as a pointer, which holds because field and button are children of the
    // same dialog. An empty answer, such as a cancelled choice, leaves the text alone.
    button->Bind(wxEVT_BUTTON, [field, choose](wxCommandEvent&) {
        wxString chosen = choose(field->GetValue());
        if (!chosen.empty()) field->SetValue(chosen);
    });
    // The row has become wider, so the dialog is fitted again to show the button.
    GetSizer()->Fit(this);
    return button;
}

wxString QorTextEntryDialog::GetValue(size_t i) const {
    return i < m_fields.size() ? m_fields[i]->GetValue() : wxString();
}
