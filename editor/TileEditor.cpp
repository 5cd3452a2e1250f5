// The tile set grid: layout, painting, selection, the pointer (hover, click,
// rubber band, drag to move, context menu) and the notebook keys. The edit
// commands are in TileEditorCommands.cpp.
#include "TileEditor.h"

#include "EditorFrame.h"
#include "EditorIds.h"
#include "QorApp.h"
#include "TilePainter.h"
#include "TileSetChange.h"
#include "TileTypeWin.h"

#include <wx/aui/auibook.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>

QorTileEditor::QorTileEditor(wxWindow* parent, QorEditorFrame& owner, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style, const wxString& name)
    : wxScrolledWindow(parent, id, position, size, style, name), frame(owner) {
    // wxAutoBufferedPaintDC in OnPaint needs this style; it also stops the system from erasing the
    // background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(App().Context().BackgroundColour());
    Bind(wxEVT_PAINT, &QorTileEditor::OnPaint, this);
    Bind(wxEVT_SIZE, &QorTileEditor::OnSize, this);
    for (const auto& type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                             wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW})
        Bind(type, &QorTileEditor::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &QorTileEditor::OnKeyDown, this);
    // Binds the whole id range from 810 to 825 to one handler, so a command added inside it also
    // needs a case in OnCommand.
    Bind(wxEVT_MENU, &QorTileEditor::OnCommand, this, ID_GridEdit, ID_GridDelete);
    UpdateLayout();
}

QorApp& QorTileEditor::App() { return frame.App(); }
// Looked up through the application at each call and not kept here, so the grid works on the set
// the application holds at that moment.
QorTileTypeSetEx& QorTileEditor::Set() { return App().EditorTileSet(); }
int QorTileEditor::Count() { return int(Set().TileTypeCount()); }

// The caller owns the menu: it must either delete it, as OnMouse does, or hand it to something
// that takes it over.
wxMenu* QorTileEditor::BuildCommandMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_GridEdit, "Edit");
    menu->AppendSeparator();
    menu->Append(ID_GridInsertNew, "Insert New\tCtrl-I");
    menu->AppendSeparator();
    menu->Append(ID_GridCut, "Cut\tCtrl-X");
    menu->Append(ID_GridCopy, "Copy\tCtrl-C");
    menu->Append(ID_GridPaste, "Paste\tCtrl-V");
    menu->Append(ID_GridDelete, "Delete\tDel");
    menu->AppendSeparator();
    auto* rotate = new wxMenu;
    rotate->Append(ID_GridRotate90, " 90 degrees");
    rotate->Append(ID_GridRotate180, "180 degrees");
    rotate->Append(ID_GridRotate270, "270 degrees");
    menu->AppendSubMenu(rotate, "Rotate (CW)");
    menu->AppendSeparator();
    menu->Append(ID_GridFind, "Find tiles...\tCtrl-F");
    auto* binding = new wxMenu;
    binding->Append(ID_GridBindNorth, "North");
    binding->Append(ID_GridBindEast, " East");
    binding->Append(ID_GridBindSouth, "South");
    binding->Append(ID_GridBindWest, " West");
    menu->AppendSubMenu(binding, "Find tiles that can bind to the..");
    menu->AppendSeparator();
    menu->Append(ID_GridSelectUsed, "Select used tiletypes");
    menu->Append(ID_GridSelectUnused, "Select unused tiletypes");
    return menu;
}

// ---- Layout ----------------------------------------------------------------------

void QorTileEditor::RefreshGeometry() {
    // The cell size depends on the dimension mode, so painting, pointer handling and scrolling
    // call this before they use the grid.
    wxSize cell = QorTileGrid::CellSize(App().GetDimensionMode());
    grid.cellWidth = cell.x;
    grid.cellHeight = cell.y;
}

