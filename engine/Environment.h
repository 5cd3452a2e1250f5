// The engine's view of the application: the small interfaces through which it
// posts messages, asks modal questions, reads settings, draws random numbers and
// loads pictures, plus the mutex that guards the tile space. The application
// (or a test, or the headless tool) installs them once; a missing one is a no-op.
#pragma once
#include "EngineSettings.h"
#include "MessageSink.h"
#include "PictureLoader.h"
#include "Prompts.h"
#include "RandomSource.h"
#include "SpaceMutex.h"

#include <cstdint>
#include <mutex>
#include <string>

struct QorEnvironment {
    QorMessageSink* messages = nullptr;
    QorPrompts* prompts = nullptr;
    QorEngineSettings* settings = nullptr;
    QorRandomSource* random = nullptr;
    QorPictureLoader* pictures = nullptr;
    QorSpaceMutex* spaceMutex = nullptr;
};

// Installs the environment; returns the previous one.
QorEnvironment InstallEnvironment(const QorEnvironment& environment);
// Installs an environment for the calling thread alone, which then takes
// precedence over the one above; null goes back to it. Returns the thread's
// previous one. Batch runs grow several spaces at once, each on its own
// thread with its own generator, settings and messages.
const QorEnvironment* InstallThreadEnvironment(const QorEnvironment* environment);
// The calling thread's environment, else the process's.
const QorEnvironment& CurrentEnvironment();

// The only way engine code writes to a messages pane.
void PostOutputMessage(const std::string& text, bool append, bool raise = false);
void PostDebugMessage(const std::string& text, bool append, bool raise = false);
void PostEditorMessage(const std::string& text, bool append, bool raise = false);

// Random numbers (see QorRandomSource). Without a generator RandomBelow gives 0
// and CurrentSeed 0, and SeedRandom does nothing.
int32_t RandomBelow(int64_t n);
void SeedRandom(uint32_t value, bool fresh);
uint32_t CurrentSeed();

// Settings with the defaults of a fresh settings object when none is installed.
bool IsThreeDimensionalMode();

// Message box through the installed prompts (nothing without them).
void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon);
