/*
 * Puts the engine's messages on standard output as the sink's flags allow, and each message box on
 * one line of standard error.
 */
#include "ConsoleEnvironment.h"

#include <cstring>
#include <fstream>

void QorConsoleSink::Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void QorConsoleSink::PostOutput(const std::string& text, bool, bool) {
    if (enabled && !quiet) Print(text);
}

void QorConsoleSink::PostDebug(const std::string& text, bool, bool) {
    if (enabled && !quiet && debug) Print(text);
}

void QorConsoleSink::PostEditor(const std::string& text, bool, bool) {
    if (enabled && !quiet) Print(text);
}

void QorConsolePrompts::ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon) {
    // Counted before the quiet test, so silenced boxes are included.
    ++boxesShown;
    if (quiet) return;
    std::string line = caption + ": " + text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    // Keeps earlier messages ahead of this line when both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
}
