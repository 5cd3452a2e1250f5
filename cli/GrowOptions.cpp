/*
 * Turns the command line into a QorGrowOptions and supplies the help text. ParseGrowOptions walks
 * the arguments once from left to right, checking each value as it is read, and tests combinations
 * only after the loop, so the order of the options does not matter to those tests. It stops at the
 * first problem, with the reason in error and the options read so far already stored, so the
 * options are usable only when it returns true. Number parsing and extension matching are left to
 * the two small helpers.
 */
#include "GrowOptions.h"

#include "MemoryBudget.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {
// Accepts text only if all of it is one number that fits T. The type sets the range: a uint32_t
// refuses 4294967296, and an unsigned type refuses a minus sign. Leading blanks and a plus sign
// are refused too.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Reaching the end matters as much as the error code: for "12x" from_chars succeeds but stops
    // at the x. The value may already hold 12 then, so callers must not use it after false.
    return ec == std::errc() && ptr == end;
}

// True when the name ends with the extension, in any letter case.
bool HasExtension(const std::string& name, const std::string& extension) {
    // Without this test the index below would wrap around for a name shorter than the extension.
    if (name.size() < extension.size()) return false;
    // Only the name is lowered, so the extension must be passed in lower case. The cast is needed
    // because tolower is undefined for negative char values, which bytes outside ASCII can be.
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - extension.size() + i])) != extension[i])
            return false;
    return true;
}
}  // namespace

// Built on each call rather than kept as a constant, because the default memory budget shown in it
// depends on the machine. Options, defaults and exit statuses are spelled out by hand here, so a
// change to the parser or to a returned status needs a matching change in this text.
std::string GrowUsage() {
    // Zero means that no budget could be determined, and is shown as "none known" instead of a
    // size.
    const uint64_t budget = DefaultMemoryBudget();
    return "Usage: Qor_grow [options] SYSTEM.tdp|SYSTEM.tiles\n"
           "Grows a tile assembly system without a display.\n"
           "  --tileset FILE.tds       use this tile set instead of the one SYSTEM.tdp names\n"
           "  --lenient                grow what could be read when a line of the files cannot be used\n"
           "                           (default: strict, such a file stops the run; see below)\n"
           "  --steps N                stop after N steps (default: until no step can be made)\n"
           "  --max-memory SIZE        stop growing when the process holds SIZE of memory (e.g. 512M,\n"
           "                           8G; 0: no budget; default: half of the physical memory or of the\n"
           "                           cgroup's or address space's limit, whichever is least: " +
           (budget ? MemorySizeText(budget) : std::string("none known")) +
           ")\n"
           "  --seed N                 seed the random generator with N (default: a fresh seed)\n"
           "  --maximize               do maximum tile additions per step\n"
           "  --concentrations on|off  use tile type concentrations (default: on when one is above 1)\n"
           "  --report-nondeterminism  report locations where several tile types fit\n"
           "  --report-ld              report violations of the first local determinism condition\n"
           "  --debug                  print debug messages too\n"
           "  --out FILE.tdp           save the entire assembly\n"
           "  --out FILE.tiles         export the system (tile set, temperature, seed) as an xgrow tile file\n"
           "  --picture FILE.png|FILE.svg  draw the assembly (plane z = 0, or --z K)\n"
           "  --z K                    the plane the picture shows\n"
           "  --size N                 the picture's longer side in pixels (default 1024)\n"
           "  --labels                 write the tiles' labels into an SVG picture\n"
           "  --glue-marks             mark the glues' strengths in the picture\n"
           "  --check                  analyse local determinism after growing\n"
           "  --lint                   check the tile set and seed without growing: tile types that can\n"
           "                           never attach, glues nothing binds, labels with several strengths,\n"
           "                           duplicate tile types, glues above the temperature, a seed that\n"
           "                           falls apart; one line per finding and a summary line\n"
           "  --json                   print the summary as one JSON object\n"
           "  --quiet                  print only the summary\n"
           "  --runs N                 grow N runs with the seeds S, S+1, ... (S: --seed, or a fresh one);\n"
           "                           prints one JSON line per run and a summary of the distinct\n"
           "                           terminal assemblies\n"
           "  --jobs J                 grow the runs on J threads (default: one per processor)\n"
           "  --terminals              find every terminal assembly of the system (for one whose\n"
           "                           producible assemblies are finite): prints their number, each\n"
           "                           one's hash (as --runs prints it) and tile count, and where each\n"
           "                           pair differs first; a bound reached prints \"incomplete\" with\n"
           "                           what was found so far (exit status 3)\n"
           "  --max-states N           with --terminals: visit at most N assemblies (default: no bound;\n"
           "                           the memory budget, --max-memory, bounds it too)\n"
           "  --out-dir DIR            with --terminals: write each terminal assembly as DIR/terminal-K.tdp\n"
           "                           (DIR is made if missing; existing files are never replaced)\n"
           "  --pictures               with --out-dir: draw each one too, as DIR/terminal-K.png (--size,\n"
           "                           --z, --labels, --glue-marks as for --picture)\n"
           "Strict and lenient: a line of the tile set or the system that cannot be used (a bad\n"
           "number, an unknown keyword or tile type, a seed tile out of range), a temperature that is\n"
           "refused or missing, or a temperature line ending with \";\" stops the run before it grows,\n"
           "each named with its file and line on standard error (also with --quiet). With --lenient\n"
           "the run grows what could be read: the lines are printed as warnings, the summary line\n"
           "counts them (dropped_lines=, warnings=) and --json lists them under \"warnings\".\n"
           "Exit status: 0 after a run (or a complete --terminals search, or a --lint that found\n"
           "nothing); 1 when --check finds a violation; 4 when --lint finds something; 2 for a bad\n"
           "command line, a file that cannot be used (or, unless --lenient, has a line that cannot be\n"
           "used), a system --terminals cannot search (a temperature program), a target that must\n"
           "not be written or a file that could not be written after growth; 3 when a limit stopped\n"
           "growth (the frontier limit, the coordinate limit, the memory budget, exhausted memory), a\n"
           "bound stopped --terminals before it was complete, or memory ran out while writing a\n"
           "file, hashing or checking: the files asked for hold everything grown, or were not\n"
           "written (an existing file is kept) with a\n"
           "line on standard error that says so, and --json lists them under \"incomplete\".\n";
}

