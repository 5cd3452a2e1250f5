/*
 * Hands out zero-filled blocks in whole units, by mmap with alignment where the platform has it
 * and by calloc elsewhere. Both functions round the size in the same way, so a block must be freed
 * with the byte count it was asked for.
 */
#include "LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define QOR_LARGE_BLOCKS_MAPPED 1
#endif

namespace {
size_t Rounded(size_t bytes) { return (bytes + kLargeBlockUnit - 1) / kLargeBlockUnit * kLargeBlockUnit; }
}  // namespace

void* AllocateLargeBlock(size_t bytes) {
    // Zero bytes still takes one unit, as mmap refuses a length of zero.
    const size_t size = Rounded(bytes == 0 ? 1 : bytes);
#ifdef QOR_LARGE_BLOCKS_MAPPED
    // Map one unit more than needed and trim both ends to the alignment.
    const size_t mapped = size + kLargeBlockUnit;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = (start + kLargeBlockUnit - 1) / kLargeBlockUnit * kLargeBlockUnit;
    // For a one-unit block mapped at 5 MB, the aligned start is 6 MB: 1 MB goes back in front and
    // 1 MB behind.
    if (aligned > start) munmap(memory, aligned - start);
    if (aligned + size < start + mapped) munmap(reinterpret_cast<void*>(aligned + size), start + mapped - aligned - size);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the block works in small pages
#endif
    return block;
#else
    void* block = std::calloc(size, 1);
    if (!block) throw std::bad_alloc();
    return block;
#endif
}

void FreeLargeBlock(void* block, size_t bytes) {
    if (!block) return;
#ifdef QOR_LARGE_BLOCKS_MAPPED
    munmap(block, Rounded(bytes == 0 ? 1 : bytes));
#else
    (void)bytes;
    std::free(block);
#endif
}
