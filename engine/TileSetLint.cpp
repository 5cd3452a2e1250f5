/*
 * Checks a tile set and its seed for glues, tile types and seeds that cannot work as they are or
 * that look unintended. LintTileSet works out the temperatures to check at, drops seed tiles of
 * unknown types and puts both into a Context, which it hands to one check after another. The
 * checks do not depend on each other: each reads the Context and adds findings or notes to the
 * report it refers to. At the end the findings are put in order of their kind. LintSystem does the
 * same with the values of a space.
 */
#include "TileSetLint.h"

#include "TextUtil.h"
#include "TileSpace.h"
#include "TileTypeSet.h"
#include "WeakestCut.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// A glue as the growth step tells glues apart: its strength and its label
// (the tile set's glue key).
std::string GlueKey(const Glue& glue) { return Format("%d:", glue.strength) + glue.label; }

std::string SideName(int side) { return DirectionName(side, false); }

// "'A'", "'A' and 'B'", "'A', 'B' and 'C'"; at most `shown` names, then "and N more".
std::string NameList(const std::vector<std::string>& names, size_t shown = 6) {
    std::string text;
    const size_t count = std::min(names.size(), shown);
    for (size_t i = 0; i < count; ++i) {
        // " and " stands before the last name only when the list is complete. With 8 names and 6
        // shown, commas join the six and " and 2 more" follows.
        if (i) text += (i + 1 == count && names.size() <= shown) ? " and " : ", ";
        text += "'" + names[i] + "'";
    }
    if (names.size() > shown) text += Format(" and %zu more", names.size() - shown);
    return text;
}

// What the checks share. It refers to the set and the report of the LintTileSet call that made it,
// so it must not outlive that call.
struct Context {
    const QorTileTypeSet& set;
    // The last side to look at, West or Down. Loops up to it leave Up and Down out of a flat
    // system.
    int lastSide;
    // The lowest temperature of the system, where attaching is easiest: what cannot attach here
    // cannot attach at a higher one either.
    int32_t attachTemperature;
    // A glue counts as strong only above this, so above every temperature the system runs at.
    int32_t highestTemperature;
    // The temperature given beside the program, not one of the program's steps.
    int32_t seedTemperature;
    std::vector<QorSeedTile> seeds;  // of tile types in the set
    QorLintReport& report;

    const QorTileType& Type(size_t p) const { return set.TileTypeAt(p); }
    size_t Count() const { return set.TileTypeCount(); }
    void Add(QorLintKind kind, std::string message, std::vector<QorLintSite> sites, bool warning = false) {
        report.findings.push_back(QorLintFinding{kind, warning, std::move(message), std::move(sites)});
    }
};

// A sound over-approximation of the tile types that can attach: starting from
// the glues the seed's tile types show, a tile type may attach when the
// strengths of its glues that some tile type already reached shows on the
// facing side add up to the temperature; its glues are then shown too.
// Where tiles lie is ignored, so a tile type left out can never attach.
void CheckAttachability(Context& c) {
    if (c.seeds.empty()) {
        c.report.notes.push_back("The system has no seed tile, so which tile types can attach was not checked.");
        return;
    }
    // shown[d] holds the keys of the glues that reached tile types have on side d.
    std::vector<std::unordered_set<std::string>> shown(size_t(c.lastSide + 1));
    std::vector<char> reached(c.Count());
    auto show = [&](size_t p) {
        reached[p] = 1;
        for (int d = 0; d <= c.lastSide; ++d)
            if (c.Type(p).glues[d].strength > 0) shown[size_t(d)].insert(GlueKey(c.Type(p).glues[d]));
    };
    // Several seed tiles may share a type; each type is shown once. The position is never
    // negative, since LintTileSet kept only seeds whose type is in the set.
    std::set<std::string> seedTypes;
    for (const QorSeedTile& s : c.seeds)
        if (seedTypes.insert(s.name).second) show(size_t(c.set.IndexOfName(s.name)));
    // Goes over the set until a pass reaches nothing new, because a type reached late may help one
    // that was passed earlier. Each repeated pass follows one that reached at least one more type,
    // so it ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t p = 0; p < c.Count(); ++p) {
            if (reached[p]) continue;
            int64_t sum = 0;
            for (int d = 0; d <= c.lastSide; ++d) {
                const Glue& g = c.Type(p).glues[d];
                // The sides may be matched by different tile types, as if all could stand around
                // one location. At temperature 2, a West glue 'a' and a South glue 'b' of strength
                // 1 are enough once some reached type shows 'a' on its East side and some reached
                // type shows 'b' on its North side.
                if (g.strength > 0 && shown[size_t(kOppositeDirection[d])].count(GlueKey(g))) sum += g.strength;
            }
            if (sum >= c.attachTemperature) {
                show(p);
                changed = true;
            }
        }
    }
    for (size_t p = 0; p < c.Count(); ++p) {
        if (reached[p]) continue;
        const QorTileType& t = c.Type(p);
        std::vector<QorLintSite> sites;
        for (int d = 0; d <= c.lastSide; ++d)
            if (t.glues[d].strength > 0) sites.push_back({t.name, d, t.glues[d].label, t.glues[d].strength});
        // A tile type with no glue of positive strength still needs a site that names it.
        if (sites.empty()) sites.push_back({t.name});
        c.Add(QorLintKind::NeverAttaches,
              Format("Tile type '%s' can never attach at temperature %d: no combination of its glues that can be "
                     "matched reaches %d.",
                     t.name.c_str(), c.attachTemperature, c.attachTemperature),
              std::move(sites));
    }
}

