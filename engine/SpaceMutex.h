// The mutex that guards the tile space between the simulation thread and the
// views, which take it to paint. It counts, per thread, the space mutexes the
// thread holds, so that the program can check that it never waits for the
// user (a modal box, whose event loop paints) while a paint would wait for it.
#pragma once
#include <mutex>

class QorSpaceMutex {
public:
    QorSpaceMutex() = default;
    QorSpaceMutex(const QorSpaceMutex&) = delete;
    QorSpaceMutex& operator=(const QorSpaceMutex&) = delete;

    // The standard lockable operations (std::lock_guard, std::unique_lock).
    void lock();
    bool try_lock();
    void unlock();

    // True while the calling thread holds a space mutex (any of them).
    static bool HeldByThisThread();

private:
    std::mutex mutex_;
};
