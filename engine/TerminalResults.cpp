// The start of the terminal assembly search, the hashes of what it found,
// the first differences between them, and a space that holds one of them.
#include "TerminalResults.h"

#include "AssemblyHash.h"
#include "Direction.h"
#include "EnvironmentScope.h"
#include "TileSpace.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

std::vector<QorSearchTile> StartTiles(const QorTileSpace& space) {
    std::vector<QorSearchTile> tiles;
    // A cell can be non-empty and still have a negative value; such cells hold no tile type and
    // are left out.
    space.Cells().ForEachNonEmpty([&](const Location& l, int32_t value, uint32_t) {
        if (value >= 0) tiles.push_back({l, value});
    });
    return tiles;
}

std::string TemperatureProgramText(const QorTileSpace& space) {
    std::string text;
    for (int32_t t : space.TemperatureProgram()) text += (text.empty() ? "" : ";") + std::to_string(t);
    return text;
}

namespace {

// The locations of every assembly in the order of growth: by the distance
// from the start through locations some assembly holds, then in location order.
std::vector<Location> GrowthOrder(const std::vector<QorSearchTile>& start, const QorTerminalResult& result,
                                  bool threeD) {
    // The union over all assemblies, so a location that only one of them fills still gets a place
    // in the order.
    std::unordered_set<Location, QorLocationHash> held;
    for (const QorFoundAssembly& a : result.assemblies)
        for (const QorSearchTile& t : a.tiles) held.insert(t.at);
    std::unordered_map<Location, uint64_t, QorLocationHash> distance;
    std::deque<Location> queue;
    // Every start tile is a source at distance 0, which makes this a breadth-first search from the
    // whole start at once.
    for (const QorSearchTile& t : start)
        if (distance.emplace(t.at, 0).second) queue.push_back(t.at);
    while (!queue.empty()) {
        const Location l = queue.front();
        queue.pop_front();
        for (int d = 0; d < (threeD ? 6 : 4); ++d) {
            const Offset3& o = kDirectionOffset[size_t(d)];
            Location n;
            // emplace succeeds only on the first visit, and the queue yields locations by rising
            // distance, so the first value is the shortest: a neighbour first reached from a
            // location at distance 3 gets 4 and keeps it.
            if (MoveLocation(l, o.dx, o.dy, o.dz, n) && held.count(n) && distance.emplace(n, distance[l] + 1).second)
                queue.push_back(n);
        }
    }
    std::vector<Location> order(held.begin(), held.end());
    auto far = [&](const Location& l) {
        auto it = distance.find(l);
        // Held locations that the search did not reach sort last instead of being dropped.
        return it == distance.end() ? std::numeric_limits<uint64_t>::max() : it->second;
    };
    std::sort(order.begin(), order.end(), [&](const Location& a, const Location& b) {
        const uint64_t da = far(a), db = far(b);
        // The tie-break makes the order total; without it, equal distances would fall in the hash
        // set's arbitrary order and the reported differences could vary.
        return da != db ? da < db : LocationLess()(a, b);
    });
    return order;
}

}  // namespace

void FinishResult(const QorTileSpace& space, const std::vector<QorSearchTile>& start, QorTerminalResult& result) {
    for (QorFoundAssembly& a : result.assemblies) {
        QorAssemblyHasher hash;
        // Hashes the type's name, not its index, so the value does not depend on the position of a
        // type in the tile set.
        for (const QorSearchTile& t : a.tiles) hash.Add(t.at, space.TileSet().TileTypeAt(size_t(t.type)).name);
        a.hash = hash.Value();
    }
    const size_t count = result.assemblies.size();
    // The hashes are filled in by now; a single assembly has nothing to be compared with.
    if (count < 2) return;
    const std::vector<Location> order = GrowthOrder(start, result, IsThreeD(space.Dimension()));
    std::vector<std::unordered_map<Location, int32_t, QorLocationHash>> types(count);
    for (size_t i = 0; i < count; ++i)
        for (const QorSearchTile& t : result.assemblies[i].tiles) types[i][t.at] = t.type;
    auto typeAt = [&](size_t i, const Location& l) {
        auto it = types[i].find(l);
        // -1 stands for no tile, so a location filled in one assembly and empty in the other
        // counts as a difference.
        return it == types[i].end() ? -1 : it->second;
    };
    // Up to kAllPairsUpTo assemblies, each is compared with all before it: three give (0,1), (0,2)
    // and (1,2). Above that, each is compared with assembly 0 only, which keeps the work linear in
    // the count.
    for (size_t j = 1; j < count; ++j)
        for (size_t i = 0; i < (count <= QorTerminalResult::kAllPairsUpTo ? j : 1); ++i)
            for (const Location& l : order)
                if (typeAt(i, l) != typeAt(j, l)) {
                    // The order runs outwards from the start, so the first mismatch is the one
                    // nearest to it, and the break keeps one entry per pair.
                    result.differences.push_back({i, j, l, typeAt(i, l), typeAt(j, l)});
                    break;
                }
}

std::unique_ptr<QorTileSpace> TerminalAssemblySpace(const QorTileSpace& system, const QorFoundAssembly& assembly) {
    // Made quietly: the reset and the temperature of a space that only
    // holds a result are nothing to tell.
    QorEnvironment quiet = CurrentEnvironment();
    quiet.messages = nullptr;
    quiet.prompts = nullptr;
    // Declared before the space is made, so the quiet environment covers its construction and
    // every call up to the return.
    QorThreadEnvironmentScope scope(quiet);
    auto space = std::make_unique<QorTileSpace>(system.Dimension());
    // The seeds below refer to types by name, so the new space needs the system's types before it
    // gets them.
    space->TileSet().CopyTileTypes(system.TileSet());
    space->ChangeTemperature(system.Temperature());
    // Every tile of the assembly becomes a seed, so the result is placed as it stands and not
    // grown again. The type indices are looked up in the system's tile set, so the assembly must
    // come from a search of that same system.
    std::vector<QorSeedTile> seeds;
    seeds.reserve(assembly.tiles.size());
    for (const QorSearchTile& t : assembly.tiles)
        seeds.push_back({system.TileSet().TileTypeAt(size_t(t.type)).name, t.at});
    space->SetSeedList(std::move(seeds), system.SeedAnchor());
    space->ResetSpace(true);
    return space;
}
