/*
 * Runs the search for terminal assemblies and reports what it found, as text or as one JSON
 * object. Whatever can be refused early, a temperature program or an unusable folder, is refused
 * before the search starts. The results are then written to files one by one, and the report is
 * printed last, so it can name the files that were really written. The exit status is gathered
 * along the way, with 2 outranking 3. Results go to standard output, while progress, failures and
 * the reason for an early stop go to standard error.
 */
#include "TerminalsCommand.h"

#include "AssemblyPicture.h"
#include "AssemblySystem.h"
#include "FileFormats.h"
#include "JsonText.h"
#include "MemoryBudget.h"
#include "TerminalSearch.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Returns the status as well as printing, so a caller can leave with "return Fail(...)"; 2 is the
// status for something that cannot be used.
int Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "Qor_grow: %s\n", message.c_str());
    return 2;
}

// The folder --out-dir names, made when missing; empty when it may take
// the files, else why not. A folder that already holds files of an earlier
// search is refused, so that no two searches' files mix.
std::string PrepareFolder(const std::string& folder) {
    std::error_code ec;
    // The error code is not tested here: a missing folder also sets it, and that case goes on to
    // be created below.
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return "'" + folder + "' is not a folder";
        static const std::regex kEarlier("terminal-[0-9]+\\.(tdp|png)");
        // If the folder cannot be opened, the iterator starts at its end, the loop runs zero times
        // and ec carries the reason to the return below. The whole name must match:
        // "terminal-12.png" refuses the folder, "terminal-12.png.bak" does not.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
            if (std::regex_match(entry.path().filename().string(), kEarlier))
                return "the folder '" + folder + "' already holds '" + entry.path().filename().string() +
                       "'; --out-dir takes a folder with no terminal-K files, so that none is replaced";
        return ec ? "cannot read the folder '" + folder + "': " + ec.message() : std::string();
    }
    if (!fs::create_directories(folder, ec) || ec)
        return "cannot make the folder '" + folder + "'" + (ec ? ": " + ec.message() : std::string());
    return std::string();
}

// A negative type stands for a place without a tile, so it must be caught before the conversion to
// size_t, which would make it a huge index.
std::string TypeName(const QorTileSpace& space, int32_t type) {
    return type < 0 ? std::string("(none)") : space.TileSet().TileTypeAt(size_t(type)).name;
}

std::string Where(const QorTileSpace& space, const Location& l) {
    return LocationText(l, IsThreeD(space.Dimension()));
}

// Writes assembly k's files; the status of the writes (0, 2 or 3).
int WriteAssembly(QorTileSpace& system, const QorFoundAssembly& found, size_t k, const QorGrowOptions& options,
                  const std::vector<QorKeptFile>& kept, std::vector<std::string>& written) {
    // k counts from 1 here and is used only for the name: k = 3 gives "terminal-3" in the output
    // folder, to which each file adds its extension.
    const std::string base = (fs::path(options.outDir) / ("terminal-" + std::to_string(k))).string();
    int status = 0;
    try {
        // The found assembly gets a space of its own, and both the .tdp file and the picture are
        // made from that space, not from the one that was searched.
        QorAssemblySystem holder(TerminalAssemblySpace(system, found));
        const std::string tdp = base + ".tdp";
        // Each target is checked against the kept files just before it is written, so an output
        // cannot replace one of the system's own files.
        if (std::string problem = WriteTargetProblem(tdp, kept); !problem.empty()) return Fail("--out-dir: " + problem);
        const QorWriteOutcome outcome = holder.Save(tdp, QorWriteRequest());
        if (!outcome.written)
            return Fail("--out-dir: " + (outcome.problem.empty() ? "cannot write '" + tdp + "'" : outcome.problem));
        // A name is added only after its write succeeded. If the picture fails later, the list
        // still holds the .tdp file, and the report names it.
        written.push_back(tdp);
        if (options.pictures) {
            QorPictureOptions picture;
            picture.size = options.size;
            picture.z = options.z;
            picture.style.labels = options.labels;
            picture.style.glueMarks = options.glueMarks;
            std::string error;
            const std::string png = base + ".png";
            if (std::string problem = WriteTargetProblem(png, kept); !problem.empty())
                return Fail("--pictures: " + problem);
            if (!WriteAssemblyPicture(holder.Space(), png, picture, error)) return Fail(error);
            written.push_back(png);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory ends this assembly only: status 3, unlike 2, lets the caller go on
        // to the next one.
        std::fflush(stdout);
        std::fprintf(stderr, "Qor_grow: --out-dir: memory ran out while writing '%s.tdp'; it was not written\n",
                     base.c_str());
        status = 3;
    }
    return status;
}

}  // namespace

