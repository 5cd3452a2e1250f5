// The tile set editor's grid: every tile type of the editor's tile set drawn
// as a cell, in set order. The user selects cells (click, Shift-drag rubber
// band), moves them by dragging, and runs the edit commands on the selection
// (insert, cut, copy, paste through the clipboard as tile set text, delete,
// rotate, find, binding search, select used or unused). Edits go through the
// frame's undo history; the tile type window follows the pointer and the
// selection.
#pragma once
#include "TileGrid.h"

#include <wx/scrolwin.h>

#include <vector>

class QorApp;
class QorEditorFrame;
class QorTileTypeSetEx;
class wxMenu;
struct QorTileSetChange;

class QorTileEditor : public wxScrolledWindow {
public:
    QorTileEditor(wxWindow* parent, QorEditorFrame& frame, wxWindowID id = wxID_ANY,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, const wxString& name = "Tile Editor");

    // Recomputes the columns and the scrolled area, and repaints.
    void UpdateLayout();
    // Selects the first tile type of exactly that name; with `scroll`, scrolls
    // to it and brings the editor to the front.
    void SelectTileTypeByName(const wxString& name, bool scroll);
    void ScrollToTileType(int index);

    // The command list of the Edit menu and the context menu.
    static wxMenu* BuildCommandMenu();

    // Selection (indexes into the editor's tile set, in the order selected).
    const std::vector<int>& Selection() const { return selection; }
    void AddToSelection(int index);
    void RemoveFromSelection(int index);
    void ClearSelection();
    bool IsSelected(int index) const;
    void SetContextIndex(int index) { contextIndex = index; }
    bool IsDragMoving() const { return dragMoving; }
    bool IsRubberBanding() const { return rubberBanding; }
    int Columns() const { return grid.columns; }
    const QorTileGrid& Grid() const { return grid; }
    const wxString& LastCopiedText() const { return lastCopiedText; }

    // After the frame's history applied or took back a change: the tile types
    // it put in become the selection.
    void OnChangeApplied(const QorTileSetChange& change, bool forward);

    // The commands (also reachable through their ids).
    void EditContextTileType();
    void InsertNewTileType();
    void CopySelection(bool remove);
    void Cut();
    void Paste();
    void DeleteSelection();
    void RotateSelection(int angle);
    void FindTiles();
    void FindBindingTiles(int side);
    void SelectUsedTileTypes(bool used);

private:
    QorApp& App();
    QorTileTypeSetEx& Set();
    int Count();
    // The grid for the current dimension mode and the current columns.
    void RefreshGeometry();
    void RefreshCell(int index);
    void DrawCell(wxDC& dc, int index, int dx, int dy);
    // The selected indexes that hold a tile type, ascending, each once.
    std::vector<int> SelectedPositions();
    // Removes the selection and pastes it after the cell it was dropped on, as
    // one edit.
    void MoveSelection(int dropIndex);
    void ShowInTileTypeWindow(int index);
    wxRect DragImageBounds() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCommand(wxCommandEvent& event);

    QorEditorFrame& frame;
    QorTileGrid grid;
    std::vector<int> selection;
    int hoverIndex = -1;
    int contextIndex = -1;
    wxPoint pointerPos;
    wxPoint pressPoint{-1, -1};
    wxPoint anchorPoint;
    bool dragMoving = false;
    bool rubberBanding = false;
    wxString lastCopiedText;
    wxRect dragDrawn;  // where drag images were last drawn (logical pixels)
};
