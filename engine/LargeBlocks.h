// Large zero-filled memory blocks for the engine's big, growing structures:
// the chunks of the step history and the slabs of cell store pages.
//
// Design. A block is a whole number of 2 MB units, aligned to 2 MB, mapped
// straight from the kernel (anonymous memory comes zero-filled, so nothing
// is cleared twice) and marked for transparent huge pages where the system
// offers them. A run of a million steps writes some tens of megabytes of
// fresh memory; in 4 KB pages every one of them costs a page fault and the
// kernel clearing it, which made system time a third of the run. A 2 MB page
// is one fault. Where huge pages are off the blocks still work, in small
// pages; without mmap they come from calloc.
#pragma once
#include <cstddef>

constexpr size_t kLargeBlockUnit = size_t(2) << 20;

// A zero-filled block of at least `bytes` (rounded up to whole units).
// Throws std::bad_alloc when the memory cannot be had.
void* AllocateLargeBlock(size_t bytes);
// Gives back a block of AllocateLargeBlock with the same `bytes`.
void FreeLargeBlock(void* block, size_t bytes);
