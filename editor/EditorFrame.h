// The tile set editor's window: the tile set grid in a notebook, the tile type
// definition window and the messages pane under a docking layout, with the
// file commands on the editor's tile set, the exchange with the simulator,
// display options, help, and the undo history of every edit. The file work
// itself is the application's; this frame asks, confirms and reports.
#pragma once
#include "AppListener.h"
#include "EditHistory.h"
#include "EditorLink.h"
#include "FrameBase.h"
#include "OutputLineListener.h"

#include <wx/menu.h>

#include <map>
#include <memory>
#include <vector>

class QorTileEditor;
class QorTileTypeWin;
class wxAuiNotebook;

class QorEditorFrame : public QorFrameBase,
                       public QorAppListener,
                       public QorTileSetEditorLink,
                       public QorOutputLineListener {
public:
    QorEditorFrame(QorApp& app, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~QorEditorFrame() override;

    // After the application replaced the editor's tile set.
    void ShowNewTileSet();
    // After the dimension mode changed: a new Edit menu and tile type window.
    void RebuildForDimension();
    void UpdateTitle();

    // The grid of the first notebook page, and of the current page.
    QorTileEditor* TileEditor() const { return m_editorPanels.empty() ? nullptr : m_editorPanels.front(); }
    QorTileEditor* CurrentTileEditor() const;
    QorTileTypeWin* TileTypeWindow() const { return m_tileTypeWin; }
    wxAuiNotebook* PageNotebook() const { return m_pages; }
    QorEditHistory& History() { return m_history; }
    wxString Perspective() { return m_auiManager.SavePerspective(); }

    // QorAppListener
    void OnModelChanged(unsigned changes) override;
    void StoreLayout(QorContext& context) override;

    // QorTileSetEditorLink
    bool HasTileSetGrid() const override { return TileEditor() != nullptr; }
    void SelectTileTypeByName(const wxString& name, bool scroll) override;

    // QorOutputLineListener: a line "Check tile set" wrote selects its tile type.
    void OutputLineClicked(const wxString& line) override;

private:
    // Building (EditorFrame.cpp).
    void BuildMenuBar();
    wxMenu* BuildEditMenu();
    void BuildPanes();
    void CreateTileTypeWindow();
    void BindCommands();

    // Commands (EditorCommands.cpp).
    // Asks before discarding unsaved changes; true to go on.
    bool ConfirmAbandon(const wxString& text);
    wxString AskTileSetFile(const wxString& title, bool open);
    // The error box of a failed load of a tile set file: first, then what the
    // load found wrong, or the advice when it found nothing to name.
    void ShowLoadFailure(const wxString& first, const char* advice, const char* caption);
    void OnNew(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSaveImages(wxCommandEvent& event);
    void OnLoadIntoSimulator(wxCommandEvent& event);
    // "Check tile set": the linter's findings, one line each, in the Output page.
    void OnCheckTileSet(wxCommandEvent& event);
    void OnShowPane(wxCommandEvent& event);
    void OnDisplayToggle(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUndoRedo(wxCommandEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);
    void OnGridCommand(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // After an edit was applied or taken back.
    void OnChangeApplied(const QorTileSetChange& change, bool forward);

    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_appearanceMenu = nullptr;
    wxMenu* m_tileSetMenu = nullptr;
    wxAuiNotebook* m_pages = nullptr;
    std::vector<QorTileEditor*> m_editorPanels;
    QorTileTypeWin* m_tileTypeWin = nullptr;
    QorEditHistory m_history;
    // The lines "Check tile set" wrote, with the tile type each one names first.
    std::map<wxString, wxString> m_checkLines;
};
