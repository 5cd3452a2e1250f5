// The Python extension module qor._qor: the system and run objects, the
// batch of runs, the local determinism report and the two errors, bound with
// pybind11. The package qor (qor/__init__.py) is what users import; the
// columns of tiles and attachments are NumPy arrays filled straight from the
// engine, with no Python object a tile. Growing releases the GIL.
#include "AssemblyPicture.h"
#include "AtomicFile.h"
#include "JsonText.h"
#include "LargeBlocks.h"
#include "MemoryBudget.h"
#include "PyRun.h"
#include "PyBindings.h"
#include "PySystem.h"
#include "SeedRuns.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>

namespace py = pybind11;

namespace {

// The module's own types; its attributes hold them for as long as it lives.
py::handle loadErrorType, limitReachedType, tilesType, historyType, violationType;

// The memory budget: none given is the default of Qor_grow, 0 is none.
QorRunOptions RunOptions(std::optional<uint32_t> seed, std::optional<uint64_t> steps,
                         std::optional<uint64_t> maxMemory, std::optional<bool> concentrations, bool maximize) {
    // An absent seed stays absent here; the run asks its random generator afterwards which seed it
    // got, and Run.seed reports that one.
    QorRunOptions options;
    options.seed = seed;
    options.steps = steps;
    options.maxMemory = maxMemory ? *maxMemory : DefaultMemoryBudget();
    options.concentrations = concentrations;
    options.maximize = maximize;
    return options;
}


// An array of `count` values (of shape `shape`, when given). A large one
// lives in a block of its own from the engine's large blocks, which the array
// frees: fresh memory in 2 MB pages costs a page fault a 2 MB page instead of
// one a 4 KB page, which was most of the time of a first tiles() of a
// million tiles.
template <class T = int32_t>
py::array_t<T> Column(size_t count, std::vector<py::ssize_t> shape = {}) {
    // Without a shape the column is one-dimensional. A given shape must multiply out to `count`,
    // since the block is sized from `count` alone and the strides from the shape.
    if (shape.empty()) shape = {py::ssize_t(count)};
    const size_t bytes = count * sizeof(T);
    // Small arrays are left to NumPy's own allocation, which does not clear them, so callers have
    // to write every element they hand out.
    if (bytes < kLargeBlockUnit) return py::array_t<T>(shape);
    // A capsule carries a single pointer, while freeing the block takes both its address and its
    // size, so the two travel together in this record.
    struct Block {
        void* memory;
        size_t bytes;
    };
    Block* block = new Block{AllocateLargeBlock(bytes), bytes};
    // The array keeps the capsule as its base object, and NumPy views of the array keep the array
    // alive in turn. The memory is therefore freed when the last of them goes, not when the run
    // does.
    py::capsule owner(block, [](void* p) {
        Block* b = static_cast<Block*>(p);
        FreeLargeBlock(b->memory, b->bytes);
        delete b;
    });
    // Row-major strides, built from the last axis backwards. An int32 array of shape {3, 5} starts
    // as {4, 4}, and the loop turns the first into 4 * 5 = 20 bytes a row. With one axis the loop
    // does not run; the shape has at least one axis by now, so size() - 1 cannot wrap.
    std::vector<py::ssize_t> strides(shape.size(), py::ssize_t(sizeof(T)));
    for (size_t i = shape.size() - 1; i > 0; --i) strides[i - 1] = strides[i] * shape[i];
    // Passing a base object makes pybind11 wrap this memory; without one it would copy the values
    // into an array of its own and the large block would gain nothing.
    return py::array_t<T>(shape, strides, static_cast<T*>(block->memory), owner);
}

// Copies the values, because the vectors given here belong to the caller and end with its scope,
// while the array may live on in Python.
template <class T>
py::array_t<T> ColumnOf(const std::vector<T>& values) {
    py::array_t<T> column = Column<T>(values.size());
    std::copy(values.begin(), values.end(), column.mutable_data());
    return column;
}

// The conversion builds a new Python list at each call, so a caller that changes `names` in one
// result does not alter another. A value in a `type` column is an index into this list.
py::list Names(const QorPyRun& run) { return py::cast(run.System()->TileTypeNames()); }

// The columns are allocated at the run's tile count first and then filled in place by the run,
// which takes the same count as the bound on its writes. The arguments of tilesType must keep the
// field order of the namedtuple made in the module's initialisation.
py::object Tiles(const QorPyRun& run) {
    RequireUsable(run);
    const size_t count = size_t(std::max(0, run.TileCount()));
    py::array_t<int32_t> x = Column(count), y = Column(count), z = Column(count), type = Column(count);
    run.WriteTiles(x.mutable_data(), y.mutable_data(), z.mutable_data(), type.mutable_data(), count);
    return tilesType(x, y, z, type, Names(run));
}

// The current step itself is accepted and gives the present tiles: for a run at step 40, step 40
// works and step 41 raises ValueError. The run's own method does not check this, so the test has
// to come first.
py::object TilesAtStep(const QorPyRun& run, uint32_t step) {
    RequireUsable(run);
    if (step > run.Steps())
        throw py::value_error("step " + std::to_string(step) + " is beyond the run's current step " +
                              std::to_string(run.Steps()));
    const QorPyTiles tiles = run.TilesAtStep(step);
    return tilesType(ColumnOf(tiles.x), ColumnOf(tiles.y), ColumnOf(tiles.z), ColumnOf(tiles.type), Names(run));
}

// Works as Tiles does, but over the recorded attachments: AttachmentCount sizes the columns and
// WriteAttachments fills them, both counting the same group of changes. The step column is
// unsigned, as step numbers are in the engine; the others are int32.
py::object History(const QorPyRun& run) {
    RequireUsable(run);
    const size_t count = run.AttachmentCount();
    py::array_t<uint32_t> step = Column<uint32_t>(count);
    py::array_t<int32_t> x = Column(count), y = Column(count), z = Column(count), type = Column(count);
    run.WriteAttachments(step.mutable_data(), x.mutable_data(), y.mutable_data(), z.mutable_data(),
                         type.mutable_data(), count);
    return historyType(step, x, y, z, type, Names(run));
}

// Both corners are inclusive: a lone tile at (2, 3, 0) gives ((2, 3, 0), (2, 3, 0)).
py::object Bounds(const QorPyRun& run) {
    RequireUsable(run);
    int32_t low[3], high[3];
    if (!run.Bounds(low, high)) return py::none();
    return py::make_tuple(py::make_tuple(low[0], low[1], low[2]), py::make_tuple(high[0], high[1], high[2]));
}

// The box covers the tiles of all planes, not just plane z, so grids of one unchanged run have the
// same shape whatever z is, and a plane without tiles comes back filled with -1. A run without
// tiles gives a 0 by 0 array.
py::array_t<int32_t> Grid(const QorPyRun& run, int32_t z) {
    RequireUsable(run);
    int32_t low[3], high[3];
    if (!run.Bounds(low, high)) return py::array_t<int32_t>(std::vector<py::ssize_t>{0, 0});
    // Widened before subtracting, because the distance between two int32 coordinates can exceed
    // the int32 range.
    const py::ssize_t rows = py::ssize_t(int64_t(high[1]) - low[1] + 1), columns = py::ssize_t(int64_t(high[0]) - low[0] + 1);
    // Compared as doubles, because the integer product of two such lengths could overflow before
    // the test. Two tiles 100000 apart in both x and y already ask for about 1e10 cells and are
    // refused; the 4e9 allowed at most would take 16 GB.
    if (double(rows) * double(columns) > 4e9)
        throw py::value_error("the bounding box holds " + std::to_string(double(rows) * double(columns)) +
                              " cells, too many for a grid; tiles() lists the tiles");
    py::array_t<int32_t> cells = Column(size_t(rows) * size_t(columns), {rows, columns});
    // WriteGrid stores only the cells that hold a tile, so the empty marker must be in place
    // everywhere before it runs.
    std::fill(cells.mutable_data(), cells.mutable_data() + rows * columns, -1);
    run.WriteGrid(z, low[0], low[1], high[0], high[1], cells.mutable_data());
    return cells;
}

// Shared by picture_bytes, picture and the notebook representations, so the checks on format and
// size hold for each of them. A drawing that fails surfaces as a Python RuntimeError carrying the
// engine's reason.
py::bytes PictureBytes(const QorPyRun& run, const std::string& format, int size, int z, bool labels,
                       bool glueMarks) {
    RequireUsable(run);
    if (format != "png" && format != "svg") throw py::value_error("format must be \"png\" or \"svg\", not \"" + format + "\"");
    if (size < 1) throw py::value_error("size must be at least 1 pixel");
    std::string data, error;
    if (!run.Picture(format == "svg", size, z, labels, glueMarks, data, error)) throw std::runtime_error(error);
    return py::bytes(data);
}

void WritePicture(const QorPyRun& run, const py::object& pathObject, int size, int z, bool labels, bool glueMarks) {
    const std::string path = PathText(pathObject);
    bool svg = false;
    if (!IsPicturePath(path, &svg))
        throw py::value_error("'" + path + "': the picture file must end with .png or .svg");
    // Drawn in full before the file is opened, so a bad size or a failed drawing leaves the disk
    // untouched.
    const std::string data = PictureBytes(run, svg ? "svg" : "png", size, z, labels, glueMarks);
    // Through a temporary file that replaces the target only when complete.
    QorAtomicFile file(path);
    // The order matters: Commit is reached only when the open and the write succeeded, so an
    // incomplete picture does not replace an existing file.
    if (!file.IsOpen() || !file.Write(data) || !file.Commit()) {
        const std::string message =
            "'" + path + "' cannot be written" + (file.Problem().empty() ? "" : ": " + file.Problem());
        // The error is set through the C API so that Python sees an OSError, which callers expect
        // of a failed write; error_already_set then carries the pending error out through
        // pybind11.
        PyErr_SetString(PyExc_OSError, message.c_str());
        throw py::error_already_set();
    }
}

py::dict RunDict(const QorPyRun& run) {
    py::dict record;
    record["steps"] = run.Steps();
    record["tiles"] = run.TileCount();
    record["frontier"] = run.FrontierSize();
    record["dead"] = run.DeadSize();
    record["temperature"] = run.Temperature();
    record["seed"] = run.Seed();
    record["seconds"] = run.Seconds();
    record["terminal"] = run.End().terminal;
    record["hash"] = HashText(run.Hash());
    // The key exists only when a limit stopped the growth, so readers should test for it rather
    // than expect None.
    if (run.End().Limited()) record["limit"] = run.End().LimitName();
    return record;
}

// One run of a batch as a plain dict. Unlike RunDict it can lack a hash, which is then None, and
// it has no dead count or temperature.
py::dict RecordOf(const QorRunResult& r) {
    py::dict record;
    record["seed"] = r.seed;
    record["steps"] = r.steps;
    record["tiles"] = r.tiles;
    record["frontier"] = r.frontier;
    record["seconds"] = r.seconds;
    record["terminal"] = r.terminal;
    record["limited"] = r.limited;
    record["hash"] = r.hashKnown ? py::object(py::str(HashText(r.hash))) : py::object(py::none());
    if (r.limited) record["limit"] = r.limit;
    return record;
}

// One run per seed on `jobs` threads, without the GIL; the records in seed
// order and the distinct terminal assemblies, most frequent first.
py::tuple Runs(const std::shared_ptr<QorPySystem>& system, const std::vector<uint32_t>& seeds, unsigned jobs,
               std::optional<uint64_t> steps, std::optional<uint64_t> maxMemory, std::optional<bool> concentrations,
               bool maximize) {
    // The options are shared by the whole batch and leave the seed empty, because each run takes
    // its own from `seeds`.
    const QorRunOptions options = RunOptions(std::nullopt, steps, maxMemory, concentrations, maximize);
    std::vector<QorRunResult> results;
    {
        // Nothing in this block may touch a Python object; the results are plain C++ values, and
        // the lists and dicts are built only after the GIL is held again.
        py::gil_scoped_release release;
        results = GrowRuns(system->Inputs(), options, seeds, jobs);
    }
    py::list records, assemblies;
    for (const QorRunResult& r : results) records.append(RecordOf(r));
    for (const QorTerminalAssembly& kind : TerminalAssemblies(results)) {
        py::dict assembly;
        assembly["hash"] = HashText(kind.hash);
        assembly["count"] = kind.count;
        assembly["tiles"] = kind.tiles;
        assembly["first_seed"] = kind.firstSeed;
        assemblies.append(assembly);
    }
    return py::make_tuple(records, assemblies);
}

}  // namespace

