#include "MemoryBudget.h"

#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The first number of a small file such as a cgroup's memory limit; 0 when
// the file is missing or says "max".
uint64_t NumberInFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[64] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0 || !std::isdigit(static_cast<unsigned char>(buffer[0]))) return 0;
    return std::strtoull(buffer, nullptr, 10);
}

// A small file whole (files under /proc tell no size, so it is read to its end).
bool ReadSmallFile(const std::string& path, std::string& text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20);) text.append(buffer, size_t(n));
    close(fd);
    return true;
}

// The least limit in `file` of the group at `path` (below `root`) and of
// every group above it; 0 when none has one.
uint64_t LeastLimitUpwards(const std::string& root, std::string path, const char* file) {
    uint64_t least = 0;
    // A path that leaves the mount (another cgroup namespace's) is read as the root.
    if (path.find("..") != std::string::npos) path.clear();
    while (true) {
        const uint64_t limit = NumberInFile(root + path + "/" + file);
        if (limit > 0 && (least == 0 || limit < least)) least = limit;
        if (path.empty() || path == "/") return least;
        const size_t slash = path.find_last_of('/');
        path.erase(slash == std::string::npos ? 0 : slash);
    }
}

}  // namespace

uint64_t CgroupMemoryLimit(const std::string& selfCgroupFile, const std::string& cgroupRoot) {
    std::string text;
    if (!ReadSmallFile(selfCgroupFile, text)) return 0;
    uint64_t least = 0;
    auto consider = [&](uint64_t limit) {
        if (limit > 0 && (least == 0 || limit < least)) least = limit;
    };
    // Lines "hierarchy:controllers:path": "0::path" for cgroup v2; for v1 the
    // line whose controllers include "memory".
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find(':'), second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string hierarchy = line.substr(0, first), controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (hierarchy == "0" && controllers.empty()) {
            consider(LeastLimitUpwards(cgroupRoot, path, "memory.max"));
            continue;
        }
        for (const std::string& controller : SplitTokens(controllers, ","))
            if (controller == "memory")
                consider(LeastLimitUpwards(cgroupRoot + "/memory", path, "memory.limit_in_bytes"));
    }
    return least;
}

bool ParseMemorySize(const std::string& text, uint64_t& bytes) {
    size_t i = 0;
    uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value > (UINT64_MAX - 9) / 10) return false;
        value = value * 10 + uint64_t(text[i] - '0');
    }
    if (i == 0) return false;
    std::string unit = text.substr(i);
    for (char& c : unit) c = char(std::toupper(static_cast<unsigned char>(c)));
    int shift = 0;
    if (!unit.empty() && unit != "B") {
        const size_t at = std::string("KMGT").find(unit[0]);
        if (at == std::string::npos) return false;
        if (unit.size() > 1 && unit.substr(1) != "B" && unit.substr(1) != "IB") return false;
        shift = 10 * int(at + 1);
    }
    if (shift && value > (UINT64_MAX >> shift)) return false;
    bytes = value << shift;
    return true;
}

std::string MemorySizeText(uint64_t bytes) {
    const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) value /= 1024, ++unit;
    if (unit == 0) return Format("%llu bytes", (unsigned long long)bytes);
    return value < 10 && value != double(uint64_t(value)) ? Format("%.1f %s", value, units[unit])
                                                          : Format("%.0f %s", value, units[unit]);
}

uint64_t DefaultMemoryBudget() {
    uint64_t least = 0;
    auto consider = [&](uint64_t limit) {
        if (limit > 0 && (least == 0 || limit < least)) least = limit;
    };
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) consider(uint64_t(pages) * uint64_t(pageSize));
    consider(CgroupMemoryLimit("/proc/self/cgroup", "/sys/fs/cgroup"));
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) consider(uint64_t(limit.rlim_cur));
    return least / 2;
}

uint64_t ResidentBytes() {
    // Opened once; pread keeps the reads of several threads apart.
    static const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    static const long pageSize = sysconf(_SC_PAGESIZE);
    if (fd < 0 || pageSize <= 0) return 0;
    char buffer[128];
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return 0;
    buffer[n] = '\0';
    // "size resident shared ...", in pages.
    char* end = nullptr;
    std::strtoull(buffer, &end, 10);
    return std::strtoull(end, nullptr, 10) * uint64_t(pageSize);
}
