// The locally deterministic certificate and the check that a location's
// attachable tile types are final (see TerminalChecks.h).
#include "TerminalChecks.h"

#include "Direction.h"
#include "SearchAssembly.h"
#include "TileTypeSet.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <unordered_map>

bool LocallyDeterministicFrom(QorSearchAssembly& a, size_t from) {
    const std::vector<QorSearchTile>& placed = a.Attachments();
    std::unordered_map<Location, size_t, QorLocationHash> order;
    order.reserve(placed.size() - from);
    for (size_t i = from; i < placed.size(); ++i) order[placed[i].at] = i;
    // Output sides: those through which a later tile bound to this one.
    std::unordered_map<Location, unsigned, QorLocationHash> outputs;
    for (size_t i = from; i < placed.size(); ++i) {
        const QorSearchTile& tile = placed[i];
        int64_t input = 0;
        for (int d = 0; d < a.Sides(); ++d) {
            const Offset3& o = kDirectionOffset[size_t(d)];
            Location n;
            if (!MoveLocation(tile.at, o.dx, o.dy, o.dz, n)) continue;
            const int32_t v = a.At(n);
            if (v < 0) continue;
            auto it = order.find(n);
            if (it != order.end() && it->second > i) continue;  // came later
            const int32_t c = a.Contribution(tile.type, d, v);
            if (c <= 0) continue;
            input += c;
            outputs[n] |= 1u << kOppositeDirection[size_t(d)];
        }
        if (input != a.Temperature()) return false;
    }
    for (size_t i = from; i < placed.size(); ++i) {
        auto it = outputs.find(placed[i].at);
        const std::vector<int32_t>* fits = a.Fits(placed[i].at, it == outputs.end() ? 0u : it->second);
        if (fits && (fits->size() > 1 || (*fits)[0] != placed[i].type)) return false;
    }
    return true;
}

namespace {

// What may ever sit at empty locations near the location under check, while
// it (and the locations on the way out to them) stay empty.
class Outlook {
public:
    Outlook(QorSearchAssembly& a) : a_(a) {}

    // The greatest strength that a tile that may ever sit at the empty
    // location q could turn towards side e's neighbour with glue id g (0 if
    // none), with the locations in `empty` kept empty; beyond `depth`
    // locations out, every tile type with that glue counts.
    int32_t Offer(const Location& q, int e, int32_t g, std::vector<Location>& empty, int depth) {
        const std::vector<int32_t>* carriers = a_.TileSet().SidePositions(e, g);
        if (!carriers) return 0;
        int32_t best = 0;
        for (int32_t u : *carriers) {
            const int32_t s = a_.Strength(u, e);
            if (s <= best) continue;
            if (depth == 0 || Possible(u, q, empty, depth - 1)) best = s;
        }
        return best;
    }

    // True when type u may ever attach at the empty location q.
    bool Possible(int32_t u, const Location& q, std::vector<Location>& empty, int depth) {
        empty.push_back(q);
        int64_t sum = 0;
        for (int f = 0; f < a_.Sides() && sum < a_.Temperature(); ++f) {
            const Offset3& o = kDirectionOffset[size_t(f)];
            Location r;
            if (!MoveLocation(q, o.dx, o.dy, o.dz, r)) continue;
            if (std::find(empty.begin(), empty.end(), r) != empty.end()) continue;
            const int32_t v = a_.At(r);
            if (v >= 0)
                sum += a_.Contribution(u, f, v);
            else
                sum += Offer(r, kOppositeDirection[size_t(f)], a_.GlueId(u, f), empty, depth);
        }
        empty.pop_back();
        return sum >= a_.Temperature();
    }

private:
    QorSearchAssembly& a_;
};

}  // namespace