// Compares each argument with the known names; anything else that starts with a dash is an error
// and the rest is the system's file name. An option given twice keeps its last value, so "--seed 1
// --seed 2" leaves 2.
bool ParseGrowOptions(const std::vector<std::string>& args, QorGrowOptions& o, std::string& error) {
    // Fetches the argument after an option and moves the caller's index onto it, so the loop does
    // not read it again as an option. The argument is taken as it stands even when it starts with
    // a dash, which is how "--z -3" gets its -3. Fails only when the option is the last argument.
    auto value = [&](size_t& i, const std::string& name, std::string& into) {
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        into = args[++i];
        return true;
    };
    bool systemSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Does not end the parsing: later arguments are still checked and can still fail. Its
            // one effect here is to waive the need for a system at the end.
            o.help = true;
        } else if (a == "--tileset") {
            if (!value(i, a, o.tileSet)) return false;
        } else if (a == "--steps") {
            uint64_t n;
            if (!value(i, a, v)) return false;
            // The comma operator sets the error first and then yields false as the return value;
            // the same form is used throughout this function.
            if (!ParseNumber(v, n)) return error = "bad number for --steps: '" + v + "'", false;
            o.steps = n;
        } else if (a == "--seed") {
            // The 32-bit type is what enforces the range named in the message.
            uint32_t n;
            if (!value(i, a, v)) return false;
            if (!ParseNumber(v, n)) return error = "bad number for --seed: '" + v + "' (0 to 4294967295)", false;
            o.seed = n;
        } else if (a == "--maximize") {
            o.maximize = true;
        } else if (a == "--concentrations") {
            if (!value(i, a, v)) return false;
            // Only the exact lower-case words count; "ON" or "1" is refused.
            if (v == "on")
                o.concentrations = true;
            else if (v == "off")
                o.concentrations = false;
            else
                return error = "--concentrations takes on or off, not '" + v + "'", false;
        } else if (a == "--report-nondeterminism") {
            o.reportNondeterminism = true;
        } else if (a == "--report-ld") {
            o.reportLD = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--out") {
            if (!value(i, a, o.out)) return false;
            // An empty name must be refused here, because the combination checks after the loop
            // read an empty string as "option not given".
            if (o.out.empty()) return error = "--out: no file name given", false;
        } else if (a == "--picture") {
            if (!value(i, a, o.picture)) return false;
            if (o.picture.empty()) return error = "--picture: no file name given", false;
            // Refused here rather than after a long run.
            if (!HasExtension(o.picture, ".png") && !HasExtension(o.picture, ".svg"))
                return error = "--picture takes a .png or .svg file name, not '" + o.picture + "'", false;
        } else if (a == "--z") {
            if (!value(i, a, v)) return false;
            if (!ParseNumber(v, o.z)) return error = "bad number for --z: '" + v + "'", false;
        } else if (a == "--size") {
            if (!value(i, a, v)) return false;
            // Parsed straight into the option, so the range test has to follow the parse. The
            // upper bound limits the memory for a picture: a square one of 16384 has 268435456
            // pixels, or 805306368 bytes at three bytes each.
            if (!ParseNumber(v, o.size) || o.size < 1 || o.size > 16384)
                return error = "bad number for --size: '" + v + "' (1 to 16384)", false;
        } else if (a == "--labels") {
            o.labels = true;
        } else if (a == "--glue-marks") {
            o.glueMarks = true;
        } else if (a == "--lenient") {
            o.lenient = true;
        } else if (a == "--max-memory") {
            uint64_t bytes;
            if (!value(i, a, v)) return false;
            // Zero is a valid size here and means no budget, so it is not refused as it is for
            // --runs or --jobs.
            if (!ParseMemorySize(v, bytes))
                return error = "bad size for --max-memory: '" + v + "' (bytes, or a number with K, M, G or T; 0: none)",
                       false;
            o.maxMemory = bytes;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--lint") {
            o.lint = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--runs") {
            if (!value(i, a, v)) return false;
            // Zero is refused because o.runs at 0 stands for "no batch" in the checks below.
            if (!ParseNumber(v, o.runs) || o.runs < 1 || o.runs > 100000000)
                return error = "bad number for --runs: '" + v + "' (1 to 100000000)", false;
        } else if (a == "--jobs") {
            if (!value(i, a, v)) return false;
            // Zero is refused although RunBatch understands it as one thread per processor;
            // leaving the option out is the way to ask for that.
            if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 1024)
                return error = "bad number for --jobs: '" + v + "' (1 to 1024)", false;
        } else if (a == "--terminals") {
            o.terminals = true;
        } else if (a == "--max-states") {
            uint64_t n;
            if (!value(i, a, v)) return false;
            // Zero cannot be used to ask for no bound; that is what leaving the option out does.
            if (!ParseNumber(v, n) || n < 1)
                return error = "bad number for --max-states: '" + v + "' (1 or more)", false;
            o.maxStates = n;
        } else if (a == "--out-dir") {
            if (!value(i, a, o.outDir)) return false;
            if (o.outDir.empty()) return error = "--out-dir: no folder name given", false;
        } else if (a == "--pictures") {
            o.pictures = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option '" + a + "'";
            return false;
        } else {
            // A flag rather than a test for an empty o.system, so that an empty argument also
            // counts as the one system allowed.
            if (systemSeen) {
                error = "only one SYSTEM.tdp may be given (also got '" + a + "')";
                return false;
            }
            systemSeen = true;
            o.system = a;
        }
    }
    // The checks from here on run in a fixed order and the first that fails gives the message.
    // With --runs, --lint and --out together, for instance, the complaint is about --runs and
    // --out.
    if (o.runs && (!o.out.empty() || !o.picture.empty() || o.check))
        return error = "--runs cannot be combined with --out, --picture or --check, which describe one assembly",
               false;
    // Lists --terminals as well, so the pair is reported here and the --terminals check further
    // down need not name --lint.
    if (o.lint && (o.runs || !o.out.empty() || !o.picture.empty() || o.check || o.steps || o.terminals))
        return error = "--lint checks the system without growing it, so it cannot be combined with --runs, "
                       "--steps, --out, --picture, --check or --terminals",
               false;
    // Comes after the --lint check, so --lint with --jobs but no --runs ends here with this
    // message.
    if (o.jobs && !o.runs) return error = "--jobs needs --runs", false;
    // Refuses --out and --picture but not --out-dir and --pictures, since a search can find
    // several assemblies and needs a file for each.
    if (o.terminals && (o.runs || !o.out.empty() || !o.picture.empty() || o.check || o.steps || o.maximize))
        return error = "--terminals cannot be combined with --runs, --out, --picture, --check, --steps or "
                       "--maximize, which describe runs; --out-dir and --pictures write what it finds",
               false;
    // Names just one option when several are given, in the order --max-states, --out-dir,
    // --pictures. Giving --out-dir and --pictures without --terminals therefore reports --out-dir.
    if (!o.terminals && (o.maxStates || !o.outDir.empty() || o.pictures))
        return error = std::string(o.maxStates ? "--max-states" : !o.outDir.empty() ? "--out-dir" : "--pictures") +
                       " needs --terminals",
               false;
    // Reached with --pictures only when --terminals is present, so the two requirements are
    // reported one at a time: "--pictures" alone first asks for --terminals, and then for
    // --out-dir.
    if (o.pictures && o.outDir.empty()) return error = "--pictures needs --out-dir", false;
    // Tested last, so a bad option or combination is reported in preference to a missing system. A
    // call with no arguments at all ends here.
    if (!systemSeen && !o.help) {
        error = "no SYSTEM.tdp given";
        return false;
    }
    return true;
}
