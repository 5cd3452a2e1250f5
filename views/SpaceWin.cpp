/*
 * Builds a form of captions, radio buttons and text fields that moves display settings between the
 * user and the host's main view. Apply turns the fields' text into numbers through ParseField and
 * hands them to the view; Reset goes the other way, filling the fields from the view through
 * FieldText. The checked radio button decides which rows are visible, while the window's dock side
 * or shape decides how the sizers are arranged. The controls are created once in the constructor;
 * a change of arrangement replaces only the sizers around them.
 */
#include "SpaceWin.h"

#include "Questions.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/aui/framemanager.h>
#include <wx/sizer.h>

#include <mutex>

namespace {
const char* const kAxisRange[3] = {"X Range:", "Y Range:", "Z Range:"};
const char* const kAxisCoordinate[3] = {"X Coord:", "Y Coord:", "Z Coord:"};
const char* const kAxisBound[3] = {"  X:    ", "  Y:    ", "  Z:    "};
}  // namespace

Qor3DCASpaceWin::Qor3DCASpaceWin(wxWindow* parent, QorViewHost& host, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, position, size, wxHSCROLL | wxVSCROLL), QorDockableWin(&host, kMenuItemId) {
    // Without a scroll rate the window would not scroll, however large FitInside makes its virtual
    // area.
    SetScrollRate(10, 10);
    dimensionsCaption = new wxStaticText(this, wxID_ANY, "Dimensions:");
    boundHeadings[0] = new wxStaticText(this, wxID_ANY, " Min ");
    boundHeadings[1] = new wxStaticText(this, wxID_ANY, " Max ");
    for (int axis = 0; axis < 3; ++axis) {
        boundRows[axis] = new wxStaticText(this, wxID_ANY, kAxisBound[axis]);
        // Stays blank until ShowBounds fills it in.
        for (int side = 0; side < 2; ++side) boundTexts[axis][side] = new wxStaticText(this, wxID_ANY, wxEmptyString);
    }
    viewableCaption = new wxStaticText(this, wxID_ANY, "Viewable space:");
    // wxRB_GROUP starts a group that the next two radio buttons join by being created after it, so
    // checking one clears the others.
    modeButtons[int(DisplayMode::Range)] =
        new wxRadioButton(this, RadioId, "Range", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    modeButtons[int(DisplayMode::Neighbourhood)] = new wxRadioButton(this, RadioId, "Neighbhorhood");
    modeButtons[int(DisplayMode::EntireSpace)] = new wxRadioButton(this, RadioId, "Entire space");
    for (int axis = 0; axis < 3; ++axis) {
        rangeRows[axis] = new wxStaticText(this, wxID_ANY, kAxisRange[axis]);
        for (int side = 0; side < 2; ++side)
            rangeFields[axis][side] = new wxTextCtrl(this, FieldId, wxEmptyString, wxDefaultPosition, wxSize(55, -1));
        coordinateRows[axis] = new wxStaticText(this, wxID_ANY, kAxisCoordinate[axis]);
        coordinateFields[axis] = new wxTextCtrl(this, FieldId, wxEmptyString, wxDefaultPosition, wxSize(55, -1));
    }
    applyButton = new wxButton(this, ApplyId, "Apply");
    resetButton = new wxButton(this, ResetId, "Reset");

    // The three radio buttons share RadioId, so this one binding serves them all.
    Bind(wxEVT_RADIOBUTTON, &Qor3DCASpaceWin::OnRadio, this, RadioId);
    Bind(wxEVT_BUTTON, &Qor3DCASpaceWin::OnApply, this, ApplyId);
    Bind(wxEVT_BUTTON, &Qor3DCASpaceWin::OnReset, this, ResetId);
    Bind(wxEVT_SIZE, &Qor3DCASpaceWin::OnSize, this);
    // The sizers must exist before SetDisplayMode, whose ShowRowsOf lays them out again after
    // hiding the rows that the mode does not use.
    ArrangeControls(false);
    SetDisplayMode(DisplayMode::EntireSpace);
}

// Gives nullopt for whatever is not acceptable, so callers must test the result before
// dereferencing it. For example, " 12 " gives 12, while an empty field or "1.5" gives nullopt.
std::optional<int32_t> Qor3DCASpaceWin::ParseField(const wxString& text, bool allowNoLimit, bool minimum) {
    // Trim changes the string it is called on, hence the copy of the const argument.
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (trimmed == "*") {
        if (!allowNoLimit) return std::nullopt;
        return minimum ? -kNoLimit : kNoLimit;
    }
    long long value;
    if (trimmed.empty() || !trimmed.ToLongLong(&value, 10)) return std::nullopt;
    // Parsing into 64 bits lets values outside int32_t be refused instead of wrapped. The lowest
    // accepted value is -2147483647, which is also -kNoLimit; -2147483648 is refused.
    if (value < INT32_MIN + 1LL || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

wxString Qor3DCASpaceWin::FieldText(int32_t value) {
    // Either sign means no limit, so a "*" that ParseField turned into a number comes back as "*"
    // in a minimum and in a maximum field.
    if (value == kNoLimit || value == -kNoLimit) return "*";
    if (value == Location::kUnset) return wxString();
    return wxString::Format("%d", value);
}

void Qor3DCASpaceWin::SetDisplayMode(DisplayMode mode) {
    // Setting the value from code sends no radio button event, so OnRadio does not run and the
    // rows have to be switched explicitly.
    modeButtons[int(mode)]->SetValue(true);
    ShowRowsOf(mode);
}

DisplayMode Qor3DCASpaceWin::CheckedMode() const {
    if (modeButtons[int(DisplayMode::Range)]->GetValue()) return DisplayMode::Range;
    if (modeButtons[int(DisplayMode::Neighbourhood)]->GetValue()) return DisplayMode::Neighbourhood;
    return DisplayMode::EntireSpace;
}

// Entire space needs no input, so in that mode both sets of rows are hidden.
void Qor3DCASpaceWin::ShowRowsOf(DisplayMode mode) {
    const bool range = mode == DisplayMode::Range, neighbourhood = mode == DisplayMode::Neighbourhood;
    for (int axis = 0; axis < 3; ++axis) {
        rangeRows[axis]->Show(range);
        rangeFields[axis][0]->Show(range);
        rangeFields[axis][1]->Show(range);
        coordinateRows[axis]->Show(neighbourhood);
        coordinateFields[axis]->Show(neighbourhood);
    }
    // Sizers give hidden controls no room, so the remaining ones move up; FitInside then adapts
    // the scrollable area to the new extent.
    Layout();
    FitInside();
}

void Qor3DCASpaceWin::ShowBounds() {
    Location low, high;
    if (dockHost) {
        // The lock is held only while the two corners are copied; the labels are updated from the
        // copies after it is released.
        std::lock_guard<QorSpaceMutex> lock(dockHost->SpaceMutex());
        low = dockHost->TileSpace().MinCorner();
        high = dockHost->TileSpace().MaxCorner();
    }
    const int32_t lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        boundTexts[axis][0]->SetLabel(low.IsSet() ? wxString::Format("%d", lows[axis]) : wxString());
        boundTexts[axis][1]->SetLabel(high.IsSet() ? wxString::Format("%d", highs[axis]) : wxString());
    }
    // The new numbers may be wider or narrower than the old, so the columns are sized again.
    Layout();
}

// Only the visible rows change here; the view keeps its display range until Apply.
void Qor3DCASpaceWin::OnRadio(wxCommandEvent&) { ShowRowsOf(CheckedMode()); }

void Qor3DCASpaceWin::OnApply(wxCommandEvent&) {
    QorPanelBase* view = dockHost ? dockHost->MainView() : nullptr;
    if (!view) return;
    const DisplayMode mode = CheckedMode();
    if (mode == DisplayMode::Range) {
        std::optional<int32_t> values[3][2];
        bool valid = true;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                // Side 0 is the minimum, so "*" becomes -2147483647 there and 2147483647 on side
                // 1. An X row of "*" and "5" gives -2147483647 and 5.
                values[axis][side] = ParseField(rangeFields[axis][side]->GetValue(), true, side == 0);
                valid = valid && values[axis][side].has_value();
            }
        // All six values must be present before the dereferences below; on failure the view is
        // left as it was.
        if (!valid) {
            QorMessageBox("Please enter valid ranges of coordinates for the\nspace to be displayed.  All values must be "
                          "either\nvalid numbers of the '*' symbol (to denote no limit).",
                          "Invalid range definition", wxOK | wxICON_ERROR, this);
            return;
        }
        view->SetDisplayRange(Location(*values[0][0], *values[1][0], *values[2][0]),
                              Location(*values[0][1], *values[1][1], *values[2][1]), DisplayMode::Range, true);
    } else if (mode == DisplayMode::Neighbourhood) {
        std::optional<int32_t> values[3];
        bool valid = true;
        for (int axis = 0; axis < 3; ++axis) {
            // A centre has to be a definite location, so "*" is refused, and the minimum flag then
            // has no effect.
            values[axis] = ParseField(coordinateFields[axis]->GetValue(), false, true);
            valid = valid && values[axis].has_value();
        }
        if (!valid) {
            QorMessageBox("Please enter a valid set of coordinates for the\ncenter of the neighborhood to be displayed.",
                          "Invalid neihborhood definition", wxOK | wxICON_ERROR, this);
            return;
        }
        const Location centre(*values[0], *values[1], *values[2]);
        // A neighbourhood is given by one location, passed as both corners.
        view->SetDisplayRange(centre, centre, DisplayMode::Neighbourhood, true);
    } else {
        // The view's own corners are passed back, so the text in the fields is neither read nor
        // checked in this mode.
        view->SetDisplayRange(view->rangeFirst, view->rangeSecond, DisplayMode::EntireSpace, true);
    }
}

// Discards edits that were not applied by showing the view's current mode, range and centre again.
// Fields of hidden rows are filled too, so they are up to date when the user switches mode.
void Qor3DCASpaceWin::OnReset(wxCommandEvent&) {
    QorPanelBase* view = dockHost ? dockHost->MainView() : nullptr;
    if (!view) return;
    SetDisplayMode(view->displayMode);
    const int32_t first[3] = {view->rangeFirst.x, view->rangeFirst.y, view->rangeFirst.z};
    const int32_t second[3] = {view->rangeSecond.x, view->rangeSecond.y, view->rangeSecond.z};
    const int32_t centre[3] = {view->neighbourhoodCentre.x, view->neighbourhoodCentre.y, view->neighbourhoodCentre.z};
    for (int axis = 0; axis < 3; ++axis) {
        // ChangeValue, unlike SetValue, sends no text event.
        rangeFields[axis][0]->ChangeValue(FieldText(first[axis]));
        rangeFields[axis][1]->ChangeValue(FieldText(second[axis]));
        coordinateFields[axis]->ChangeValue(FieldText(centre[axis]));
    }
}

// Falls back to the vertical arrangement when no AUI manager or valid pane is found for this
// window. A docked pane goes by its dock side, whatever its size.
bool Qor3DCASpaceWin::WantsHorizontal(const wxSize& size) const {
    wxAuiManager* manager = wxAuiManager::GetManager(const_cast<Qor3DCASpaceWin*>(this));
    if (!manager) return false;
    wxAuiPaneInfo& pane = manager->GetPane(const_cast<Qor3DCASpaceWin*>(this));
    if (!pane.IsOk()) return false;
    // A floating pane has no dock side to go by, so its shape decides: 300 by 200 is horizontal,
    // while a square one is vertical.
    if (pane.IsFloating()) return size.x > size.y;
    return pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
}

void Qor3DCASpaceWin::OnSize(wxSizeEvent& event) {
    // Lets the base class handle the size event as well.
    event.Skip();
    const bool horizontal = WantsHorizontal(event.GetSize());
    // Sizers are rebuilt only when the orientation flips, not at every step of a resize.
    if (horizontal != horizontalLayout) ArrangeControls(horizontal);
}

void Qor3DCASpaceWin::ArrangeControls(bool horizontal) {
    // A window belongs to one sizer only: drop the old arrangement first.
    SetSizer(nullptr, true);
    // Recorded for OnSize, which compares against it.
    horizontalLayout = horizontal;

    // Three columns, with gaps of 2 pixels between rows and 4 between columns.
    auto* bounds = new wxFlexGridSizer(3, 2, 4);
    bounds->Add(new wxBoxSizer(wxHORIZONTAL));  // the corner above the row captions
    bounds->Add(boundHeadings[0]);
    bounds->Add(boundHeadings[1]);
    for (int axis = 0; axis < 3; ++axis) {
        bounds->Add(boundRows[axis]);
        bounds->Add(boundTexts[axis][0]);
        bounds->Add(boundTexts[axis][1]);
    }
    auto* dimensions = new wxBoxSizer(wxVERTICAL);
    dimensions->Add(dimensionsCaption, 0, wxBOTTOM, 3);
    dimensions->Add(bounds, 0, wxLEFT, 5);

    auto* radios = new wxBoxSizer(horizontal ? wxHORIZONTAL : wxVERTICAL);
    for (wxRadioButton* button : modeButtons) radios->Add(button, 0, horizontal ? wxRIGHT : wxBOTTOM, 4);
    // Range and coordinate rows share one grid; ShowRowsOf hides at least one of the two sets, and
    // rebuilding the sizers does not change which controls are hidden.
    auto* fields = new wxFlexGridSizer(3, 2, 4);
    for (int axis = 0; axis < 3; ++axis) {
        fields->Add(rangeRows[axis], 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(rangeFields[axis][0]);
        fields->Add(rangeFields[axis][1]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        fields->Add(coordinateRows[axis], 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(coordinateFields[axis]);
        // An empty third cell, so that the next axis's caption starts a new row.
        fields->Add(new wxBoxSizer(wxHORIZONTAL));
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(applyButton, 0, wxRIGHT, 5);
    buttons->Add(resetButton);
    auto* viewable = new wxBoxSizer(wxVERTICAL);
    viewable->Add(viewableCaption, 0, wxBOTTOM, 3);
    viewable->Add(radios, 0, wxLEFT | wxBOTTOM, 5);
    viewable->Add(fields, 0, wxLEFT | wxBOTTOM, 5);
    viewable->Add(buttons, 0, wxLEFT, 5);

    auto* top = new wxBoxSizer(horizontal ? wxHORIZONTAL : wxVERTICAL);
    top->Add(dimensions, 0, wxALL, 5);
    top->Add(viewable, 0, wxALL, 5);
    SetSizer(top, false);
    Layout();
    FitInside();
}
