// The files of a system as the Python module keeps them: read from disk once
// and kept, so that every run of the system loads the same texts, and so that
// the system can be pickled by its texts and loaded again on a machine that
// does not have its files (a Dask worker). Texts can also be put in by hand
// (a .tdp text made from seeds given in Python). Safe to share between threads.
#pragma once
#include "FileAccess.h"

#include <map>
#include <mutex>
#include <string>

class QorRecordedFiles : public QorFileAccess {
public:
    // Reads from disk what it has not kept yet, unless sealed.
    QorLoadReport Read(const std::string& path, std::string& bytes) override;
    bool Exists(const std::string& path) override;

    void Put(const std::string& path, std::string bytes);
    // Everything read or put, and every existence asked, under the paths asked.
    std::map<std::string, std::string> Texts() const;
    std::map<std::string, bool> Existing() const;
    // Kept texts and answers only: the disk is not read any more.
    void Seal(std::map<std::string, std::string> texts, std::map<std::string, bool> existing);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, QorLoadReport> failures_;  // reads that failed, said again as they were
    std::map<std::string, bool> existing_;
    bool sealed_ = false;
    QorDiskFiles disk_;
};
