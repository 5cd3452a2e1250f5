// A growable array kept in fixed-size chunks of one large block each (2 MB,
// see LargeBlocks.h). Growing it never moves or copies what it holds, so a
// history of millions of entries grows without the moment a doubling vector
// has, when the old and the new array (three times the data) are alive at
// once; and its fresh memory comes in huge pages. Inserting or erasing in
// the middle shifts the entries after that point, as a vector would.
//
// For trivially copyable T only: entries are bytes in the blocks, zero until
// written.
#pragma once
#include "LargeBlocks.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T>
class QorChunkedVector {
    static_assert(std::is_trivially_copyable_v<T>, "entries live as bytes in large blocks");

public:
    static constexpr size_t kChunk = kLargeBlockUnit / sizeof(T);

    QorChunkedVector() = default;
    QorChunkedVector(const QorChunkedVector&) = delete;
    QorChunkedVector& operator=(const QorChunkedVector&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return chunks_[i / kChunk].get()[i % kChunk]; }
    const T& operator[](size_t i) const { return chunks_[i / kChunk].get()[i % kChunk]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ == chunks_.size() * kChunk) AddChunk();
        (*this)[size_++] = value;
    }
    // Shrinks to count entries (never grows), returning whole spare chunks.
    void truncate(size_t count) {
        if (count >= size_) return;
        size_ = count;
        size_t needed = (size_ + kChunk - 1) / kChunk;
        // Keep one spare chunk so that a history that shrinks and grows
        // around a chunk boundary does not allocate every time.
        if (chunks_.size() > needed + 1) chunks_.resize(needed + 1);
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }
    // Inserts count values before position.
    void insert(size_t position, const T* values, size_t count) {
        if (count == 0) return;
        size_t oldSize = size_;
        for (size_t i = 0; i < count; ++i) push_back(T{});
        for (size_t i = oldSize; i > position; --i) (*this)[i - 1 + count] = (*this)[i - 1];
        for (size_t i = 0; i < count; ++i) (*this)[position + i] = values[i];
    }
    // Erases count values from position on.
    void erase(size_t position, size_t count) {
        if (count == 0) return;
        for (size_t i = position + count; i < size_; ++i) (*this)[i - count] = (*this)[i];
        truncate(size_ - count);
    }
    size_t CapacityBytes() const { return chunks_.size() * kLargeBlockUnit; }

private:
    struct BlockDeleter {
        void operator()(T* p) const { FreeLargeBlock(p, kLargeBlockUnit); }
    };
    using Chunk = std::unique_ptr<T, BlockDeleter>;

    void AddChunk() {
        // The slot first, so that a failed allocation leaves nothing behind.
        if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 1);
        chunks_.emplace_back(static_cast<T*>(AllocateLargeBlock(kLargeBlockUnit)));
    }

    std::vector<Chunk> chunks_;
    size_t size_ = 0;
};
