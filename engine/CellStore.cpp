#include "CellStore.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

QorCellStore::~QorCellStore() { std::free(entries_); }

QorCellStore::QorCellStore(QorCellStore&& other) noexcept
    : entries_(std::exchange(other.entries_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

QorCellStore& QorCellStore::operator=(QorCellStore&& other) noexcept {
    if (this != &other) {
        std::free(entries_);
        entries_ = std::exchange(other.entries_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void QorCellStore::Reserve(size_t count) {
    if (count <= capacity_) return;
    // calloc hands out zero pages that cost nothing until written.
    auto* fresh = static_cast<Entry*>(std::calloc(count, sizeof(Entry)));
    if (!fresh) throw std::bad_alloc();
    if (entries_) std::memcpy(fresh, entries_, size_ * sizeof(Entry));
    std::free(entries_);
    entries_ = fresh;
    capacity_ = count;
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
