// System.terminals(): every terminal assembly of a system, found by the
// engine's search (TerminalSearch.h) on a space loaded from the system's
// kept texts, with the GIL released while it searches. qor.Terminals holds
// what it found: whether it is complete (else which bound stopped it), the
// assemblies (qor.TerminalAssembly: hash, tile_count, tiles(), grid()) and
// where each pair differs first.
#include "AssemblySystem.h"
#include "EnvironmentScope.h"
#include "GrowRun.h"
#include "JsonText.h"
#include "MemoryBudget.h"
#include "PyBindings.h"
#include "PySystem.h"
#include "TerminalSearch.h"
#include "TileSpace.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <stdexcept>

namespace py = pybind11;

namespace {

// The module's Tiles type, set by BindTerminals; TilesOf calls it, so the binding has to have run
// first.
py::object tilesType;

// Shares ownership of the system, because tiles() needs its type names even after Python has let
// go of the System.
struct QorPyTerminalAssembly {
    std::shared_ptr<const QorPySystem> system;
    QorFoundAssembly found;
};

struct QorPyTerminals {
    bool complete = false;
    // Set even when the search is complete; the stopped_by property then answers None instead.
    std::string stoppedBy;
    uint64_t states = 0;
    std::vector<std::shared_ptr<QorPyTerminalAssembly>> assemblies;
    // A Python object inside a C++ struct: making, changing or destroying a QorPyTerminals needs
    // the GIL.
    py::list differences;
};

// Copies the tiles into four new arrays of equal length, so index i is the same tile in each and
// changing an array leaves the assembly alone. The numbers in type index the names passed along.
py::object TilesOf(const QorPyTerminalAssembly& a) {
    const size_t n = a.found.tiles.size();
    py::array_t<int32_t> x(n), y(n), z(n), type(n);
    for (size_t i = 0; i < n; ++i) {
        const QorSearchTile& t = a.found.tiles[i];
        x.mutable_at(i) = t.at.x;
        y.mutable_at(i) = t.at.y;
        z.mutable_at(i) = t.at.z;
        type.mutable_at(i) = t.type;
    }
    return tilesType(x, y, z, type, py::cast(a.system->TileTypeNames()));
}

// Plane z over the box of all the tiles (as Run.grid): type positions, -1 where none.
py::array_t<int32_t> GridOf(const QorPyTerminalAssembly& a, int32_t z) {
    const std::vector<QorSearchTile>& tiles = a.found.tiles;
    if (tiles.empty()) return py::array_t<int32_t>(std::vector<py::ssize_t>{0, 0});
    // Starting at the first tile rather than at 0 keeps the origin out of the box when no tile is
    // near it; tiles[0] exists because the empty case has returned.
    int32_t x0 = tiles[0].at.x, x1 = x0, y0 = tiles[0].at.y, y1 = y0;
    for (const QorSearchTile& t : tiles) {
        x0 = std::min(x0, t.at.x), x1 = std::max(x1, t.at.x);
        y0 = std::min(y0, t.at.y), y1 = std::max(y1, t.at.y);
    }
    // Widened before subtracting, as y1 - y0 can exceed int32_t. With x from -2 to 3 this gives 3
    // + 2 + 1 = 6 columns.
    const py::ssize_t rows = py::ssize_t(int64_t(y1) - y0 + 1), columns = py::ssize_t(int64_t(x1) - x0 + 1);
    // Each side can reach 2^32, so the product is taken in double, where it cannot overflow as a
    // 64-bit integer would. The test has to come before the allocation.
    if (double(rows) * double(columns) > 4e9)
        throw py::value_error("the bounding box is too large for a grid; tiles() lists the tiles");
    py::array_t<int32_t> cells(std::vector<py::ssize_t>{rows, columns});
    // A new array_t is not initialized, and cells without a tile must read -1.
    std::fill(cells.mutable_data(), cells.mutable_data() + rows * columns, -1);
    // Row 0 is the lowest y. With x0 = -2 and y0 = 4, a tile at (3, 5) lands in row 1, column 5. A
    // plane with no tiles comes back full of -1, in the same shape as the others.
    for (const QorSearchTile& t : tiles)
        if (t.at.z == z) cells.mutable_at(int64_t(t.at.y) - y0, int64_t(t.at.x) - x0) = t.type;
    return cells;
}

}  // namespace

