// The harness of the Qor_grow tests: Qor_grow run as a program in a
// temporary folder per test, with its exit status, standard output and
// standard error, small tile assembly systems written there, and readers of
// the summary line and of the JSON summary.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

// One .tds block. Glues are written as side letter, strength and label,
// separated by blanks: "E2x N1a" is an East glue 2:x and a North glue 1:a.
inline std::string Tile(const std::string& name, const std::string& glues, int concentration = 1) {
    std::string text = "TILENAME " + name + "\nLABEL " + name + "\n";
    if (concentration > 1) text += "CONCENTRATION " + std::to_string(concentration) + "\n";
    std::istringstream in(glues);
    std::string glue;
    while (in >> glue) {
        const char* side = glue[0] == 'N' ? "NORTH" : glue[0] == 'E' ? "EAST" : glue[0] == 'S' ? "SOUTH" : "WEST";
        size_t labelStart = glue.find_first_not_of("0123456789", 1);
        text += std::string(side) + "BIND " + glue.substr(1, labelStart - 1) + "\n";
        text += std::string(side) + "LABEL " + glue.substr(labelStart) + "\n";
    }
    return text + "TILECOLOR rgb(10, 200, 30)\nCREATE\n\n";
}

// S at (0,0) holds H and V with strength 2; F needs both of them (1 + 1).
// Directed, terminal after three steps with four tiles.
inline const std::string kSquare = Tile("S", "E2h N2v") + Tile("H", "W2h N1a") + Tile("V", "S2v E1b") + Tile("F", "S1a W1b");
// M between two seed tiles binds with 2 + 1 at tau 2.
inline const std::string kOverStrength = Tile("L", "E2x") + Tile("R", "W1y") + Tile("M", "W2x E1y");
// A and B both fit east of S.
inline std::string TwoFit(int concentrationOfB = 1) {
    return Tile("S", "E2x") + Tile("A", "W2x") + Tile("B", "W2x", concentrationOfB);
}
// A row of eight places east of S, each taking A<i> or B<i> at random.
inline std::string RandomRow() {
    std::string text = Tile("S", "E2c0");
    for (int i = 1; i <= 8; ++i) {
        std::string glues = "W2c" + std::to_string(i - 1) + (i < 8 ? " E2c" + std::to_string(i) : std::string());
        text += Tile("A" + std::to_string(i), glues) + Tile("B" + std::to_string(i), glues);
    }
    return text;
}

struct Outcome {
    bool exited = false;  // false: killed by a signal
    int status = -1;
    std::string out, err;

    std::vector<std::string> OutLines() const { return Lines(out); }
    std::vector<std::string> ErrLines() const { return Lines(err); }
    std::string Summary() const {
        std::vector<std::string> lines = OutLines();
        return lines.empty() ? std::string() : lines.back();
    }
    // One field of the summary line.
    std::string Field(const std::string& key) const {
        std::smatch m;
        std::string summary = Summary();
        if (std::regex_search(summary, m, std::regex("(^| )" + key + "=([^ ]*)"))) return m[2];
        return "";
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline bool Contains(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Output with the timing fields of the summary taken out: everything else
// must repeat byte for byte.
inline std::string WithoutTiming(const std::string& out) {
    return std::regex_replace(out, std::regex(" seconds=[^ \n]+ tiles_per_second=[^ \n]+"), "");
}

inline const std::regex kSummaryLine(
    "steps=[0-9]+ tiles=[0-9]+ frontier=[0-9]+ dead=[0-9]+ temperature=[0-9]+ seed=[0-9]+ "
    "seconds=[0-9]+\\.[0-9]+ tiles_per_second=[0-9]+( dropped_lines=[0-9]+ warnings=[0-9]+)?");

// A flat JSON object of strings, numbers, booleans, null and arrays of strings
// (an array's value: its items, each followed by a line feed); false when the
// text is not one.
inline bool ParseFlatJson(const std::string& text, std::map<std::string, std::string>& fields) {
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto string = [&](std::string& s) {
        if (i >= text.size() || text[i] != '"') return false;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\') ++i;
            if (i < text.size()) s += text[i];
        }
        return i++ < text.size();
    };
    skip();
    if (i >= text.size() || text[i++] != '{') return false;
    for (;;) {
        skip();
        std::string key, value;
        if (!string(key)) return false;
        skip();
        if (i >= text.size() || text[i++] != ':') return false;
        skip();
        if (i < text.size() && text[i] == '"') {
            if (!string(value)) return false;
        } else if (i < text.size() && text[i] == '[') {
            // An array of strings: its items, each followed by a line feed.
            for (++i, skip(); i < text.size() && text[i] != ']'; skip()) {
                std::string item;
                if (!string(item)) return false;
                value += item + "\n";
                skip();
                if (i < text.size() && text[i] == ',') ++i, skip();
            }
            if (i++ >= text.size()) return false;
        } else if (text.compare(i, 4, "null") == 0) {
            value = "null";
            i += 4;
        } else if (text.compare(i, 4, "true") == 0 || text.compare(i, 5, "false") == 0) {
            value = text[i] == 't' ? "true" : "false";
            i += value.size();
        } else {
            std::smatch m;
            std::string rest = text.substr(i);
            if (!std::regex_search(rest, m, std::regex("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?"))) return false;
            value = m[0];
            i += value.size();
        }
        if (!fields.emplace(key, value).second) return false;
        skip();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (i >= text.size() || text[i++] != '}') return false;
        skip();
        return i == text.size();
    }
}

class QorGrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qor-grow-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // name.tds with the tile set and name.tdp naming it, with the given lines after.
    std::string System(const std::string& name, const std::string& tileSet, const std::string& seedLines) {
        Write(name + ".tds", tileSet);
        return Write(name + ".tdp", name + ".tds\n" + seedLines).string();
    }

    // Runs Qor_grow; with addressSpace above 0, under that limit of its
    // address space (RLIMIT_AS), so that its memory runs out.
    Outcome Grow(const std::vector<std::string>& args, rlim_t addressSpace = 0) {
        const fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
        std::vector<std::string> all{QOR_GROW_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        Outcome run;
        const pid_t pid = fork();
        EXPECT_GE(pid, 0) << "cannot fork";
        if (pid < 0) return run;
        if (pid == 0) {
            // Only calls that are safe after fork, then the program.
            int in = open("/dev/null", O_RDONLY);
            int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            if (addressSpace > 0) {
                struct rlimit limit = {addressSpace, addressSpace};
                if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
            }
            execv(QOR_GROW_PATH, argv.data());
            _exit(127);
        }
        int wstatus = 0;
        EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
        run.exited = WIFEXITED(wstatus);
        run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

    fs::path dir;
};
