#include "FrameBase.h"

#include "MessageEvents.h"
#include "NotebookWin.h"
#include "QorApp.h"
#include "Resources.h"
#include "ShippedFiles.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>

QorFrameBase::QorFrameBase(QorApp& app, wxWindowID id, const wxString& title, const wxPoint& position,
                           const wxSize& size)
    : wxFrame(nullptr, id, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      m_pParentApp(&app),
      m_help(wxHF_DEFAULT_STYLE) {
    static bool archiveHandlerAdded = false;
    if (!archiveHandlerAdded) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        archiveHandlerAdded = true;
    }
    wxString book = QorFindHelpBook();
    if (!book.empty()) m_helpBookLoaded = m_help.AddBook(wxFileName(book));
    Bind(QOR_EVT_OUTPUT_MESSAGE, &QorFrameBase::OnOutputMessage, this);
    Bind(QOR_EVT_DEBUG_MESSAGE, &QorFrameBase::OnDebugMessage, this);
}

QorFrameBase::~QorFrameBase() = default;

void QorFrameBase::ShowMessage(wxTextCtrl* text, int page, const wxThreadEvent& event) {
    int flags = event.GetInt();
    if (!(flags & MessageAppend)) text->Clear();
    if (flags & MessageRaise) Raise();
    text->AppendText(event.GetString());
    if (m_notebook && m_notebook->GetSelection() != page) m_notebook->SetSelection(page);
}

void QorFrameBase::OnOutputMessage(wxThreadEvent& event) {
    if (!m_notebook || !m_outputText) return;
    ShowMessage(m_outputText, 0, event);
}

void QorFrameBase::OnDebugMessage(wxThreadEvent& event) {
    if (!m_notebook || !m_debugText) return;
    if (!m_pParentApp->Context().debugMsgs) return;
    ShowMessage(m_debugText, 1, event);
}
