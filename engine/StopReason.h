// Why the tile space's last forward step (AdvanceOneStep) made no step: the
// assembly is terminal, or a limit of the engine stopped the growth. The
// tile space keeps the reason of its last AdvanceOneStep; the window and the
// headless tool ask for it to tell a finished run from a stopped one.
#pragma once

enum class QorStopReason {
    None,             // the last AdvanceOneStep made a step (or none was asked for yet)
    FrontierEmpty,    // no frontier location is left: the assembly is terminal
    NoTileFits,       // no tile type fits any frontier location: terminal too
    FrontierLimit,    // the frontier reached 32767 locations, more than a step may handle
    CoordinateLimit,  // a tile binds a location whose coordinates lie beyond the 32-bit range
    MemoryExhausted,  // memory ran out during the step, which was taken back
};

// True for the reasons that are limits of the engine rather than the end of
// growth: FrontierLimit, CoordinateLimit and MemoryExhausted.
constexpr bool IsGrowthLimit(QorStopReason reason) {
    return reason == QorStopReason::FrontierLimit || reason == QorStopReason::CoordinateLimit ||
           reason == QorStopReason::MemoryExhausted;
}

// A short name of the limit or the end, for messages and summaries:
// "frontier limit", "coordinate limit", "memory exhausted", "frontier empty",
// "no tile fits", or "none".
const char* StopReasonName(QorStopReason reason);
