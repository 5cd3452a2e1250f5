/*
 * Shows a pop-up list of tile types and edits the seed with the entry chosen. Refill copies the
 * type names under the space mutex, Open remembers the location and selects the entry of the tile
 * there, and a click or Enter leads to Choose, which changes the space and then redraws. List
 * entry 0 removes a tile and entry n stands for names[n - 1], so Refill must run again after the
 * tile set changes.
 */
#include "RightClickWin.h"

#include "Questions.h"
#include "ShortText.h"
#include "TilePanel.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <wx/sizer.h>

#include <algorithm>
#include <mutex>

namespace {
const char kEmptyEntry[] = "<empty>";
}

QorRightClickWin::QorRightClickWin(QorTilePanel* owner)
    : wxPopupWindow(owner, wxBORDER_SIMPLE), view(owner) {
    SetSize(160, 200);
    list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND);
    SetSizer(sizer);
    list->Bind(wxEVT_LISTBOX, &QorRightClickWin::OnSelected, this);
    list->Bind(wxEVT_KEY_DOWN, &QorRightClickWin::OnKey, this);
    Hide();
    Refill();
}

void QorRightClickWin::Refill() {
    names.clear();
    {
        QorViewHost& host = view->Host();
        std::lock_guard<QorSpaceMutex> lock(host.SpaceMutex());
        const QorTileTypeSet& tileSet = host.TileSpace().TileSet();
        names.reserve(tileSet.TileTypeCount());
        for (unsigned i = 0; i < tileSet.TileTypeCount(); ++i) names.push_back(tileSet.TileTypeAt(i).name);
    }
    // Long names are shown shortened; the entries stand for names[index - 1].
    wxArrayString entries;
    entries.Add(kEmptyEntry);
    for (const std::string& name : names) entries.Add(QorShortText(name));
    list->Set(entries);
}

void QorRightClickWin::Open(const Location& at, const wxPoint& pointer) {
    location = at;
    int index = 0;
    {
        QorViewHost& host = view->Host();
        std::lock_guard<QorSpaceMutex> lock(host.SpaceMutex());
        if (const QorTileType* tileType = host.TileSpace().TileAt(at)) {
            auto found = std::find(names.begin(), names.end(), tileType->name);
            if (found != names.end()) index = int(found - names.begin()) + 1;
        }
    }
    list->SetSelection(index);

    // At the pointer, moved left (up) by its own width (height) when it would
    // pass the view's right (bottom) edge and there is room.
    wxSize own = GetSize();
    wxSize client = view->GetClientSize();
    int x = pointer.x, y = pointer.y;
    // With a view 300 wide and a list 160 wide, a pointer at 250 puts the list at 90; at 150 it
    // stays, since 150 - 160 would leave the view.
    if (x + own.x > client.x && x - own.x > 0) x -= own.x;
    if (y + own.y > client.y && y - own.y > 0) y -= own.y;
    Move(view->ClientToScreen(wxPoint(x, y)));
    view->RedrawAround(at, true);
    Show();
    Raise();
    // The keyboard goes to the list: arrows move, Enter chooses, Escape closes.
    list->SetFocus();
}

void QorRightClickWin::OnSelected(wxCommandEvent& event) {
    // Moving through the list with the arrow keys only marks an entry;
    // a click or Enter chooses it.
    if (keyboardMove) return;
    Choose(event.GetSelection());
}

void QorRightClickWin::OnKey(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Dismiss();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Choose(list->GetSelection());
        break;
    default:
        // Set before Skip hands the key to the list, whose selection event then finds it true. The
        // queued call clears it once the key has been handled, so a later click chooses again.
        keyboardMove = true;
        event.Skip();
        CallAfter([this]() { keyboardMove = false; });
        break;
    }
}

void QorRightClickWin::Dismiss() {
    Hide();
    view->SetFocus();
}

void QorRightClickWin::Choose(int index) {
    Hide();
    // An index equal to names.size() is valid because entry 0 shifts the names by one; -1, the
    // list's value for no selection, is turned away.
    if (index < 0 || index > int(names.size()) || location.AnyUnset()) return;
    QorViewHost& host = view->Host();
    bool boundsChanged = false;
    {
        std::unique_lock<QorSpaceMutex> lock(host.SpaceMutex());
        QorTileSpace& space = host.TileSpace();
        if (space.CurrentStep() > 0) {
            // The message box runs its own event loop, so the mutex is released first; otherwise
            // whatever waits for the space would stall until the user answers.
            lock.unlock();
            QorMessageBox("The tile assembly can only be manually\nmodified in the seed state (i.e. before\nany "
                          "simulation steps)",
                          "Unable to modify assembly", wxOK | wxICON_ERROR, view);
            return;
        }
        Location min = space.MinCorner(), max = space.MaxCorner();
        // Removal comes first for every entry, so a chosen type replaces the tile that was there,
        // and entry 0 is finished after it.
        space.RemoveTile(location);
        if (index > 0) {
            // A copy: the look-up's reference belongs to the set that AddTile reads.
            QorTileType tileType = space.TileSet().TileTypeByName(names[size_t(index) - 1]);
            space.AddTile(location, tileType);
        }
        boundsChanged = min != space.MinCorner() || max != space.MaxCorner();
    }
    if (boundsChanged) view->UpdateCanvasSize(false, true);
    view->RedrawAround(location, true);
    host.ShowLocationInTileTypeWindow(location);
}
