// The check every writer makes before it replaces a file (the window's saves,
// Qor_grow's --out and --picture, and the safe file writer itself): a save
// must never replace a file that is being read, that belongs with the system
// in use, that is not a plain file, or that the user may not write.
#pragma once
#include <string>
#include <vector>

// A file a save must leave alone, and what it is, for the message:
// {"/d/sys.tds", "the tile set this run reads"}.
struct QorKeptFile {
    std::string path;
    std::string role;
};

// Empty when a file may be written at target; otherwise one sentence that
// names the file and says why not:
//   "no file name given"
//   "'x' is <role>"                       (one of kept: same file, by inode or by path)
//   "'x' is a symbolic link, not a regular file" (and folders, devices, named pipes, sockets)
//   "you may not write 'x'"               (no write permission for this user)
//   "'x' is read-only: no one has permission to write it" (even where the user could)
//   "the folder 'd' does not exist" / "you may not write in the folder 'd'"
// A file is written through a temporary file beside it that replaces it, so
// the folder must be writable too.
std::string WriteTargetProblem(const std::string& target, const std::vector<QorKeptFile>& kept = {});
