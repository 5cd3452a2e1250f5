/*
 * Edits breakpoints as rows of controls, each row paired with its own copy of a record. Records
 * flow from the store into the rows when the dialog is built, and from the controls back into the
 * records only in ValidateRows, which OK runs; ManageBreakpoints then hands them to the store.
 * rows_ and rowsSizer_ hold the same rows in the same order, so adding or deleting a row has to
 * change both. An active row with an invalid condition is switched off with a warning rather than
 * refused.
 */
#include "BreakpointWindow.h"

#include "Environment.h"
#include "Questions.h"
#include "TextUtil.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// A kind's number is its index here: it selects the entry in a row's wxChoice and picks the name
// in the report, so the order has to follow the Breakpoint kind values.
const char* const kKindNames[] = {"Step", "Location", "Tile type"};

}  // namespace

QorBreakpointWindow::QorBreakpointWindow(wxWindow* parent, const BreakpointStore& store, bool threeDimensional)
    : wxDialog(parent, wxID_ANY, "Manage Breakpoints", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      threeDimensional_(threeDimensional) {
    auto* main = new wxBoxSizer(wxVERTICAL);
    // The blanks line the titles up over the columns of the rows.
    main->Add(new wxStaticText(this, wxID_ANY, "     Active         Type                  Condition"), 0,
              wxALL, 5);
    rowsSizer_ = new wxBoxSizer(wxVERTICAL);
    main->Add(rowsSizer_, 0, wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, AddId, "Add"), 0, wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, OkId, "OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, CancelId, "Cancel"), 0, wxALL, 5);
    main->Add(buttons, 0, wxEXPAND);
    SetSizer(main);

    // rowsSizer_ has to exist before this, as AddRow appends to it; one Relayout afterwards sizes
    // the window for all rows together.
    for (const Breakpoint& record : store.Records()) AddRow(record);
    Relayout();

    Bind(wxEVT_BUTTON, &QorBreakpointWindow::OnAdd, this, AddId);
    // OkId and CancelId are not the standard wxID_OK and wxID_CANCEL, so wxDialog does not close
    // by itself on a click and OnOk can validate first.
    Bind(wxEVT_BUTTON, &QorBreakpointWindow::OnOk, this, OkId);
    Bind(wxEVT_BUTTON, &QorBreakpointWindow::OnCancel, this, CancelId);
}

std::vector<Breakpoint> QorBreakpointWindow::RowRecords() const {
    std::vector<Breakpoint> records;
    records.reserve(rows_.size());
    // Takes the stored copies, not the controls: text typed since the last ValidateRows is not in
    // them.
    for (const Row& row : rows_) records.push_back(row.record);
    return records;
}

void QorBreakpointWindow::AddRow(const Breakpoint& record) {
    Row row;
    row.record = record;
    row.sizer = new wxBoxSizer(wxHORIZONTAL);
    // rows_ does not hold the new row yet, hence the + 1: with two rows present, this one gets
    // number 3.
    row.number = new wxStaticText(this, wxID_ANY, wxString::Format("%d", int(rows_.size() + 1)), wxDefaultPosition,
                                  wxSize(30, -1), wxALIGN_RIGHT);
    row.active = new wxCheckBox(this, wxID_ANY, wxString());
    row.active->SetValue(record.active);
    wxArrayString kinds;
    for (const char* name : kKindNames) kinds.Add(name);
    // At least 80 x 20, and as large as the theme needs to show "Location"
    // and "Tile type" whole.
    row.kind = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kinds);
    wxSize kindSize = row.kind->GetBestSize();
    kindSize.IncTo(wxSize(80, 20));
    row.kind->SetMinSize(kindSize);
    // A kind outside the list falls back to entry 0, so that the choice starts with a selection.
    row.kind->SetSelection(record.kind >= BreakpointStep && record.kind <= BreakpointTileType ? record.kind : 0);
    row.condition = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(ConditionText(record, threeDimensional_)),
                                   wxDefaultPosition, wxSize(120, -1));
    row.remove = new wxButton(this, wxID_ANY, "Delete");
    // Bound on the dialog by the button's id, so that a click (which travels
    // up from the button) and an event sent to the dialog both arrive here.
    Bind(wxEVT_BUTTON, &QorBreakpointWindow::OnDelete, this, row.remove->GetId());

    row.sizer->Add(row.number, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    row.sizer->Add(row.active, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    row.sizer->Add(row.kind, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row.sizer->Add(row.condition, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row.sizer->Add(row.remove, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rowsSizer_->Add(row.sizer, 0, wxTOP | wxBOTTOM, 2);
    rows_.push_back(row);
}

void QorBreakpointWindow::Renumber() {
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].number->SetLabel(wxString::Format("%d", int(i + 1)));
}

void QorBreakpointWindow::Relayout() {
    GetSizer()->Layout();
    GetSizer()->Fit(this);
}

void QorBreakpointWindow::Finish(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void QorBreakpointWindow::OnAdd(wxCommandEvent&) {
    Breakpoint record;
    record.active = true;
    AddRow(record);
    Relayout();
}

void QorBreakpointWindow::OnDelete(wxCommandEvent& event) {
    auto found = std::find_if(rows_.begin(), rows_.end(),
                              [&](const Row& row) { return row.remove->GetId() == event.GetId(); });
    if (found == rows_.end()) return;
    if (QorMessageBox("Are you sure you want to delete this breakpoint?", "Confirm delete breakpoint",
                      wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;

    // Copied, together with its index, before erase invalidates found; the control pointers and
    // the index are still needed below.
    Row row = *found;
    size_t index = size_t(found - rows_.begin());
    rows_.erase(found);
    // Without this the binding would outlive its button, and wxWidgets may hand the same id to a
    // later control.
    Unbind(wxEVT_BUTTON, &QorBreakpointWindow::OnDelete, this, row.remove->GetId());
    rowsSizer_->Remove(int(index));  // deletes the row's sizer, not its controls
    // The Delete button is the source of the event being handled: hide the
    // controls now and destroy them once the handler has returned.
    std::vector<wxWindow*> controls = {row.number, row.active, row.kind, row.condition, row.remove};
    for (wxWindow* control : controls) control->Hide();
    CallAfter([controls] {
        for (wxWindow* control : controls) control->Destroy();
    });
    // Rows after the deleted one move up: with row 2 of 3 gone, the former 3 is shown as 2.
    Renumber();
    Relayout();
}

std::string QorBreakpointWindow::ValidateRows() {
    std::string report;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        Breakpoint& record = row.record;
        const int number = int(i + 1);
        record.active = row.active->GetValue();
        // GetSelection gives -1 (wxNOT_FOUND) when nothing is chosen; this turns it into 0, which
        // is also a valid index into kKindNames.
        record.kind = std::max(0, row.kind->GetSelection());
        const std::string text = row.condition->GetValue().utf8_string();
        bool valid = true;
        switch (record.kind) {
        case BreakpointStep: {
            std::string digits = text;
            // An asterisk anywhere in the text sets multiple and is then stripped: "10*" leaves
            // "10" for the parser.
            record.multiple = digits.find('*') != std::string::npos;
            std::erase(digits, '*');
            int step = 0;
            valid = ParseBreakpointInteger(digits, step);
            if (valid) record.step = step;
            break;
        }
        case BreakpointLocation: {
            Location location = ParseBreakpointLocation(text);
            valid = location.IsSet();
            if (valid) record.location = location;
            break;
        }
        default:
            valid = !text.empty();
            if (valid) record.tileTypeName = text;
            break;
        }
        // An inactive row with an invalid condition keeps its old values silently.
        if (valid || !record.active) continue;
        // The check box has to change along with the record, because the next ValidateRows reads
        // the box again. A second OK therefore passes, unless the user has ticked the row again
        // without correcting it.
        record.active = false;
        row.active->SetValue(false);
        report += Format("Number: '%d', Type: '%s', Condition: '%s'\n", number, kKindNames[record.kind], text.c_str());
    }
    return report;
}

void QorBreakpointWindow::OnOk(wxCommandEvent&) {
    std::string report = ValidateRows();
    if (report.empty()) {
        Finish(OkId);
        return;
    }
    std::string warning = "Warning:  The following breakpoints are not\nvalid and have been disabled:\n\n" + report;
    PostOutputMessage(warning, true, false);
    // OK applies the rows as they now are (the invalid ones disabled); Cancel
    // leaves the dialog open so that the user can correct them.
    if (QorMessageBox(wxString::FromUTF8(warning), "Invalid breakpoints", wxICON_WARNING | wxOK | wxCANCEL, this) ==
        wxOK)
        Finish(OkId);
}

void QorBreakpointWindow::OnCancel(wxCommandEvent&) { Finish(CancelId); }

void ManageBreakpoints(wxWindow* parent, BreakpointStore& store, bool threeDimensional) {
    QorBreakpointWindow dialog(parent, store, threeDimensional);
    // Any code but OkId leaves the store untouched. The dialog is a local object, still alive
    // after it closes, so its rows can be read here.
    if (Questions().ShowModal(dialog) == QorBreakpointWindow::OkId) store.SetRecords(dialog.RowRecords());
}
