// What a save may replace: the write-target check (inputs, partners of a
// system file, files that are no plain files, files and folders the user may
// not write), the safe file writer refusing the same, and its temporary file
// removed when the process is interrupted while it exists.
#include "AtomicFile.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileTypeSet.h"
#include "FileFormats.h"
#include "WriteTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `work` in a child process as the unprivileged user "nobody" when this
// test runs as root (so that permissions are checked as for any user), or
// directly otherwise, and gives back the text it returns.
std::string AsOrdinaryUser(const std::function<std::string()>& work) {
    if (geteuid() != 0) return work();
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string text = setgid(65534) == 0 && setuid(65534) == 0 ? work() : "cannot drop privileges";
        ssize_t ignored = write(out[1], text.data(), text.size());
        (void)ignored;
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return text;
}

class WriteTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qor-target-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Open to other users, so that a check run as another user reaches it.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }

    QorTestEnvironment env;
    fs::path dir;
};

TEST_F(WriteTargetTest, RefusesWhatASaveMustNotReplaceAndSaysWhy) {
    WriteFile(dir / "sys.tds", "TILENAME a\nCREATE\n");
    WriteFile(dir / "sys.tdp", "sys.tds\nTemperature=2\na 0 0\n");
    WriteFile(dir / "plain.tdp", "old");
    WriteFile(dir / "locked.tdp", "old");
    fs::permissions(dir / "locked.tdp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_hard_link(dir / "sys.tds", dir / "another-name.tds");
    fs::create_symlink(dir / "plain.tdp", dir / "link.tdp");
    fs::create_directory(dir / "folder.tdp");
    ASSERT_EQ(mkfifo(At("pipe.tdp").c_str(), 0644), 0);
    const std::vector<QorKeptFile> kept = {{At("sys.tdp"), "the tile assembly system this run reads"},
                                           {At("sys.tds"), "the tile set this run reads"},
                                           {At("not-yet.svg"), "the file --picture writes"}};
    const struct {
        std::string target;
        std::string problem;  // empty: may be written
    } cases[] = {
        {At("plain.tdp"), ""},
        {At("new.tdp"), ""},
        {"", "no file name given"},
        {At("sys.tds"), "'" + At("sys.tds") + "' is the tile set this run reads"},
        {At("sys.tdp"), "'" + At("sys.tdp") + "' is the tile assembly system this run reads"},
        // The same file under another path or name.
        {(dir / "." / "sys.tds").string(), "'" + (dir / "." / "sys.tds").string() + "' is the tile set this run reads"},
        {At("another-name.tds"), "'" + At("another-name.tds") + "' is the tile set this run reads"},
        // Two targets of one run: the one not written yet, by its path.
        {(dir / "x" / ".." / "not-yet.svg").string(),
         "'" + (dir / "x" / ".." / "not-yet.svg").string() + "' is the file --picture writes"},
        {At("link.tdp"), "'" + At("link.tdp") + "' is a symbolic link, not a regular file"},
        {At("folder.tdp"), "'" + At("folder.tdp") + "' is a folder, not a regular file"},
        {At("pipe.tdp"), "'" + At("pipe.tdp") + "' is a named pipe, not a regular file"},
        {"/dev/null", "'/dev/null' is a device, not a regular file"},
        {At("folder.tdp") + "/", "'" + At("folder.tdp") + "/' names a folder, not a file"},
        {At("no such folder/out.tdp"), "the folder '" + At("no such folder") + "' does not exist"},
        {At("plain.tdp/out.tdp"), "'" + At("plain.tdp/out.tdp") + "' cannot be reached: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(WriteTargetProblem(c.target, kept), c.problem);
    }
    // A file no one may write is refused even where the user could write it
    // (the superuser), and another user may not write it either.
    EXPECT_EQ(WriteTargetProblem(At("locked.tdp")),
              geteuid() == 0 ? "'" + At("locked.tdp") + "' is read-only: no one has permission to write it"
                             : "you may not write '" + At("locked.tdp") + "'");
    EXPECT_EQ(AsOrdinaryUser([&] { return WriteTargetProblem(At("locked.tdp")); }),
              "you may not write '" + At("locked.tdp") + "'");
    if (geteuid() == 0) {
        // Owned by root and writable by it alone.
        EXPECT_EQ(AsOrdinaryUser([&] { return WriteTargetProblem(At("plain.tdp")); }),
                  "you may not write '" + At("plain.tdp") + "'");
        EXPECT_EQ(AsOrdinaryUser([&] { return WriteTargetProblem(At("new.tdp")); }),
                  "you may not write in the folder '" + dir.string() + "'");
    }
}

TEST_F(WriteTargetTest, SystemPartnersAreTheTileSetAFileNamesAndTheFilesOfTheSameName) {
    fs::create_directory(dir / "sets");
    WriteFile(dir / "sets" / "rules.tds", "TILENAME a\nCREATE\n");
    WriteFile(dir / "sys.tdp", "sets/rules.tds\nTemperature=2\n");
    const auto partners = SystemPartnersOf(At("sys.tdp"));
    ASSERT_EQ(partners.size(), 2u);
    EXPECT_EQ(partners[0].path, At("sets/rules.tds"));
    EXPECT_EQ(partners[0].role, "the tile set '" + At("sys.tdp") + "' names");
    EXPECT_EQ(partners[1].path, At("sys.tds"));
    EXPECT_EQ(partners[1].role, "the tile set file that belongs with '" + At("sys.tdp") + "'");
    EXPECT_EQ(WriteTargetProblem(At("sets/rules.tds"), partners),
              "'" + At("sets/rules.tds") + "' is the tile set '" + At("sys.tdp") + "' names");

    const auto ofTileSet = SystemPartnersOf(At("sets/rules.tds"));
    ASSERT_EQ(ofTileSet.size(), 1u);
    EXPECT_EQ(ofTileSet[0].path, At("sets/rules.tdp"));
    EXPECT_TRUE(SystemPartnersOf(At("picture.png")).empty());
}

TEST_F(WriteTargetTest, TheSafeWriterRefusesTheSameTargetsAndLeavesThemAlone) {
    QorTileTypeSet set;
    ReadTileSetText(set, "TILENAME a\nCREATE\n");
    WriteFile(dir / "real.tds", "old");
    fs::create_symlink(dir / "real.tds", dir / "link.tds");
    for (const std::string& target : {At("link.tds"), std::string("/dev/null"), std::string()}) {
        SCOPED_TRACE(target);
        QorAtomicFile file(target);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Problem(), WriteTargetProblem(target));
        EXPECT_FALSE(WriteTileSetToFile(set, target));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.tds"));
    EXPECT_EQ(ReadFile(dir / "real.tds"), "old");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"link.tds", "real.tds"}));
}

