// qor.System, qor.load and qor.load_tile_set: the bindings of the system
// object, with its pickling by the texts of its files.
#include "Direction.h"
#include "PyBindings.h"
#include "PyRun.h"
#include "PySystem.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace {

// Turns the Python seeds into tiles, checking by hand so that an error can name the item at fault,
// such as seeds[2]. The first bad item ends the loop with an exception; an empty iterable gives no
// tiles and no error.
std::vector<QorPySeedTile> SeedTiles(const py::iterable& seeds) {
    std::vector<QorPySeedTile> tiles;
    size_t index = 0;
    for (py::handle item : seeds) {
        const std::string where = "seeds[" + std::to_string(index++) + "]";
        // A str is a sequence too: without the second test "A12" would pass as three values and
        // fail later with a message about a coordinate.
        if (!py::isinstance<py::sequence>(item) || py::isinstance<py::str>(item))
            throw py::type_error(where + ": expected a tuple (name, x, y) or (name, x, y, z)");
        py::sequence tuple = py::reinterpret_borrow<py::sequence>(item);
        if (tuple.size() != 3 && tuple.size() != 4)
            throw py::value_error(where + ": expected (name, x, y) or (name, x, y, z), got " +
                                  std::to_string(tuple.size()) + " values");
        QorPySeedTile tile;
        if (!py::isinstance<py::str>(tuple[0])) throw py::type_error(where + ": the tile type name must be a string");
        tile.name = tuple[0].cast<std::string>();
        // FromTileSet writes each tile as a line of fields parted by spaces, so a blank in a name
        // would shift the fields after it and a line break would start a new line.
        if (tile.name.empty() || tile.name.find_first_of(" \t\r\n") != std::string::npos)
            throw py::value_error(where + ": '" + tile.name + "' is no tile type name (a name has no blanks)");
        // Value i goes to coordinates[i - 1]: in ("A", 4, -1), 4 goes to x and -1 to y, and z
        // keeps its 0. A whole number outside int32_t makes the cast throw rather than wrap.
        int32_t* coordinates[3] = {&tile.x, &tile.y, &tile.z};
        for (size_t i = 1; i < tuple.size(); ++i) {
            if (!py::isinstance<py::int_>(tuple[i]))
                throw py::type_error(where + ": coordinate " + std::to_string(i) + " must be a whole number");
            *coordinates[i - 1] = tuple[i].cast<int32_t>();
        }
        tiles.push_back(tile);
    }
    return tiles;
}

// Builds what FromState takes apart, so the keys of the two must stay the same. It holds the
// inputs of a load, not its results: names, warnings and temperature are worked out again on the
// other side. The latest run is not carried along.
py::dict State(const QorPySystem& system) {
    py::dict texts, existing;
    // The texts go out as bytes, since a file need not be valid UTF-8; the paths become str and
    // have to be.
    for (const auto& [path, text] : system.Files().Texts()) texts[py::str(path)] = py::bytes(text);
    for (const auto& [path, exists] : system.Files().Existing()) existing[py::str(path)] = exists;
    py::dict state;
    state["assembly_path"] = system.Inputs().request.assemblyPath;
    // The path as requested, empty if none was given, so that the other side picks the tile set
    // the same way; the one the load settled on is in Inputs().tileSetPath.
    state["tile_set_path"] = system.Inputs().request.tileSetPath;
    state["lenient"] = system.Lenient();
    state["texts"] = texts;
    state["existing"] = existing;
    return state;
}

std::shared_ptr<QorPySystem> FromState(const py::dict& state) {
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> existing;
    // Casting bytes to std::string takes them as they are, with no decoding. The dict made here
    // lives as long as the loop.
    for (auto [path, text] : py::dict(state["texts"])) texts[path.cast<std::string>()] = text.cast<std::string>();
    for (auto [path, exists] : py::dict(state["existing"])) existing[path.cast<std::string>()] = exists.cast<bool>();
    // A key missing from the state raises KeyError.
    const QorSystemRequest request{state["assembly_path"].cast<std::string>(),
                                   state["tile_set_path"].cast<std::string>()};
    // This is a full load, so a strict system can raise its load failure while being unpickled.
    return QorPySystem::FromTexts(request, std::move(texts), std::move(existing), state["lenient"].cast<bool>());
}

