#include "FrameBase.h"

#include "MessageEvents.h"
#include "NotebookWin.h"
#include "QorApp.h"
#include "Resources.h"
#include "ShippedFiles.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <memory>

namespace {
// The enabled menu item whose accelerator is the key, or null.
wxMenuItem* ItemWithAccelerator(wxMenu* menu, int key, int modifiers) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            if (wxMenuItem* found = ItemWithAccelerator(sub, key, modifiers)) return found;
            continue;
        }
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (!accel || !item->IsEnabled()) continue;
        const int flags = accel->GetFlags() & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT);
        if (flags == modifiers && accel->GetKeyCode() == key) return item;
    }
    return nullptr;
}

// Whether the key edits text: deletes, cuts or pastes.
bool EditsText(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    switch (event.GetModifiers()) {
        case wxMOD_NONE: return key == WXK_DELETE || key == WXK_BACK;
        case wxMOD_CONTROL: return key == 'X' || key == 'V';
        case wxMOD_SHIFT: return key == WXK_DELETE || key == WXK_INSERT;
        default: return false;
    }
}

// Whether the window with the keyboard needs the key itself.
bool KeyBelongsToWindow(const wxKeyEvent& event) {
    auto* entry = dynamic_cast<wxTextEntry*>(event.GetEventObject());
    if (!entry) return false;
    if (entry->IsEditable()) return true;  // the user types there
    // A read-only field of a form (a name too long to edit, say) keeps the
    // editing keys, which do nothing there: Del must not delete what another
    // pane has selected. A read-only log (a multi-line text) passes them on.
    auto* text = dynamic_cast<wxTextCtrl*>(entry);
    if (!(text && text->IsMultiLine()) && EditsText(event)) return true;
    // Copying what the user selected in a read-only text.
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    return from != to && event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'C';
}
}  // namespace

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
    Bind(wxEVT_CHAR_HOOK, &QorFrameBase::OnCharHook, this);
    Bind(QOR_EVT_OUTPUT_MESSAGE, &QorFrameBase::OnOutputMessage, this);
    Bind(QOR_EVT_DEBUG_MESSAGE, &QorFrameBase::OnDebugMessage, this);
}

QorFrameBase::~QorFrameBase() = default;

void QorFrameBase::OnCharHook(wxKeyEvent& event) {
    if (OnFrameKey(event) || RunMenuAccelerator(event)) return;
    event.Skip();
}

bool QorFrameBase::RunMenuAccelerator(const wxKeyEvent& event) {
    wxMenuBar* bar = GetMenuBar();
    if (!bar || KeyBelongsToWindow(event)) return false;
    const int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (!bar->IsEnabledTop(i)) continue;
        if (wxMenuItem* item = ItemWithAccelerator(bar->GetMenu(i), event.GetKeyCode(), modifiers))
            return ProcessCommand(item->GetId());
    }
    return false;
}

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
