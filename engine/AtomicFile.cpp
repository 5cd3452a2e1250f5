#include "AtomicFile.h"

#include "TemporaryFiles.h"
#include "TextUtil.h"
#include "WriteTarget.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// True for the six characters mkostemp puts in a temporary file's name:
// letters and digits, of at least two of the kinds lower case, upper case and
// digit. A name a user gives a file beside the target (".grown.tdp.backup",
// ".grown.tdp.BEFORE", ".grown.tdp.202401") is not taken for one; about one
// killed save in a hundred leaves a name of one kind, which then stays.
bool IsTemporarySuffix(const std::string& suffix) {
    if (suffix.size() != 6) return false;
    bool lower = false, upper = false, digit = false;
    for (char c : suffix) {
        if (c >= 'a' && c <= 'z') lower = true;
        else if (c >= 'A' && c <= 'Z') upper = true;
        else if (c >= '0' && c <= '9') digit = true;
        else return false;
    }
    return int(lower) + int(upper) + int(digit) >= 2;
}

// A save locks its temporary file just after creating it; a file younger than
// this may belong to a save between the two, and is left alone.
constexpr time_t kStaleAfterSeconds = 60;

// Removes the temporary files that earlier saves of the target left behind
// when they were killed (SIGKILL, a crash, a power cut): files named as this
// save names its own, of this user, not changed for a minute, that no save
// holds locked. A save in progress keeps its temporary file locked until it
// has been renamed over the target.
void RemoveStalePartialFiles(const std::string& folder, const std::string& prefix) {
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTemporarySuffix(name.substr(prefix.size())))
            continue;
        const std::string path = JoinPath(folder, name);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        if (now - st.st_mtime < kStaleAfterSeconds) continue;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
        close(fd);
    }
    closedir(directory);
}

}  // namespace

QorAtomicFile::QorAtomicFile(const std::string& targetPath) : target_(targetPath) {
    problem_ = WriteTargetProblem(targetPath);
    if (!problem_.empty()) return;
    const std::string prefix = "." + FileNameOf(targetPath) + ".";
    std::string pattern = JoinPath(DirectoryOf(targetPath), prefix + "XXXXXX");
    int fd;
    bool locked = false;
    {
        // Created, locked (see RemoveStalePartialFiles) and registered for
        // removal on a signal as one step.
        QorSignalBlock block;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
            cleanupSlot_ = RegisterTemporaryFile(pattern);
        }
    }
    if (fd < 0) {
        problem_ = "cannot create a file in the folder of '" + targetPath + "': " + ErrorText(errno);
        return;
    }
    // Where files cannot be locked, a lock cannot tell a killed save's file
    // from one in progress either: nothing is removed there.
    if (locked) RemoveStalePartialFiles(DirectoryOf(targetPath), prefix);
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
    if (!failed_ && !data.empty() && std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
        failed_ = true;
        try {
            problem_ = "cannot write '" + target_ + "': " + ErrorText(errno);
        } catch (const std::bad_alloc&) {
            // Too short of memory to say why; Write's result says that it failed.
        }
    }
    return !failed_;
}

bool QorAtomicFile::Commit() {
    if (!file_) return false;
    // Renamed while still open, and so locked: until it has its final name,
    // no other save takes it for a killed save's file.
    bool ok = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    if (ok) ok = std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    const int renameError = errno;
    // The data reached the disk with fsync: closing has nothing left to fail on.
    std::fclose(file_);
    file_ = nullptr;
    errno = renameError;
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