// --- Interrupted saves --------------------------------------------------------

enum class Before { DefaultAction, Handler, Ignored };

extern "C" void ExitWith42(int) { _exit(42); }

TEST_F(WriteTargetTest, AnInterruptedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        int signal;
        Before before;
    } cases[] = {
        {SIGTERM, Before::DefaultAction}, {SIGINT, Before::DefaultAction}, {SIGHUP, Before::DefaultAction},
        // The handler the process had runs after the temporary file is gone.
        {SIGTERM, Before::Handler},
        // A signal the process ignores does not end the save.
        {SIGINT, Before::Ignored},
    };
    const fs::path target = dir / "out.tdp";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + std::to_string(int(c.before)));
        WriteFile(target, "old contents\n");
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::signal(c.signal, c.before == Before::Handler   ? ExitWith42
                                  : c.before == Before::Ignored ? SIG_IGN
                                                                : SIG_DFL);
            int status = 0;
            {
                QorAtomicFile file(target.string());
                if (!file.IsOpen() || !file.Write("new") || std::fflush(file.Handle()) != 0) _exit(3);
                char byte = 'r';
                if (write(ready[1], &byte, 1) != 1) _exit(4);
                // Waits here, half written, until the parent says go or the signal ends it.
                if (read(go[0], &byte, 1) != 1) _exit(5);
                if (!file.Write(" contents\n") || !file.Commit()) status = 6;
            }
            _exit(status);
        }
        close(ready[1]);
        close(go[0]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        // The half-written temporary file is there now.
        EXPECT_EQ(FolderEntries(dir).size(), 2u);
        ASSERT_EQ(kill(pid, c.signal), 0);
        if (c.before == Before::Ignored) {
            ASSERT_EQ(write(go[1], "g", 1), 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(ready[0]);
        close(go[1]);

        switch (c.before) {
        case Before::DefaultAction:
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_EQ(ReadFile(target), "old contents\n");
            break;
        case Before::Handler:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;
            EXPECT_EQ(ReadFile(target), "old contents\n");
            break;
        case Before::Ignored:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(ReadFile(target), "new contents\n");
            break;
        }
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.tdp"});
    }
}

TEST_F(WriteTargetTest, TheSignalHandlersAreInPlaceOnlyWhileATemporaryFileExists) {
    auto handlerOf = [](int signal) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        return current.sa_handler;
    };
    auto previous = std::signal(SIGTERM, SIG_DFL);
    {
        QorAtomicFile first(At("a.tdp"));
        QorAtomicFile second(At("b.tdp"));
        ASSERT_TRUE(first.IsOpen() && second.IsOpen());
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
        ASSERT_TRUE(first.Write("a") && first.Commit());
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL) << "the second file still needs it";
    }
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    std::signal(SIGTERM, previous);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"a.tdp"});
}