// A glue of positive strength binds only a tile type that has the same glue
// on the opposite side.
void CheckUnmatchedGlues(Context& c) {
    // Filled from the whole set before anything is tested, since the partner may come later in the
    // set or be the tile type itself.
    std::vector<std::unordered_set<std::string>> carried(size_t(c.lastSide + 1));
    for (size_t p = 0; p < c.Count(); ++p)
        for (int d = 0; d <= c.lastSide; ++d) carried[size_t(d)].insert(GlueKey(c.Type(p).glues[d]));
    for (size_t p = 0; p < c.Count(); ++p) {
        const QorTileType& t = c.Type(p);
        for (int d = 0; d <= c.lastSide; ++d) {
            const Glue& g = t.glues[d];
            // The key includes the strength, so the same label with another strength on the facing
            // side is no partner.
            if (g.strength <= 0 || carried[size_t(kOppositeDirection[d])].count(GlueKey(g))) continue;
            c.Add(QorLintKind::UnmatchedGlue,
                  Format("Glue '%s' (strength %d) on the %s side of tile type '%s' can never bind: no tile type "
                         "has it on its %s side.",
                         g.label.c_str(), g.strength, SideName(d).c_str(), t.name.c_str(),
                         SideName(kOppositeDirection[d]).c_str()),
                  {{t.name, d, g.label, g.strength}});
        }
    }
}

// A label written with several strengths is several glues that never bind
// each other. Sides without a label are no glue to speak of.
void CheckMixedStrengths(Context& c) {
    // For each label, its uses by strength in rising order. `order` keeps the labels as the set
    // first uses them, where the map alone would sort them by name.
    std::map<std::string, std::map<int32_t, std::vector<QorLintSite>>> uses;
    std::vector<std::string> order;
    for (size_t p = 0; p < c.Count(); ++p)
        for (int d = 0; d <= c.lastSide; ++d) {
            const Glue& g = c.Type(p).glues[d];
            if (g.label.empty()) continue;
            auto& byStrength = uses[g.label];
            // Still empty only at the label's first use, so each label enters `order` once.
            if (byStrength.empty()) order.push_back(g.label);
            byStrength[g.strength].push_back({c.Type(p).name, d, g.label, g.strength});
        }
    for (const std::string& label : order) {
        const auto& byStrength = uses[label];
        if (byStrength.size() < 2) continue;
        std::string examples;
        std::vector<QorLintSite> sites;
        // Each strength shows its first use and a count of the others, as in "1 on the North side
        // of 'A' and 1 more, 2 on the East side of 'B'"; the sites list every use.
        for (const auto& [strength, list] : byStrength) {
            if (!examples.empty()) examples += ", ";
            const QorLintSite& first = list.front();
            examples += Format("%d on the %s side of '%s'", strength, SideName(first.side).c_str(),
                               first.tileType.c_str());
            if (list.size() > 1) examples += Format(" and %zu more", list.size() - 1);
            sites.insert(sites.end(), list.begin(), list.end());
        }
        c.Add(QorLintKind::MixedStrengths,
              Format("Glue label '%s' is used with %zu strengths (%s): glues of different strengths do not bind "
                     "each other.",
                     label.c_str(), byStrength.size(), examples.c_str()),
              std::move(sites));
    }
}

