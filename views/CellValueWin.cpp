/*
 * Shows what one cell of the tile space holds (its tile's picture, glues, concentration and
 * origin, or its empty or frontier state) and lets the user set or clear the cell in the seed
 * state. A location arrives from the host or from the typed coordinates, ShowLocation checks it
 * against the space's bounds and stores it in shown, and Display then reads that cell and fills
 * the controls. The space is read and changed under the host's space mutex, and widgets are filled
 * after it is released. The picture is painted later from pictureTile and pictureContent, which
 * Display leaves behind.
 */
#include "CellValueWin.h"

#include "ShortText.h"

#include "QorContext.h"
#include "Questions.h"
#include "TilePainter.h"
#include "PanelBase.h"
#include "TileOrigin.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/aui/framemanager.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// The row texts while no tile is shown, put back by SetBareRows. Their order must match
// QorCellRow, because Display picks the rows to fill by that enumeration.
const char* const kBareRows[QorCellRowCount] = {"Label:", "North:", "East:",           "South:", "West:",
                                                "Up:",    "Down:",  "Concentration: ", "", ""};
// The glue rows, in Direction order (North, East, South, West, Up, Down).
const char* const kGlueRowFormats[6] = {"North:  [%d]  %s", "East:    [%d]  %s", "South: [%d]  %s",
                                        "West:  [%d]  %s",  "Up:      [%d]  %s", "Down: [%d]  %s"};

// Refill puts these three ahead of the tile names. Display looks them up by their text and OnApply
// compares the box's text with them, so the wording is part of the logic.
const char* const kEmptyItem = "<empty>";
const char* const kFrontierItem = "<frontier>";
const char* const kDeadFrontierItem = "<dead frontier>";

// The application's mode, which is separate from the dimension of the space itself: the Up and
// Down rows need both to be three-dimensional, while the picture follows this mode alone.
bool ThreeDimensionalMode() { return QorContext::Exists() && IsThreeD(QorContext::Get().dimension.load()); }
// Without a context the names count as listed. When they are not listed, the box gets the name of
// the displayed tile alone, added by Display.
bool NamesListed() { return !QorContext::Exists() || QorContext::Get().enhancementsEnabled.load() != 0; }

// Both corners count as inside. A space whose corners are unset contains no location. Callers hold
// the space mutex, since the corners can change with the space.
bool InBounds(const QorTileSpace& space, const Location& l) {
    if (!l.IsSet()) return false;
    Location lo = space.MinCorner(), hi = space.MaxCorner();
    return lo.IsSet() && hi.IsSet() && l.x >= lo.x && l.x <= hi.x && l.y >= lo.y && l.y <= hi.y && l.z >= lo.z &&
           l.z <= hi.z;
}

// A whole decimal number that fits a coordinate.
bool ParseCoordinate(const wxString& text, int32_t& value) {
    // Parsing into a wider type lets the range be tested before narrowing: 3000000000 parses,
    // exceeds INT32_MAX (2147483647) and is refused instead of wrapping. On failure value is left
    // untouched.
    long long parsed;
    if (text.empty() || !text.ToLongLong(&parsed, 10)) return false;
    if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = int32_t(parsed);
    return true;
}

// The picture area: paints whatever the window decided to show.
class QorCellPicture : public wxWindow {
public:
    explicit QorCellPicture(Qor3DCellValueWin* owner) : wxWindow(owner, wxID_ANY), owner(owner) {
        // wxAutoBufferedPaintDC needs this background style. The system then erases nothing, so
        // the handler has to clear the whole area itself before the owner draws its part.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(wxBrush(this->owner->GetBackgroundColour()));
            dc.Clear();
            this->owner->PaintPicture(dc, GetClientSize().x);
        });
    }

private:
    Qor3DCellValueWin* owner;
};

}  // namespace

