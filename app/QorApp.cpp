#include "QorApp.h"

#include "AppEnvironment.h"
#include "Environment.h"
#include "FramePlacement.h"
#include "MessageEvents.h"
#include "Questions.h"
#include "Resources.h"
#include "ShippedFiles.h"
#include "StartOptions.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(QorApp);

wxDEFINE_EVENT(QOR_EVT_OUTPUT_MESSAGE, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_DEBUG_MESSAGE, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_ASYNC_FULL, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_ASYNC_STEP, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_SYNC_FULL, wxThreadEvent);
wxDEFINE_EVENT(QOR_EVT_REFRESH_SYNC_STEP, wxThreadEvent);

namespace {
constexpr int kSimulatorFrameId = 2215;
constexpr int kEditorFrameId = 2216;
const char kFirstStartExample[] = "sierpinski.tdp";
QorFrameFactory* g_frameFactory = nullptr;
}  // namespace

void QorApp::SetFrameFactory(QorFrameFactory* factory) { g_frameFactory = factory; }

QorApp::QorApp() : environment_(std::make_unique<QorAppEnvironment>(*this)) {
    // The generator starts from a fresh seed (QorSfmtRandom's construction).
}

QorApp::~QorApp() { Shutdown(); }

QorApp::ChangeBatch::~ChangeBatch() {
    if (--app_.batchDepth_ > 0 || app_.pendingChanges_ == 0) return;
    unsigned changes = app_.pendingChanges_;
    app_.pendingChanges_ = 0;
    // A listener may remove itself (or run another operation) meanwhile.
    std::vector<QorAppListener*> listeners = app_.listeners_;
    for (QorAppListener* listener : listeners)
        if (std::find(app_.listeners_.begin(), app_.listeners_.end(), listener) != app_.listeners_.end())
            listener->OnModelChanged(changes);
}

bool QorApp::OnInit() {
    // Image readers for the embedded pictures and for tile type pictures
    // (once per process: a second start in the same process keeps them).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxInitAllImageHandlers();
    QorRegisterResources();

    const bool firstStart = !wxFileName::FileExists(QorContext::StorePath());
    context_ = std::make_unique<QorContext>();
    environment_->Install(context_.get(), &spaceMutex_);

    NewTileSet();
    NewTileSpace();
    context_->LoadSettings();
    // Side by side on a first start; every frame wholly on the screen.
    QorPlaceFramesOnScreen(context_->simPlacement, context_->editorPlacement, wxDisplay().GetClientArea());

    CreateSimulatorFrame();
    wxFrame* frame = simFrame_;
    if (!frame) return false;
    if (context_->useEditor) ShowEditorFrame();

    QorShowAtPlacement(frame, context_->simPlacement);
    SetTopWindow(frame);
    frame->Refresh();
    frame->Update();

    // The command line: a file to open, and a run to grow again in it. A
    // line that cannot be used opens nothing of it, after a box that says why.
    QorStartOptions start;
    if (startFile_.empty()) {
        std::vector<std::string> args;
        if (startArgs_)
            args = *startArgs_;
        else
            for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).utf8_string());
        start = ParseStartOptions(args);
        if (!start.error.empty()) {
            std::fprintf(stderr, "Qor: %s\n", start.error.c_str());
            QorMessageBox("The command line cannot be used: " + wxString::FromUTF8(start.error) + ".",
                          "Error in the command line", wxOK | wxICON_ERROR);
            start = QorStartOptions();
        }
        startFile_ = wxString::FromUTF8(start.file);
    }
    startArgs_.reset();
    // An installed program's first start (no stored settings yet) opens the
    // Sierpinski example, so that there is an assembly to grow at once.
    if (startFile_.empty() && firstStart) startFile_ = QorFindExample(kFirstStartExample);
    if (startFile_.empty() || !OpenFile(startFile_))
        RestorePreviousFiles();
    else {
        context_->recentFiles.AddFileToHistory(wxFileName(startFile_).GetAbsolutePath());
        if (start.seed) ReplayRun(*start.seed, start.step);
    }
    startFile_.clear();
    return true;
}

void QorApp::ReplayRun(uint32_t seed, std::optional<uint32_t> step) {
    // Qor_grow seeds its generator once the system is loaded and draws from
    // it in growth alone; so does the window from here on.
    SeedRandom(seed, false);
    wxString target = step ? wxString::Format("to step %u", unsigned(*step)) : wxString("to its end");
    PostOutputMessage(wxString::Format("Run seed %u: growing the run of Qor_grow --seed %u%s again, %s\n",
                                       unsigned(seed), unsigned(seed),
                                       context_->maximizeTileAdditions ? " --maximize" : "", target),
                      true, false);
    GoToStep(step);
}

bool QorApp::GoToStep(std::optional<uint32_t> step) {
    if (!run_) return false;
    if (!step) {
        run_->Command(RunFastForward);
        return true;
    }
    uint32_t current;
    {
        // Where the assembly stands once no step is under way.
        QorRunPause pause(&run_->Control());
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        current = system_.Space().CurrentStep();
    }
    if (*step == current) return false;
    run_->Control().GoTo(*step, *step > current ? RunFastForward : RunFastBackward);
    return true;
}

uint64_t QorApp::AssemblyHash() {
    std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
    return system_.Hash();
}

