/*
 * Puts a checking object, g_checked, in front of the object g_questions points at, which is the
 * toolkit's own dialogs until InstallQuestions swaps it. Callers reach g_checked through
 * Questions() or QorMessageBox, so the check runs whichever implementation is installed. The check
 * reports but does not refuse: the question is still passed on, except for a report-only box,
 * which is queued on the application object and goes through Questions() again later.
 */
#include "Questions.h"

#include "SpaceMutex.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <cassert>
#include <cstdio>

namespace {
class ToolkitQuestions : public QorQuestions {
public:
    int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) override {
        return wxMessageBox(text, caption, style, parent);
    }
    wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& directory,
                        const wxString& fileName, const wxString& wildcard, long style) override {
        wxFileDialog dialog(parent, title, directory, fileName, wildcard, style, wxDefaultPosition,
                            wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK) return wxString();
        return dialog.GetPath();
    }
    wxString ChooseDirectory(wxWindow* parent, const wxString& message, const wxString& start) override {
        wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        if (dialog.ShowModal() != wxID_OK) return wxString();
        return dialog.GetPath();
    }
    int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }
};

ToolkitQuestions g_toolkit;
// Not owned, and never null: InstallQuestions turns null into &g_toolkit, so the calls below need
// no test.
QorQuestions* g_questions = &g_toolkit;
QorLockViolationHandler g_violationHandler;
unsigned g_violations = 0;

// False (after telling the handler) when the calling thread holds the space mutex.
bool NoSpaceLockHeld(const char* kind, const wxString& name) {
    if (!QorSpaceMutex::HeldByThisThread()) return true;
    // Counted before the handler runs, so a handler that reads LockViolationCount() sees this
    // violation included.
    ++g_violations;
    const std::string text = std::string("The ") + kind + " '" + name.utf8_string() +
                             "' was asked for while this thread holds the space mutex, which the views take "
                             "to paint.";
    if (g_violationHandler) {
        g_violationHandler(text);
    } else {
        std::fprintf(stderr, "Qor: %s\n", text.c_str());
        assert(!"a modal question under the space mutex");
    }
    return false;
}

// Passes every question on to the installed questions after the check.
class CheckedQuestions : public QorQuestions {
public:
    int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) override {
        // The check stands first so that a violation is counted whatever the style. With wxOK |
        // wxICON_ERROR the box is then deferred; with wxYES_NO, or with no application object to
        // queue on, it is shown at once below.
        if (!NoSpaceLockHeld("message box", caption) && !(style & (wxYES_NO | wxCANCEL)) && wxTheApp) {
            // A box that only reports needs no answer now: it waits until the
            // event loop runs again, when the mutex is free.
            wxWeakRef<wxWindow> owner(parent);
            // The weak reference reads null both for a destroyed parent and for none given. This
            // flag tells them apart: the first drops the box, the second still shows it.
            const bool hadParent = parent != nullptr;
            // Text and caption are captured as copies, because the caller's strings may be gone
            // when this runs.
            wxTheApp->CallAfter([text, caption, style, owner, hadParent]() {
                if (hadParent && !owner) return;
                Questions().MessageBox(text, caption, style, owner.get());
            });
            // The caller gets this before the box has appeared.
            return wxOK;
        }
        return g_questions->MessageBox(text, caption, style, parent);
    }
    wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& directory,
                        const wxString& fileName, const wxString& wildcard, long style) override {
        // The result is ignored because the caller needs a path now.
        NoSpaceLockHeld("file dialog", title);
        return g_questions->ChooseFile(parent, title, directory, fileName, wildcard, style);
    }
    wxString ChooseDirectory(wxWindow* parent, const wxString& message, const wxString& start) override {
        NoSpaceLockHeld("folder chooser", message);
        return g_questions->ChooseDirectory(parent, message, start);
    }
    int ShowModal(wxDialog& dialog) override {
        NoSpaceLockHeld("dialog", dialog.GetTitle());
        return g_questions->ShowModal(dialog);
    }
};

CheckedQuestions g_checked;
}  // namespace

QorQuestions& Questions() { return g_checked; }

QorQuestions* InstallQuestions(QorQuestions* questions) {
    QorQuestions* previous = g_questions;
    g_questions = questions ? questions : &g_toolkit;
    // The toolkit is reported as nullptr, so passing the returned value back to InstallQuestions
    // restores the earlier state in either case.
    return previous == &g_toolkit ? nullptr : previous;
}

QorLockViolationHandler SetLockViolationHandler(QorLockViolationHandler handler) {
    QorLockViolationHandler previous = std::move(g_violationHandler);
    g_violationHandler = std::move(handler);
    return previous;
}

unsigned LockViolationCount() { return g_violations; }

int QorMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    return Questions().MessageBox(text, caption, style, parent);
}
