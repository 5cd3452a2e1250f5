/*
 * Runs a series of checks on a save target and returns the first problem as a sentence. The target
 * itself comes first, then the files to keep, then permissions and the folder. It changes nothing
 * on disk.
 */
#include "WriteTarget.h"

#include "LoadReport.h"
#include "TextUtil.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

}  // namespace

std::string WriteTargetProblem(const std::string& target, const std::vector<QorKeptFile>& kept) {
    if (target.empty()) return "no file name given";
    if (target.back() == '/') return Quoted(target) + " names a folder, not a file";

    struct stat st {};
    // lstat does not follow a link, so a symbolic link is seen as one, even when it leads to a
    // regular file or to nothing.
    const bool exists = lstat(target.c_str(), &st) == 0;
    // ENOENT just means a new file. Any other error, such as a folder on the way that may not be
    // searched, leaves the target's state unknown and ends the check.
    if (!exists && errno != ENOENT)
        return Quoted(target) + " cannot be reached: " + std::error_code(errno, std::generic_category()).message();
    if (exists && !S_ISREG(st.st_mode)) return Quoted(target) + " is " + KindOf(st.st_mode) + ", not a regular file";

    // One of the files to keep: the same file under any name (inode), or the
    // same path when the target does not exist yet.
    const std::string full = FullPath(target);
    for (const QorKeptFile& k : kept) {
        if (k.path.empty()) continue;
        struct stat other {};
        // Device and inode together identify a file, so a hard link to a kept file is caught. stat
        // follows links here, so a kept path that is itself a link stands for the file it leads
        // to.
        bool same = exists ? stat(k.path.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino
                           : FullPath(k.path) == full;
        if (same) return Quoted(target) + " is " + k.role;
    }

    if (exists) {
        if (access(target.c_str(), W_OK) != 0) return "you may not write " + Quoted(target);
        // The superuser may write anything, but a file nobody may write was
        // made so on purpose.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return Quoted(target) + " is read-only: no one has permission to write it";
    }

    std::string folder = DirectoryOf(target);
    // A bare file name lies in the working directory.
    if (folder.empty()) folder = ".";
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return "the folder " + Quoted(folder) + " does not exist";
    // Creating or replacing an entry in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "you may not write in the folder " + Quoted(folder);
    return std::string();
}
