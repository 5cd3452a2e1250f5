/*
 * Routes messages, random numbers, settings and prompts to whatever environment is installed. Each
 * call looks up the environment afresh, and when the member it needs is null it does nothing or
 * returns 0 or false. Both installers return what they replaced, so a caller can put it back.
 */
#include "Environment.h"

namespace {
QorEnvironment g_environment;
thread_local const QorEnvironment* t_environment = nullptr;

// A thread's environment replaces the global one as a whole: a member that is null there is not
// filled in from the global one.
const QorEnvironment& Env() { return t_environment ? *t_environment : g_environment; }
}  // namespace

QorEnvironment InstallEnvironment(const QorEnvironment& environment) {
    QorEnvironment previous = g_environment;
    g_environment = environment;
    return previous;
}

// Keeps only the pointer, so the environment must outlive its installation. Null returns this
// thread to the global one.
const QorEnvironment* InstallThreadEnvironment(const QorEnvironment* environment) {
    const QorEnvironment* previous = t_environment;
    t_environment = environment;
    return previous;
}

const QorEnvironment& CurrentEnvironment() { return Env(); }

void PostOutputMessage(const std::string& text, bool append, bool raise) {
    if (Env().messages) Env().messages->PostOutput(text, append, raise);
}

void PostDebugMessage(const std::string& text, bool append, bool raise) {
    if (Env().messages) Env().messages->PostDebug(text, append, raise);
}

void PostEditorMessage(const std::string& text, bool append, bool raise) {
    if (Env().messages) Env().messages->PostEditor(text, append, raise);
}

int32_t RandomBelow(int64_t n) {
    return Env().random ? Env().random->RandomBelow(n) : 0;
}

void SeedRandom(uint32_t value, bool fresh) {
    if (Env().random) Env().random->SeedRandom(value, fresh);
}

uint32_t CurrentSeed() { return Env().random ? Env().random->CurrentSeed() : 0; }

bool IsThreeDimensionalMode() {
    return Env().settings && IsThreeD(Env().settings->DimensionMode());
}

void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) {
    if (Env().prompts) Env().prompts->ShowMessageBox(text, caption, icon);
}