void QorTileEditor::UpdateLayout() {
    RefreshGeometry();
    // The columns come first, because the virtual size depends on how many rows the tile types
    // fill.
    grid.columns = QorTileGrid::ColumnsFor(GetClientSize().x, grid.cellWidth);
    wxSize virtualSize = grid.VirtualSize(Count());
    SetScrollRate(QorTileGrid::ScrollStep, QorTileGrid::ScrollStep);
    SetVirtualSize(virtualSize);
    Refresh();
}

void QorTileEditor::OnSize(wxSizeEvent& event) {
    // Lets the scrolled window do its own size handling as well.
    event.Skip();
    UpdateLayout();
}

void QorTileEditor::ScrollToTileType(int index) {
    if (index < 0) return;
    RefreshGeometry();
    wxPoint origin = grid.Origin(index);
    // Puts the cell's top near the middle of the window, in scroll units: a cell at y 1000 in a
    // window 400 high gives logical y 800, divided by ScrollStep. Near the top this turns negative
    // and is raised to 0 below.
    int y = (origin.y - GetClientSize().y / 2) / QorTileGrid::ScrollStep;
    Scroll(std::max(0, origin.x / QorTileGrid::ScrollStep), std::max(0, y));
    ShowInTileTypeWindow(index);
    // Adds to the selection without clearing it, so a caller that wants this cell alone must clear
    // first.
    AddToSelection(index);
    frame.Raise();
}

void QorTileEditor::SelectTileTypeByName(const wxString& name, bool scroll) {
    // The old selection goes even when no tile type has the name.
    ClearSelection();
    int index = Set().IndexOfName(name.utf8_string());
    if (index >= 0) {
        AddToSelection(index);
        if (scroll) ScrollToTileType(index);
    }
    Refresh();
}

void QorTileEditor::ShowInTileTypeWindow(int index) {
    if (QorTileTypeWin* window = frame.TileTypeWindow()) window->ShowTileType(index, false);
}

// ---- Selection ---------------------------------------------------------------------

bool QorTileEditor::IsSelected(int index) const {
    return std::find(selection.begin(), selection.end(), index) != selection.end();
}

void QorTileEditor::AddToSelection(int index) {
    // Keeps each index in the selection once, which MoveSelection relies on when it pairs the
    // moved tile types with places.
    if (IsSelected(index)) return;
    selection.push_back(index);
    RefreshCell(index);
    if (QorTileTypeWin* window = frame.TileTypeWindow()) window->EnableEditing(true);
}

void QorTileEditor::RemoveFromSelection(int index) {
    auto found = std::find(selection.begin(), selection.end(), index);
    if (found == selection.end()) return;
    selection.erase(found);
    RefreshCell(index);
    if (QorTileTypeWin* window = frame.TileTypeWindow()) window->EnableEditing(false);
}

// Goes through RemoveFromSelection so that each cell is repainted and the tile type window is
// told. The index is passed by value, so erasing the front element does not disturb the call.
void QorTileEditor::ClearSelection() {
    while (!selection.empty()) RemoveFromSelection(selection.front());
}

