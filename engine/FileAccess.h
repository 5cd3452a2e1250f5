// How the system loader reaches files: one small interface, so that every
// read of a load goes through one place. The disk implementation is what the
// program uses; Qor_grow reads each file once for all its runs
// (QorReadOnceFiles); tests hand in texts (QorMemoryFiles) and count what a
// load opens.
#pragma once
#include "LoadReport.h"

#include <map>
#include <mutex>
#include <string>

class QorFileAccess {
public:
    virtual ~QorFileAccess() = default;
    // Reads the whole file into bytes; the report names the file and says why
    // it cannot be used (as ReadTextFile does). Usable without problems on success.
    virtual QorLoadReport Read(const std::string& path, std::string& bytes) = 0;
    // True when something exists at the path (a file, a folder, ...).
    virtual bool Exists(const std::string& path) = 0;
};

// The files on disk.
class QorDiskFiles : public QorFileAccess {
public:
    QorLoadReport Read(const std::string& path, std::string& bytes) override;
    bool Exists(const std::string& path) override;
};

// Files held in memory under their paths (full or as given); others do not exist.
class QorMemoryFiles : public QorFileAccess {
public:
    void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    QorLoadReport Read(const std::string& path, std::string& bytes) override;
    bool Exists(const std::string& path) override { return files_.count(path) > 0; }

private:
    std::map<std::string, std::string> files_;
};

// The files on disk, each read once: a later read of the same path is served
// from what the first read got (a batch of runs loads its system once per
// run, from one reading of its files). Safe to share between threads.
class QorReadOnceFiles : public QorFileAccess {
public:
    QorLoadReport Read(const std::string& path, std::string& bytes) override;
    bool Exists(const std::string& path) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::string> read_;
    QorDiskFiles disk_;
};
