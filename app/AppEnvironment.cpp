/*
 * Connects the engine to the wxWidgets side. Install publishes a QorEnvironment whose message,
 * prompt, random and picture pointers lead back into this object, and Uninstall withdraws it. Text
 * arrives as UTF-8 and becomes wxString before it reaches poster_. The poster is held by
 * reference, so it must outlive this object.
 */
#include "AppEnvironment.h"

#include "MessagePoster.h"
#include "Questions.h"
#include "SpaceSaveOptionsDlg.h"

#include <wx/app.h>
#include <wx/thread.h>

QorAppEnvironment::QorAppEnvironment(QorMessagePoster& poster) : poster_(poster) {}

QorAppEnvironment::~QorAppEnvironment() { Uninstall(); }

// Resetting an empty scope does nothing, so an explicit call followed by the destructor's is fine.
void QorAppEnvironment::Uninstall() { scope_.reset(); }

void QorAppEnvironment::Install(QorEngineSettings* settings, QorSpaceMutex* spaceMutex) {
    // A repeated Install ends the old scope before the new one is built.
    scope_.reset();
    scope_.emplace(QorEnvironment{.messages = this,
                                  .prompts = this,
                                  .settings = settings,
                                  .random = this,
                                  .pictures = &pictures_,
                                  .spaceMutex = spaceMutex});
}

void QorAppEnvironment::PostOutput(const std::string& text, bool append, bool raise) {
    poster_.PostOutputMessage(wxString::FromUTF8(text), append, raise);
}
void QorAppEnvironment::PostDebug(const std::string& text, bool append, bool raise) {
    poster_.PostDebugMessage(wxString::FromUTF8(text), append, raise);
}
void QorAppEnvironment::PostEditor(const std::string& text, bool append, bool raise) {
    poster_.PostEditorMessage(wxString::FromUTF8(text), append, raise);
}

static long IconStyle(QorBoxIcon icon) {
    switch (icon) {
    case QorBoxIcon::Error: return wxICON_ERROR;
    case QorBoxIcon::Warning: return wxICON_WARNING;
    case QorBoxIcon::Information: return wxICON_INFORMATION;
    // No icon flag, so the style stays plain wxOK.
    default: return 0;
    }
}

void QorAppEnvironment::ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) {
    wxString boxText = wxString::FromUTF8(text), boxCaption = wxString::FromUTF8(caption);
    long style = wxOK | IconStyle(icon);
    if (wxThread::IsMain()) {
        // A failure met while the space mutex is held (a dimension switch
        // that places the seed again) is shown once the mutex is free, as the
        // simulation thread's are: the box's event loop paints the views.
        if (!QorSpaceMutex::HeldByThisThread()) {
            QorMessageBox(boxText, boxCaption, style, poster_.MessageBoxParent());
            return;
        }
    }
    // The box runs after this call has returned, so the lambda owns copies of the strings. It
    // holds the poster rather than this object, and asks for the parent window only when the box
    // is shown.
    QorMessagePoster* poster = &poster_;
    wxTheApp->CallAfter([poster, boxText, boxCaption, style]() {
        QorMessageBox(boxText, boxCaption, style, poster->MessageBoxParent());
    });
}

QorAssemblyOutputChoice QorAppEnvironment::AskAssemblyOutputOptions() {
    return ::AskAssemblyOutputOptions(poster_.MessageBoxParent());
}

int32_t QorAppEnvironment::RandomBelow(int64_t n) {
    // One mutex covers drawing, seeding and reading the seed, so a reseed from another thread
    // cannot land in the middle of a draw.
    std::lock_guard<std::mutex> lock(randomMutex_);
    return random_.RandomBelow(n);
}
void QorAppEnvironment::SeedRandom(uint32_t value, bool fresh) {
    std::lock_guard<std::mutex> lock(randomMutex_);
    random_.SeedRandom(value, fresh);
}
uint32_t QorAppEnvironment::CurrentSeed() const {
    std::lock_guard<std::mutex> lock(randomMutex_);
    return random_.CurrentSeed();
}