// The three coordinate fields share one id, so a change in one of them reaches the same handler,
// which reads all three again.
wxBEGIN_EVENT_TABLE(Qor3DCellValueWin, wxScrolledWindow)
    EVT_TEXT(Qor3DCellValueWin::CoordinateFieldId, Qor3DCellValueWin::OnCoordinatesChanged)
    EVT_BUTTON(Qor3DCellValueWin::ApplyId, Qor3DCellValueWin::OnApply)
    EVT_BUTTON(Qor3DCellValueWin::CenterId, Qor3DCellValueWin::OnCenter)
    EVT_SIZE(Qor3DCellValueWin::OnSize)
wxEND_EVENT_TABLE()

Qor3DCellValueWin::Qor3DCellValueWin(wxWindow* parent, QorViewHost* host, wxWindowID id, const wxPoint& position,
                                     const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL), QorDockableWin(host, ShowMenuItemId) {
    SetScrollRate(10, 10);
    coordinateCaption = new wxStaticText(this, wxID_ANY, "( X,  Y,  Z )");
    for (auto& field : coordinateFields)
        field = new wxTextCtrl(this, CoordinateFieldId, wxEmptyString, wxDefaultPosition, wxSize(50, -1));
    tileList = new wxComboBox(this, TileListId, wxEmptyString, wxDefaultPosition, wxSize(130, -1), 0, nullptr,
                              wxCB_DROPDOWN);
    picture = new QorCellPicture(this);
    for (int i = 0; i < QorCellRowCount; ++i) rows[i] = new wxStaticText(this, wxID_ANY, kBareRows[i]);
    applyButton = new wxButton(this, ApplyId, "Apply");
    centerButton = new wxButton(this, CenterId, "Center");
    // The controls must all exist by now, because arranging adds them to sizers. Refill comes
    // last, as it fills the list and displays the still unset location.
    ArrangeControls(false);
    Refill();
}

// With keepFields the call comes from the user's typing: the fields keep their text and their
// enabled state, and disableFields has no effect. Otherwise the fields are rewritten to match the
// location that was accepted.
void Qor3DCellValueWin::ShowLocation(int32_t x, int32_t y, int32_t z, bool keepFields, bool disableFields) {
    Location requested(x, y, z);
    // The location shown already: nothing to do, unless the coordinate fields
    // are to change between enabled and disabled (a location under the
    // pointer that is then selected).
    if (requested == shown && (keepFields || coordinateFields[0]->IsEnabled() == !disableFields)) return;
    if (dockHost) {
        std::lock_guard<QorSpaceMutex> lock(dockHost->SpaceMutex());
        // A location outside the space becomes unset, which is how OnCoordinatesChanged learns
        // that it was refused. The lock ends with this block, before Display takes the same mutex.
        shown = InBounds(dockHost->TileSpace(), requested) ? requested : Location::Unset();
    } else {
        shown = Location::Unset();
    }
    if (!keepFields) {
        const int32_t values[3] = {shown.x, shown.y, shown.z};
        for (int axis = 0; axis < 3; ++axis) {
            // ChangeValue sends no text event, unlike SetValue. With an event,
            // OnCoordinatesChanged would run after the first field and read a mixture of new and
            // old coordinates.
            coordinateFields[axis]->ChangeValue(shown.IsSet() ? wxString::Format("%d", values[axis]) : wxString());
            coordinateFields[axis]->Enable(!disableFields);
        }
        // The fields now hold a valid location or nothing.
        SetCaption("(X, Y, Z)", *wxBLACK);
    }
    Display(true);
}

void Qor3DCellValueWin::RefreshShown() { Display(true); }