// Tile types with the same glue on every side behave alike in growth.
void CheckDuplicates(Context& c) {
    // The key holds the glues side by side in direction order, so tile types that are equal only
    // after a turn are no duplicates. Names, colours and concentrations are not compared.
    std::map<std::vector<std::string>, std::vector<size_t>> groups;
    std::vector<std::vector<std::string>> order;
    for (size_t p = 0; p < c.Count(); ++p) {
        std::vector<std::string> key;
        for (int d = 0; d <= c.lastSide; ++d) key.push_back(GlueKey(c.Type(p).glues[d]));
        auto& group = groups[key];
        if (group.empty()) order.push_back(key);
        group.push_back(p);
    }
    for (const auto& key : order) {
        const auto& group = groups[key];
        if (group.size() < 2) continue;
        std::vector<std::string> names;
        std::vector<QorLintSite> sites;
        for (size_t p : group) {
            names.push_back(c.Type(p).name);
            sites.push_back({c.Type(p).name});
        }
        // The number of names is passed as the limit, so the list is never cut short.
        c.Add(QorLintKind::DuplicateTileTypes,
              Format("Tile types %s are duplicates: they have the same glue on every side.",
                     NameList(names, names.size()).c_str()),
              std::move(sites));
    }
}

// A glue stronger than every temperature of the system attaches a tile on
// its own, which is sometimes meant (a warning).
void CheckStrongGlues(Context& c) {
    // Grouped by strength and label together, so one label with two strong strengths gives two
    // findings, and the first use can speak for the label and strength of its whole group.
    std::map<std::string, std::vector<QorLintSite>> uses;
    std::vector<std::string> order;
    for (size_t p = 0; p < c.Count(); ++p)
        for (int d = 0; d <= c.lastSide; ++d) {
            const Glue& g = c.Type(p).glues[d];
            // A strength equal to the temperature is not reported: at temperature 2 a glue of 2
            // passes and one of 3 does not.
            if (g.strength <= c.highestTemperature) continue;
            auto& list = uses[GlueKey(g)];
            if (list.empty()) order.push_back(GlueKey(g));
            list.push_back({c.Type(p).name, d, g.label, g.strength});
        }
    for (const std::string& key : order) {
        const auto& list = uses[key];
        std::string where;
        // The text names three uses at most, while the finding keeps them all: five uses give
        // three names and " and 2 more".
        for (size_t i = 0; i < list.size() && i < 3; ++i)
            where += Format("%s'%s' %s", i ? ", " : "", list[i].tileType.c_str(), SideName(list[i].side).c_str());
        if (list.size() > 3) where += Format(" and %zu more", list.size() - 3);
        c.Add(QorLintKind::GlueAboveTemperature,
              Format("Glue '%s' has strength %d, above the temperature %d: one such bond attaches a tile alone "
                     "(%s); a warning, since this is sometimes meant.",
                     list.front().glue.c_str(), list.front().strength, c.highestTemperature, where.c_str()),
              list, true);
    }
}

