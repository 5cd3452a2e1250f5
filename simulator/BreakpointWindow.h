// The "Manage Breakpoints" dialog: one row per breakpoint (number, active
// check box, kind, condition text, Delete), with Add, OK and Cancel. It edits
// its own copy of the store's records; ManageBreakpoints applies the copy when
// the dialog ends with OK.
#pragma once
#include "Breakpoints.h"

#include <wx/dialog.h>

#include <vector>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class QorBreakpointWindow : public wxDialog {
public:
    static constexpr int AddId = 999;
    static constexpr int OkId = 5100;
    static constexpr int CancelId = 5101;

    QorBreakpointWindow(wxWindow* parent, const BreakpointStore& store, bool threeDimensional);

    // The rows' records, in row order (as last validated by OK).
    std::vector<Breakpoint> RowRecords() const;

    // The rows' controls, for the tests that drive the dialog.
    size_t RowCount() const { return rows_.size(); }
    wxStaticText* RowNumber(size_t row) const { return rows_[row].number; }
    wxCheckBox* RowActive(size_t row) const { return rows_[row].active; }
    wxChoice* RowKind(size_t row) const { return rows_[row].kind; }
    wxTextCtrl* RowCondition(size_t row) const { return rows_[row].condition; }
    wxButton* RowDelete(size_t row) const { return rows_[row].remove; }

private:
    struct Row {
        Breakpoint record;
        wxBoxSizer* sizer = nullptr;
        wxStaticText* number = nullptr;
        wxCheckBox* active = nullptr;
        wxChoice* kind = nullptr;
        wxTextCtrl* condition = nullptr;
        wxButton* remove = nullptr;
    };

    void AddRow(const Breakpoint& record);
    void Renumber();
    void Relayout();
    // Reads every row into its record; disables active rows whose condition
    // is invalid and returns their report lines.
    std::string ValidateRows();
    // Ends the dialog; when it was not shown modally (a test drives it), only
    // records the code and hides it.
    void Finish(int code);

    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    bool threeDimensional_;
    wxBoxSizer* rowsSizer_ = nullptr;
    std::vector<Row> rows_;
};

// Shows the dialog for the store's breakpoints; when it ends with OK, the
// store's records become the dialog's rows (all of them, in row order) and the
// derived lists are rebuilt (under the store's lock, so a run may go on).
void ManageBreakpoints(wxWindow* parent, BreakpointStore& store, bool threeDimensional);