std::vector<int> QorTileEditor::SelectedPositions() {
    // The selection is in the order of selecting and can hold indexes beyond a set that has
    // shrunk: 7, 2, 5 in a set of six tile types gives 2, 5.
    std::vector<int> positions;
    for (int index : selection)
        if (index >= 0 && index < Count()) positions.push_back(index);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

void QorTileEditor::OnChangeApplied(const QorTileSetChange& change, bool forward) {
    // Undo and redo: what came back (or in) is selected and shown.
    const std::vector<QorPlacedTileType>& in = forward ? change.inserted : change.removed;
    // The old indexes refer to the set before the change, so they are dropped before the new
    // positions are added.
    ClearSelection();
    UpdateLayout();
    // Undoing a delete finds its tile types in `removed` and selects them again; redoing it leaves
    // `in` empty, and the window is given -1.
    for (const QorPlacedTileType& placed : in) AddToSelection(int(placed.position));
    if (QorTileTypeWin* window = frame.TileTypeWindow())
        window->ShowTileType(in.empty() ? -1 : int(in.front().position), true);
    Refresh();
}

// ---- Painting ------------------------------------------------------------------------

void QorTileEditor::RefreshCell(int index) {
    if (index < 0) return;
    wxRect rect = grid.CellRect(index);
    // The grid works in logical pixels, while RefreshRect wants window pixels, so the scroll
    // offset is applied here.
    rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
    RefreshRect(rect, false);
}

// dx and dy shift the cell from its place in the grid: both are 0 for normal painting, and the
// distance dragged for a drag image.
void QorTileEditor::DrawCell(wxDC& dc, int index, int dx, int dy) {
    if (index < 0 || index >= Count()) return;
    const QorTileType& tileType = Set().TileTypeAt(size_t(index));
    QorContext& context = App().Context();
    wxPoint origin = grid.Origin(index) + wxPoint(dx, dy);
    bool selected = IsSelected(index);
    bool hovered = !selected && index == hoverIndex;
    // A selected or hovered cell is drawn one pixel further right and down, and its frame is inset
    // by one pixel on each side: a pitch of 60 gives a rectangle 58 wide.
    int b = selected || hovered ? 1 : 0;
    wxColour background = context.BackgroundColour();
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(selected ? wxColour(0, 0, 255) : hovered ? wxColour(0, 255, 0) : background));
    wxRect rect(origin.x - QorTileGrid::Gap / 2 + b, origin.y - QorTileGrid::Gap / 2 + b,
                grid.PitchX() - 2 * b, grid.PitchY() - 2 * b);
    dc.DrawRectangle(rect);
    // Red marks a tile type for which the set reports an equivalent. It is inset by 3 pixels at
    // the left and top and 4 at the right and bottom, so the blue or green of the frame stays
    // visible around it.
    if (Set().FindEquivalent(tileType)) {
        dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
        dc.DrawRectangle(rect.x + 3, rect.y + 3, rect.width - 7, rect.height - 7);
    }
    if (IsThreeD(App().GetDimensionMode()))
        DrawTileNet(tileType, &dc, origin.x + b, origin.y + b, grid.cellWidth, grid.cellHeight);
    else
        DrawTile(tileType, &dc, origin.x + b, origin.y + b, TileUnitSize, context.editorDisplayMask);
}

wxRect QorTileEditor::DragImageBounds() const {
    wxRect bounds;
    // With the anchor at (100, 40) and the pointer at (130, 50), each selected cell's rectangle
    // moves by (30, 10). The result is in logical pixels, and empty when nothing is selected.
    wxPoint offset = pointerPos - anchorPoint;
    for (int index : selection) {
        wxRect rect = grid.CellRect(index);
        rect.Offset(offset);
        bounds = bounds.IsEmpty() ? rect : bounds.Union(rect);
    }
    return bounds;
}

void QorTileEditor::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Shifts the drawing origin by the scroll position, so that DrawCell can use logical
    // coordinates.
    DoPrepareDC(dc);
    RefreshGeometry();
    wxColour background = App().Context().BackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const int count = Count();
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
        wxRect rect = it.GetRect();
        // The update region is in window pixels, but IndexAt expects logical ones.
        rect.SetPosition(CalcUnscrolledPosition(rect.GetPosition()));
        // Draws the run of indexes between the two corners, which can include cells beside the
        // rectangle. The limits keep it within the set; for an empty set `last` is negative and
        // nothing is drawn.
        int first = std::max(0, grid.IndexAt(rect.GetTopLeft()));
        int last = std::min(count - 1, grid.IndexAt(rect.GetBottomRight()));
        for (int index = first; index <= last; ++index) DrawCell(dc, index, 0, 0);
    }
    // Comes after the cells so that the drag images lie on top of them.
    if (dragMoving) {
        wxPoint offset = pointerPos - anchorPoint;
        for (int index : selection) DrawCell(dc, index, offset.x, offset.y);
    }
}

// ---- Pointer ---------------------------------------------------------------------------

