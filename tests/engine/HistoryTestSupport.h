// Helpers of the history tests: a change as a comparable tuple, a change
// built from its fields, and a record's changes (all, or one group) in order.
#pragma once
#include "StepHistory.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace qor_history_test {

using Fields = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

inline Fields F(const QorCellChange& c) { return {c.x, c.y, c.z, c.oldValue, c.newValue}; }
inline QorCellChange C(int32_t x, int32_t y, int32_t oldValue, int32_t newValue, int32_t z = 0) {
    return QorCellChange{x, y, z, oldValue, newValue};
}

// Every change of a record in list order.
inline std::vector<Fields> Changes(const QorStepHistory& history, uint32_t step) {
    std::vector<Fields> all;
    for (size_t i = 0; i < history.ChangeCount(step); ++i) all.push_back(F(*history.ChangeAt(step, i)));
    return all;
}
inline std::vector<Fields> Group(const QorStepHistory& history, uint32_t step, int group) {
    std::vector<Fields> changes;
    for (size_t i = 0; i < history.GroupCount(step, group); ++i)
        changes.push_back(F(*history.GroupChangeAt(step, i, group)));
    return changes;
}

}  // namespace qor_history_test
