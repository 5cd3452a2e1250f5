/*
 * Writes small tile systems as text and loads them into spaces ready to grow. The tile set
 * functions join one block of text per tile type, and the space functions pair such a text with an
 * assembly text: a tile set name, the temperature and the seed tiles. SystemSpace loads both from
 * memory, so no disk is touched, and seeds the random generator last.
 */
#include "BenchSystems.h"

#include "AssemblySystem.h"
#include "FileAccess.h"
#include "SystemLoader.h"
#include "TextUtil.h"

#include <array>
#include <utility>

namespace {
// Strength and label of each side in turn: north, east, south, west. Strength 0 with an empty
// label makes a side without a glue.
std::string Tile(const std::string& name, int nb, const std::string& nl, int eb, const std::string& el, int sb,
                 const std::string& sl, int wb, const std::string& wl) {
    return "TILENAME " + name + "\nLABEL " + name + Format("\nNORTHBIND %d\nEASTBIND %d\nSOUTHBIND %d\nWESTBIND %d\n", nb, eb, sb, wb) +
           "NORTHLABEL " + nl + "\nEASTLABEL " + el + "\nSOUTHLABEL " + sl + "\nWESTLABEL " + wl + "\nCREATE\n\n";
}
// A tile with glues on all six sides, in the order north, east, south, west,
// up, down: {strength, label} each.
std::string Tile3D(const std::string& name, const std::array<std::pair<int, std::string>, 6>& sides) {
    // The order must match that of the sides passed in, since one index reads both.
    static const char* const kSide[6] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};
    std::string text = "TILENAME " + name + "\nLABEL " + name + "\n";
    for (int d = 0; d < 6; ++d) text += Format("%sBIND %d\n", kSide[d], sides[size_t(d)].first);
    for (int d = 0; d < 6; ++d) text += std::string(kSide[d]) + "LABEL " + sides[size_t(d)].second + "\n";
    return text + "CREATE\n\n";
}

}  // namespace

// Seven types without the extra ones. A rule tile reads its south and west glues and shows their
// XOR north and east: at (1, 1) both neighbours show "1", so rule11 fits and passes on "0".
std::string SierpinskiTileSet(int extraTypes) {
    std::string text = Tile("seed", 2, "arm", 2, "base", 0, "", 0, "");
    text += Tile("arm", 2, "arm", 1, "1", 2, "arm", 0, "");
    text += Tile("base", 1, "1", 2, "base", 0, "", 2, "base");
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 2; ++w) {
            std::string x = std::to_string(s ^ w);
            text += Tile(Format("rule%d%d", s, w), 1, x, 1, x, 1, std::to_string(s), 1, std::to_string(w));
        }
    for (int i = 0; i < extraTypes; ++i) {
        std::string g = Format("unused%d", i);
        text += Tile(g, 1, g + "n", 1, g + "e", 1, g + "s", 1, g + "w");
    }
    return text;
}

std::string FiniteSierpinskiTileSet(int side) {
    std::string text = Tile("seed", 2, "left1", 2, "bottom1", 0, "", 0, "");
    for (int i = 1; i <= side; ++i) {
        const std::string next = i < side ? std::to_string(i + 1) : std::string();
        // The last tile of each arm has no glue onward, which stops the arm and with it the rule
        // tiles, as they need a neighbour both south and west.
        const int onward = i < side ? 2 : 0;
        const std::string at = std::to_string(i);
        text += Tile("bottom" + at, 1, "1", onward, next.empty() ? "" : "bottom" + next, 0, "", 2, "bottom" + at);
        text += Tile("left" + at, onward, next.empty() ? "" : "left" + next, 1, "1", 2, "left" + at, 0, "");
    }
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 2; ++w) {
            std::string x = std::to_string(s ^ w);
            text += Tile(Format("rule%d%d", s, w), 1, x, 1, x, 1, std::to_string(s), 1, std::to_string(w));
        }
    return text;
}

std::unique_ptr<QorTileSpace> FiniteSierpinskiSpace(int side, uint32_t seed) {
    return SystemSpace(FiniteSierpinskiTileSet(side), "bench.tds\nTemperature=2\nseed 0 0\n", seed);
}