void QorApp::CreateSimulatorFrame() {
    // The simulation thread; it finds the mode Stop and waits at once.
    QorSimulationRun::Parts parts;
    parts.space = [this]() -> QorTileSpace& { return system_.Space(); };
    parts.spaceMutex = &spaceMutex_;
    parts.breakpoints = &context_->breakpoints;
    parts.asyncDisplay = &context_->asyncDisplay;
    parts.dimension = &context_->dimension;
    run_ = std::make_unique<QorSimulationRun>(std::move(parts));
    if (!run_->Start()) {
        QorMessageBox("ERROR:  Failed to create thread for simulation engine.  Exiting.", "Error Creating Thread",
                      wxOK | wxICON_ERROR);
        exit(1);
    }
    if (!g_frameFactory) return;
    wxFrame* frame = g_frameFactory->CreateSimulatorFrame(*this);
    if (!frame) return;
    RegisterSimulatorFrame(frame);
    WindowPlacement& placement = context_->simPlacement;
    if (placement.maximized) frame->Maximize(true);
    placement.frame = frame;
}

int QorApp::OnExit() {
    Shutdown();
    return wxApp::OnExit();
}

void QorApp::Shutdown() {
    wxFrame* frame;
    wxFrame* editor;
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        frame = simFrame_;
        editor = editorFrame_;
    }
    // Frames destroyed here (tests) go at once; the normal exit has destroyed them already.
    if (editor) delete editor;
    if (frame) delete frame;
    run_.reset();
    listeners_.clear();
    // The engine must not reach the settings or the mutex once they are gone.
    environment_->Uninstall();
    system_.Install(std::unique_ptr<QorTileSpace>());
    editorTileSet_.reset();
    context_.reset();
}

void QorApp::AddListener(QorAppListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void QorApp::RemoveListener(QorAppListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void QorApp::RegisterSimulatorFrame(wxFrame* frame) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    simFrame_ = frame;
}

void QorApp::RegisterEditorFrame(wxFrame* frame) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    editorFrame_ = frame;
}

void QorApp::OnFrameDestroyed(wxFrame* frame) {
    bool simulator;
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        simulator = frame == simFrame_;
        if (simulator) simFrame_ = nullptr;
        if (frame == editorFrame_) editorFrame_ = nullptr;
        if (context_) {
            if (context_->simPlacement.frame == frame) context_->simPlacement.frame = nullptr;
            if (context_->editorPlacement.frame == frame) context_->editorPlacement.frame = nullptr;
        }
    }
    // The run lives with the simulator frame. Joined outside the frames lock:
    // the thread may be posting a message, which takes that lock.
    if (simulator && run_) run_->Shutdown();
}

void QorApp::SaveSettingsIfLoaded() {
    if (!context_ || !context_->settingsLoaded) return;
    for (QorAppListener* listener : listeners_) listener->StoreLayout(*context_);
    context_->SaveSettings(context_->simLayout, editorFrame_ ? &context_->editorLayout : nullptr);
}

// ---- Modes ---------------------------------------------------------------------

void QorApp::SetDimensionMode(QorDimension dimension, bool force) {
    if (!force && dimension == context_->dimension) return;
    ChangeBatch batch(*this);
    // The tile space changes dimension: no step may run meanwhile.
    QorRunPause pause(RunControlIfAny());
    context_->dimension = dimension;
    PostOutputMessage(wxString::Format("Setting dimension mode to %s\n", DimensionName(dimension)), true, false);
    {
        std::lock_guard<QorSpaceMutex> lock(spaceMutex_);
        system_.Space().SetDimension(dimension);
    }
    Changed(ChangedDimension | ChangedSpace);
}

void QorApp::SetConcentrationMode(bool on) {
    ChangeBatch batch(*this);
    context_->concentrationMode = on ? 1 : 0;
    PostOutputMessage(wxString::Format("Use of tile type concentrations has been %s\n", on ? "enabled" : "disabled"),
                      true, false);
    Changed(ChangedConcentrations);
}

// ---- Messages ----------------------------------------------------------------

void QorApp::PostMessageEvent(wxFrame* frame, wxEventType type, int id, const wxString& text, bool append,
                              bool raise) {
    auto* event = new wxThreadEvent(type, id);
    event->SetString(text);  // thread events copy their text safely
    event->SetInt((append ? MessageAppend : 0) | (raise ? MessageRaise : 0));
    wxQueueEvent(frame, event);
}

void QorApp::PostOutputMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (simFrame_) PostMessageEvent(simFrame_, QOR_EVT_OUTPUT_MESSAGE, kSimulatorFrameId, text, append, raise);
}

void QorApp::PostDebugMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (simFrame_) PostMessageEvent(simFrame_, QOR_EVT_DEBUG_MESSAGE, kSimulatorFrameId, text, append, raise);
}

void QorApp::PostEditorMessage(const wxString& text, bool append, bool raise) {
    std::lock_guard<std::mutex> lock(framesMutex_);
    if (editorFrame_) PostMessageEvent(editorFrame_, QOR_EVT_OUTPUT_MESSAGE, kEditorFrameId, text, append, raise);
}

bool QorApp::ShowEditorFrame() {
    if (editorFrame_) {
        editorFrame_->Show(true);
        editorFrame_->Raise();
        return true;
    }
    // The factory builds the frame at the editor placement's position and size.
    wxFrame* frame = g_frameFactory ? g_frameFactory->CreateEditorFrame(*this) : nullptr;
    if (!frame) return false;
    RegisterEditorFrame(frame);
    WindowPlacement& placement = context_->editorPlacement;
    if (placement.maximized) frame->Maximize(true);
    placement.frame = frame;
    QorShowAtPlacement(frame, placement);
    return true;
}