void Qor3DCellValueWin::Refill() {
    wxArrayString items;
    items.Add(kEmptyItem);
    items.Add(kFrontierItem);
    items.Add(kDeadFrontierItem);
    bool threeDimensionalSpace = false;
    if (dockHost) {
        std::vector<std::string> names;
        {
            // The names are copied out under the lock, so that sorting them and filling the
            // control do not hold up other users of the space.
            std::lock_guard<QorSpaceMutex> lock(dockHost->SpaceMutex());
            const QorTileTypeSet& set = dockHost->TileSpace().TileSet();
            if (NamesListed()) {
                names.reserve(set.TileTypeCount());
                for (unsigned i = 0; i < set.TileTypeCount(); ++i) names.push_back(set.TileTypeAt(i).name);
            }
            threeDimensionalSpace = IsThreeD(dockHost->TileSpace().Dimension());
        }
        // Character-code order: std::string compares bytes as unsigned.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) items.Add(QorShortText(name));
        // The list shows shortened names while listedNames keeps the full ones in the same order,
        // so an entry can be traced back to its tile type.
        listedNames = std::move(names);
    } else {
        listedNames.clear();
    }
    // The number of fixed items before the names: with five names there are 8 items, and 8 - 5 =
    // 3.
    firstNameEntry = unsigned(items.size() - listedNames.size());
    tileList->Set(items);

    const bool threeDimensional = ThreeDimensionalMode();
    ShowUpDownRows(threeDimensional && threeDimensionalSpace);
    picture->SetMinSize(threeDimensional ? wxSize(230, 280) : wxSize(150, 140));
    // False keeps the list that was just set. With true and unlisted names, Display would clear
    // the fixed items again.
    Display(false);
}

// Works in two stages: the cell's state is copied into locals and pictureTile under the mutex,
// then the controls are filled from those copies. clearUnlistedNames drops the name of the tile
// shown before when names are not listed.
void Qor3DCellValueWin::Display(bool clearUnlistedNames) {
    const bool threeDimensional = ThreeDimensionalMode();
    bool hasTile = false, frontier = false, dead = false, threeDimensionalSpace = false;
    uint32_t step = 0;
    std::optional<QorTileOrigin> origin;
    if (dockHost) {
        std::lock_guard<QorSpaceMutex> lock(dockHost->SpaceMutex());
        QorTileSpace& space = dockHost->TileSpace();
        threeDimensionalSpace = IsThreeD(space.Dimension());
        // A reset may have shrunk the space since the location was chosen.
        if (!InBounds(space, shown)) shown = Location::Unset();
        if (shown.IsSet()) {
            const QorTileType* tile = space.TileAt(shown);
            // A tile without a name is treated like no tile, and the cell's frontier state is
            // looked up instead.
            if (tile && !tile->name.empty()) {
                hasTile = true;
                // A copy, because the rows below and later paints read it without holding the
                // mutex.
                pictureTile = *tile;
                step = space.GetCellStep(shown);
                origin = TileOriginAt(space, shown);
            } else {
                frontier = space.IsFrontierOrDead(shown);
                dead = space.IsDead(shown);
            }
        }
    } else {
        shown = Location::Unset();
    }
    ShowUpDownRows(threeDimensional && threeDimensionalSpace);

    const bool namesListed = NamesListed();
    if (!namesListed && clearUnlistedNames) {
        tileList->Clear();
        listedNames.clear();
        // The list is empty now, so a name appended below lands at index 0 and ListIndexOf must
        // count from there. After Refill the base stays 3 and the appended name lands at index 3.
        firstNameEntry = 0;
    }
    pictureContent = PictureContent::Background;
    if (hasTile) {
        int index = ListIndexOf(pictureTile.name);
        if (index == wxNOT_FOUND && !namesListed) {
            index = tileList->Append(QorShortText(pictureTile.name));
            // Added to both lists together, which keeps listedNames in step with the entries from
            // firstNameEntry on.
            listedNames.push_back(pictureTile.name);
        }
        if (index != wxNOT_FOUND)
            tileList->SetSelection(index);
        else
            tileList->ChangeValue(QorShortText(pictureTile.name));

        // SetLabelText shows an ampersand in a label as it is, where SetLabel would take it for a
        // mnemonic mark.
        rows[int(QorCellRow::Label)]->SetLabelText("Label: " + QorShortText(pictureTile.label));
        for (int d = 0; d < 6; ++d) {
            const Glue& glue = pictureTile.glues[d];
            rows[int(QorCellRow::North) + d]->SetLabelText(
                wxString::Format(kGlueRowFormats[d], glue.strength, QorShortText(glue.label)));
        }
        rows[int(QorCellRow::Concentration)]->SetLabelText(
            wxString::Format("Concentration: %d", pictureTile.concentration));
        // Step 0 is the seed state, so a tile with that step was there before the simulation
        // began.
        rows[int(QorCellRow::Order)]->SetLabelText(step == 0 ? wxString("  Seed tile")
                                                             : wxString::Format("  Tile order: %d", int(step)));
        rows[int(QorCellRow::Origin)]->SetLabelText(
            !origin         ? wxString()
            : origin->seed ? wxString::Format("  At tau %d", int(origin->temperature))
                            : wxString::Format("  At tau %d, bound by\n  %s", int(origin->temperature),
                                               wxString::FromUTF8(TileBindingsText(*origin))));
        pictureContent = threeDimensional ? PictureContent::Net : PictureContent::Face;
    } else {
        // The dead state counts only for a cell that is on the frontier list or dead; other cells
        // without a tile read as empty.
        const char* item = !frontier ? kEmptyItem : dead ? kDeadFrontierItem : kFrontierItem;
        int index = tileList->FindString(item, true);
        if (index != wxNOT_FOUND)
            tileList->SetSelection(index);
        else
            tileList->ChangeValue(item);
        SetBareRows();
        // A frontier cell gets a picture only in two-dimensional mode, and only while the main
        // view shows its frontier and has a marker tile. Otherwise the picture stays plain
        // background.
        if (frontier && !threeDimensional && dockHost) {
            QorPanelBase* view = dockHost->MainView();
            const QorTileType* marker = view ? view->FrontierMarkerTile(dead) : nullptr;
            if (marker && view->showFrontier) {
                pictureTile = *marker;
                pictureContent = PictureContent::Face;
            }
        }
    }
    picture->Refresh();
    // The texts may have changed size, for example an origin row that grew to two lines, and rows
    // may have been shown or hidden, so the sizers run again.
    Layout();
    Refresh();
}

