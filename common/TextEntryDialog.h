// A modal dialog that asks for several one-line texts at once, each in its own
// labelled row below a message. Used by the commands that need more than one
// value from the user (the custom refresh rate, the export of assembled points).
#pragma once
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

class wxBoxSizer;
class wxButton;

class QorTextEntryDialog : public wxDialog {
public:
    // One row of the dialog: the label left of the field, the field's text
    // when the dialog opens, and the field's width in pixels.
    struct FieldDescription {
        wxString label;
        wxString initialText;
        int width = 0;
    };

    // The style's button bits (wxOK, wxCANCEL, ...) choose the buttons; its
    // remaining bits apart from wxCENTRE go to the text fields.
    QorTextEntryDialog(wxWindow* parent, const wxString& title, const wxString& message,
                       const std::vector<FieldDescription>& fields, long style = wxOK | wxCANCEL | wxCENTRE);

    // Puts a "Browse..." button at the end of row i: it calls choose with the
    // field's text and puts a non-empty answer into the field.
    wxButton* AddBrowseButton(size_t i, std::function<wxString(const wxString&)> choose);
    // The current text of row i, or an empty string beyond the last row.
    wxString GetValue(size_t i) const;
    size_t RowCount() const { return m_fields.size(); }
    wxStaticText* Label(size_t i) const { return i < m_labels.size() ? m_labels[i] : nullptr; }
    wxTextCtrl* TextField(size_t i) const { return i < m_fields.size() ? m_fields[i] : nullptr; }

private:
    std::vector<wxStaticText*> m_labels;
    std::vector<wxTextCtrl*> m_fields;
    std::vector<wxBoxSizer*> m_rows;
    long m_style;
};
