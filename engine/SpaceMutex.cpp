#include "SpaceMutex.h"

namespace {
// How many space mutexes the thread holds (a test may have more than one
// space, each with its own mutex).
thread_local int t_held = 0;
}  // namespace

void QorSpaceMutex::lock() {
    mutex_.lock();
    ++t_held;
}

bool QorSpaceMutex::try_lock() {
    if (!mutex_.try_lock()) return false;
    ++t_held;
    return true;
}

void QorSpaceMutex::unlock() {
    --t_held;
    mutex_.unlock();
}

bool QorSpaceMutex::HeldByThisThread() { return t_held > 0; }
