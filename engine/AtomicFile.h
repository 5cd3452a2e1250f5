// Writing a file safely: the data goes to a temporary file beside the target,
// which replaces the target only on Commit, after the data and then the folder
// have reached the disk. Destroying an uncommitted file removes the
// temporary, so a failed or cancelled save never damages an existing file,
// and SIGINT, SIGTERM or SIGHUP while the temporary exists remove it too.
// A target that must not be replaced (not a regular file, not writable; see
// WriteTargetProblem) is refused before anything is created. Temporary files
// of the same target that a killed save left behind (no save holds them
// locked, and they have not changed for a minute) are removed when the next
// save of that target begins, where the folder's file system can lock files.
#pragma once
#include <cstdio>
#include <string>

class QorAtomicFile {
public:
    explicit QorAtomicFile(const std::string& targetPath);
    ~QorAtomicFile();
    QorAtomicFile(const QorAtomicFile&) = delete;
    QorAtomicFile& operator=(const QorAtomicFile&) = delete;

    // False when the target was refused or the temporary file could not be
    // created (e.g. missing folder); Problem() then says why.
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Problem() const { return problem_; }
    std::FILE* Handle() { return file_; }
    bool Write(const std::string& data);
    // Flushes and syncs the file, renames it over the target and syncs the
    // folder; false on any error (the target is then untouched, unless only
    // the folder's sync failed after the rename).
    bool Commit();
    // Drops the temporary file without touching the target.
    void Discard();

private:
    std::string target_;
    std::string tempPath_;
    std::string problem_;
    std::FILE* file_ = nullptr;
    int cleanupSlot_ = -1;
    bool failed_ = false;
};
