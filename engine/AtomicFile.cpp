#include "AtomicFile.h"

#include "TextUtil.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QorAtomicFile::QorAtomicFile(const std::string& targetPath) : target_(targetPath) {
    std::string pattern = JoinPath(DirectoryOf(targetPath), "." + FileNameOf(targetPath) + ".XXXXXX");
    if (targetPath.empty()) return;
    int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    // Keep the permissions an existing target has; otherwise the usual 0666 & ~umask.
    struct stat st;
    if (stat(targetPath.c_str(), &st) == 0) {
        fchmod(fd, st.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        unlink(pattern.c_str());
        return;
    }
    tempPath_ = pattern;
}

QorAtomicFile::~QorAtomicFile() { Discard(); }

bool QorAtomicFile::Write(const std::string& data) {
    if (!file_) return false;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_) != data.size()) failed_ = true;
    return !failed_;
}

bool QorAtomicFile::Commit() {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    if (!ok) unlink(tempPath_.c_str());
    tempPath_.clear();
    return ok;
}

void QorAtomicFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}
