// The weakest cut of a weighted graph (Stoer and Wagner, 1997): the least
// total weight of edges whose removal splits the nodes in two. The linter
// uses it to tell whether a seed assembly holds together at the temperature:
// nodes are seed tiles, edges the bonds between neighbouring seed tiles.
#pragma once
#include <cstdint>
#include <vector>

struct QorWeightedEdge {
    int a = 0;
    int b = 0;
    int64_t weight = 0;  // positive
};

struct QorCut {
    int64_t weight = 0;
    std::vector<int> side;  // the nodes on one side of the cut, ascending
};

// The weakest cut of a graph of nodeCount >= 2 nodes; the search stops at
// the first cut lighter than stopBelow, which is then returned. A graph of
// several pieces has a cut of weight 0 (one piece on its side).
QorCut WeakestCut(int nodeCount, const std::vector<QorWeightedEdge>& edges, int64_t stopBelow);
