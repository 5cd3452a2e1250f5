// The engine's environment for the headless tool: messages go to standard
// output as they are posted (debug messages only when asked for), message
// boxes become lines on standard error, settings come from the command line,
// and pictures are recognised by their file signature (the tool never draws
// them).
#pragma once
#include "Environment.h"
#include "PlainSettings.h"
#include "SfmtRandom.h"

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

// Accepts a file as a picture when it starts with the signature of a format
// the simulator can decode (PNG, GIF, JPEG, BMP, TIFF, ICO, PCX, PNM, XPM, XBM).
class QorSignaturePictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string& path) override;
};
