// The cgroup memory limit the default memory budget of Qor_grow heeds: the
// least limit of the process's own group and of every group above it, for
// cgroup v2 and v1, read from a fake tree in a temporary folder.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(QorGrowMemoryBudget, TheCgroupLimitIsTheLeastOfTheGroupAndTheGroupsAboveIt) {
    // mkdtemp replaces the six X in place, so the pattern must be a writable string, and it holds
    // the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "qor-cgroup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // In the first v1 case the memory line names /slurm/job7: of 9223372036854771712 there and
    // 8192 in its parent, 8192 is the least. The 1 under a/ belongs to the cpu line's path and
    // must not be taken.
    const struct {
        const char* name;
        const char* self;                          // /proc/self/cgroup; nullptr: missing
        std::map<std::string, std::string> files;  // below the cgroup root
        // In bytes; 0 means that no limit was found, as when each file says "max".
        uint64_t limit;
    } cases[] = {
        {"v2, the group's own limit", "0::/user/job\n",
         {{"memory.max", "max\n"}, {"user/memory.max", "max\n"}, {"user/job/memory.max", "4096\n"}}, 4096},
        {"v2, a parent's smaller limit", "0::/user/job\n",
         {{"user/memory.max", "3000\n"}, {"user/job/memory.max", "max\n"}}, 3000},
        {"v2, the root's smaller limit", "0::/user/job\n",
         {{"memory.max", "1000\n"}, {"user/job/memory.max", "2000\n"}}, 1000},
        {"v2, no limit anywhere", "0::/user/job\n",
         {{"memory.max", "max\n"}, {"user/memory.max", "max\n"}, {"user/job/memory.max", "max\n"}}, 0},
        {"v2, another namespace's path", "0::/../../elsewhere\n", {{"memory.max", "7000\n"}}, 7000},
        {"v1, the memory controller's line", "5:cpu:/a\n4:memory:/slurm/job7\n0::/\n",
         {{"memory/slurm/memory.limit_in_bytes", "8192\n"},
          {"memory/slurm/job7/memory.limit_in_bytes", "9223372036854771712\n"},
          {"a/memory.limit_in_bytes", "1\n"}},
         8192},
        {"v1, controllers named together", "3:cpu,memory,pids:/batch\n",
         {{"memory/batch/memory.limit_in_bytes", "5000\n"}, {"memory/memory.limit_in_bytes", "6000\n"}}, 5000},
        {"no /proc/self/cgroup", nullptr, {{"memory.max", "1000\n"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / "cgroup", self = dir / "self-cgroup";
        // A file left from the case before could hold a smaller number and win, so the tree starts
        // empty.
        fs::remove_all(root);
        // The last case writes no such file and expects 0 although the root holds 1000; a leftover
        // would make it find that limit.
        fs::remove(self);
        for (const auto& [path, text] : c.files) {
            fs::create_directories((root / path).parent_path());
            // The unnamed stream closes at the end of the statement, so the text is on disk before
            // the limit is read.
            std::ofstream(root / path) << text;
        }
        if (c.self) std::ofstream(self) << c.self;
        EXPECT_EQ(CgroupMemoryLimit(self.string(), root.string()), c.limit);
    }
    fs::remove_all(dir);
}

}  // namespace