// A finding as a dict: kind, warning, message, tile_types, and per site (in
// the same order) sides and glues (None where a site has no side), and the
// sites themselves with strength and seed location.
py::dict FindingDict(const QorLintFinding& finding) {
    py::list sides, glues, sites;
    for (const QorLintSite& s : finding.sites) {
        // A negative side means the site has none, and glue and strength then have no meaning
        // either: all three become None. The test also keeps a negative number from reaching
        // DirectionName.
        py::object side = s.side < 0 ? py::object(py::none()) : py::object(py::str(DirectionName(s.side, false)));
        py::object glue = s.side < 0 ? py::object(py::none()) : py::object(py::str(s.glue));
        sides.append(side);
        glues.append(glue);
        py::dict site;
        site["tile_type"] = s.tileType;
        site["side"] = side;
        site["glue"] = glue;
        site["strength"] = s.side < 0 ? py::object(py::none()) : py::object(py::int_(s.strength));
        site["at"] = s.at.IsSet() ? py::object(py::make_tuple(s.at.x, s.at.y, s.at.z)) : py::object(py::none());
        sites.append(site);
    }
    py::dict d;
    d["kind"] = LintKindName(finding.kind);
    d["warning"] = finding.warning;
    d["message"] = finding.message;
    d["tile_types"] = finding.TileTypes();
    d["sides"] = sides;
    d["glues"] = glues;
    d["sites"] = sites;
    return d;
}

}  // namespace

// A str passes through os.fspath unchanged and a pathlib.Path gives its text; an int or None
// raises TypeError. A caller that allows None, as load does for tileset, has to test for it first.
std::string PathText(const py::object& path) {
    return py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
}

