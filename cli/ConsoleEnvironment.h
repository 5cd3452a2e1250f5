// The engine's environment for the headless tool: messages go to standard
// output as they are posted (debug messages only when asked for), message
// boxes become lines on standard error, settings come from the command line,
// and pictures are recognised by their file signature (the tool never draws
// them).
#pragma once
#include "Environment.h"
#include "SfmtRandom.h"

#include <cstdio>
#include <string>

class QorConsoleSink : public QorMessageSink {
public:
    void PostOutput(const std::string& text, bool append, bool raise) override;
    void PostDebug(const std::string& text, bool append, bool raise) override;
    void PostEditor(const std::string& text, bool append, bool raise) override;

    bool enabled = true;  // false while setting up (resets the tool makes on its own)
    bool quiet = false;   // --quiet: nothing but the summary
    bool debug = false;   // --debug: debug messages too
};

class QorConsolePrompts : public QorPrompts {
public:
    void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) override;
    // The tool writes entire assemblies itself; a question here means "entire".
    QorAssemblyOutputChoice AskAssemblyOutputOptions() override { return QorAssemblyOutputChoice::EntireAssembly; }

    bool quiet = false;
    int boxesShown = 0;
};

class QorConsoleSettings : public QorEngineSettings {
public:
    bool IsThreeDimensional() const override { return threeDimensional; }
    void SetThreeDimensional(bool on) override { threeDimensional = on; }
    bool ConcentrationsInUse() const override { return concentrations; }
    bool ReportNondeterminism() const override { return reportNondeterminism; }
    bool Report1stCondLD() const override { return report1stCondLD; }
    bool MaximizeTileAdditions() const override { return maximize; }
    std::string TileSetFileName() const override { return tileSetFile; }

    bool threeDimensional = false;
    bool concentrations = false;
    bool reportNondeterminism = false;
    bool report1stCondLD = false;
    bool maximize = false;
    std::string tileSetFile = "untitled.tds";
};

// Accepts a file as a picture when it starts with the signature of a format
// the simulator can decode (PNG, GIF, JPEG, BMP, TIFF, ICO, PCX, PNM, XPM, XBM).
class QorSignaturePictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string& path) override;
};
