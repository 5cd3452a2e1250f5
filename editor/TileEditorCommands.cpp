// The edit commands of the tile set grid: edit, insert, cut, copy, paste
// (the clipboard holds tile set text), delete, rotate, the two searches and
// the selection of the tile types the simulator's assembly uses or not.
// Every command that changes the tile set is one step of the frame's undo
// history, which also keeps the set's change marks.
#include "TileEditor.h"

#include "EditorFrame.h"
#include "FindTiles.h"
#include "QorApp.h"
#include "Questions.h"
#include "TileSetChange.h"
#include "TileSetFormat.h"
#include "TileTypeWin.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <set>

namespace {
// The clipboard's text, or an empty text when it cannot be had.
wxString ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    return text;
}

void SetClipboardText(const wxString& text) {
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}
}  // namespace

void QorTileEditor::EditContextTileType() {
    if (contextIndex < 0) return;
    ClearSelection();
    AddToSelection(contextIndex);
    ShowInTileTypeWindow(contextIndex);
}

void QorTileEditor::InsertNewTileType() {
    QorTileTypeSetEx& set = Set();
    QorTileType tileType(QorDimension::Two);
    tileType.name = UniqueTileName("New Tile", [&set](const std::string& name) { return set.IndexOfName(name) >= 0; });
    int count = Count();
    int index = contextIndex < 0 || contextIndex > count ? count : contextIndex;
    QorTileSetChange change;
    change.inserted.push_back({size_t(index), tileType});
    frame.History().Perform(std::move(change), "Insert New");
    UpdateLayout();
    ScrollToTileType(index);
    ShowInTileTypeWindow(index);
    Refresh();
}

void QorTileEditor::CopySelection(bool remove) {
    wxString text;
    for (int index : selection)
        if (index >= 0 && index < Count()) text += wxString::FromUTF8(TileTypeToText(Set().TileTypeAt(size_t(index))));
    if (remove) {
        QorTileSetChange change;
        for (int index : SelectedPositions()) change.removed.push_back({size_t(index), Set().TileTypeAt(size_t(index))});
        frame.History().Perform(std::move(change), "Cut");
    }
    lastCopiedText = text;
    SetClipboardText(text);
}

void QorTileEditor::Cut() {
    CopySelection(true);
    ClearSelection();
    UpdateLayout();
}

void QorTileEditor::Paste() {
    wxString text = ClipboardText();
    if (text.empty()) text = lastCopiedText;
    if (text.empty()) return;
    ClearSelection();

    // The named tile types of the text, renamed where their names are taken
    // (by the set or by a tile type pasted before them).
    QorTileTypeSetEx& set = Set();
    std::set<std::string> pastedNames;
    auto taken = [&](const std::string& name) { return set.IndexOfName(name) >= 0 || pastedNames.count(name) > 0; };
    std::vector<QorTileType> pasted;
    std::string source = text.utf8_string();
    for (size_t position = 0; position < source.size();) {
        QorTileType tileType = TileTypeFromText(source, position);
        if (tileType.name.empty()) continue;
        tileType.name = UniqueTileName(tileType.name, taken);
        pastedNames.insert(tileType.name);
        pasted.push_back(std::move(tileType));
    }
    if (!pasted.empty()) {
        std::vector<size_t> positions = PastePositions(hoverIndex, size_t(Count()), pasted.size());
        QorTileSetChange change;
        for (size_t k = 0; k < pasted.size(); ++k) change.inserted.push_back({positions[k], std::move(pasted[k])});
        frame.History().Perform(std::move(change), "Paste");
        UpdateLayout();
        ScrollToTileType(int(positions.back()));
    }
    Refresh();
}

void QorTileEditor::MoveSelection(int dropIndex) {
    std::vector<int> positions = SelectedPositions();
    if (positions.empty()) return;
    // The clipboard gets the moved tile types' text, as for a cut.
    wxString text;
    std::vector<QorTileType> moved;
    for (int index : selection) {  // each index once, in the order selected
        if (index < 0 || index >= Count()) continue;
        const QorTileType& tileType = Set().TileTypeAt(size_t(index));
        text += wxString::FromUTF8(TileTypeToText(tileType));
        moved.push_back(tileType);
    }
    lastCopiedText = text;
    SetClipboardText(text);

    // They go in after the cell the pointer was over, counted in the set
    // without them.
    QorTileSetChange change;
    for (int index : positions) change.removed.push_back({size_t(index), Set().TileTypeAt(size_t(index))});
    std::vector<size_t> places = PastePositions(hoverIndex, size_t(Count()) - positions.size(), moved.size());
    for (size_t k = 0; k < moved.size(); ++k) change.inserted.push_back({places[k], std::move(moved[k])});
    contextIndex = dropIndex;
    ClearSelection();
    frame.History().Perform(std::move(change), "Move");
    UpdateLayout();
    ScrollToTileType(int(places.back()));
}