bool AttachableSetIsFinal(QorSearchAssembly& a, const Location& l, const std::vector<int32_t>& enabled, int depth) {
    Outlook outlook(a);
    std::vector<Location> empty{l};
    // The offers of each empty neighbour by glue id, worked out once.
    std::map<std::pair<int, int32_t>, int32_t> offers;
    int32_t neighbour[6];
    Location at[6];
    for (int d = 0; d < a.Sides(); ++d) {
        const Offset3& o = kDirectionOffset[size_t(d)];
        neighbour[d] = -2;  // beyond the coordinate range: nothing ever sits there
        if (MoveLocation(l, o.dx, o.dy, o.dz, at[d])) neighbour[d] = a.At(at[d]);
    }
    for (int32_t t = 0; t < int32_t(a.TypeCount()); ++t) {
        if (std::binary_search(enabled.begin(), enabled.end(), t)) continue;
        int64_t sum = 0;
        for (int d = 0; d < a.Sides() && sum < a.Temperature(); ++d) {
            if (neighbour[d] >= 0) {
                sum += a.Contribution(t, d, neighbour[d]);
            } else if (neighbour[d] == -1) {
                const int32_t g = a.GlueId(t, d);
                auto [it, fresh] = offers.try_emplace({d, g}, 0);
                if (fresh) it->second = outlook.Offer(at[d], kOppositeDirection[size_t(d)], g, empty, depth);
                sum += it->second;
            }
        }
        if (sum >= a.Temperature()) return false;
    }
    return true;
}

namespace {

// What may sit at one empty location, and the glues those tiles offer on
// each side (the greatest strength for each glue id).
struct Possible {
    std::vector<char> types;
    std::array<std::vector<std::pair<int32_t, int32_t>>, 6> offers;
};

int32_t OfferOf(const Possible& p, int side, int32_t glueId) {
    for (const auto& [id, strength] : p.offers[size_t(side)])
        if (id == glueId) return strength;
    return 0;
}

}  // namespace

bool AttachableSetIsFinalByClosure(QorSearchAssembly& a, const Location& l, const std::vector<int32_t>& enabled,
                                   size_t maxLocations) {
    const int32_t typeCount = int32_t(a.TypeCount());
    std::unordered_map<Location, Possible, QorLocationHash> possible;
    std::deque<Location> work;
    auto neighbour = [&](const Location& q, int d, Location& n) {
        const Offset3& o = kDirectionOffset[size_t(d)];
        return MoveLocation(q, o.dx, o.dy, o.dz, n) && !(n == l) && a.At(n) < 0;
    };
    a.ForEachTile([&](const Location& at, int32_t) {
        for (int d = 0; d < a.Sides(); ++d) {
            Location n;
            if (neighbour(at, d, n) && possible.try_emplace(n).second) work.push_back(n);
        }
    });
    // The strength type u gets at q from the tiles and from what may sit at
    // the empty neighbours (l counts as empty for good).
    auto strengthAt = [&](int32_t u, const Location& q) {
        int64_t sum = 0;
        for (int f = 0; f < a.Sides(); ++f) {
            const Offset3& o = kDirectionOffset[size_t(f)];
            Location r;
            if (!MoveLocation(q, o.dx, o.dy, o.dz, r) || r == l) continue;
            const int32_t v = a.At(r);
            if (v >= 0) {
                sum += a.Contribution(u, f, v);
            } else if (auto it = possible.find(r); it != possible.end()) {
                sum += OfferOf(it->second, kOppositeDirection[size_t(f)], a.GlueId(u, f));
            }
        }
        return sum;
    };
    while (!work.empty()) {
        if (possible.size() > maxLocations) return false;
        const Location q = work.front();
        work.pop_front();
        Possible& p = possible[q];
        if (p.types.empty()) p.types.assign(size_t(typeCount), 0);
        bool grew = false;
        for (int32_t u = 0; u < typeCount; ++u)
            if (!p.types[size_t(u)] && strengthAt(u, q) >= a.Temperature()) p.types[size_t(u)] = grew = true;
        if (!grew) continue;
        for (int e = 0; e < a.Sides(); ++e) {
            std::vector<std::pair<int32_t, int32_t>>& offers = p.offers[size_t(e)];
            offers.clear();
            for (int32_t u = 0; u < typeCount; ++u) {
                const int32_t strength = a.Strength(u, e);
                if (!p.types[size_t(u)] || strength <= 0) continue;
                auto it = std::find_if(offers.begin(), offers.end(),
                                       [&](const auto& o) { return o.first == a.GlueId(u, e); });
                if (it == offers.end())
                    offers.emplace_back(a.GlueId(u, e), strength);
                else
                    it->second = std::max(it->second, strength);
            }
        }
        for (int d = 0; d < a.Sides(); ++d) {
            Location n;
            if (neighbour(q, d, n)) {
                possible.try_emplace(n);
                work.push_back(n);
            }
        }
    }
    for (int32_t t = 0; t < typeCount; ++t)
        if (!std::binary_search(enabled.begin(), enabled.end(), t) && strengthAt(t, l) >= a.Temperature())
            return false;
    return true;
}