void BindSystem(py::module_& m) {
    // No constructor is bound, so Python gets a System from load, load_tile_set or unpickling. The
    // shared_ptr holder lets a terminal assembly keep its system alive after Python drops it.
    py::class_<QorPySystem, std::shared_ptr<QorPySystem>>(
        m, "System",
        "A tile assembly system: its tile set, seed and temperature, as read once from its files (qor.load, "
        "qor.load_tile_set). It does not change: each grow() is a new run from the same texts.")
        .def_property_readonly("path", [](const QorPySystem& s) { return s.Inputs().request.assemblyPath; })
        .def_property_readonly("tile_set_path", [](const QorPySystem& s) { return s.Inputs().tileSetPath; })
        .def_property_readonly("tile_types", &QorPySystem::TileTypeNames)
        .def_property_readonly("temperature", &QorPySystem::Temperature)
        .def_property_readonly("three_dimensional", &QorPySystem::ThreeDimensional)
        .def_property_readonly("lenient", &QorPySystem::Lenient)
        .def_property_readonly("warnings", &QorPySystem::Warnings)
        .def("grow",
             [](const std::shared_ptr<QorPySystem>& s, std::optional<uint32_t> seed, std::optional<uint64_t> steps,
                std::optional<uint64_t> maxMemory, std::optional<bool> concentrations, bool maximize,
                bool raiseOnLimit) {
                 // The arguments go on as optionals, so None and 0 stay apart, which max_memory
                 // depends on.
                 return GrowSystem(s, seed, steps, maxMemory, concentrations, maximize, raiseOnLimit, true);
             },
             py::arg("seed") = py::none(), py::arg("steps") = py::none(),
             py::arg("max_memory") = py::none(), py::arg("concentrations") = py::none(),
             py::arg("maximize") = false, py::arg("raise_on_limit") = false,
             "Grows a new run with the random generator seeded with `seed` (none: a fresh seed) until nothing "
             "attaches, `steps` steps were made, or a limit stops it; max_memory is the memory budget in bytes "
             "(none: half the machine's memory, as Qor_grow; 0: no budget). Releases the GIL while it grows. "
             "The system keeps the run as its latest (System.run, System.step_back).")
        .def_property_readonly("run", &QorPySystem::LatestRun, "The run the latest grow() made, or None.")
        .def(
            "step_back",
            [](const std::shared_ptr<QorPySystem>& s, uint32_t steps) {
                // A counted reference of its own: grow() on another thread may replace the latest
                // run while this one is stepped back.
                std::shared_ptr<QorPyRun> run = s->LatestRun();
                if (!run)
                    throw py::value_error("step_back: this system has grown no run yet; grow one first (s.grow())");
                // The run is dereferenced here, so the null test must come first.
                RequireUsable(*run);
                run->StepBack(steps);
                // The run is changed in place, not copied: a variable that still holds it sees the
                // earlier step too.
                return run;
            },
            py::arg("steps") = 1,
            "Takes back up to `steps` steps (not past the seed) of the run the latest grow() made and returns "
            "that run, which now holds the assembly of the earlier step (run.grow() replays the steps again).")
        .def(
            "check",
            [](const std::shared_ptr<QorPySystem>& s, std::optional<uint32_t> seed, std::optional<uint64_t> maxMemory) {
                // steps stays unset, so no step count cuts the sequence short, and raise_on_limit
                // is false.
                std::shared_ptr<QorPyRun> run = GrowSystem(s, seed, std::nullopt, maxMemory, std::nullopt, false, false);
                return run->CheckLocalDeterminism();
            },
            py::arg("seed") = py::none(), py::arg("max_memory") = py::none(),
            "Grows one run to its end and returns the local determinism report of its assembly sequence.")
        .def("terminals", &SystemTerminals, py::arg("max_states") = py::none(), py::arg("max_memory") = py::none(),
             "Finds every terminal assembly of the system (one whose producible assemblies are finite) by a "
             "search over its producible assemblies, as Qor_grow --terminals: qor.Terminals. max_states bounds "
             "the assemblies visited; max_memory is the memory budget in bytes (none: as Qor_grow; 0: none). A "
             "bound reached leaves it incomplete (complete False, stopped_by naming the bound). A system with a "
             "temperature program raises ValueError. Releases the GIL while it searches.")
        .def(
            "lint",
            [](const QorPySystem& s) {
                py::list findings;
                // Lint() loads the system again on each call. Its report is a temporary, but
                // binding the loop to its findings member keeps the whole report alive until the
                // loop ends.
                for (const QorLintFinding& f : s.Lint().findings) findings.append(FindingDict(f));
                return findings;
            },
            "Checks the tile set and seed without growing (as Qor_grow --lint does) and returns the findings, a "
            "list of dicts with kind, warning, message, tile_types, sides, glues and sites; empty when clean.")
        .def("__repr__",
             [](const QorPySystem& s) {
                 return "<qor.System '" + s.Inputs().request.assemblyPath + "': " +
                        std::to_string(s.TileTypeNames().size()) + " tile types, temperature " +
                        std::to_string(s.Temperature()) + ">";
             })
        .def(py::pickle([](const QorPySystem& s) { return State(s); },
                        [](const py::dict& state) { return FromState(state); }));

    m.def(
        "load",
        [](const py::object& path, const py::object& tileset, bool lenient) {
            // An empty path stands for no tile set given, which leaves the choice to the load.
            return QorPySystem::Load(PathText(path), tileset.is_none() ? std::string() : PathText(tileset), lenient);
        },
        py::arg("path"), py::arg("tileset") = py::none(), py::arg("lenient") = false,
        "Loads a .tdp file and the tile set it names (or `tileset`). Strict by default, as Qor_grow is: any "
        "problem raises qor.LoadError; lenient=True keeps what could be read and lists the problems in "
        "System.warnings.");
    m.def(
        "load_tile_set",
        [](const py::object& path, const py::iterable& seeds, int temperature, bool lenient) {
            // The seeds are converted before anything is read, so a malformed tuple raises
            // TypeError or ValueError even when the path names no file.
            return QorPySystem::FromTileSet(PathText(path), SeedTiles(seeds), temperature, lenient);
        },
        py::arg("path"), py::kw_only(), py::arg("seeds"), py::arg("temperature"), py::arg("lenient") = false,
        "Loads a .tds tile set with a seed given as (name, x, y) or (name, x, y, z) tuples and a temperature.");
}
