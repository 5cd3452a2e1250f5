#include "Environment.h"

namespace {
QorEnvironment g_environment;
}

QorEnvironment InstallEnvironment(const QorEnvironment& environment) {
    QorEnvironment previous = g_environment;
    g_environment = environment;
    return previous;
}

const QorEnvironment& CurrentEnvironment() { return g_environment; }

void PostOutputMessage(const std::string& text, bool append, bool raise) {
    if (g_environment.messages) g_environment.messages->PostOutput(text, append, raise);
}

void PostDebugMessage(const std::string& text, bool append, bool raise) {
    if (g_environment.messages) g_environment.messages->PostDebug(text, append, raise);
}

void PostEditorMessage(const std::string& text, bool append, bool raise) {
    if (g_environment.messages) g_environment.messages->PostEditor(text, append, raise);
}

int32_t RandomBelow(int64_t n) {
    return g_environment.random ? g_environment.random->RandomBelow(n) : 0;
}

void SeedRandom(uint32_t value, bool fresh) {
    if (g_environment.random) g_environment.random->SeedRandom(value, fresh);
}

uint32_t CurrentSeed() { return g_environment.random ? g_environment.random->CurrentSeed() : 0; }

bool IsThreeDimensionalMode() {
    return g_environment.settings && g_environment.settings->IsThreeDimensional();
}

void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) {
    if (g_environment.prompts) g_environment.prompts->ShowMessageBox(text, caption, icon);
}
