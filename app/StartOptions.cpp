/*
 * Turns the argument list into options in one pass from left to right, then checks that the
 * options found fit together. The pass fills a single result, and the first error is written into
 * it and ends the reading at once. The checks between options wait until the pass is over, so
 * "--step 3 --seed 5 FILE" works as well as the file first.
 */
#include "StartOptions.h"

#include <charconv>

namespace {

// A whole decimal number from 0 to 4294967295, nothing before or after it.
bool ParseUnsigned32(const std::string& text, uint32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // Takes no sign or space, so "-1" and "+1" fail; "4294967296" fails as out of range, and "5x"
    // because reading stops before the end.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

QorStartOptions ParseStartOptions(const std::vector<std::string>& args) {
    QorStartOptions options;
    auto fail = [&](std::string text) {
        options.error = std::move(text);
        return options;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // "--seed 5" and "--seed=5" alike.
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        if (arg == "--seed" || arg == "--step") {
            const char* expected = arg == "--seed" ? "a seed from 0 to 4294967295" : "a step from 0 to 4294967295";
            if (!hasValue) {
                if (i + 1 >= args.size()) return fail(arg + " needs a value: " + expected);
                // Steps over the value, so that the loop does not take it for the file.
                value = args[++i];
            }
            uint32_t number = 0;
            if (!ParseUnsigned32(value, number))
                return fail("bad value for " + arg + ": '" + value + "'; expected " + expected);
            (arg == "--seed" ? options.seed : options.step) = number;
        } else if (!args[i].empty() && args[i][0] != '-' && options.file.empty()) {
            options.file = args[i];
        }
    }
    if (options.step && !options.seed)
        return fail("--step needs --seed: the step is one of the run of that seed (Qor FILE.tdp --seed S --step N)");
    if (options.seed && options.file.empty())
        return fail("--seed needs a tile assembly system to grow (Qor FILE.tdp --seed S [--step N])");
    return options;
}