// The most tiles a run draws itself as an SVG in a notebook.
constexpr int32_t kSvgReprTiles = 20000;

// Called at the start of bindings that read or change the space. The C++ exception becomes
// qor.LimitReached in the translator that BindErrors registers, with `run` set to None.
void RequireUsable(const QorPyRun& run) {
    if (!run.Usable()) throw QorPyLimitReached("this run was given up when memory ran out");
}

// The one step from a system to a run: the constructor of QorPyRun both loads and grows. If it
// throws, there is no run to remember or to attach to an error, and the exception reaches the
// translator with the GIL held again, since unwinding ends the release scope.
std::shared_ptr<QorPyRun> GrowSystem(const std::shared_ptr<QorPySystem>& system, std::optional<uint32_t> seed,
                               std::optional<uint64_t> steps, std::optional<uint64_t> maxMemory,
                               std::optional<bool> concentrations, bool maximize, bool raiseOnLimit,
                               bool remember) {
    const QorRunOptions options = RunOptions(seed, steps, maxMemory, concentrations, maximize);
    std::shared_ptr<QorPyRun> run;
    {
        py::gil_scoped_release release;
        run = std::make_shared<QorPyRun>(system, options);
    }
    // Done before the limit is looked at, so that a run which raises below is still the system's
    // latest run.
    if (remember) system->SetLatestRun(run);
    if (raiseOnLimit && run->End().Limited()) {
        // This error is built by hand instead of thrown as QorPyLimitReached, because here the run
        // is still usable and has to travel with the exception. The cast shares ownership, so the
        // run lives as long as the error object or anyone who takes it from there.
        py::object error = limitReachedType(std::string("growth stopped at the ") + run->End().LimitName() +
                                            " at step " + std::to_string(run->Steps()) +
                                            "; the error's run holds the assembly grown so far");
        error.attr("limit") = run->End().LimitName();
        error.attr("run") = py::cast(run);
        PyErr_SetObject(limitReachedType.ptr(), error.ptr());
        throw py::error_already_set();
    }
    return run;
}

