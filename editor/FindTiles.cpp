/*
 * Filters a tile set by text or by glue and returns indexes, leaving the set as it was. The dialog
 * gathers the text criteria: its constructor builds a check box and a text field per row, and OnOk
 * copies them into `search`, which the caller reads once the dialog has closed and can pass to
 * FindTilesMatching. A row number stands for the same property in the labels, the flags, the texts
 * and Property, so these must keep one order.
 */
#include "FindTiles.h"

#include "Direction.h"
#include "TileTypeSet.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {
const char* const kRowLabels[QorFindRowCount] = {"Tile name",  "Tile label", "North glue", "East glue",
                                                 "South glue", "West glue",  "Up glue",    "Down glue"};

// Glue rows start at 2, so the row less two is the index into glues: row 3, the East glue, reads
// glues[1].
const std::string& Property(const QorTileType& tileType, int row) {
    if (row == 0) return tileType.name;
    if (row == 1) return tileType.label;
    return tileType.glues[size_t(row - 2)].label;
}
}  // namespace

std::vector<int> FindTilesMatching(const QorTileTypeSet& set, const QorTileSearch& search) {
    std::vector<int> found;
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) {
        const QorTileType& tileType = set.TileTypeAt(i);
        bool all = true;
        // An unchecked row leaves `all` true; the first checked row that fails ends the loop.
        for (int k = 0; k < QorFindRowCount && all; ++k)
            if (search.searchFlags[size_t(k)])
                all = Property(tileType, k).find(search.searchTexts[size_t(k)]) != std::string::npos;
        if (all) found.push_back(int(i));
    }
    return found;
}

std::vector<int> FindTilesBindingTo(const QorTileTypeSet& set, const std::vector<int>& sources, int side) {
    std::vector<int> found;
    const int facing = kOppositeDirection[size_t(side)];
    for (int source : sources) {
        // An index outside the set is skipped, since TileTypeAt is called with it next.
        if (source < 0 || unsigned(source) >= set.TileTypeCount()) continue;
        int32_t glueId = set.TileTypeAt(size_t(source)).glues[size_t(side)].glueId;
        // The source is a candidate too: if its own two opposite glues share an id, it is found.
        // The search through `found` keeps a tile type that binds to several sources from being
        // listed twice.
        for (unsigned j = 0; j < set.TileTypeCount(); ++j)
            if (set.TileTypeAt(j).glues[size_t(facing)].glueId == glueId &&
                std::find(found.begin(), found.end(), int(j)) == found.end())
                found.push_back(int(j));
    }
    return found;
}

QorFindTilesWindow::QorFindTilesWindow(wxWindow* parent, bool threeDimensional)
    : wxDialog(parent, wxID_ANY, "Find Tiles", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Select one or more tile properties to search and\nenter the string(s) to be searched "
                              "for within them.\n"),
             0, wxALL, 10);
    auto* rows = new wxFlexGridSizer(2, 5, 10);
    const int built = threeDimensional ? QorFindRowCount : 6;
    for (int k = 0; k < built; ++k) {
        rowChecks[size_t(k)] = new wxCheckBox(this, wxID_ANY, kRowLabels[k]);
        rowTexts[size_t(k)] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
        rows->Add(rowChecks[size_t(k)], 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(rowTexts[size_t(k)], 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(rows, 0, wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(top);
    // OnOk does not skip the event, so the toolkit's own OK handling does not run and OnOk has to
    // close the dialog itself.
    Bind(wxEVT_BUTTON, &QorFindTilesWindow::OnOk, this, wxID_OK);
}

void QorFindTilesWindow::OnOk(wxCommandEvent&) {
    for (int k = 0; k < QorFindRowCount; ++k) {
        size_t row = size_t(k);
        // In two-dimensional mode the pointers of rows 6 and 7 are null, which reads as unchecked.
        search.searchFlags[row] = rowChecks[row] && rowChecks[row]->IsChecked();
        search.searchTexts[row] = search.searchFlags[row] ? rowTexts[row]->GetValue().utf8_string() : std::string();
    }
    // Shown modally by the toolkit, or driven by a test without a modal loop.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
}
