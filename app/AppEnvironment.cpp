#include "AppEnvironment.h"

#include "QorApp.h"
#include "Questions.h"
#include "SimulatorFrame.h"
#include "SpaceSaveOptionsDlg.h"

#include <wx/thread.h>

QorAppEnvironment::QorAppEnvironment(QorApp& app) : app_(app) {}

QorAppEnvironment::~QorAppEnvironment() { Uninstall(); }

void QorAppEnvironment::Uninstall() {
    if (installed_) InstallEnvironment(QorEnvironment{});
    installed_ = false;
}

void QorAppEnvironment::Install(QorEngineSettings* settings, std::mutex* spaceMutex) {
    QorEnvironment environment;
    environment.messages = this;
    environment.prompts = this;
    environment.settings = settings;
    environment.random = this;
    environment.pictures = &pictures_;
    environment.spaceMutex = spaceMutex;
    InstallEnvironment(environment);
    installed_ = true;
}

void QorAppEnvironment::PostOutput(const std::string& text, bool append, bool raise) {
    app_.PostOutputMessage(wxString::FromUTF8(text), append, raise);
}
void QorAppEnvironment::PostDebug(const std::string& text, bool append, bool raise) {
    app_.PostDebugMessage(wxString::FromUTF8(text), append, raise);
}
void QorAppEnvironment::PostEditor(const std::string& text, bool append, bool raise) {
    app_.PostEditorMessage(wxString::FromUTF8(text), append, raise);
}

static long IconStyle(QorBoxIcon icon) {
    switch (icon) {
    case QorBoxIcon::Error: return wxICON_ERROR;
    case QorBoxIcon::Warning: return wxICON_WARNING;
    case QorBoxIcon::Information: return wxICON_INFORMATION;
    default: return 0;
    }
}

void QorAppEnvironment::ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) {
    wxString boxText = wxString::FromUTF8(text), boxCaption = wxString::FromUTF8(caption);
    long style = wxOK | IconStyle(icon);
    if (wxThread::IsMain()) {
        QorMessageBox(boxText, boxCaption, style, app_.SimulatorFrame());
        return;
    }
    app_.CallAfter([boxText, boxCaption, style]() {
        QorMessageBox(boxText, boxCaption, style, wxGetApp().SimulatorFrame());
    });
}

QorAssemblyOutputChoice QorAppEnvironment::AskAssemblyOutputOptions() {
    return ::AskAssemblyOutputOptions(app_.SimulatorFrame());
}

int32_t QorAppEnvironment::RandomBelow(int64_t n) {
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