namespace {

// The values follow the field order of the Violation namedtuple. A violation tied to no location
// gets None there, and trailing newlines are cut so that the text prints as a single item in a
// list.
py::object ViolationOf(const QorLDViolation& v) {
    py::object at = v.at.IsSet() ? py::object(py::make_tuple(v.at.x, v.at.y, v.at.z)) : py::object(py::none());
    std::string text = v.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return violationType(v.condition, at, v.tileType, v.otherType, v.strength, text);
}

// Creates the two exception classes by calling Python's `type`, which lets them have a docstring
// and `qor` as their module, so that tracebacks name the public package. LoadError derives from
// ValueError, so code catching ValueError catches it too, while LimitReached derives from
// Exception directly.
void BindErrors(py::module_& m) {
    py::object base = py::module_::import("builtins").attr("Exception");
    py::object valueError = py::module_::import("builtins").attr("ValueError");
    py::object type = py::module_::import("builtins").attr("type");
    py::dict namespaceLoad, namespaceLimit;
    namespaceLoad["__module__"] = "qor";
    namespaceLoad["__doc__"] =
        "A file of the system cannot be used (or, strict, has a problem): file, line, line_text, problem and "
        "expected name the first problem; problems lists them all.";
    namespaceLimit["__module__"] = "qor";
    namespaceLimit["__doc__"] =
        "Growth stopped at a limit (raise_on_limit=True; limit names it, run holds what grew), or memory ran out "
        "where the run could not be kept.";
    m.attr("LoadError") = type("LoadError", py::make_tuple(valueError), namespaceLoad);
    m.attr("LimitReached") = type("LimitReached", py::make_tuple(base), namespaceLimit);
    // These are borrowed references: the module attributes set just above own the classes, and the
    // handles would dangle if those attributes were deleted or replaced.
    loadErrorType = m.attr("LoadError");
    limitReachedType = m.attr("LimitReached");
    // pybind11 calls this when a C++ exception leaves a binding. Only the two types caught below
    // are handled; anything else escapes the rethrow and goes on to the next translator, which is
    // how value_error and runtime_error keep their usual meaning.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const QorPyLoadFailure& e) {
            py::list problems;
            for (const QorLoadProblem& problem : e.problems) {
                py::dict item;
                item["file"] = problem.file;
                item["line"] = problem.line;
                item["line_text"] = problem.lineText;
                item["problem"] = problem.problem;
                item["expected"] = problem.expected;
                item["text"] = problem.Text();
                problems.append(item);
            }
            py::object error = loadErrorType(e.what());
            // The first problem is copied onto the error itself for the common case of a single
            // one. With an empty list the loop still sets each attribute, to None, so handlers can
            // read them without testing that they exist.
            py::dict first = problems.empty() ? py::dict() : py::dict(problems[0]);
            for (const char* key : {"file", "line", "line_text", "problem", "expected"})
                error.attr(key) = first.contains(key) ? first[key] : py::object(py::none());
            error.attr("problems") = problems;
            PyErr_SetObject(loadErrorType.ptr(), error.ptr());
        } catch (const QorPyLimitReached& e) {
            // This path has no run to offer, unlike the error raised in GrowSystem, where `run`
            // holds the assembly. Code that handles LimitReached must allow for `run` being None.
            py::object error = limitReachedType(e.what());
            error.attr("limit") = "memory exhausted";
            error.attr("run") = py::none();
            PyErr_SetObject(limitReachedType.ptr(), error.ptr());
        }
    });
}

}  // namespace


