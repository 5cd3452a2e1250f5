/*
 * A path is looked up in what is kept first, and goes to disk only when nothing is known of it and
 * the store is not sealed; the answer is then kept, good or bad. One mutex guards all the maps and
 * is held during the disk read too, so two threads asking for one path do not both read it.
 */
#include "RecordedFiles.h"

QorLoadReport QorRecordedFiles::Read(const std::string& path, std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = texts_.find(path); it != texts_.end()) {
        bytes = it->second;
        QorLoadReport report;
        report.file = FullPath(path);
        report.usable = true;
        return report;
    }
    if (auto it = failures_.find(path); it != failures_.end()) return it->second;
    if (sealed_) {
        QorLoadReport report;
        report.file = FullPath(path);
        report.AddFileProblem("the file was not part of the system when it was sent here",
                              "a file the system read where it was loaded");
        return report;
    }
    QorLoadReport report = disk_.Read(path, bytes);
    if (report.usable)
        texts_[path] = bytes;
    else
        failures_[path] = report;
    return report;
}

bool QorRecordedFiles::Exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A text that was put in exists without a file on disk.
    if (texts_.count(path)) return true;
    if (auto it = existing_.find(path); it != existing_.end()) return it->second;
    if (sealed_) return false;
    const bool exists = disk_.Exists(path);
    existing_[path] = exists;
    return exists;
}

void QorRecordedFiles::Put(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Read looks at the texts before the failures, so a text put in wins over an earlier failed
    // read.
    texts_[path] = std::move(bytes);
}

std::map<std::string, std::string> QorRecordedFiles::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

std::map<std::string, bool> QorRecordedFiles::Existing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return existing_;
}

void QorRecordedFiles::Seal(std::map<std::string, std::string> texts, std::map<std::string, bool> existing) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_ = std::move(texts);
    existing_ = std::move(existing);
    failures_.clear();
    sealed_ = true;
}