int RunTerminals(QorAssemblySystem& system, const QorGrowOptions& options, const std::vector<QorKeptFile>& kept) {
    QorTileSpace& space = system.Space();
    // With more than one temperature the search is called just for the text of its refusal, which
    // becomes the error message.
    if (space.TemperatureProgram().size() > 1) {
        // Said before any folder is made.
        const QorTerminalResult refused = FindTerminalAssemblies(space);
        return Fail("--terminals: '" + options.system + "': " + refused.refusal);
    }
    // Done ahead of the search, so a bad folder is reported at once and not after a long run.
    if (!options.outDir.empty())
        if (std::string problem = PrepareFolder(options.outDir); !problem.empty()) return Fail("--out-dir: " + problem);

    QorTerminalLimits limits;
    limits.maxStates = options.maxStates;
    limits.maxMemory = options.maxMemory.value_or(0);
    // The counter rewrites one line in place with a carriage return, which suits a terminal but
    // would fill a redirected log.
    const bool progress = !options.quiet && isatty(STDERR_FILENO);
    if (progress)
        limits.progress = [](uint64_t states) {
            std::fprintf(stderr, "\rstates=%llu   ", (unsigned long long)states);
            std::fflush(stderr);
        };
    const auto start = std::chrono::steady_clock::now();
    const QorTerminalResult result = FindTerminalAssemblies(space, limits);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Returns to the start of the line and erases it, so the last count does not stay in front of
    // later messages.
    if (progress) std::fputs("\r\033[K", stderr);

    // The search sets the starting status, and the writes can only make it worse. An incomplete
    // search (3) followed by a failed file (2) ends as 2; a complete one with a write that ran out
    // of memory ends as 3.
    int status = result.complete ? 0 : 3;
    // One list per assembly, sized even when no folder is given, so the report can index it by k
    // in either case.
    std::vector<std::vector<std::string>> files(result.assemblies.size());
    if (!options.outDir.empty())
        for (size_t k = 0; k < result.assemblies.size(); ++k) {
            const int written = WriteAssembly(space, result.assemblies[k], k + 1, options, kept, files[k]);
            if (written == 2) status = 2;
            if (written == 3 && status != 2) status = 3;
            // A target that cannot be used ends the writing, and later assemblies keep empty file
            // lists. The report below is still printed for all of them.
            if (written == 2) break;
        }

    const char* stop = SearchStopName(result.stop);
    if (options.json) {
        std::string list;
        for (size_t k = 0; k < result.assemblies.size(); ++k) {
            const QorFoundAssembly& a = result.assemblies[k];
            list += Format("%s{\"hash\":%s,\"tiles\":%zu", k ? "," : "", JsonString(HashText(a.hash)).c_str(),
                           a.tiles.size());
            // The key is present whenever a folder was asked for, even with an empty list; without
            // a folder it is left out.
            if (!options.outDir.empty()) list += ",\"files\":" + JsonList(files[k]);
            list += "}";
        }
        std::string differences;
        for (const QorAssemblyDifference& d : result.differences) {
            // Indices are raised by one to match the file names: first 0 and second 2 are printed
            // as 1 and 3. A place without a tile becomes null here, where the text report says
            // "(none)".
            differences += Format("%s{\"first\":%zu,\"second\":%zu,\"at\":[%d,%d,%d],\"types\":[%s,%s]}",
                                  differences.empty() ? "" : ",", d.first + 1, d.second + 1, d.at.x, d.at.y, d.at.z,
                                  d.firstType < 0 ? "null" : JsonString(TypeName(space, d.firstType)).c_str(),
                                  d.secondType < 0 ? "null" : JsonString(TypeName(space, d.secondType)).c_str());
        }
        // "stopped_by" appears only for an incomplete search. The temporary strings behind the
        // c_str() calls live until the whole printf statement ends, so they must stay inside it.
        std::printf("{\"terminals\":{\"complete\":%s,\"count\":%zu,\"states\":%llu,\"seconds\":%.6f,%s"
                    "\"assemblies\":[%s],\"differences\":[%s]}}\n",
                    result.complete ? "true" : "false", result.assemblies.size(),
                    (unsigned long long)result.states, seconds,
                    result.complete ? "" : ("\"stopped_by\":" + JsonString(stop) + ",").c_str(), list.c_str(),
                    differences.c_str());
    } else {
        if (result.complete)
            std::printf("terminal assemblies: %zu (complete; %llu states, %.3f s)\n", result.assemblies.size(),
                        (unsigned long long)result.states, seconds);
        else
            std::printf("incomplete: %zu found so far, stopped by %s (%llu states, %.3f s)\n",
                        result.assemblies.size(), stop, (unsigned long long)result.states, seconds);
        // Quiet drops the lines for each assembly and difference but keeps the count above; the
        // JSON object is not shortened by it.
        if (!options.quiet) {
            for (size_t k = 0; k < result.assemblies.size(); ++k) {
                std::printf("assembly %zu: hash=%s tiles=%zu", k + 1, HashText(result.assemblies[k].hash).c_str(),
                            result.assemblies[k].tiles.size());
                for (const std::string& file : files[k]) std::printf(" %s", file.c_str());
                std::printf("\n");
            }
            for (const QorAssemblyDifference& d : result.differences)
                std::printf("assemblies %zu and %zu differ first at %s: %s / %s\n", d.first + 1, d.second + 1,
                            Where(space, d.at).c_str(), TypeName(space, d.firstType).c_str(),
                            TypeName(space, d.secondType).c_str());
        }
    }
    // Puts the report out before the explanation that follows on standard error.
    std::fflush(stdout);
    if (!result.complete) {
        // maxStates is optional and is dereferenced only when that bound stopped the search, which
        // takes a value to have been set.
        std::string detail = result.stop == QorSearchStop::MaxStates ? "--max-states " + std::to_string(*options.maxStates)
                             : result.stop == QorSearchStop::MemoryBudget
                                 ? "the process holds " + MemorySizeText(ResidentBytes()) + " of its budget of " +
                                       MemorySizeText(limits.maxMemory) + "; --max-memory sets it"
                                 : std::string("no memory for more states");
        std::fprintf(stderr,
                     "Qor_grow: --terminals: the search was stopped by %s (%s) after %llu states; the terminal "
                     "assemblies listed (%zu) are those found so far, and there may be more\n",
                     stop, detail.c_str(), (unsigned long long)result.states, result.assemblies.size());
    }
    return status;
}