// Makes a file look as if it had not changed for five minutes.
void Backdate(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

// A save killed with SIGKILL leaves its temporary file; the next save of the
// same target removes it, but not the file of a save still in progress (it
// is locked), nor one just made (a save between creating and locking it),
// nor files of other targets or of names a user gives a backup.
TEST_F(WriteTargetTest, TheNextSaveRemovesTheTemporaryFilesOfAKilledSave) {
    const struct {
        const char* name;
        bool old;      // not changed for five minutes
        bool removed;  // by the next save of grown.tdp
    } cases[] = {
        {".grown.tdp.Ab12Cd", true, true},   // a killed save's file
        {".grown.tdp.zz99zz", true, true},   // a killed save's file
        {".grown.tdp.Qm7xPa", false, false}, // just made: perhaps not locked yet
        {".other.tdp.Ab12Cd", true, false},  // another target's
        {".grown.tdp.kept", true, false},    // names a user gives
        {".grown.tdp.backup", true, false},
        {".grown.tdp.BEFORE", true, false},
        {".grown.tdp.202401", true, false},
        {".grown.tdp.ab-12x", true, false},
        {".grown.tdp.Ab12Cd~", true, false},
    };
    QorAtomicFile inProgress(At("grown.tdp"));
    ASSERT_TRUE(inProgress.IsOpen() && inProgress.Write("later\n"));
    const std::vector<std::string> own = FolderEntries(dir);
    ASSERT_EQ(own.size(), 1u);
    Backdate(dir / own[0]);  // only its lock keeps it
    for (const auto& c : cases) {
        WriteFile(dir / c.name, "half an assembly");
        if (c.old) Backdate(dir / c.name);
    }

    QorAtomicFile save(At("grown.tdp"));
    ASSERT_TRUE(save.Write("grown\n") && save.Commit());
    const std::vector<std::string> after = FolderEntries(dir);
    for (const auto& c : cases)
        EXPECT_EQ(std::count(after.begin(), after.end(), c.name), c.removed ? 0 : 1) << c.name;
    EXPECT_EQ(std::count(after.begin(), after.end(), "grown.tdp"), 1);
    const auto kept = std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return !c.removed; });
    // And the file of the save in progress.
    EXPECT_EQ(after.size(), size_t(kept) + 2) << testing::PrintToString(after);
    // The save in progress still has its file and finishes.
    ASSERT_TRUE(inProgress.Commit());
    EXPECT_EQ(ReadFile(dir / "grown.tdp"), "later\n");
}

// One process holds its temporary file between writing and committing while
// another saves the same target: the first save still commits, and wins.
TEST_F(WriteTargetTest, ASaveInProgressSurvivesAnotherSaveOfTheSameTarget) {
    const fs::path target = dir / "grown.tdp";
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        QorAtomicFile file(target.string());
        if (!file.IsOpen() || !file.Write("first\n") || std::fflush(file.Handle()) != 0) _exit(3);
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(4);
        _exit(file.Commit() ? 0 : 5);
    }
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const std::vector<std::string> held = FolderEntries(dir);
    ASSERT_EQ(held.size(), 1u);
    Backdate(dir / held[0]);
    {
        QorAtomicFile second(target.string());
        ASSERT_TRUE(second.Write("second\n") && second.Commit());
    }
    EXPECT_EQ(ReadFile(target), "second\n");
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(ready[0]);
    close(go[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(target), "first\n");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"grown.tdp"});
}

}  // namespace
