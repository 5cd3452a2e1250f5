/*
 * Collects what goes wrong in a load, turns it into readable lines, and reads whole files under
 * the same reporting. ReadTextFile checks the path and the kind of file before opening it, returns
 * at the first failure with one problem in the report, and sets usable only at the end. The Add
 * methods stamp each entry with the report's file, so that must be set before they are called.
 */
#include "LoadReport.h"

#include "TextUtil.h"

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <system_error>

#include <sys/stat.h>

namespace {

// The line as a message shows it: at most 80 characters, other bytes than
// printable ASCII (and UTF-8 sequences) shown as \xNN.
std::string Printable(std::string_view text) {
    constexpr size_t kLongest = 80;
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length is tested before each byte, so an escape may overrun it: at 79 characters,
        // \x01 makes 83, and the next byte adds the dots.
        if (shown.size() >= kLongest) {
            shown += "...";
            break;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || (c >= 0x20 && c < 0x7F) || c >= 0x80)
            shown += char(c);
        else
            shown += Format("\\x%02X", c);
    }
    return shown;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

std::string QorLoadProblem::Text() const {
    std::string text;
    if (!file.empty()) text = "'" + file + "'";
    if (line > 0) {
        if (!text.empty()) text += ", ";
        text += Format("line %zu (%s)", line, Printable(lineText).c_str());
    }
    if (!text.empty()) text += ": ";
    text += problem;
    if (!expected.empty()) text += "; expected " + expected;
    return text;
}

void QorLoadReport::AddFileProblem(std::string problem, std::string expected) {
    problems.push_back(QorLoadProblem{file, 0, std::string(), std::move(problem), std::move(expected)});
}

void QorLoadReport::AddLineProblem(size_t line, std::string_view lineText, std::string problem,
                                   std::string expected) {
    // Copies the line, so the entry outlives the buffer that the view points into.
    problems.push_back(QorLoadProblem{file, line, std::string(lineText), std::move(problem), std::move(expected)});
}

void QorLoadReport::AddNote(size_t line, std::string_view lineText, std::string note, std::string expected) {
    notes.push_back(QorLoadProblem{file, line, std::string(lineText), std::move(note), std::move(expected)});
}

std::string QorLoadReport::Text() const {
    std::string text;
    for (const QorLoadProblem& p : problems) text += p.Text() + "\n";
    return text;
}

std::string FullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // A path that cannot be made absolute is kept as given, so messages still name the file.
    if (error) return path;
    return full.lexically_normal().string();
}

QorLoadReport ReadTextFile(const std::string& path, std::string& text) {
    QorLoadReport report;
    report.file = FullPath(path);
    if (path.empty()) {
        report.AddFileProblem("no file name given");
        return report;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        report.AddFileProblem(errno == ENOENT ? std::string("the file does not exist")
                                              : "the file cannot be reached: " + ErrorText(errno));
        return report;
    }
    if (S_ISDIR(st.st_mode)) {
        report.AddFileProblem("this is a folder, not a file");
        return report;
    }
    // Reading a named pipe or a device could wait for ever or never end.
    if (!S_ISREG(st.st_mode)) {
        report.AddFileProblem("this is not a regular file");
        return report;
    }
    // Read by size in one call: a large file is not copied through a string
    // stream (a tile name or a seed may be tens of megabytes). A file that
    // grows meanwhile is read to its end.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        report.AddFileProblem("the file cannot be opened: " + ErrorText(errno));
        return report;
    }
    std::string content(size_t(st.st_size), '\0');
    size_t got = std::fread(content.data(), 1, content.size(), file);
    // A short count alone may mean that the file shrank since stat; ferror tells a failed read
    // from the end.
    bool failed = got < content.size() && std::ferror(file);
    content.resize(got);
    char more[65536];
    // The first read asks for exactly the size, so it normally does not set the end flag; one more
    // read, of 0 bytes, does. A file that reports size 0 but holds data is read here too.
    while (!failed && !std::feof(file)) {
        const size_t n = std::fread(more, 1, sizeof more, file);
        content.append(more, n);
        failed = n < sizeof more && std::ferror(file);
    }
    std::fclose(file);
    if (failed) {
        report.AddFileProblem("the file cannot be read");
        return report;
    }
    if (content.empty()) {
        report.AddFileProblem("the file is empty");
        return report;
    }
    // The caller's text is replaced only on success; every earlier return leaves it untouched.
    text = std::move(content);
    report.usable = true;
    return report;
}
