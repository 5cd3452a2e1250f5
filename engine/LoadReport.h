// What a load of a .tds or .tdp file found wrong: whether the file could be
// used at all, whether anything was taken from it, and each problem with the
// file, the line and what was expected there. The readers fill it in next to
// the messages they post, so that the window and Qor_grow can say exactly what
// failed instead of guessing from a bare false.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct QorLoadProblem {
    std::string file;      // full path of the file concerned; empty for text that came from no file
    size_t line = 0;       // line number counted from 1; 0 when the problem concerns the whole file
    std::string lineText;  // that line as read, without its line feed (empty with line 0)
    std::string problem;   // what is wrong, e.g. "'x' is not a whole number"
    std::string expected;  // what was expected there; may be empty

    // One line without a line feed: "'/d/a.tdp', line 3 (C 7 x): 'x' is not a
    // whole number; expected ...". A long line is cut short and bytes that are
    // not printable are shown as \xNN.
    std::string Text() const;
};

struct QorLoadReport {
    std::string file;          // full path of the file read; empty for text that came from no file
    bool usable = false;       // the file could be read and holds text of its kind
    bool readAnything = false; // at least one tile type, or one line of an assembly, was taken in
    std::vector<QorLoadProblem> problems;
    // What the load took on its own where the file says nothing usable, or
    // says it in a way that is easily a slip: no temperature taken from the
    // file, so the temperature in force is another; a temperature line that
    // ends with ";". Not problems: the window loads such files as before;
    // Qor_grow refuses them unless it is asked to be lenient.
    std::vector<QorLoadProblem> notes;

    // The load went through without a single problem.
    bool Ok() const { return usable && problems.empty(); }
    // A problem of the whole file (this report's file).
    void AddFileProblem(std::string problem, std::string expected = std::string());
    // A problem of one line of this report's file.
    void AddLineProblem(size_t line, std::string_view lineText, std::string problem,
                        std::string expected = std::string());
    // A note about one line (0: about the whole file).
    void AddNote(size_t line, std::string_view lineText, std::string note, std::string expected = std::string());
    // Every problem's Text(), each followed by a line feed.
    std::string Text() const;
};

// The path made absolute against the working directory and lexically
// normalised ("a/./b" is "a/b"); empty for an empty path.
std::string FullPath(const std::string& path);

// Reads a whole file into text. The report names the file (its full path) and
// says why it cannot be used: no file name, missing, a folder or another kind
// of file that is not a regular file, not readable, a read error, or empty.
// On success the report is usable and has no problem.
QorLoadReport ReadTextFile(const std::string& path, std::string& text);
