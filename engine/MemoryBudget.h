// The memory budget of a run (Qor_grow, the Python module): the resident memory at which growth stops,
// like at any other limit, before the system's own limit kills the process
// (ordinary Linux overcommit lets allocations succeed until the kernel's
// out-of-memory killer ends the process, so an allocation that fails cannot
// be waited for). The default leaves the other half for the files written
// after growth and for the rest of the machine.
#pragma once
#include <cstdint>
#include <string>

// Parses a size: a whole number of bytes, or with K, M, G or T (powers of
// 1024, optionally followed by "B" or "iB"); 0 means no budget. False for
// anything else.
bool ParseMemorySize(const std::string& text, uint64_t& bytes);

// The size as "512 MiB", "7.8 GiB".
std::string MemorySizeText(uint64_t bytes);

// Half of the least of the physical memory, the memory limit of the
// process's cgroup and its address-space limit; 0 when none is known.
uint64_t DefaultMemoryBudget();

// The least memory limit of the cgroups of the process, from its own group up
// to the root: `selfCgroupFile` lists the groups as /proc/self/cgroup does
// ("0::/path" for cgroup v2, "N:...memory...:/path" for v1), `cgroupRoot` is
// where they are mounted (/sys/fs/cgroup; v1's memory groups below
// "memory/"). 0 when no group has a limit ("max"). The files are parameters
// so that a test can give a tree of its own.
uint64_t CgroupMemoryLimit(const std::string& selfCgroupFile, const std::string& cgroupRoot);

// The process's resident memory now, in bytes; 0 when it cannot be read.
// Safe on any thread and allocates nothing, so that it can be asked while
// memory is short.
uint64_t ResidentBytes();
