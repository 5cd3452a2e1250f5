// The temporary files of saves in progress, removed when SIGINT, SIGTERM or
// SIGHUP ends the process, so that an interrupted save leaves no partial file
// behind.
//
// Design: the paths live in a fixed table of slots, each with an atomic
// "in use" flag, so that the signal handler reads them without a lock or an
// allocation. The handler is installed only while at least one path is
// registered, and only for a signal the process does not ignore; it unlinks
// every registered path, puts the previous handler back and raises the signal
// again, so that the previous handler (or the default action) runs as it
// would have. Registration and release are serialised by a mutex.
#pragma once
#include <string>

#include <signal.h>

// Registers a temporary file; the returned slot releases it (-1 when every
// slot is taken, and then the file is not removed on a signal).
int RegisterTemporaryFile(const std::string& path);
// Forgets the file of the slot (a no-op for -1).
void ReleaseTemporaryFile(int slot);

// Blocks SIGINT, SIGTERM and SIGHUP in this thread for its lifetime, so that a
// file is created and registered as one step.
class QorSignalBlock {
public:
    QorSignalBlock();
    ~QorSignalBlock();
    QorSignalBlock(const QorSignalBlock&) = delete;
    QorSignalBlock& operator=(const QorSignalBlock&) = delete;

private:
    sigset_t previous_;  // the thread's signal mask before
};
