// The environment the fuzz targets run the engine in: messages are dropped,
// the assembly output dialog always answers "Entire assembly" and message
// boxes are ignored, settings are plain fields, pictures never load, and the
// random generator is the real SFMT source with a fixed seed and a fixed
// "entropy" source, so that every input replays exactly the same way.
//
// Also the check used by the targets: it names the broken property on stderr
// before aborting, so that a failing replay in the ordinary test suite says
// what went wrong, and libFuzzer sees an ordinary crash.
#pragma once
#include "Environment.h"
#include "EnvironmentScope.h"
#include "PlainSettings.h"
#include "SfmtRandom.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

class QorDiscardingSink : public QorMessageSink {
public:
    void PostOutput(const std::string&, bool, bool) override {}
    void PostDebug(const std::string&, bool, bool) override {}
    void PostEditor(const std::string&, bool, bool) override {}
};

class QorSilentPrompts : public QorPrompts {
public:
    void ShowMessageBox(const std::string&, const std::string&, QorBoxIcon) override {}
};

// The fuzz targets' settings: plain fields, with tile set pictures looked
// up in a folder that holds none.
class QorFuzzSettings : public QorPlainSettings {
public:
    QorFuzzSettings() { tileSetFile = "fuzz/untitled.tds"; }
};

class QorNullPictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string&) override { return nullptr; }
};

class QorFuzzEnvironment {
public:
    static constexpr uint32_t kSeed = 20240601;

    QorFuzzEnvironment() : random([] { return uint32_t(0x9e3779b9); }) {
        random.SeedRandom(kSeed, false);
    }
    QorFuzzEnvironment(const QorFuzzEnvironment&) = delete;
    QorFuzzEnvironment& operator=(const QorFuzzEnvironment&) = delete;

    // Puts the settings and the generator back to their starting state.
    void Restart() {
        settings = QorFuzzSettings();
        random.SeedRandom(kSeed, false);
    }

    QorDiscardingSink sink;
    QorSilentPrompts prompts;
    QorFuzzSettings settings;
    QorSfmtRandom random;
    QorNullPictureLoader pictures;
    QorSpaceMutex spaceMutex;

private:
    QorEnvironmentScope scope_{{.messages = &sink,
                                .prompts = &prompts,
                                .settings = &settings,
                                .random = &random,
                                .pictures = &pictures,
                                .spaceMutex = &spaceMutex}};
};

// The one environment of the process, installed on first use and never
// removed (the targets keep engine objects in statics that outlive main).
inline QorFuzzEnvironment& FuzzEnvironment() {
    static QorFuzzEnvironment* environment = new QorFuzzEnvironment();
    return *environment;
}

[[noreturn]] inline void FuzzFailure(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define QOR_FUZZ_CHECK(condition) \
    do {                          \
        if (!(condition)) FuzzFailure(#condition, __FILE__, __LINE__); \
    } while (0)
