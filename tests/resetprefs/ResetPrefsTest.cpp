// Runs the built Qor_reset_prefs program in scratch folders and checks that it
// deletes exactly Qor's settings file, silently and with status 0.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test builds a small folder tree, starts the program as a child process through Run, and
// then checks which files are left. SetUp creates root and home before the test and TearDown
// removes root with everything in it, so no files pass from one test to the next. Run returns a
// RunResult whose defaults describe a run that never ended normally, and ExpectQuietSuccess holds
// it against the outcome these tests share. The files a test cares about must be written before
// Run, because the child works on the real file system.
struct RunResult {
    bool exited = false;  // ended normally (not by a signal)
    int status = -1;      // exit status when it did
    std::string output;   // standard output and standard error together
};

class ResetPrefsTest : public testing::Test {
protected:
    fs::path root;  // scratch folder of this test
    fs::path home;  // HOME of the program: never the real one

    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // A parameterised test has '/' in its names, which would split the folder name into nested
        // folders: "A/B-c/0" becomes "A_B-c_0".
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("qor-resetprefs-" + std::to_string(getpid())) / name;
        // A process id can come round again, so leftovers of an earlier run are cleared; they
        // could otherwise be taken for files of this test.
        fs::remove_all(root);
        fs::create_directories(root);
        home = root / "home";
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(root); }

    static void WriteFile(const fs::path& path, const std::string& text = "key=value\n") {
        // An ofstream creates a file but no folders, so the missing parents come first.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Runs the program in `root` with exactly HOME and, unless nullopt,
    // XDG_CONFIG_HOME in its environment.
    RunResult Run(std::optional<std::string> xdgConfigHome, const std::vector<std::string>& args = {}) {
        // The environment is built from nothing, so no variable of the test process reaches the
        // child. An empty string still gives "XDG_CONFIG_HOME=", set but empty, while nullopt
        // leaves the variable out; the fallback test needs both.
        std::vector<std::string> env = {"HOME=" + home.string()};
        if (xdgConfigHome) env.push_back("XDG_CONFIG_HOME=" + *xdgConfigHome);
        std::vector<std::string> argv = {QOR_RESET_PREFS};
        argv.insert(argv.end(), args.begin(), args.end());
        // posix_spawn wants arrays of char* that end in a null pointer. The pointers lead into the
        // strings themselves, so argv and env must stay alive and unchanged until the spawn call
        // has returned.
        auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> out;
            for (auto& s : strings) out.push_back(s.data());
            out.push_back(nullptr);
            return out;
        };
        std::vector<char*> argvp = pointers(argv), envp = pointers(env);

        const fs::path outputFile = root / "program-output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // File actions run in the order they were added. Standard error is copied from standard
        // output only after that was opened on the file; the other way round it would still lead
        // to the parent's output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, QOR_RESET_PREFS, &actions, nullptr, argvp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        RunResult result;
        // posix_spawn returns an error number. Without a child there is nothing to wait for, and
        // the default result makes ExpectQuietSuccess fail as well.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << QOR_RESET_PREFS;
            return result;
        }
        int wstatus = 0;
        // Waiting for the end of the child also means its output is complete before the file is
        // read.
        waitpid(pid, &wstatus, 0);
        result.exited = WIFEXITED(wstatus);
        // WEXITSTATUS has a meaning only after a normal end; a child ended by a signal keeps
        // status -1.
        if (result.exited) result.status = WEXITSTATUS(wstatus);
        std::ifstream in(outputFile);
        result.output.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(outputFile);
        return result;
    }

    static void ExpectQuietSuccess(const RunResult& result) {
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
    }
};

TEST_F(ResetPrefsTest, DeletesTheSettingsFileSilently) {
    fs::path config = root / "config";
    WriteFile(config / "Qor" / "Qor.conf");
    ExpectQuietSuccess(Run(config.string()));
    EXPECT_FALSE(fs::exists(config / "Qor" / "Qor.conf"));
}

TEST_F(ResetPrefsTest, SecondRunWithoutAFileStillSucceedsSilently) {
    fs::path config = root / "config";
    WriteFile(config / "Qor" / "Qor.conf");
    ExpectQuietSuccess(Run(config.string()));
    ExpectQuietSuccess(Run(config.string()));
    EXPECT_FALSE(fs::exists(config / "Qor" / "Qor.conf"));
    // Nothing at all: not even the folder.
    fs::remove_all(config);
    ExpectQuietSuccess(Run(config.string()));
}

TEST_F(ResetPrefsTest, LeavesEverythingElseInPlace) {
    fs::path config = root / "config";
    const std::vector<fs::path> others = {
        config / "Qor" / "other.conf",          // another file in Qor's folder
        config / "Qor" / "Qor.conf.bak",        // a similar name
        config / "OtherProgram" / "Qor.conf",   // another program's folder
        config / "Qor.conf",                    // the name outside Qor's folder
        home / ".config" / "Qor" / "Qor.conf",  // the HOME fallback is not used
    };
    for (const auto& file : others) WriteFile(file, "keep\n");
    WriteFile(config / "Qor" / "Qor.conf");
    ExpectQuietSuccess(Run(config.string()));
    EXPECT_FALSE(fs::exists(config / "Qor" / "Qor.conf"));
    EXPECT_TRUE(fs::is_directory(config / "Qor"));
    for (const auto& file : others) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(ResetPrefsTest, IgnoresArguments) {
    fs::path config = root / "config";
    fs::path named = root / "named.conf";  // a file an argument points at
    const std::vector<std::vector<std::string>> argumentLists = {
        {"--help"}, {"-h", "--version"}, {named.string()}, {"--config", named.string(), "extra"}};
    for (const auto& args : argumentLists) {
        SCOPED_TRACE(args.front());
        // The run before deleted the settings file, so it is written anew for each argument list;
        // otherwise the later rounds would find it gone whatever the program did.
        WriteFile(config / "Qor" / "Qor.conf");
        WriteFile(named, "keep\n");
        ExpectQuietSuccess(Run(config.string(), args));
        EXPECT_FALSE(fs::exists(config / "Qor" / "Qor.conf"));
        EXPECT_TRUE(fs::exists(named));
    }
}

TEST_F(ResetPrefsTest, FallsBackToHomeConfigWithoutAnAbsoluteXdgConfigHome) {
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
    };
    const std::vector<Case> cases = {{"unset", std::nullopt}, {"empty", ""}, {"relative", "relative/config"}};
    // The program runs in `root`, so a relative path would reach this file.
    fs::path relativeTarget = root / "relative" / "config" / "Qor" / "Qor.conf";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(home / ".config" / "Qor" / "Qor.conf");
        WriteFile(relativeTarget, "keep\n");
        ExpectQuietSuccess(Run(c.xdg));
        EXPECT_FALSE(fs::exists(home / ".config" / "Qor" / "Qor.conf"));
        EXPECT_TRUE(fs::exists(relativeTarget));
    }
}

TEST_F(ResetPrefsTest, AFolderNamedLikeTheFileStaysAndTheRunIsStillQuiet) {
    fs::path config = root / "config";
    // WriteFile creates the parents of its path, which makes Qor.conf a folder here, and one that
    // is not empty.
    WriteFile(config / "Qor" / "Qor.conf" / "inside.txt", "keep\n");
    ExpectQuietSuccess(Run(config.string()));
    EXPECT_TRUE(fs::exists(config / "Qor" / "Qor.conf" / "inside.txt"));
}

}  // namespace