void QorTileEditor::OnMouse(wxMouseEvent& event) {
    event.Skip();
    RefreshGeometry();
    // Kept in logical pixels, like the anchor and press points, so that distances between them
    // stay right when the grid scrolls.
    pointerPos = CalcUnscrolledPosition(event.GetPosition());
    const int count = Count();
    int index = grid.HitTest(pointerPos, count);
    const wxEventType type = event.GetEventType();

    if (type == wxEVT_LEAVE_WINDOW) {
        // Leaving counts as pointing at no cell, so the hover code at the end clears the
        // highlight. A drag under way is dropped without moving anything, and the selection stays.
        index = -1;
        if (dragMoving) {
            dragMoving = false;
            Refresh();
        }
        rubberBanding = false;
    } else if (type == wxEVT_LEFT_DCLICK) {
        // Nothing more.
    } else if (type == wxEVT_MOTION && event.LeftIsDown() && event.ShiftDown()) {
        // The anchor is set at the first Shift-drag motion and then stays until the band ends.
        if (!rubberBanding) {
            anchorPoint = pointerPos;
            rubberBanding = true;
        }
        // Rows from the anchor's row to the pointer's, columns from the
        // anchor's column to the pointer's, both kept on the grid.
        auto clampColumn = [this](int c) { return std::clamp(c, 0, grid.columns - 1); };
        int row0 = std::max(0, grid.RowAt(anchorPoint.y)), row1 = std::max(0, grid.RowAt(pointerPos.y));
        int col0 = clampColumn(grid.ColumnAt(anchorPoint.x)), col1 = clampColumn(grid.ColumnAt(pointerPos.x));
        if (row0 > row1) std::swap(row0, row1);
        if (col0 > col1) std::swap(col0, col1);
        // The band replaces the selection at each motion. The old one is kept just long enough to
        // repaint the cells that dropped out.
        std::vector<int> old = selection;
        selection.clear();
        // With 5 columns, an anchor at row 2, column 3 and the pointer at row 1, column 1 select
        // 6, 7, 8, 11, 12 and 13. The test against count drops places after the last tile type.
        for (int row = row0; row <= row1; ++row)
            for (int column = col0; column <= col1; ++column)
                if (int i = row * grid.columns + column; i < count) selection.push_back(i);
        for (int i : old)
            if (!IsSelected(i)) RefreshCell(i);
        for (int i : selection) RefreshCell(i);
        // The selection was filled directly, not through AddToSelection, so the window is told
        // here.
        if (QorTileTypeWin* window = frame.TileTypeWindow()) window->EnableEditing(!selection.empty());
    } else if (type == wxEVT_MOTION && event.LeftIsDown()) {
        if (!dragMoving) {
            // A drag starts only while the pointer is over a selected cell; dragging from an
            // unselected one moves nothing.
            bool overSelected = false;
            for (int i : selection) {
                wxPoint o = grid.Origin(i);
                if (pointerPos.x >= o.x && pointerPos.x <= o.x + grid.PitchX() && pointerPos.y >= o.y &&
                    pointerPos.y <= o.y + grid.PitchY())
                    overSelected = true;
            }
            if (overSelected) {
                // (-1, -1) means no press is recorded yet. The first motion records the point, and
                // the drag begins once the pointer is 5 pixels away on either axis: from (100,
                // 40), (103, 44) is still a click and (105, 40) a drag.
                if (pressPoint == wxPoint(-1, -1)) {
                    pressPoint = pointerPos;
                } else if (std::abs(pointerPos.x - pressPoint.x) >= 5 || std::abs(pointerPos.y - pressPoint.y) >= 5) {
                    anchorPoint = pressPoint;
                    pressPoint = wxPoint(-1, -1);
                    dragMoving = true;
                    // Forgets the rectangle of an earlier drag, so the first repaint covers just
                    // the new images.
                    dragDrawn = wxRect();
                }
            }
        }
        if (dragMoving) {
            // Erase the drag images where they were and draw them where the pointer is.
            wxRect now = DragImageBounds();
            for (const wxRect& rect : {dragDrawn, now}) {
                if (rect.IsEmpty()) continue;
                RefreshRect(wxRect(CalcScrolledPosition(rect.GetPosition()), rect.GetSize()), false);
            }
            dragDrawn = now;
        }
    } else if (type == wxEVT_LEFT_UP) {
        // Without this the next drag would measure its distance from the old press.
        pressPoint = wxPoint(-1, -1);
        if (dragMoving) {
            // Cleared before the move, so a repaint during it draws no drag images.
            dragMoving = false;
            // MoveSelection also reads hoverIndex, which is brought up to date only at the end of
            // this method and so still holds the cell of the previous event.
            MoveSelection(index);
            Refresh();
        } else if (rubberBanding) {
            rubberBanding = false;
        } else {
            // Read before the selection is cleared: a click on a selected cell deselects
            // everything, and a click on another cell selects that one alone.
            bool wasSelected = IsSelected(index);
            ClearSelection();
            if (index >= 0 && !wasSelected) {
                AddToSelection(index);
                ShowInTileTypeWindow(index);
            }
        }
    } else if (type == wxEVT_RIGHT_DOWN) {
        // Stored before the menu opens, because Edit and Insert New act on this cell and not on
        // the selection.
        contextIndex = index;
        wxMenu* menu = BuildCommandMenu();
        PopupMenu(menu, event.GetPosition());
        // PopupMenu does not take ownership of the menu.
        delete menu;
    }

    if (index != hoverIndex) {
        // The tile type window follows the pointer only while nothing is selected; otherwise it
        // keeps showing what was chosen.
        if (selection.empty()) ShowInTileTypeWindow(index);
        int old = hoverIndex;
        hoverIndex = index;
        // Either index may be -1, which RefreshCell ignores.
        RefreshCell(old);
        RefreshCell(index);
    }
}