// Loads a fresh space, searches it, then turns the result into Python objects. A bound that stops
// the search is reported in the result, while a refusal is raised as ValueError.
py::object SystemTerminals(const std::shared_ptr<QorPySystem>& system, std::optional<uint64_t> maxStates,
                           std::optional<uint64_t> maxMemory) {
    if (maxStates && *maxStates == 0) throw py::value_error("max_states must be 1 or more");
    // Loaded as a run is, on this thread with an environment of its own.
    QorRunOptions options;
    QorRunServices services(options, system->Inputs().tileSetPath);
    const QorEnvironment environment = services.Environment();
    QorThreadEnvironmentScope scope(environment);
    QorAssemblySystem loaded;
    if (!loaded.Load(system->Inputs().request, *system->Inputs().files, true).installed)
        throw std::runtime_error("the system's files could not be loaded again");
    QorTerminalLimits limits;
    limits.maxStates = maxStates;
    // A given 0 is passed on as 0; the default budget replaces only a missing value.
    limits.maxMemory = maxMemory ? *maxMemory : DefaultMemoryBudget();
    QorTerminalResult result;
    {
        // No Python object may be touched in this block. The GIL is back at the closing brace,
        // also when the search throws, so the errors and dicts below can be made.
        py::gil_scoped_release release;
        result = FindTerminalAssemblies(loaded.Space(), limits);
    }
    if (!result.refusal.empty()) throw py::value_error(result.refusal);

    auto terminals = std::make_shared<QorPyTerminals>();
    terminals->complete = result.complete;
    terminals->stoppedBy = SearchStopName(result.stop);
    terminals->states = result.states;
    const std::vector<std::string>& names = system->TileTypeNames();
    // None for a negative type or one past the names. The sign is tested first, since a negative
    // number cast to size_t would be huge.
    auto name = [&](int32_t type) -> py::object {
        return type < 0 || size_t(type) >= names.size() ? py::object(py::none()) : py::object(py::str(names[size_t(type)]));
    };
    for (const QorAssemblyDifference& d : result.differences) {
        py::dict difference;
        difference["first"] = d.first;
        difference["second"] = d.second;
        difference["location"] = py::make_tuple(d.at.x, d.at.y, d.at.z);
        difference["types"] = py::make_tuple(name(d.firstType), name(d.secondType));
        terminals->differences.append(difference);
    }
    // Not const, so that each assembly can be moved out. The order is kept, as first and second in
    // the differences are positions in this list.
    for (QorFoundAssembly& found : result.assemblies)
        terminals->assemblies.push_back(std::make_shared<QorPyTerminalAssembly>(QorPyTerminalAssembly{system, std::move(found)}));
    return py::cast(terminals);
}

// m.attr raises AttributeError if the module has no Tiles yet, so that has to be defined before
// this call.
void BindTerminals(py::module_& m) {
    tilesType = m.attr("Tiles");
    py::class_<QorPyTerminalAssembly, std::shared_ptr<QorPyTerminalAssembly>>(
        m, "TerminalAssembly", "One terminal assembly a System.terminals() search found.")
        .def_property_readonly("hash", [](const QorPyTerminalAssembly& a) { return HashText(a.found.hash); },
                               "The hash a run that ends in it has (Run.hash, Qor_grow --runs).")
        .def_property_readonly("tile_count", [](const QorPyTerminalAssembly& a) { return a.found.tiles.size(); })
        .def("tiles", &TilesOf, "The tiles in location order: Tiles(x, y, z, type, names), as Run.tiles().")
        .def("grid", &GridOf, py::arg("z") = 0,
             "Plane z over the tiles' bounding box as a 2-D int32 array of tile type indices (-1: empty), as "
             "Run.grid().")
        .def("__repr__", [](const QorPyTerminalAssembly& a) {
            return "<qor.TerminalAssembly hash=" + HashText(a.found.hash) +
                   " tiles=" + std::to_string(a.found.tiles.size()) + ">";
        });
    py::class_<QorPyTerminals, std::shared_ptr<QorPyTerminals>>(
        m, "Terminals",
        "What System.terminals() found. complete is False when a bound (max_states, the memory budget) stopped "
        "the search: the assemblies are then those found so far, and there may be more.")
        .def_readonly("complete", &QorPyTerminals::complete)
        .def_property_readonly("stopped_by",
                               [](const QorPyTerminals& t) -> py::object {
                                   return t.complete ? py::object(py::none()) : py::object(py::str(t.stoppedBy));
                               })
        .def_readonly("states", &QorPyTerminals::states)
        .def_property_readonly("count", [](const QorPyTerminals& t) { return t.assemblies.size(); })
        .def_readonly("assemblies", &QorPyTerminals::assemblies)
        .def_readonly("differences", &QorPyTerminals::differences,
                      "For each pair, where they differ first in the order of growth: dicts with the indexes "
                      "first and second, the location (x, y, z) and the two tile types' names there (None: no "
                      "tile).")
        .def("__repr__", [](const QorPyTerminals& t) {
            // Three assemblies read as "3 (complete)", or as "3 found so far" with the bound's
            // name.
            return "<qor.Terminals " + std::to_string(t.assemblies.size()) +
                   (t.complete ? " (complete)" : " found so far (incomplete: " + t.stoppedBy + ")") + ">";
        });
}
