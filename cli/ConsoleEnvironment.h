// The engine's environment for the headless tool: messages go to standard
// output as they are posted (debug messages only when asked for), message
// boxes become lines on standard error; settings, random numbers and
// pictures are a run's (QorRunServices).
#pragma once
#include "Environment.h"
#include "PlainSettings.h"
#include "GrowRun.h"

#include <cstdio>
#include <string>

class QorConsoleSink : public QorMessageSink {
public:
    void PostOutput(const std::string& text, bool append, bool raise) override;
    void PostDebug(const std::string& text, bool append, bool raise) override;
    void PostEditor(const std::string& text, bool append, bool raise) override;
    void Print(const std::string& text);

    bool enabled = true;  // false while setting up (resets the tool makes on its own)
    bool quiet = false;   // --quiet: nothing but the summary
    bool debug = false;   // --debug: debug messages too
};

class QorConsolePrompts : public QorPrompts {
public:
    void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) override;
    // The tool writes entire assemblies itself; a question here means "entire".

    bool quiet = false;
    int boxesShown = 0;
};

// What Qor_grow lends the engine: a run's services with the console's
// messages and message boxes.
struct QorGrowServices : QorRunServices {
    QorGrowServices(const QorRunOptions& options, const std::string& tileSetPath)
        : QorRunServices(options, tileSetPath) {
        messages = &sink;
        questions = &prompts;
    }
    QorConsoleSink sink;
    QorConsolePrompts prompts;
};
