// A growable array kept in chunks that never move: a small first chunk from
// the heap, then chunks of one large block each (2 MB, see LargeBlocks.h).
// Growing it never copies what it holds, so a history of millions of entries
// grows without the moment a doubling vector has, when the old and the new
// array (three times the data) are alive at once; its fresh memory comes in
// huge pages; and a small one (most records, most test spaces) costs no more
// than a vector. Inserting or erasing in the middle shifts the entries after
// that point, as a vector would.
//
// For trivially copyable T only: entries are bytes in the chunks.
#pragma once
#include "LargeBlocks.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

template <typename T>
class QorChunkedVector {
    static_assert(std::is_trivially_copyable_v<T>, "entries live as bytes in the chunks");

public:
    static constexpr size_t kFirst = (size_t(64) << 10) / sizeof(T);  // entries of the first chunk
    static constexpr size_t kChunk = kLargeBlockUnit / sizeof(T);     // entries of each later chunk

    QorChunkedVector() = default;
    QorChunkedVector(const QorChunkedVector&) = delete;
    QorChunkedVector& operator=(const QorChunkedVector&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return i < kFirst ? first_.get()[i] : chunks_[(i - kFirst) / kChunk].get()[(i - kFirst) % kChunk]; }
    const T& operator[](size_t i) const {
        return i < kFirst ? first_.get()[i] : chunks_[(i - kFirst) / kChunk].get()[(i - kFirst) % kChunk];
    }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ == Capacity()) AddChunk();
        (*this)[size_++] = value;
    }
    // Shrinks to count entries (never grows), returning whole spare chunks.
    void truncate(size_t count) {
        if (count >= size_) return;
        size_ = count;
        const size_t needed = size_ <= kFirst ? 0 : (size_ - kFirst + kChunk - 1) / kChunk;
        // Keep one spare chunk so that a history that shrinks and grows
        // around a chunk boundary does not allocate every time.
        if (chunks_.size() > needed + 1) chunks_.resize(needed + 1);
    }
    // Empties the vector, keeping the first chunk.
    void reset() {
        chunks_.clear();
        size_ = 0;
    }
    // Empties the vector and gives back all its memory.
    void clear() {
        reset();
        first_.reset();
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
    size_t CapacityBytes() const { return (first_ ? kFirst * sizeof(T) : 0) + chunks_.size() * kLargeBlockUnit; }

private:
    struct FreeDeleter {
        void operator()(T* p) const { std::free(p); }
    };
    struct BlockDeleter {
        void operator()(T* p) const { FreeLargeBlock(p, kLargeBlockUnit); }
    };

    size_t Capacity() const { return first_ ? kFirst + chunks_.size() * kChunk : 0; }
    void AddChunk() {
        if (!first_) {
            first_.reset(static_cast<T*>(std::malloc(kFirst * sizeof(T))));
            if (!first_) throw std::bad_alloc();
            return;
        }
        // The slot first, so that a failed allocation leaves nothing behind.
        if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 1);
        chunks_.emplace_back(static_cast<T*>(AllocateLargeBlock(kLargeBlockUnit)));
    }

    std::unique_ptr<T, FreeDeleter> first_;
    std::vector<std::unique_ptr<T, BlockDeleter>> chunks_;
    size_t size_ = 0;
};
