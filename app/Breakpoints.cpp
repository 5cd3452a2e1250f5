/*
 * Converts breakpoint conditions to and from dialog text and decides after a step whether a run
 * should stop. The records are the source; Rebuild sorts the active ones by kind into four lists,
 * and Check reads just those lists, so edited records take effect once SetRecords has run Rebuild.
 * One mutex covers records and lists, and every accessor returns a copy made under it.
 */
#include "Breakpoints.h"

#include "CellChange.h"
#include "TextUtil.h"
#include "TileSpace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string ConditionText(const Breakpoint& breakpoint, bool threeDimensional) {
    switch (breakpoint.kind) {
    case BreakpointStep:
        if (breakpoint.step == -1) return std::string();
        return Format("%d%s", breakpoint.step, breakpoint.multiple ? "*" : "");
    case BreakpointLocation:
        return LocationText(breakpoint.location, threeDimensional);
    case BreakpointTileType:
        return breakpoint.tileTypeName;
    default:
        return std::string();
    }
}

bool ParseBreakpointInteger(const std::string& text, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long parsed = std::strtol(begin, &end, 10);
    if (end == begin || end != begin + text.size()) return false;  // no digits, or something after them
    // Both tests are needed: where long is 64 bits, 3000000000 parses without ERANGE and only the
    // INT_MAX comparison rejects it; where long is 32 bits, only ERANGE does.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = int(parsed);
    return true;
}

Location ParseBreakpointLocation(const std::string& text) {
    std::string rest = text;
    // Text before the first '(' and after the last ')' is dropped, and either may be missing:
    // "(3,4)" and "3,4)" both leave "3,4".
    if (size_t open = rest.find('('); open != std::string::npos) rest = rest.substr(open + 1);
    if (size_t close = rest.rfind(')'); close != std::string::npos) rest = rest.substr(0, close);

    std::vector<std::string> tokens;
    std::string token;
    for (char c : rest) {
        if (c == ' ' || c == ',') {
            // Empty tokens are skipped, so runs of separators count as one: "3,,5" gives x 3 and y
            // 5, not a gap for y.
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);

    Location location;  // all unset
    int value = 0;
    if (tokens.size() < 1 || !ParseBreakpointInteger(tokens[0], value)) return location;
    location.x = value;
    if (tokens.size() < 2 || !ParseBreakpointInteger(tokens[1], value)) return location;
    location.y = value;
    // A missing third token means z 0, but one that is not an integer leaves z unset, so "3 4 q"
    // stays incomplete.
    if (tokens.size() < 3)
        location.z = 0;
    else if (ParseBreakpointInteger(tokens[2], value))
        location.z = value;
    return location;
}

std::vector<Breakpoint> BreakpointStore::Records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

void BreakpointStore::SetRecords(std::vector<Breakpoint> records) {
    {
        // The lock must end before Rebuild, which takes the same non-recursive mutex. A Check in
        // between still sees the old lists whole.
        std::lock_guard<std::mutex> lock(mutex_);
        records_ = std::move(records);
    }
    Rebuild();
}

void BreakpointStore::Rebuild() {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.clear();
    multiples_.clear();
    locations_.clear();
    tileTypes_.clear();
    for (const Breakpoint& record : records_) {
        if (!record.active) continue;
        switch (record.kind) {
        case BreakpointStep:
            (record.multiple ? multiples_ : steps_).push_back(record.step);
            break;
        case BreakpointLocation:
            locations_.push_back(record.location);
            break;
        case BreakpointTileType:
            tileTypes_.push_back(record.tileTypeName);
            break;
        default:
            break;
        }
    }
    // Taken from the lists, not the active flags, so an active record of no known kind does not
    // count. It is atomic because AnyActive reads it without the mutex.
    anyActive_ = !(steps_.empty() && multiples_.empty() && locations_.empty() && tileTypes_.empty());
}

std::vector<int> BreakpointStore::StepList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
}

std::vector<int> BreakpointStore::MultipleList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return multiples_;
}

std::vector<Location> BreakpointStore::LocationList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return locations_;
}

std::vector<std::string> BreakpointStore::TileTypeList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tileTypes_;
}

std::string BreakpointStore::Check(const QorTileSpace& space, unsigned step, bool threeDimensional) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string message;
    // Widened so that comparison and remainder stay signed; against an unsigned count, a step of
    // -1 would convert to the largest unsigned value.
    const long long count = step;

    for (int at : steps_) {
        if (at == count) {
            message = Format("Stopping simulation:  Hit breakpoint at step %d\n", at);
            break;
        }
    }
    // A multiple of 0 would divide by zero; it divides no step count, so it never hits.
    for (int every : multiples_) {
        // At count 10, 5 leaves 0 and hits while 4 leaves 2; count 0 hits for every nonzero value.
        if (every != 0 && count % every == 0) {
            message = Format("Stopping simulation:  Hit breakpoint at a multiple of step %d\n", every);
            break;
        }
    }
    if (locations_.empty() && tileTypes_.empty()) return message;

    const size_t placed = space.GroupCount(step, TileGroup);
    const QorTileTypeSet& tileSet = space.TileSet();
    for (const Location& location : locations_) {
        for (size_t i = 0; i < placed; ++i) {
            const std::optional<QorCellChange> tile = space.GroupChangeAt(step, i, TileGroup);
            if (!tile || tile->At() != location) continue;
            message = Format("Stopping simulation:  Hit breakpoint with tile at location %s (tile type is '%s')\n",
                             LocationText(location, threeDimensional).c_str(),
                             tileSet.TileTypeAt(size_t(tile->newValue)).name.c_str());
            // Leaves only the tile loop; later locations are still tried and may replace the
            // message.
            break;
        }
    }
    for (const std::string& name : tileTypes_) {
        for (size_t i = 0; i < placed; ++i) {
            const std::optional<QorCellChange> tile = space.GroupChangeAt(step, i, TileGroup);
            if (!tile || tileSet.TileTypeAt(size_t(tile->newValue)).name != name) continue;
            message = Format("Stopping simulation:  Hit breakpoint with tile type '%s' (in location %s)\n",
                             name.c_str(), LocationText(tile->At(), threeDimensional).c_str());
            break;
        }
    }
    return message;
}