// The order of the steps counts: the exception classes come first, and the namedtuples and their
// handles are ready before BindTerminals, which needs Tiles.
PYBIND11_MODULE(_qor, m) {
    m.doc() = "Qor's tile assembly engine: load a system, grow runs, read their assemblies as NumPy arrays.";
    // Importing NumPy here makes a missing installation fail when the module is imported, not at
    // the first call that returns a column.
    py::module_::import("numpy");
    BindErrors(m);
    py::object namedtuple = py::module_::import("collections").attr("namedtuple");
    m.attr("Tiles") = namedtuple("Tiles", py::make_tuple("x", "y", "z", "type", "names"), py::arg("module") = "qor");
    m.attr("History") =
        namedtuple("History", py::make_tuple("step", "x", "y", "z", "type", "names"), py::arg("module") = "qor");
    m.attr("Violation") =
        namedtuple("Violation", py::make_tuple("condition", "location", "tile_type", "other_type", "strength", "text"),
                   py::arg("module") = "qor");
    // Borrowed like the error types: the module attributes keep the classes alive. Tiles, History
    // and ViolationOf call through these handles, so they must be set before any of those can run.
    tilesType = m.attr("Tiles");
    historyType = m.attr("History");
    violationType = m.attr("Violation");

    py::class_<QorLDReport>(m, "LocalDeterminism",
                            "The local determinism report of a run's assembly sequence (after Soloveichik and "
                            "Winfree): each violated condition with its location and tile types.")
        .def_readonly("applicable", &QorLDReport::applicable)
        .def_readonly("reason", &QorLDReport::reason)
        .def_readonly("terminal_known", &QorLDReport::terminalKnown)
        .def_property_readonly("locally_deterministic", &QorLDReport::LocallyDeterministic)
        .def_property_readonly("violations",
                               [](const QorLDReport& r) {
                                   py::list list;
                                   for (const QorLDViolation& v : r.violations) list.append(ViolationOf(v));
                                   return list;
                               })
        .def("__bool__", &QorLDReport::LocallyDeterministic)
        .def("__repr__", [](const QorLDReport& r) {
            // Inapplicability is tested first, since the reason then says more than a count of
            // violations would.
            if (!r.applicable) return "<qor.LocalDeterminism not applicable: " + r.reason + ">";
            if (r.LocallyDeterministic()) return std::string("<qor.LocalDeterminism locally deterministic>");
            return "<qor.LocalDeterminism " + std::to_string(r.violations.size()) + " violation(s)" +
                   (r.terminalKnown ? "" : ", not known to be terminal") + ">";
        });

    BindTerminals(m);
    BindSystem(m);

    // The shared_ptr holder is needed because a run can be owned by Python, by the system as its
    // latest run and by an error at the same time. Properties that read the space check
    // RequireUsable first; seed, seconds, terminal, limited, limit and hash come from values
    // stored in the run and so still answer after it was given up.
    py::class_<QorPyRun, std::shared_ptr<QorPyRun>>(
        m, "Run", "One run of a system: the assembly it grew and how growth ended (System.grow makes it).")
        .def_property_readonly("system", &QorPyRun::System)
        .def_property_readonly("seed", &QorPyRun::Seed)
        .def_property_readonly("steps", [](const QorPyRun& r) { RequireUsable(r); return r.Steps(); })
        .def_property_readonly("tile_count", [](const QorPyRun& r) { RequireUsable(r); return r.TileCount(); })
        .def_property_readonly("frontier", [](const QorPyRun& r) { RequireUsable(r); return r.FrontierSize(); })
        .def_property_readonly("dead", [](const QorPyRun& r) { RequireUsable(r); return r.DeadSize(); })
        .def_property_readonly("temperature", [](const QorPyRun& r) { RequireUsable(r); return r.Temperature(); })
        .def_property_readonly("seconds", &QorPyRun::Seconds)
        .def_property_readonly("terminal", [](const QorPyRun& r) { return r.End().terminal; })
        .def_property_readonly("limited", [](const QorPyRun& r) { return r.End().Limited(); })
        .def_property_readonly("limit",
                               [](const QorPyRun& r) -> py::object {
                                   if (!r.End().Limited()) return py::none();
                                   return py::str(r.End().LimitName());
                               })
        .def_property_readonly("hash", [](const QorPyRun& r) { return HashText(r.Hash()); })
        .def("as_dict", &RunDict, "The run's values under the names Qor_grow --json gives them.")
        .def("tiles", &Tiles, "The tiles in location order: Tiles(x, y, z, type, names), NumPy int32 columns.")
        .def("at_step", &TilesAtStep, py::arg("step"),
             "The tiles after step `step` (from the recorded history), as tiles() gives them.")
        .def("history", &History,
             "Every attachment in order: History(step, x, y, z, type, names); step 0 is the seed.")
        .def("bounds", &Bounds, "((x0, y0, z0), (x1, y1, z1)) around the tiles, or None.")
        .def("grid", &Grid, py::arg("z") = 0,
             "Plane z over the tiles' bounding box as a 2-D int32 array of tile type indices (-1: empty); "
             "row 0 is the lowest y, column 0 the lowest x (see bounds()).")
        .def(
            "grow",
            [](QorPyRun& r, std::optional<uint64_t> steps) {
                RequireUsable(r);
                // Other Python threads go on while this one grows. Grow takes and drops the run's
                // lock inside the call, before the GIL is taken back here; holding that lock any
                // longer could deadlock with a thread that waits for it while holding the GIL.
                py::gil_scoped_release release;
                r.Grow(steps);
            },
            py::arg("steps") = py::none(), "Grows on (replaying steps taken back first).")
        .def(
            "step_back",
            [](QorPyRun& r, uint32_t steps) {
                RequireUsable(r);
                return r.StepBack(steps);
            },
            py::arg("steps") = 1, "Takes back up to `steps` steps (not past the seed); the steps taken back.")
        .def(
            "check",
            [](QorPyRun& r) {
                RequireUsable(r);
                return r.CheckLocalDeterminism();
            },
            "The local determinism report of this run's assembly sequence.")
        .def("picture", &WritePicture, py::arg("path"), py::arg("size") = 1024, py::arg("z") = 0,
             py::arg("labels") = false, py::arg("glue_marks") = false,
             "Draws plane z into a .png or .svg file, as Qor_grow --picture does.")
        .def("picture_bytes", &PictureBytes, py::arg("format") = "png", py::arg("size") = 1024, py::arg("z") = 0,
             py::arg("labels") = false, py::arg("glue_marks") = false)
        .def("_repr_png_", [](const QorPyRun& r) { return PictureBytes(r, "png", 512, 0, false, false); })
        // A notebook shows the SVG when there is one; past kSvgReprTiles an
        // SVG (one element a tile) would outweigh the page, so None leaves
        // the run to its PNG.
        .def("_repr_svg_",
             [](const QorPyRun& r) -> py::object {
                 // A run given up also answers None here instead of raising, and it has to be
                 // tested first because the tile count needs the space.
                 if (!r.Usable() || r.TileCount() > kSvgReprTiles) return py::none();
                 std::string text = PictureBytes(r, "svg", 512, 0, false, false);
                 return py::str(text);
             })
        .def("__repr__", [](const QorPyRun& r) {
            // Tested first, because the step and tile counts below need the space. Otherwise the
            // text reads like "<qor.Run seed=7 steps=120 tiles=121 terminal>", and terminal takes
            // precedence over a limit.
            if (!r.Usable()) return std::string("<qor.Run given up>");
            std::string state = r.End().terminal ? "terminal" : r.End().Limited() ? std::string("stopped by the ") + r.End().LimitName() : "not terminal";
            return "<qor.Run seed=" + std::to_string(r.Seed()) + " steps=" + std::to_string(r.Steps()) +
                   " tiles=" + std::to_string(r.TileCount()) + " " + state + ">";
        });

    // A batch returns no Run objects, only a pair of lists of dicts: one record a seed, and the
    // distinct terminal assemblies with their counts.
    m.def("_runs", &Runs, py::arg("system"), py::arg("seeds"), py::arg("jobs") = 0, py::arg("steps") = py::none(),
          py::arg("max_memory") = py::none(), py::arg("concentrations") = py::none(), py::arg("maximize") = false);
}
