// What the simulator frame may ask of the tile set editor: whether it has its
// tile set grid, and to select (and show) a tile type by name there. The
// editor frame implements it and registers itself with the application while
// it exists, so that the simulator frame needs no editor header.
#pragma once
#include <wx/string.h>

class QorTileSetEditorLink {
public:
    virtual ~QorTileSetEditorLink() = default;
    // Whether the editor has its tile set grid (it has, once built).
    virtual bool HasTileSetGrid() const = 0;
    // Selects the first tile type of that exact name in the grid, scrolling
    // to it and raising the editor when `scroll` is set.
    virtual void SelectTileTypeByName(const wxString& name, bool scroll) = 0;
};
