// The common base of the simulator and editor frames: the docking manager, the
// help viewer, and the messages notebook with its thread-safe message events.
#pragma once
#include "AuiManager.h"

#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/textctrl.h>

class QorApp;
class QorNotebookWin;
class wxThreadEvent;

class QorFrameBase : public wxFrame {
public:
    QorFrameBase(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size);
    ~QorFrameBase() override;

    QorApp& App() { return *m_pParentApp; }
    QorAuiManager& AuiManager() { return m_auiManager; }
    wxTextCtrl* OutputText() { return m_outputText; }
    wxTextCtrl* DebugText() { return m_debugText; }
    QorNotebookWin* Notebook() { return m_notebook; }
    wxHtmlHelpController& Help() { return m_help; }
    // Whether the help book was found and added.
    bool HasHelpBook() const { return m_helpBookLoaded; }

protected:
    void OnOutputMessage(wxThreadEvent& event);
    void OnDebugMessage(wxThreadEvent& event);
    void ShowMessage(wxTextCtrl* text, int page, const wxThreadEvent& event);

    QorAuiManager m_auiManager;
    QorApp* m_pParentApp;
    QorNotebookWin* m_notebook = nullptr;
    wxTextCtrl* m_outputText = nullptr;
    wxTextCtrl* m_debugText = nullptr;
    wxHtmlHelpController m_help;
    bool m_helpBookLoaded = false;
};
