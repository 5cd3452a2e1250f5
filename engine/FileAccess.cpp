/*
 * Serves file contents from disk, from a map of texts, or from a cache that goes to disk until a
 * read of the path succeeds. Callers use bytes only when the returned report is usable.
 */
#include "FileAccess.h"

#include <sys/stat.h>

QorLoadReport QorDiskFiles::Read(const std::string& path, std::string& bytes) { return ReadTextFile(path, bytes); }

bool QorDiskFiles::Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

QorLoadReport QorMemoryFiles::Read(const std::string& path, std::string& bytes) {
    QorLoadReport report;
    report.file = FullPath(path);
    auto it = files_.find(path);
    if (it == files_.end()) {
        report.AddFileProblem("the file does not exist");
        return report;
    }
    // Empty text is refused, although Exists is true for it.
    if (it->second.empty()) {
        report.AddFileProblem("the file is empty");
        return report;
    }
    bytes = it->second;
    report.usable = true;
    return report;
}

QorLoadReport QorReadOnceFiles::Read(const std::string& path, std::string& bytes) {
    // Held across the disk read too, so threads asking for one path at once wait for the first
    // reading.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = read_.find(path);
    if (it != read_.end()) {
        QorLoadReport report;
        report.file = FullPath(path);
        report.usable = true;
        bytes = it->second;
        return report;
    }
    QorLoadReport report = disk_.Read(path, bytes);
    // Failures are not kept, so a later call tries the disk again.
    if (report.usable) read_.emplace(path, bytes);
    return report;
}

bool QorReadOnceFiles::Exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_.count(path) > 0 || disk_.Exists(path);
}

