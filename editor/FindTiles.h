// The two searches of the tile set editor: the "Find Tiles" dialog, which
// asks which properties (name, label, glue labels) must contain which texts,
// and the searches themselves over a tile set: the tile types matching every
// checked text, and the tile types that can bind to a side of given ones.
#pragma once
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>
#include <string>
#include <vector>

class QorTileTypeSet;

constexpr int QorFindRowCount = 8;

// Row k searched for searchTexts[k] (k: name, label, North ... Down glue label).
struct QorTileSearch {
    std::array<bool, QorFindRowCount> searchFlags{};
    std::array<std::string, QorFindRowCount> searchTexts;
};

// The tile types (indexes, in set order) whose every checked property holds
// its text (case-sensitive; an empty text is in every property). With no
// row checked every tile type matches.
std::vector<int> FindTilesMatching(const QorTileTypeSet& set, const QorTileSearch& search);

// The tile types that can bind to side `side` of the given ones: those whose
// glue on the facing side has the same glue id. In order of the given tile
// types, then of the set; each once.
std::vector<int> FindTilesBindingTo(const QorTileTypeSet& set, const std::vector<int>& sources, int side);

class QorFindTilesWindow : public wxDialog {
public:
    // Rows 6 and 7 (Up and Down glue) exist only in three-dimensional mode.
    QorFindTilesWindow(wxWindow* parent, bool threeDimensional);

    const QorTileSearch& Search() const { return search; }
    // The row's check box and text field; null for a row that is not built.
    wxCheckBox* RowCheck(int k) const { return rowChecks[size_t(k)]; }
    wxTextCtrl* RowText(int k) const { return rowTexts[size_t(k)]; }

private:
    void OnOk(wxCommandEvent& event);

    QorTileSearch search;
    std::array<wxCheckBox*, QorFindRowCount> rowChecks{};
    std::array<wxTextCtrl*, QorFindRowCount> rowTexts{};
};
