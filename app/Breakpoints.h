// Breakpoints: conditions that stop a running simulation after a forward step
// (a step count, a multiple of a step count, a tile at a location, a tile of a
// tile type), the text forms in which a condition is shown and entered, and the
// store that the Manage Breakpoints dialog edits and the simulation thread
// reads. Standard C++ and the engine only, so that it works without a display.
#pragma once
#include "Location.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class QorTileSpace;

enum QorBreakpointKind : int {
    BreakpointNone = -1,
    BreakpointStep = 0,
    BreakpointLocation = 1,
    BreakpointTileType = 2,
};

struct Breakpoint {
    int kind = BreakpointNone;  // a QorBreakpointKind
    bool active = false;        // only active breakpoints are checked
    bool multiple = false;      // step kind: hit at every multiple of the step
    int step = -1;              // step kind; -1 while unset
    Location location;          // location kind; all coordinates unset until entered
    std::string tileTypeName;   // tile type kind
};

// The condition as shown in (and entered into) the dialog: "%d" or "%d*" for a
// step ("" while unset), the location text in the current dimension mode (""
// while a coordinate is unset), or the tile type name.
std::string ConditionText(const Breakpoint& breakpoint, bool threeDimensional);

// A decimal integer: leading white space, an optional sign and digits, nothing
// after them, within the range of int. False (value untouched) otherwise.
bool ParseBreakpointInteger(const std::string& text, int& value);

// A location typed by the user: "(3,4)", "3 4", "( 3 , 4 , 5 )". Two numbers
// give z 0. A coordinate stays unset when the text does not supply it; tokens
// after the third are ignored.
Location ParseBreakpointLocation(const std::string& text);

// The breakpoints of one process. The records are edited on the GUI thread; the
// four lists derived from the active records are what the simulation thread
// checks, and a lock keeps a check from seeing them half rebuilt.
class BreakpointStore {
public:
    // The records, in the order in which the dialog lists them, active or not.
    std::vector<Breakpoint> Records() const;
    // Replaces every record and rebuilds the lists.
    void SetRecords(std::vector<Breakpoint> records);
    // Derives the four lists from the active records, in record order.
    void Rebuild();

    // Copies of the derived lists.
    std::vector<int> StepList() const;
    std::vector<int> MultipleList() const;
    std::vector<Location> LocationList() const;
    std::vector<std::string> TileTypeList() const;

    // The stop message of the breakpoints that the forward step `step` hits,
    // or "" when none does. The checks run in the order step, multiple of
    // step, location, tile type, and each hit replaces the message, so the last
    // hit in that order is reported. Locations and tile types are compared with
    // the tiles that step placed.
    std::string Check(const QorTileSpace& space, unsigned step, bool threeDimensional) const;
    // Whether any breakpoint is active: a run checks after every step, and
    // with none it need not take a lock for it.
    bool AnyActive() const { return anyActive_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;  // guards everything below
    std::vector<Breakpoint> records_;
    std::vector<int> steps_;
    std::vector<int> multiples_;
    std::vector<Location> locations_;
    std::vector<std::string> tileTypes_;
    std::atomic<bool> anyActive_{false};
};
