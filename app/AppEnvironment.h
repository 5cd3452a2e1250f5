// The application's side of the engine's interfaces: messages go to the
// frames as posted events, questions become the toolkit's message boxes and
// dialogs, settings come from QorContext, random numbers from one SFMT
// generator shared under a lock, pictures from the toolkit's image loader.
#pragma once
#include "Environment.h"
#include "EnvironmentScope.h"
#include "SfmtRandom.h"
#include "SpaceSaveOptionsDlg.h"
#include "WxPicture.h"

#include <mutex>
#include <optional>

class QorMessagePoster;

class QorAppEnvironment : public QorMessageSink, public QorPrompts, public QorRandomSource {
public:
    explicit QorAppEnvironment(QorMessagePoster& poster);
    ~QorAppEnvironment() override;
    // Installs this (with the settings and mutex given) as the engine's environment.
    void Install(QorEngineSettings* settings, QorSpaceMutex* spaceMutex);
    // Takes it out again (before the settings it points to go away).
    void Uninstall();

    void PostOutput(const std::string& text, bool append, bool raise) override;
    void PostDebug(const std::string& text, bool append, bool raise) override;
    void PostEditor(const std::string& text, bool append, bool raise) override;

    // From the simulation thread, or while the space mutex is held, the box
    // is shown later on the GUI thread, without waiting (the GUI may be
    // waiting for the step to end, a paint for the mutex).
    void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) override;
    // The "Assembly output options" dialog over the frame that shows boxes.
    QorAssemblyOutputChoice AskAssemblyOutputOptions();

    int32_t RandomBelow(int64_t n) override;
    void SeedRandom(uint32_t value, bool fresh) override;
    uint32_t CurrentSeed() const override;

private:
    QorMessagePoster& poster_;
    QorWxPictureLoader pictures_;
    mutable std::mutex randomMutex_;
    QorSfmtRandom random_;
    std::optional<QorEnvironmentScope> scope_;
};
