#include "CellStore.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <sys/mman.h>

namespace {
// Stores of at least this many bytes are mapped from the kernel: its pages
// are zero until written and cost no memory until then. (A large calloc may
// instead reuse freed heap memory and clear it all.)
constexpr size_t kMapThresholdBytes = size_t(1) << 20;
}  // namespace

QorCellStore::Entry* QorCellStore::Allocate(size_t count, bool& mapped) {
    size_t bytes = count * sizeof(Entry);
    if (bytes >= kMapThresholdBytes) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        mapped = true;
        return static_cast<Entry*>(memory);
    }
    auto* entries = static_cast<Entry*>(std::calloc(count, sizeof(Entry)));
    if (!entries) throw std::bad_alloc();
    mapped = false;
    return entries;
}

void QorCellStore::Release(Entry* entries, size_t count, bool mapped) {
    if (!entries) return;
    if (mapped)
        munmap(entries, count * sizeof(Entry));
    else
        std::free(entries);
}

QorCellStore::~QorCellStore() { Release(entries_, capacity_, mapped_); }

QorCellStore::QorCellStore(QorCellStore&& other) noexcept
    : entries_(std::exchange(other.entries_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

QorCellStore& QorCellStore::operator=(QorCellStore&& other) noexcept {
    if (this != &other) {
        Release(entries_, capacity_, mapped_);
        entries_ = std::exchange(other.entries_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void QorCellStore::Reserve(size_t count) {
    if (count <= capacity_) return;
    bool mapped = false;
    Entry* fresh = Allocate(count, mapped);
    if (entries_) std::memcpy(fresh, entries_, size_ * sizeof(Entry));
    Release(entries_, capacity_, mapped_);
    entries_ = fresh;
    capacity_ = count;
    mapped_ = mapped;
}

void QorCellStore::GrowTo(size_t minimumSize) {
    size_t newSize = size_ == 0 ? kBlock : size_;
    while (newSize < minimumSize) newSize += kBlock;
    if (newSize > capacity_) Reserve(newSize > 2 * capacity_ ? newSize : 2 * capacity_);
    size_ = newSize;
}

void QorCellStore::CopyNonEmptyRun(const QorCellStore& from, size_t fromIndex, size_t toIndex, size_t count) {
    if (fromIndex >= from.size_) return;
    if (count > from.size_ - fromIndex) count = from.size_ - fromIndex;
    const Entry* source = from.entries_ + fromIndex;
    size_t last = count;
    while (last > 0 && source[last - 1].biasedValue == 0) --last;
    if (last == 0) return;
    if (toIndex + last > size_) GrowTo(toIndex + last);
    Entry* target = entries_ + toIndex;
    for (size_t i = 0; i < last; ++i)
        if (source[i].biasedValue != 0) target[i] = source[i];
}