void QorTileEditor::DeleteSelection() {
    if (selection.empty()) return;
    wxString question = selection.size() == 1
                            ? wxString("Are you sure you want to delete the selected tile type?")
                            : wxString::Format("Are you sure you want to delete the %d selected tile types?",
                                               int(selection.size()));
    if (QorMessageBox(question, "Confirm Delete", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
    QorTileSetChange change;
    for (int index : SelectedPositions()) change.removed.push_back({size_t(index), Set().TileTypeAt(size_t(index))});
    selection.clear();
    frame.History().Perform(std::move(change), "Delete");
    if (QorTileTypeWin* window = frame.TileTypeWindow()) {
        window->EnableEditing(false);
        window->ShowTileType(hoverIndex, true);
    }
    UpdateLayout();
}

void QorTileEditor::RotateSelection(int angle) {
    QorTileSetChange change;
    for (int index : SelectedPositions()) {
        QorTileType rotated = Set().TileTypeAt(size_t(index));
        rotated.Rotate(angle);
        change.removed.push_back({size_t(index), Set().TileTypeAt(size_t(index))});
        change.inserted.push_back({size_t(index), std::move(rotated)});
    }
    if (change.Empty()) return;
    frame.History().Perform(std::move(change), wxString::Format("Rotate %d", angle));
    // The window shows the rotated tile type, not the one it had read before.
    if (QorTileTypeWin* window = frame.TileTypeWindow()) window->ShowTileType(contextIndex, true);
    Refresh();
}

void QorTileEditor::FindTiles() {
    QorFindTilesWindow dialog(this, IsThreeD(App().GetDimensionMode()));
    if (Questions().ShowModal(dialog) != wxID_OK) return;
    ClearSelection();
    // The tile type window keeps its editing state: the result is not added
    // through AddToSelection.
    selection = FindTilesMatching(Set(), dialog.Search());
    App().PostEditorMessage(
        wxString::Format("Found %d tiles matching the search string(s)\n", int(selection.size())), true, false);
    Refresh();
}

void QorTileEditor::FindBindingTiles(int side) {
    if (selection.empty()) return;
    std::vector<int> sources = selection;
    ClearSelection();
    for (int index : FindTilesBindingTo(Set(), sources, side)) AddToSelection(index);
    App().PostEditorMessage(wxString::Format("Found %d tiles that can bind\n", int(selection.size())), true, false);
    // What was found may lie outside the visible rows: the grid scrolls to
    // the first result and the definition pane shows it.
    if (!selection.empty()) ScrollToTileType(selection.front());
    Refresh();
}

void QorTileEditor::SelectUsedTileTypes(bool used) {
    if (Set().changedSinceTransfer) {
        QorMessageBox("Error:  The tile set in the editor has been\nmodified and is different from the tile set\nin the "
                      "simulator.  This operation cannot be\nperformed unless they are identical.",
                      "Modified tile set", wxOK | wxICON_ERROR, this);
        return;
    }
    ClearSelection();
    // The simulation may be stepping: read the space and its history under its lock.
    std::set<std::string> unusedNames;
    std::vector<std::pair<std::string, std::string>> tileTypes;  // name and label, in the simulator's order
    {
        std::lock_guard<QorSpaceMutex> lock(App().SpaceMutex());
        QorTileSpace& space = App().TileSpace();
        QorTileTypeSet unused;
        space.TileTypesNotPlaced(space.CurrentStep(), unused);
        for (unsigned i = 0; i < unused.TileTypeCount(); ++i) unusedNames.insert(unused.TileTypeAt(i).name);
        const QorTileTypeSet& simulatorSet = space.TileSet();
        for (unsigned i = 0; i < simulatorSet.TileTypeCount(); ++i)
            tileTypes.emplace_back(simulatorSet.TileTypeAt(i).name, simulatorSet.TileTypeAt(i).label);
    }
    wxString headline;
    if (unusedNames.empty())
        headline = "All tile types are currently being used.\n";
    else if (used)
        headline = wxString::Format("Currently there are %d tiles types being used:\n",
                                    int(tileTypes.size() - unusedNames.size()));
    else
        headline = wxString::Format("Currently there are %d unused tiles types:\n", int(unusedNames.size()));
    App().PostDebugMessage(headline, true, false);
    for (size_t i = 0; i < tileTypes.size(); ++i) {
        bool isUnused = unusedNames.count(tileTypes[i].first) > 0;
        if (isUnused == used) continue;
        AddToSelection(int(i));
        App().PostDebugMessage(wxString::Format("  Name: %s\t Label: %s\n", wxString::FromUTF8(tileTypes[i].first),
                                                wxString::FromUTF8(tileTypes[i].second)),
                               true, false);
    }
    Refresh();
}
