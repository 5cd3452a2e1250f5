/*
 * Finds the lightest cut by repeated phases over a shrinking graph. Each phase orders the active
 * nodes by their bond to those already taken, weighs the last one against the rest, then merges it
 * into the node before it. The best candidate is kept across phases, along with the original nodes
 * on its side.
 */
#include "WeakestCut.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>

QorCut WeakestCut(int nodeCount, const std::vector<QorWeightedEdge>& edges, int64_t stopBelow) {
    QorCut best;
    best.weight = std::numeric_limits<int64_t>::max();
    // With fewer than two nodes there is no cut, so the weight stays at its maximum and the side
    // is empty.
    if (nodeCount < 2) return best;
    std::vector<std::unordered_map<int, int64_t>> adjacent(static_cast<size_t>(nodeCount));
    for (const QorWeightedEdge& e : edges) {
        // An edge from a node to itself crosses no cut. Parallel edges add up below. Node numbers
        // must lie from 0 to nodeCount - 1, as they are used as indexes directly.
        if (e.a == e.b || e.weight <= 0) continue;
        adjacent[size_t(e.a)][e.b] += e.weight;
        adjacent[size_t(e.b)][e.a] += e.weight;
    }
    // The original nodes each merged node stands for.
    std::vector<std::vector<int>> members(static_cast<size_t>(nodeCount));
    for (int v = 0; v < nodeCount; ++v) members[size_t(v)] = {v};
    std::vector<int> active(static_cast<size_t>(nodeCount));
    for (int v = 0; v < nodeCount; ++v) active[size_t(v)] = v;
    std::vector<int64_t> weightToA(static_cast<size_t>(nodeCount));
    std::vector<char> inA(static_cast<size_t>(nodeCount));

    // Each phase adds the node most tightly bound to the set A until all are
    // in; the cut between the last node and the rest is a candidate, and the
    // last two nodes are merged.
    while (active.size() > 1) {
        for (int v : active) weightToA[size_t(v)] = 0, inA[size_t(v)] = 0;
        std::priority_queue<std::pair<int64_t, int>> queue;
        // Each node starts in the queue with weight 0, so one with no bond to the set is still
        // reached, and a graph in pieces yields a cut of 0.
        for (int v : active) queue.push({0, v});
        int previous = -1, last = -1;
        for (size_t added = 0; added < active.size(); ++added) {
            int v = -1;
            while (!queue.empty()) {
                auto [w, u] = queue.top();
                queue.pop();
                // A node is queued again whenever its weight grows; entries with an older weight,
                // or for a node already taken, are skipped here.
                if (!inA[size_t(u)] && w == weightToA[size_t(u)]) {
                    v = u;
                    break;
                }
            }
            inA[size_t(v)] = 1;
            previous = last;
            last = v;
            for (const auto& [u, w] : adjacent[size_t(v)]) {
                if (inA[size_t(u)]) continue;
                weightToA[size_t(u)] += w;
                queue.push({weightToA[size_t(u)], u});
            }
        }
        // The last node's weight is now the sum of its bonds to all other active nodes. For edges
        // 0-1 of 3, 1-2 of 1 and 0-2 of 1, the first phase takes 2, 1, 0 and finds 4. Node 0 then
        // merges into 1, and the second phase finds 2 with nodes 0 and 1 on the side.
        if (weightToA[size_t(last)] < best.weight) {
            best.weight = weightToA[size_t(last)];
            best.side = members[size_t(last)];
            if (best.weight < stopBelow) break;
        }
        // Merge the last node into the one before it.
        for (const auto& [u, w] : adjacent[size_t(last)]) {
            // The bond between the two merged nodes becomes internal and is dropped. With no
            // self-edges, u is never last, so the map being walked is not changed.
            if (u == previous) continue;
            adjacent[size_t(previous)][u] += w;
            adjacent[size_t(u)][previous] += w;
            adjacent[size_t(u)].erase(last);
        }
        adjacent[size_t(previous)].erase(last);
        adjacent[size_t(last)].clear();
        members[size_t(previous)].insert(members[size_t(previous)].end(), members[size_t(last)].begin(),
                                         members[size_t(last)].end());
        active.erase(std::find(active.begin(), active.end(), last));
    }
    std::sort(best.side.begin(), best.side.end());
    return best;
}
