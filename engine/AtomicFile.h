// Writing a file safely: the data goes to a temporary file beside the target,
// which replaces the target only on Commit. Destroying an uncommitted file
// removes the temporary, so a failed or cancelled save never damages an
// existing file.
#pragma once
#include <cstdio>
#include <string>

class QorAtomicFile {
public:
    explicit QorAtomicFile(const std::string& targetPath);
    ~QorAtomicFile();
    QorAtomicFile(const QorAtomicFile&) = delete;
    QorAtomicFile& operator=(const QorAtomicFile&) = delete;

    // False when the temporary file could not be created (e.g. missing folder).
    bool IsOpen() const { return file_ != nullptr; }
    std::FILE* Handle() { return file_; }
    bool Write(const std::string& data);
    // Flushes, closes and renames over the target; false on any error (the
    // target is then untouched).
    bool Commit();
    // Drops the temporary file without touching the target.
    void Discard();

private:
    std::string target_;
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