void Qor3DCellValueWin::SetBareRows() {
    for (int i = 0; i < QorCellRowCount; ++i) rows[i]->SetLabelText(kBareRows[i]);
}

// Does no layout of its own. Display, which runs after each call, does it.
void Qor3DCellValueWin::ShowUpDownRows(bool show) {
    if (show == upDownShown) return;
    upDownShown = show;
    rows[int(QorCellRow::Up)]->Show(show);
    rows[int(QorCellRow::Down)]->Show(show);
}

void Qor3DCellValueWin::SetCaption(const wxString& text, const wxColour& colour) {
    coordinateCaption->SetForegroundColour(colour);
    coordinateCaption->SetLabelText(text);
    coordinateCaption->Refresh();
}

// Leaves a 10 pixel border of the background colour around the tile: the net, for example, starts
// at 15 + 10 = 25 and is 200 - 20 = 180 wide. The sizes agree with the minimum sizes set in
// Refill.
void Qor3DCellValueWin::PaintPicture(wxDC& dc, int clientWidth) {
    const wxColour background = QorContext::Exists() ? QorContext::Get().BackgroundColour() : *wxWHITE;
    dc.SetPen(wxPen(background));
    dc.SetBrush(wxBrush(background));
    if (ThreeDimensionalMode()) {
        dc.DrawRectangle(15, 10, 200, 260);
        if (pictureContent == PictureContent::Net) DrawTileNet(pictureTile, &dc, 25, 20, 180, 240);
        return;
    }
    // Centres the 120 pixel square. A width of 150 gives 75 - 60 = 15; a width of 100 would give
    // -10 and cut off the left side, so narrow windows use a fixed 15.
    const int x0 = clientWidth >= 120 ? clientWidth / 2 - 60 : 15;
    dc.DrawRectangle(x0, 10, 120, 120);
    if (pictureContent == PictureContent::Face) {
        const int mask = QorContext::Exists() ? QorContext::Get().simDisplayMask.load() : 15;
        DrawTile(pictureTile, &dc, x0 + 10, 20, 100, mask);
    }
}