// ---- Keys and commands --------------------------------------------------------------------

void QorTileEditor::OnKeyDown(wxKeyEvent& event) {
    wxAuiNotebook* pages = frame.PageNotebook();
    int modifiers = event.GetModifiers();
    if (event.GetKeyCode() == WXK_TAB && pages && pages->GetPageCount() > 0 &&
        (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) {
        int count = int(pages->GetPageCount());
        int current = pages->GetSelection();
        // Both directions wrap: with 3 pages, Ctrl-Tab goes from 2 to 0 and Ctrl-Shift-Tab from 0
        // to 2. With no page selected (-1) they go to the first and the last.
        int next = modifiers == wxMOD_CONTROL ? (current + 1) % count : (current <= 0 ? count - 1 : current - 1);
        pages->SetSelection(size_t(next));
        // Returns without Skip, so the Tab key is not handled a second time.
        return;
    }
    event.Skip();
}

void QorTileEditor::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_GridEdit: EditContextTileType(); break;
    case ID_GridInsertNew: InsertNewTileType(); break;
    // Cut is CopySelection(true) followed by clearing the selection and a new layout; Copy passes
    // false and leaves the set alone.
    case ID_GridCut: Cut(); break;
    case ID_GridCopy: CopySelection(false); break;
    case ID_GridPaste: Paste(); break;
    case ID_GridDelete: DeleteSelection(); break;
    case ID_GridRotate90: RotateSelection(90); break;
    case ID_GridRotate180: RotateSelection(180); break;
    case ID_GridRotate270: RotateSelection(270); break;
    case ID_GridFind: FindTiles(); break;
    case ID_GridBindNorth: FindBindingTiles(North); break;
    case ID_GridBindEast: FindBindingTiles(East); break;
    case ID_GridBindSouth: FindBindingTiles(South); break;
    case ID_GridBindWest: FindBindingTiles(West); break;
    case ID_GridSelectUsed: SelectUsedTileTypes(true); break;
    case ID_GridSelectUnused: SelectUsedTileTypes(false); break;
    // An id without a case is passed on to other handlers.
    default: event.Skip(); break;
    }
}
