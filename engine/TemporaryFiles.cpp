/*
 * Keeps a fixed table of paths that a signal handler unlinks before it passes the signal on.
 * Registration fills a slot under the mutex and then sets its flag, which is what the handler
 * reads, as it cannot take the lock. The first registration installs the handlers and the last
 * release puts the earlier ones back, so the count and the table have to change together.
 */
#include "TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' flags");

constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

struct Slot {
    std::atomic<int> used{0};
    // Written only while used is 0; the release store that follows pairs with the handler's
    // acquire load, so the handler never reads a half-copied path.
    char path[kPathBytes];
};

Slot gSlots[kSlots];
std::mutex gMutex;  // guards registration, the count and the installed handlers
int gRegistered = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount] = {};

void RemoveAndRaise(int signal) {
    // unlink and sigaction may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    for (Slot& slot : gSlots)
        if (slot.used.load(std::memory_order_acquire)) unlink(slot.path);
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal) sigaction(signal, &gPrevious[i], nullptr);
    // Delivered when this handler returns (the signal is blocked meanwhile),
    // to the previous handler or the default action.
    raise(signal);
    errno = savedErrno;
}

void Install() {
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        // A process that ignores the signal goes on after it; its files stay.
        if (current.sa_handler == SIG_IGN && !(current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction ours {};
        ours.sa_handler = RemoveAndRaise;
        sigemptyset(&ours.sa_mask);
        // Blocks all three signals while the handler runs, so a SIGTERM cannot interrupt the
        // clean-up begun by a SIGINT.
        for (int s : kSignals) sigaddset(&ours.sa_mask, s);
        ours.sa_flags = SA_RESTART;
        // Stays false for a signal that was skipped or failed to install, so Uninstall leaves its
        // handler alone.
        gInstalled[i] = sigaction(kSignals[i], &ours, &gPrevious[i]) == 0;
    }
}

void Uninstall() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
        gInstalled[i] = false;
    }
}

}  // namespace

int RegisterTemporaryFile(const std::string& path) {
    // The terminator needs a byte too: 4095 characters fit, 4096 do not.
    if (path.size() >= kPathBytes) return -1;
    std::lock_guard<std::mutex> lock(gMutex);
    for (int i = 0; i < kSlots; ++i) {
        if (gSlots[i].used.load(std::memory_order_relaxed)) continue;
        std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
        gSlots[i].used.store(1, std::memory_order_release);
        if (gRegistered++ == 0) Install();
        return i;
    }
    return -1;
}

void ReleaseTemporaryFile(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    std::lock_guard<std::mutex> lock(gMutex);
    // A repeated release stops here and does not lower the count a second time, provided the slot
    // has not been handed out again.
    if (!gSlots[slot].used.load(std::memory_order_relaxed)) return;
    gSlots[slot].used.store(0, std::memory_order_release);
    if (--gRegistered == 0) Uninstall();
}

QorSignalBlock::QorSignalBlock() {
    sigset_t block;
    sigemptyset(&block);
    for (int s : kSignals) sigaddset(&block, s);
    // Saving the whole mask lets blocks nest: an inner one restores a mask in which the signals
    // are still blocked.
    pthread_sigmask(SIG_BLOCK, &block, &previous_);
}

QorSignalBlock::~QorSignalBlock() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
