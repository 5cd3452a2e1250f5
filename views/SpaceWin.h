// The "Space Configuration" window of three-dimensional mode: the tile
// space's bounds, and which part of the space the view shows (a range of
// coordinates, the neighbourhood of a location, or the entire space).
#pragma once
#include "DockableWin.h"
#include "PanelBase.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <optional>

class Qor3DCASpaceWin : public wxScrolledWindow, public QorDockableWin {
public:
    static constexpr int kMenuItemId = 2195;
    static constexpr int RadioId = 605;
    static constexpr int FieldId = 606;
    static constexpr int ApplyId = 608;
    static constexpr int ResetId = 609;
    // "*" in a range field: no limit on that side.
    static constexpr int32_t kNoLimit = 2147483647;

    Qor3DCASpaceWin(wxWindow* parent, QorViewHost& host, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    // Checks the radio button of a display mode and shows its rows.
    void SetDisplayMode(DisplayMode mode);
    // Shows the tile space's bounds (takes the space mutex).
    void ShowBounds();

    // Parses a field: a whole decimal number, or "*" (no limit: -2147483647
    // as a minimum, 2147483647 as a maximum) where that is allowed.
    static std::optional<int32_t> ParseField(const wxString& text, bool allowNoLimit, bool minimum);
    // The text a field shows for a value: "*" for no limit, "" for none.
    static wxString FieldText(int32_t value);

    wxTextCtrl* CoordinateField(int axis) const { return coordinateFields[axis]; }
    wxRadioButton* ModeButton(DisplayMode mode) const { return modeButtons[int(mode)]; }
    wxString BoundText(int axis, bool maximum) const { return boundTexts[axis][maximum ? 1 : 0]->GetLabel(); }
    bool IsHorizontalLayout() const { return horizontalLayout; }

private:
    DisplayMode CheckedMode() const;
    void ShowRowsOf(DisplayMode mode);
    void ArrangeControls(bool horizontal);
    bool WantsHorizontal(const wxSize& size) const;

    void OnRadio(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    // Indexed by DisplayMode: Range, Neighbourhood, EntireSpace.
    std::array<wxRadioButton*, 3> modeButtons{};
    std::array<std::array<wxStaticText*, 2>, 3> boundTexts{};
    std::array<std::array<wxTextCtrl*, 2>, 3> rangeFields{};
    std::array<wxTextCtrl*, 3> coordinateFields{};
    std::array<wxStaticText*, 3> rangeRows{};       // the row captions
    std::array<wxStaticText*, 3> coordinateRows{};
    std::array<wxStaticText*, 3> boundRows{};
    std::array<wxStaticText*, 2> boundHeadings{};
    wxStaticText* dimensionsCaption;
    wxStaticText* viewableCaption;
    wxButton* applyButton;
    wxButton* resetButton;
    bool horizontalLayout = false;
};
