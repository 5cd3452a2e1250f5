// What the program's command line asks for: a file to open and, with
// --seed S [--step N], the run of that seed to grow again in it (the same run
// as `Qor_grow FILE --seed S`, to step N or to its end). Options the program
// does not know are left alone (the toolkit and test runners have their own).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct QorStartOptions {
    std::string file;                // the first argument that is no option; empty: none
    std::optional<uint32_t> seed;    // --seed: the run to grow again
    std::optional<uint32_t> step;    // --step: the step it stops at (none: its end)
    std::string error;               // why the line cannot be used, naming the argument; empty when it can
};

// Reads the arguments after the program's name.
QorStartOptions ParseStartOptions(const std::vector<std::string>& args);