// A seed of several tiles is stable when every way of splitting it in two
// cuts bonds of total strength at least the temperature it is made at.
void CheckSeedStability(Context& c) {
    // Builds a graph with the seed tiles as nodes and their bonds as weighted edges, looks for a
    // cut lighter than the seed temperature, and describes that cut from its smaller side.
    const bool threeD = c.lastSide > West;
    // From a location to the position in `tiles` of the seed tile there.
    std::unordered_map<Location, int, QorLocationHash> index;
    std::vector<QorSeedTile> tiles;
    for (const QorSeedTile& s : c.seeds) {
        auto [it, inserted] = index.emplace(s.at, int(tiles.size()));
        if (inserted)
            tiles.push_back(s);
        else
            tiles[size_t(it->second)] = s;  // a later tile at the same location replaces the earlier one
    }
    // A single tile cannot be split.
    if (tiles.size() < 2) return;
    std::vector<QorWeightedEdge> edges;
    std::vector<int> edgeSides;  // the side of edges[i].a that the bond is on
    // The total strength of the bonds of each tile, which is the weight of the cut that takes this
    // tile alone.
    std::vector<int64_t> held(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QorTileType& t = c.set.TileTypeByName(tiles[i].name);
        for (int d = 0; d <= c.lastSide; ++d) {
            const auto& o = kDirectionOffset[size_t(d)];
            Location n;
            if (!MoveLocation(tiles[i].at, o.dx, o.dy, o.dz, n)) continue;
            auto it = index.find(n);
            if (it == index.end()) continue;
            const Glue& g = t.glues[d];
            const Glue& h = c.set.TileTypeByName(tiles[size_t(it->second)].name).glues[kOppositeDirection[d]];
            // Two neighbours are bound only when the facing glues agree in label and strength and
            // the strength is positive.
            if (g.strength <= 0 || GlueKey(g) != GlueKey(h)) continue;
            held[i] += g.strength;
            // Each bond is met from both of its tiles and becomes an edge only at the one with the
            // lower index, so no weight counts twice. edgeSides grows together with edges, and its
            // side is seen from edge.a.
            if (int(i) < it->second) edges.push_back({int(i), it->second, g.strength}), edgeSides.push_back(d);
        }
    }
    QorCut cut;
    if (tiles.size() <= kLintSeedCutLimit) {
        cut = WeakestCut(int(tiles.size()), edges, c.seedTemperature);
    } else {
        // Too large for every cut: single tiles, then connected pieces.
        c.report.notes.push_back(Format("The seed has %zu tiles, more than the %zu whose every cut is checked: its "
                                        "stability was checked tile by tile and part by part.",
                                        tiles.size(), kLintSeedCutLimit));
        // Stands for "nothing found yet": if neither test below finds a cut, the check after them
        // takes the seed as passed.
        cut.weight = INT64_MAX;
        // Stops at the first tile whose own bonds do not reach the temperature.
        for (size_t i = 0; i < tiles.size() && cut.weight >= c.seedTemperature; ++i)
            if (held[i] < cut.weight) cut = QorCut{held[i], {int(i)}};
        // Needed only when every tile holds on by itself: two separate groups can each be well
        // bound and still share no bond.
        if (cut.weight >= c.seedTemperature) {
            std::vector<int> part(tiles.size(), -1);
            std::vector<std::vector<int>> neighbours(tiles.size());
            for (const auto& e : edges) neighbours[size_t(e.a)].push_back(e.b), neighbours[size_t(e.b)].push_back(e.a);
            // Walks the bonds from tile 0 and gathers all it can reach. If tiles are left over,
            // the gathered ones are one side of a cut that goes through no bond, hence the weight
            // 0.
            std::vector<int> stack{0}, first;
            part[0] = 0;
            while (!stack.empty()) {
                int v = stack.back();
                stack.pop_back();
                first.push_back(v);
                for (int u : neighbours[size_t(v)])
                    if (part[size_t(u)] < 0) part[size_t(u)] = 0, stack.push_back(u);
            }
            if (first.size() < tiles.size()) {
                // The walk gathers tiles in no fixed order; sorted, the front is the lowest index,
                // which the choice of the side below looks at.
                std::sort(first.begin(), first.end());
                cut = QorCut{0, first};
            }
        }
    }
    if (cut.weight >= c.seedTemperature) return;
    // Name the smaller side of the cut; of two equal ones, the side without
    // the first seed tile, which is held to "the rest".
    std::vector<int> side = cut.side;
    // Of 5 tiles, a side of 3 is replaced by the other 2. Of 4 tiles, the side {0, 2} is replaced
    // by {1, 3}. The weight stays the same, since both sides share the cut.
    if (side.size() * 2 > tiles.size() || (side.size() * 2 == tiles.size() && side.front() == 0)) {
        std::vector<char> in(tiles.size());
        for (int v : side) in[size_t(v)] = 1;
        side.clear();
        for (size_t v = 0; v < tiles.size(); ++v)
            if (!in[v]) side.push_back(int(v));
    }
    std::vector<QorLintSite> sites;
    std::string text;
    const size_t shown = std::min<size_t>(side.size(), 4);
    for (size_t i = 0; i < side.size(); ++i) {
        const QorSeedTile& s = tiles[size_t(side[i])];
        // The side -1 marks the tile as a whole. Each tile of the side becomes a site, though the
        // text names only the first four.
        sites.push_back({s.name, -1, std::string(), 0, s.at});
        if (i >= shown) continue;
        if (i) text += (i + 1 == shown && side.size() <= shown) ? " and " : ", ";
        text += "'" + s.name + "' at " + LocationText(s.at, threeD);
    }
    if (side.size() > shown) text += Format(" and %zu more", side.size() - shown);
    // Then the bonds the cut goes through, on the named tiles' sides.
    std::vector<char> named(tiles.size());
    for (int v : side) named[size_t(v)] = 1;
    for (size_t e = 0; e < edges.size(); ++e) {
        const bool a = named[size_t(edges[e].a)], b = named[size_t(edges[e].b)];
        // Both ends on the same side: the cut does not go through this bond.
        if (a == b) continue;
        const int v = a ? edges[e].a : edges[e].b;
        // The stored side is seen from edge.a, so it is turned round when the named tile is
        // edge.b: a bond on the East side of a is on the West side of b.
        const int d = a ? edgeSides[e] : kOppositeDirection[size_t(edgeSides[e])];
        const QorSeedTile& s = tiles[size_t(v)];
        const Glue& g = c.set.TileTypeByName(s.name).glues[size_t(d)];
        sites.push_back({s.name, d, g.label, g.strength, s.at});
    }
    c.Add(QorLintKind::UnstableSeed,
          Format("The seed is not stable at temperature %d: seed tile%s %s %s held to the rest of the seed with "
                 "total strength %lld.",
                 c.seedTemperature, side.size() == 1 ? "" : "s", text.c_str(), side.size() == 1 ? "is" : "are",
                 (long long)cut.weight),
          std::move(sites));
}

}  // namespace

