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
    wxHtmlHelpController& Help() { return m_help; }
    // Whether the help book was found and added.
    bool HasHelpBook() const { return m_helpBookLoaded; }

    // Runs the menu command whose accelerator the key is, unless the window
    // with the keyboard needs the key itself (a text field the user types in,
    // or Ctrl-C in a read-only text with a selection). True when a command ran.
    bool RunMenuAccelerator(const wxKeyEvent& event);

protected:
    // Keys the frame takes before any of its windows and before the menu
    // accelerators; true when the key was used.
    virtual bool OnFrameKey(wxKeyEvent&) { return false; }
    // Every key reaches the frame first (the toolkit would hand it to the
    // window with the keyboard, and a read-only text takes Ctrl-A for
    // itself): the frame's own keys, then the menu accelerators, then the
    // window.
    void OnCharHook(wxKeyEvent& event);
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
