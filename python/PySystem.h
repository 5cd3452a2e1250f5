// A tile assembly system as Python sees it (qor.System): the texts of its
// files, read once and kept, and what a load of them said. It never grows
// itself: each run loads its own space from the kept texts, so one system
// serves any number of runs, on any number of threads, and can be sent to
// other processes by its texts (pickled).
#pragma once
#include "GrowRun.h"
#include "LoadReport.h"
#include "RecordedFiles.h"
#include "TileSetLint.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A load that cannot be used (or, strict, had any problem): every problem
// with its file, line and what was expected. Raised as qor.LoadError.
class QorPyRun;

struct QorPyLoadFailure : std::runtime_error {
    explicit QorPyLoadFailure(std::vector<QorLoadProblem> found);
    std::vector<QorLoadProblem> problems;
};

// A tile placed by the seed a Python caller gives: tile type name and location.
struct QorPySeedTile {
    std::string name;
    int32_t x = 0, y = 0, z = 0;
};

class QorPySystem {
public:
    // A .tdp file (and its tile set, or the one given). Strict, any problem
    // or note of the load fails it; lenient, they become warnings.
    static std::shared_ptr<QorPySystem> Load(const std::string& assemblyPath, const std::string& tileSetPath,
                                             bool lenient);
    // A .tds file with a seed and a temperature given by the caller: a .tdp
    // text is made for them, named after the tile set, whose line 3 + i is
    // seeds[i] (problems with a seed tile name it so).
    static std::shared_ptr<QorPySystem> FromTileSet(const std::string& tileSetPath,
                                                    const std::vector<QorPySeedTile>& seeds, int temperature,
                                                    bool lenient);
    // A system from the kept texts of another (unpickled): the disk is not read.
    static std::shared_ptr<QorPySystem> FromTexts(const QorSystemRequest& request,
                                                  std::map<std::string, std::string> texts,
                                                  std::map<std::string, bool> existing, bool lenient);

    const QorGrowInputs& Inputs() const { return inputs_; }
    const QorRecordedFiles& Files() const { return *files_; }
    bool Lenient() const { return lenient_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::vector<std::string>& TileTypeNames() const { return names_; }
    int Temperature() const { return temperature_; }
    bool ThreeDimensional() const { return threeDimensional_; }
    // The tile set linter's report of the system as read (TileSetLint.h),
    // from the kept texts.
    QorLintReport Lint() const;

    // The run its latest grow() made, which System.step_back steps back: a
    // notebook's "the system's assembly". Guarded, as runs grow on threads.
    void SetLatestRun(std::shared_ptr<QorPyRun> run);
    std::shared_ptr<QorPyRun> LatestRun() const;

private:
    QorPySystem() = default;
    static std::shared_ptr<QorPySystem> Read(std::shared_ptr<QorRecordedFiles> files, const QorSystemRequest& request,
                                             bool lenient);

    std::shared_ptr<QorRecordedFiles> files_;
    QorGrowInputs inputs_;
    bool lenient_ = false;
    std::vector<std::string> warnings_;
    std::vector<std::string> names_;
    int temperature_ = 0;
    bool threeDimensional_ = false;
    mutable std::mutex latestMutex_;
    std::shared_ptr<QorPyRun> latest_;
};
