// The pop-up list of the main tile view: "<empty>" and every tile type of the
// loaded set; choosing one places or removes a seed tile at the location the
// list was opened for (only at step 0).
//
// It is a bordered pop-up window owned by the view rather than a hidden child
// panel inside it: the toolkit moves every child of a scrolled window on each
// scroll, and moving a hidden child is an error on GTK 3.
#pragma once
#include "Location.h"

#include <wx/listbox.h>
#include <wx/popupwin.h>

#include <string>
#include <vector>

class QorTilePanel;

class QorRightClickWin : public wxPopupWindow {
public:
    explicit QorRightClickWin(QorTilePanel* view);

    // Rebuilds the list from the tile space's tile set.
    void Refill();
    // Shows the list at the pointer (view client coordinates) for a location,
    // with the entry of what is there selected.
    void Open(const Location& location, const wxPoint& pointer);
    // What choosing entry `index` does: hide, then edit the seed or refuse.
    void Choose(int index);
    // Closes the list without a choice; the keyboard goes back to the view.
    void Dismiss();

    wxListBox* List() const { return list; }

private:
    void OnSelected(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);

    QorTilePanel* view;
    wxListBox* list;
    std::vector<std::string> names;  // the tile types listed after "<empty>", in set order
    Location location;
    bool keyboardMove = false;  // a selection change made by an arrow key
};
