#include "AtomicFile.h"

#include "TemporaryFiles.h"
#include "TextUtil.h"
#include "WriteTarget.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Makes a rename in the folder durable. File systems that cannot sync a
// folder say so with EINVAL; that is no failure of the save.
bool SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    close(fd);
    return ok;
}

}  // namespace

QorAtomicFile::QorAtomicFile(const std::string& targetPath) : target_(targetPath) {
    problem_ = WriteTargetProblem(targetPath);
    if (!problem_.empty()) return;
    std::string pattern = JoinPath(DirectoryOf(targetPath), "." + FileNameOf(targetPath) + ".XXXXXX");
    int fd;
    {
        // Created and registered for removal on a signal as one step.
        QorSignalBlock block;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) cleanupSlot_ = RegisterTemporaryFile(pattern);
    }
    if (fd < 0) {
        problem_ = "cannot create a file in the folder of '" + targetPath + "': " + ErrorText(errno);
        return;
    }
    tempPath_ = pattern;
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
        problem_ = "cannot write '" + targetPath + "': " + ErrorText(errno);
        close(fd);
        Discard();
    }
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
    if (ok) {
        tempPath_.clear();
        std::string folder = DirectoryOf(target_);
        ok = SyncFolder(folder.empty() ? std::string(".") : folder);
        if (!ok) problem_ = "cannot make the save of '" + target_ + "' durable: " + ErrorText(errno);
    } else if (problem_.empty()) {
        problem_ = "cannot write '" + target_ + "': " + ErrorText(errno);
    }
    Discard();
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
    ReleaseTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
}
