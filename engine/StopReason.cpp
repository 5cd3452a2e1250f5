/*
 * Maps each stop reason to a string literal, so callers may keep the pointer and must not free it.
 */
#include "StopReason.h"

const char* StopReasonName(QorStopReason reason) {
    switch (reason) {
        case QorStopReason::None: return "none";
        case QorStopReason::FrontierEmpty: return "frontier empty";
        case QorStopReason::NoTileFits: return "no tile fits";
        case QorStopReason::FrontierLimit: return "frontier limit";
        case QorStopReason::CoordinateLimit: return "coordinate limit";
        case QorStopReason::MemoryExhausted: return "memory exhausted";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}
