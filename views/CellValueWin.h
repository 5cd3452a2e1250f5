// The "Tile Type" side window: what lies at one location of the tile space
// (tile type with its glues, frontier, or nothing), with a picture, and a way
// to change the location's content while the assembly is in its seed state.
// It serves both the two-dimensional and the three-dimensional mode.
#pragma once
#include <string>
#include <vector>
#include "DockableWin.h"
#include "Location.h"
#include "TileType.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

// The text rows below the picture, in display order. Origin: the temperature
// at the tile's step and the sides that bound it then (TileOrigin.h).
enum class QorCellRow { Label, North, East, South, West, Up, Down, Concentration, Order, Origin };
constexpr int QorCellRowCount = 10;

class Qor3DCellValueWin : public wxScrolledWindow, public QorDockableWin {
public:
    static constexpr int ShowMenuItemId = 2194;
    static constexpr int CoordinateFieldId = 602;
    static constexpr int TileListId = 603;
    static constexpr int ApplyId = 611;
    static constexpr int CenterId = 612;

    Qor3DCellValueWin(wxWindow* parent, QorViewHost* host, wxWindowID id = wxID_ANY,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Shows what lies at (x, y, z). Nothing happens when that is the location
    // already shown with its fields as asked; a location outside the space
    // bounds shows as none. Unless
    // keepFields is set, the coordinate fields get the location (empty for
    // none) and are enabled, or disabled when disableFields is set. Takes the
    // space mutex: callers must not hold it.
    void ShowLocation(int32_t x, int32_t y, int32_t z, bool keepFields = false, bool disableFields = false);
    void ShowLocation(const Location& location, bool keepFields = false, bool disableFields = false) {
        ShowLocation(location.x, location.y, location.z, keepFields, disableFields);
    }
    // Reads the shown location again (after steps, edits or a reset); the
    // coordinate fields stay as they are.
    void RefreshShown();
    // Rebuilds the tile type list from the loaded tile set and adapts the rows
    // and the picture to the dimension mode; call after a tile set load or a
    // dimension switch.
    void Refill();

    // The location shown (unset for none).
    Location ShownLocation() const { return shown; }
    wxTextCtrl* CoordinateField(int axis) const { return coordinateFields[axis]; }
    wxStaticText* CoordinateCaption() const { return coordinateCaption; }
    wxComboBox* TileTypeList() const { return tileList; }
    wxString RowText(QorCellRow row) const { return rows[int(row)]->GetLabelText(); }
    bool RowShown(QorCellRow row) const { return rows[int(row)]->IsShown(); }
    bool IsHorizontalLayout() const { return horizontalLayout; }

    // Draws the picture area's content for a client area clientWidth wide.
    void PaintPicture(wxDC& dc, int clientWidth);

private:
    enum class PictureContent { Background, Face, Net };

    // Fills the list text, rows and picture from the shown location. While
    // names are not listed, clearUnlistedNames first empties the list, which
    // then holds only the name of a tile shown.
    void Display(bool clearUnlistedNames);
    void SetBareRows();
    // "Up:" and "Down:" are shown in three-dimensional mode with a
    // three-dimensional space.
    void ShowUpDownRows(bool show);
    void SetCaption(const wxString& text, const wxColour& colour);
    // Builds the vertical or the horizontal arrangement of the controls.
    void ArrangeControls(bool horizontal);
    // The arrangement that suits the pane: horizontal when docked at the top or
    // bottom, or floating and wider than tall.
    bool WantsHorizontal(const wxSize& size) const;
    void RedrawMainView();

    void OnCoordinatesChanged(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnCenter(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    Location shown;
    wxStaticText* coordinateCaption;
    std::array<wxTextCtrl*, 3> coordinateFields;
    wxComboBox* tileList;
    // The full names of the list's tile type entries (after the three cell
    // kinds), which the list shows shortened when long.
    std::vector<std::string> listedNames;
    unsigned firstNameEntry = 0;  // the list entry of listedNames[0]
    // The list entry of a tile type name, or wxNOT_FOUND.
    int ListIndexOf(const std::string& name) const;
    // The name the list's value stands for: the full name of the selected
    // entry, or the text typed.
    std::string ChosenName() const;
    wxWindow* picture;
    std::array<wxStaticText*, QorCellRowCount> rows;
    wxButton* applyButton;
    wxButton* centerButton;
    bool horizontalLayout = false;
    bool upDownShown = true;  // the rows start out shown

    PictureContent pictureContent = PictureContent::Background;
    QorTileType pictureTile;  // a copy, so painting needs no lock

    wxDECLARE_EVENT_TABLE();
};
