// Every terminal assembly of a tile assembly system whose producible
// assemblies are finite, found exactly by a search over producible
// assemblies (TerminalSearch.cpp tells how and why it is sound), bounded by
// a number of states, a memory budget and a caller's cancel flag. What the
// search found is kept with the pairs' first differences, so that a front
// end can print, save or draw each assembly.
#pragma once
#include "Location.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QorTileSpace;

// A tile of an assembly: its location and its tile type's position in the set.
struct QorSearchTile {
    Location at;
    int32_t type = -1;
    friend bool operator==(const QorSearchTile&, const QorSearchTile&) = default;
};

// One terminal assembly: every tile, the start assembly's included, in
// location order (z, then y, then x), and its hash (the hash Qor_grow
// prints for a run that ended in it).
struct QorFoundAssembly {
    uint64_t hash = 0;
    std::vector<QorSearchTile> tiles;
};

// Where two terminal assemblies differ first, in the order of growth (see
// QorTerminalResult::differences): the tile types there, -1 for no tile.
struct QorAssemblyDifference {
    size_t first = 0, second = 0;  // indexes into the assemblies
    Location at;
    int32_t firstType = -1, secondType = -1;
};

// What stopped a search before it was complete.
enum class QorSearchStop { None, MaxStates, MemoryBudget, MemoryExhausted, Cancelled };
// "max states", "memory budget", "memory exhausted", "cancelled" (empty for None).
const char* SearchStopName(QorSearchStop stop);

struct QorTerminalLimits {
    std::optional<uint64_t> maxStates;    // at most this many assemblies visited (none: no bound)
    uint64_t maxMemory = 0;               // stop when the process holds this many bytes (0: no budget)
    const std::atomic<bool>* cancel = nullptr;  // stop as soon as it reads true
    // Called every `progressEvery` states with the states visited so far, on
    // the searching thread.
    std::function<void(uint64_t states)> progress;
    uint64_t progressEvery = 4096;
};

struct QorTerminalResult {
    // Set when the system cannot be searched (a temperature program); nothing
    // was searched then.
    std::string refusal;
    // True when the search ran to its end: `assemblies` are all the terminal
    // assemblies there are. False when a bound stopped it: they are the ones
    // found so far, and there may be more.
    bool complete = false;
    QorSearchStop stop = QorSearchStop::None;
    uint64_t states = 0;  // assemblies visited
    std::vector<QorFoundAssembly> assemblies;
    // For each pair of assemblies (each one against the first when there are
    // more than kAllPairsUpTo), the first location where they differ in the
    // order of growth: locations by their distance from the start assembly
    // through the locations that some found assembly holds, then in
    // location order.
    std::vector<QorAssemblyDifference> differences;
    static constexpr size_t kAllPairsUpTo = 100;
};

// Searches from the space's assembly (its seed, or whatever it holds) at its
// temperature, in its dimension; the space is only read. Runs on the
// calling thread.
QorTerminalResult FindTerminalAssemblies(const QorTileSpace& space, const QorTerminalLimits& limits = {});

// A new space with the system's tile set, temperature and dimension that
// holds the assembly as its seed: for writing it as a .tdp file or drawing it.
std::unique_ptr<QorTileSpace> TerminalAssemblySpace(const QorTileSpace& system, const QorFoundAssembly& assembly);