// Builds new sizers around the same controls. Deleting the old sizer does not delete the windows
// in it, as they belong to this window.
void Qor3DCellValueWin::ArrangeControls(bool horizontal) {
    // Windows may belong to one sizer only: drop the old arrangement first.
    SetSizer(nullptr, true);
    horizontalLayout = horizontal;

    auto* fieldsRow = new wxBoxSizer(wxHORIZONTAL);
    for (int axis = 0; axis < 3; ++axis) fieldsRow->Add(coordinateFields[axis], 0, axis ? wxLEFT : 0, 3);
    auto* buttonsRow = new wxBoxSizer(wxHORIZONTAL);
    buttonsRow->Add(applyButton, 0, wxRIGHT, 5);
    buttonsRow->Add(centerButton, 0);
    auto* rowsColumn = new wxBoxSizer(wxVERTICAL);
    for (auto* row : rows) rowsColumn->Add(row, 0, wxTOP, 2);

    if (horizontal) {
        auto* controls = new wxBoxSizer(wxVERTICAL);
        controls->Add(coordinateCaption, 0, wxBOTTOM, 3);
        controls->Add(fieldsRow, 0, wxBOTTOM, 5);
        controls->Add(tileList, 0, wxEXPAND | wxBOTTOM, 5);
        controls->Add(buttonsRow, 0);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(controls, 0, wxALL, 5);
        top->Add(picture, 0, wxTOP | wxBOTTOM, 0);
        top->Add(rowsColumn, 0, wxALL, 5);
        SetSizer(top, false);
    } else {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(coordinateCaption, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        top->Add(fieldsRow, 0, wxALL, 5);
        top->Add(tileList, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
        top->Add(picture, 0, wxEXPAND);
        top->Add(rowsColumn, 0, wxLEFT | wxRIGHT, 5);
        top->Add(buttonsRow, 0, wxALL, 5);
        SetSizer(top, false);
    }
    Layout();
}

// Docked panes go by the side they are docked on, floating ones by their shape, so 400 x 300 is
// horizontal. A window that no manager knows stays vertical. The casts are there because wxAUI
// takes non-const windows.
bool Qor3DCellValueWin::WantsHorizontal(const wxSize& size) const {
    wxAuiManager* manager = wxAuiManager::GetManager(const_cast<Qor3DCellValueWin*>(this));
    if (!manager) return false;
    wxAuiPaneInfo& pane = manager->GetPane(const_cast<Qor3DCellValueWin*>(this));
    if (!pane.IsOk()) return false;
    if (pane.IsFloating()) return size.x > size.y;
    return pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
}

void Qor3DCellValueWin::OnSize(wxSizeEvent& event) {
    event.Skip();
    bool horizontal = WantsHorizontal(event.GetSize());
    // Rearranging only when the direction changes avoids rebuilding the sizers on each step of a
    // resize.
    if (horizontal != horizontalLayout) ArrangeControls(horizontal);
}

void Qor3DCellValueWin::OnCoordinatesChanged(wxCommandEvent&) {
    wxString texts[3];
    bool allEmpty = true;
    for (int axis = 0; axis < 3; ++axis) {
        texts[axis] = coordinateFields[axis]->GetValue();
        allEmpty = allEmpty && texts[axis].empty();
    }
    // Clearing the fields is no error: the caption returns to normal and the location shown before
    // stays.
    if (allEmpty) {
        SetCaption("(X, Y, Z)", *wxBLACK);
        return;
    }
    int32_t values[3];
    bool numbers = true;
    // Stops parsing at the first bad field. The values after it stay unset, which is harmless
    // because they are read only when all three parsed.
    for (int axis = 0; axis < 3; ++axis) numbers = numbers && ParseCoordinate(texts[axis], values[axis]);
    if (numbers) {
        ShowLocation(values[0], values[1], values[2], true, false);
        // Still unset here means that the numbers were valid but lie outside the space, or that
        // there is no host.
        if (shown.IsSet()) {
            SetCaption("(X, Y, Z)", *wxBLACK);
            return;
        }
    }
    SetCaption("Invalid coords", *wxRED);
}

void Qor3DCellValueWin::OnApply(wxCommandEvent&) {
    if (!dockHost) return;
    // The step is checked and the cell changed under one hold of the space
    // mutex, so that no step can run between the check and the edit.
    enum class Outcome { Done, AfterSeed, Invalid, Frontier, Unknown } outcome = Outcome::Done;
    const wxString text = tileList->GetValue();
    const std::string name = ChosenName();
    {
        std::lock_guard<QorSpaceMutex> lock(dockHost->SpaceMutex());
        QorTileSpace& space = dockHost->TileSpace();
        // The order of the tests decides the message: once a step has run, the user is told so,
        // whatever the location or name.
        if (space.CurrentStep() > 0)
            outcome = Outcome::AfterSeed;
        else if (!shown.IsSet())
            outcome = Outcome::Invalid;
        else if (text == kFrontierItem)
            outcome = Outcome::Frontier;
        else if (text != kEmptyItem && space.TileSet().IndexOfName(name) < 0)
            outcome = Outcome::Unknown;
        if (outcome == Outcome::Done) {
            // Removing first makes the same path serve for replacing a tile and, with the empty
            // item, for clearing the cell.
            space.RemoveTile(shown);
            if (text != kEmptyItem) space.AddTile(shown, space.TileSet().TileTypeByName(name));
        }
    }
    // The messages wait until the mutex is released, since a modal box held open under it would
    // block the simulation.
    switch (outcome) {
    case Outcome::AfterSeed:
        QorMessageBox("The tile assembly can only be manually\nmodified in the seed state (i.e. before\nany "
                      "simulation steps)",
                      "Unable to modify assembly", wxOK | wxCENTRE, this);
        return;
    case Outcome::Invalid:
        QorMessageBox("Cannot set tile value for invalid location", "Invalid Location", wxOK | wxICON_ERROR, this);
        return;
    case Outcome::Frontier:
        QorMessageBox("Manually adding a location to the\nfrontier list is not allowed", "Illegal operation",
                      wxOK | wxICON_ERROR, this);
        return;
    case Outcome::Unknown:
        QorMessageBox(wxString::Format("Error:  No tile type named '%s' exists in the current tile set",
                                       QorShortText(name)),
                      "Error adding tile", wxOK | wxICON_ERROR, this);
        return;
    case Outcome::Done:
        break;
    }
    RedrawMainView();
    // Reads the cell again, so that the rows and picture show what the space now holds.
    Display(true);
    dockHost->RefreshStatusLine();
}

// Compares full names, so two types whose shortened names look alike are still told apart.
int Qor3DCellValueWin::ListIndexOf(const std::string& name) const {
    for (size_t i = 0; i < listedNames.size(); ++i)
        if (listedNames[i] == name) return int(firstNameEntry + i);
    return wxNOT_FOUND;
}

std::string Qor3DCellValueWin::ChosenName() const {
    const int index = tileList->GetSelection();
    // With nothing selected the index is -1 and this wraps to a meaningless value, which the tests
    // below keep from being used. With firstNameEntry 3, index 5 gives listedNames[2]. The text is
    // compared too, because the user may have typed over the selected entry; then the typed text
    // is the name.
    const size_t at = size_t(index) - firstNameEntry;
    if (index != wxNOT_FOUND && unsigned(index) >= firstNameEntry && at < listedNames.size() &&
        tileList->GetString(unsigned(index)) == tileList->GetValue())
        return listedNames[at];
    return tileList->GetValue().utf8_string();
}

void Qor3DCellValueWin::RedrawMainView() {
    // Needs a host, which OnApply has checked. The host may have no main view.
    if (QorPanelBase* view = dockHost->MainView()) view->RedrawAround(shown, true);
}

void Qor3DCellValueWin::OnCenter(wxCommandEvent&) {
    if (!shown.IsSet()) {
        QorMessageBox("Cannot center view on invalid location", "Invalid Location", wxOK | wxICON_ERROR, this);
        return;
    }
    if (!dockHost) return;
    if (QorPanelBase* view = dockHost->MainView()) view->CenterOn(shown);
}