const char* LintKindName(QorLintKind kind) {
    switch (kind) {
        case QorLintKind::NeverAttaches: return "never-attaches";
        case QorLintKind::UnmatchedGlue: return "unmatched-glue";
        case QorLintKind::MixedStrengths: return "mixed-strengths";
        case QorLintKind::DuplicateTileTypes: return "duplicate-tile-types";
        case QorLintKind::GlueAboveTemperature: return "glue-above-temperature";
        case QorLintKind::UnstableSeed: return "unstable-seed";
    }
    // Reached only by a value that is none of the enumerators; each of them returns above.
    return "unknown";
}

std::vector<std::string> QorLintFinding::TileTypes() const {
    std::vector<std::string> names;
    // A finding may hold several sites of one tile type; each name is kept once, in the order of
    // its first site.
    for (const QorLintSite& s : sites)
        if (std::find(names.begin(), names.end(), s.tileType) == names.end()) names.push_back(s.tileType);
    return names;
}

// The order matters up to the checks: temperatures first, then the Context, then its seeds. The
// sorting has to wait until all findings are in.
QorLintReport LintTileSet(const QorTileTypeSet& set, QorDimension dimension, const std::vector<QorSeedTile>& seeds,
                          int32_t temperature, const std::vector<int32_t>& program) {
    QorLintReport report;
    // The given temperature counts along with the program: 2 with a program of 1 and 3 gives 1 and
    // 3, and an empty program leaves both at 2.
    int32_t lowest = temperature, highest = temperature;
    for (int32_t t : program) lowest = std::min(lowest, t), highest = std::max(highest, t);
    report.attachTemperature = lowest;
    report.highestTemperature = highest;
    if (lowest != highest)
        report.notes.push_back(Format("The temperature program runs from %d to %d: attachment was checked at %d, "
                                      "the lowest, and glue strengths compared with %d, the highest.",
                                      lowest, highest, lowest, highest));
    // The values follow the order of the fields in Context. The seeds start empty and are filled
    // below.
    Context c{set, IsThreeD(dimension) ? int(Down) : int(West), lowest, highest, temperature, {}, report};
    for (const QorSeedTile& s : seeds) {
        // The seed checks look tile types up by name without testing the result, so unknown names
        // must not get past this point.
        if (set.IndexOfName(s.name) >= 0)
            c.seeds.push_back(s);
        else
            report.notes.push_back(Format("The seed tile '%s' at %s is no tile type of the set and was left out.",
                                          s.name.c_str(), LocationText(s.at, IsThreeD(dimension)).c_str()));
    }
    CheckAttachability(c);
    CheckUnmatchedGlues(c);
    CheckMixedStrengths(c);
    CheckDuplicates(c);
    CheckStrongGlues(c);
    CheckSeedStability(c);
    // Puts the kinds in the order of their enumeration; being stable, it keeps the findings of one
    // kind in the order their check added them.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const QorLintFinding& a, const QorLintFinding& b) { return a.kind < b.kind; });
    return report;
}

QorLintReport LintSystem(const QorTileSpace& space) {
    return LintTileSet(space.TileSet(), space.Dimension(), space.SeedList(), space.Temperature(),
                       space.TemperatureProgram());
}
