// The locally deterministic certificate and the check that a location's
// attachable tile types are final (see TerminalChecks.h).
#include "TerminalChecks.h"

#include "Direction.h"
#include "SearchAssembly.h"
#include "TileTypeSet.h"

#include <algorithm>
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
