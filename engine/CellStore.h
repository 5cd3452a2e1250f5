// The cell store of the tile space: for every linear cell index a pair
// (value, step).
//
// The store behaves as a growable array that starts with 50000 entries and
// grows by 50000 at a time, each new entry being (EmptyCell, 0); reading at or
// beyond its end gives (EmptyCell, step -1). Behind that, the memory is taken
// zero-filled from the system (large stores are mapped straight from the
// kernel, small ones come from calloc), with the value kept biased by one so
// that a zero entry reads as (EmptyCell, 0). A store of millions of cells
// therefore costs nothing until cells are written: pages the assembly never
// touches are never initialised, which matters when the space grows and a
// new store is built beside the old one.
#pragma once
#include <cstddef>
#include <cstdint>

class QorCellStore {
public:
    static constexpr size_t kBlock = 50000;

    QorCellStore() { GrowTo(kBlock); }
    ~QorCellStore();
    QorCellStore(const QorCellStore&) = delete;
    QorCellStore& operator=(const QorCellStore&) = delete;
    QorCellStore(QorCellStore&& other) noexcept;
    QorCellStore& operator=(QorCellStore&& other) noexcept;

    // Makes room for at least count entries without changing the logical size.
    void Reserve(size_t count);

    int32_t Value(int64_t index) const {
        return index >= 0 && size_t(index) < size_ ? entries_[index].biasedValue - 1 : -1;
    }
    uint32_t Step(int64_t index) const {
        return index >= 0 && size_t(index) < size_ ? entries_[index].step : UINT32_MAX;
    }
    // Grows the logical size in blocks of 50000 until index fits; a negative
    // index is ignored.
    void Set(int64_t index, int32_t value, uint32_t step) {
        if (index < 0) return;
        if (size_t(index) >= size_) GrowTo(size_t(index) + 1);
        entries_[index].biasedValue = value + 1;
        entries_[index].step = step;
    }
    size_t Size() const { return size_; }

    // Copies the entries of `count` consecutive cells of another store that
    // hold a value other than EmptyCell, as Set would one by one (the logical
    // size grows to cover the last one copied). Used to re-index a store row
    // by row when the space grows.
    void CopyNonEmptyRun(const QorCellStore& from, size_t fromIndex, size_t toIndex, size_t count);

private:
    struct Entry {
        int32_t biasedValue;  // value + 1, so that zero memory reads as EmptyCell
        uint32_t step;
    };
    void GrowTo(size_t minimumSize);
    static Entry* Allocate(size_t count, bool& mapped);
    static void Release(Entry* entries, size_t count, bool mapped);

    Entry* entries_ = nullptr;
    size_t size_ = 0;      // logical size: a multiple of kBlock
    size_t capacity_ = 0;  // allocated, zero-filled entries
    bool mapped_ = false;  // entries_ is a private anonymous mapping
};