std::unique_ptr<QorTileSpace> SystemSpace(const std::string& tileSet, const std::string& assembly, uint32_t seed) {
    QorMemoryFiles files;
    // Stored under fixed names, whatever tile set name the first line of the assembly gives.
    files.Put("bench.tds", tileSet);
    files.Put("bench.tdp", assembly);
    QorLoadedSystem loaded = QorAssemblySystem::Read({"bench.tdp", "bench.tds"}, files);
    if (!loaded.Usable()) return nullptr;
    // Seeded after loading, so that the growth starts from the same random state whatever loading
    // has drawn.
    SeedRandom(seed, false);
    return std::move(loaded.space);
}

std::unique_ptr<QorTileSpace> SierpinskiSpace(uint32_t seed, int extraTypes) {
    return SystemSpace(SierpinskiTileSet(extraTypes), "sierpinski.tds\nTemperature=2\nseed 0 0\n", seed);
}

// From (0, 0) the path runs to (1, 0), (1, 1), (2, 1) and so on; each new tile offers just one
// free glue, so there is never a choice of place.
std::string StaircaseTileSet() {
    std::string text = Tile("start", 0, "", 1, "a", 0, "", 0, "");
    text += Tile("east", 1, "b", 0, "", 0, "", 1, "a");
    text += Tile("north", 0, "", 1, "a", 1, "b", 0, "");
    return text;
}

std::unique_ptr<QorTileSpace> StaircaseSpace(uint32_t seed) {
    return SystemSpace(StaircaseTileSet(), "staircase.tds\nTemperature=1\nstart 0 0\n", seed);
}

std::string LargeSeedAssembly(int side) {
    std::string text = "sierpinski.tds\nTemperature=2\n";
    text.reserve(text.size() + size_t(side) * size_t(side) * 20);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) text += Format("rule00 %d %d\n", x - side - 10, y);
    return text + "seed 0 0\n";
}

std::string ChainTileSet(int types) {
    std::string text;
    for (int i = 0; i < types; ++i)
        text += Tile(Format("c%d", i), 0, "", 2, Format("g%d", i + 1), 0, "", i ? 2 : 0, i ? Format("g%d", i) : "");
    return text;
}

std::unique_ptr<QorTileSpace> ChainSpace(const std::string& tileSet, uint32_t seed) {
    return SystemSpace(tileSet, "chain.tds\nTemperature=2\nc0 0 0\n", seed);
}

std::unique_ptr<QorTileSpace> RaySpace(uint32_t seed) {
    const std::string tiles = Tile("start", 0, "", 1, "r", 0, "", 0, "") + Tile("ray", 0, "", 1, "r", 0, "", 1, "r");
    return SystemSpace(tiles, "ray.tds\nTemperature=1\nstart 0 0\n", seed);
}

// The rays use different labels, so a tile of one can never extend the other.
std::unique_ptr<QorTileSpace> TwoRaysSpace(uint32_t seed) {
    std::string tiles = Tile("startWest", 0, "", 0, "", 0, "", 1, "w") + Tile("west", 0, "", 1, "w", 0, "", 1, "w");
    tiles += Tile("startEast", 0, "", 1, "e", 0, "", 0, "") + Tile("east", 0, "", 1, "e", 0, "", 1, "e");
    return SystemSpace(tiles, "rays.tds\nTemperature=1\nstartWest 0 0\nstartEast 1000000000 0\n", seed);
}

std::unique_ptr<QorTileSpace> Staircase3DSpace(uint32_t seed) {
    // start -east-> e -north-> n -up-> u -east-> e ...
    std::string tiles = Tile3D("start", {{{0, ""}, {1, "a"}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}});
    // Takes "a" from the west and offers "b" to the north.
    tiles += Tile3D("e", {{{1, "b"}, {0, ""}, {0, ""}, {1, "a"}, {0, ""}, {0, ""}}});
    tiles += Tile3D("n", {{{0, ""}, {0, ""}, {1, "b"}, {0, ""}, {1, "c"}, {0, ""}}});
    // Offers the same "a" as the start tile, which closes the cycle: (0, 0, 0), (1, 0, 0), (1, 1,
    // 0), (1, 1, 1), then (2, 1, 1).
    tiles += Tile3D("u", {{{0, ""}, {1, "a"}, {0, ""}, {0, ""}, {0, ""}, {1, "c"}}});
    return SystemSpace(tiles, "staircase3d.tds\nTemperature=1\nstart 0 0 0\n", seed);
}
