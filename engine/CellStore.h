// The cell store of the tile space: the value and the step of every cell,
// found by location.
//
// Design. Cells live in fixed-size pages, 32 x 32 cells in two dimensions
// (8 KB) and 16 x 16 x 16 in three (32 KB), handed out zero-filled the
// first time one of their cells is written; they are cut from large blocks
// (LargeBlocks.h), so fresh pages come in huge pages. (Pages of 64 x 64
// made the sparse staircase benchmark hold twice the memory for no gain in
// speed on dense growth.) A directory finds the page of a
// location by its page coordinates (the location's coordinates shifted right
// by the page's side bits): an open-addressing hash table with linear
// probing, kept at most half full, that doubles by re-inserting its entries
// (never the pages). So a growing assembly never moves, copies or re-indexes
// what the store holds: a new page is one allocation and one directory
// entry, and memory follows the cells written, not the bounding box of the
// space. A sparse assembly over a huge box costs only the pages it touches.
//
// A page holds its cells' values (biased by one, so that zero memory reads
// as EmptyCell) and then their steps, in two arrays: the reads of the
// growth step need only values, and so touch half the memory. A location
// whose page was never allocated reads (EmptyCell, step 0), as does a cell
// never written. Reads never allocate.
//
// Cost: a read or a write is one hash of three integers and (almost always)
// one probe; the first write into a page allocates it. Walking the cells in
// location order (ForEachNonEmpty) sorts the pages once, then visits every
// cell of every page.
#pragma once
#include "CellChange.h"
#include "LargeBlocks.h"
#include "Location.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class QorCellStore {
    // A page holds twice its cells in words: the values (each stored as
    // value + 1, so that zero reads as EmptyCell), then the steps.
    using Word = uint32_t;

public:
    explicit QorCellStore(int dimension = 2);
    QorCellStore(QorCellStore&&) noexcept = default;
    QorCellStore& operator=(QorCellStore&&) noexcept = default;
    QorCellStore(const QorCellStore&) = delete;
    QorCellStore& operator=(const QorCellStore&) = delete;

    int Dimension() const { return zBits_ == 0 ? 2 : 3; }

    // The value of a cell: EmptyCell for a cell never written.
    int32_t Value(const Location& l) const {
        const Word* page = FindPage(l);
        return page ? ValueOf(page[Offset(l)]) : EmptyCell;
    }
    // The step at which a cell was last written: 0 for a cell never written.
    uint32_t Step(const Location& l) const {
        const Word* page = FindPage(l);
        return page ? page[pageCells_ + Offset(l)] : 0;
    }
    // The values of the neighbours of l in the first `count` directions
    // (North, East, South, West, Up, Down: 4 or 6) into `values`; EmptyCell
    // beyond the coordinate range. Neighbours inside l's page (all of them
    // for most cells) are read there after one look-up; only those across a
    // page border are looked up on their own.
    void NeighbourValues(const Location& l, int count, int32_t* values) const {
        const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
        const Word* page = FindPage(l);
        // Inside the page on every side: 1 <= lx, ly < side - 1 (and the
        // same for lz in three dimensions), each tested as one unsigned compare.
        const bool interior = (lx - 1 < xyMask_ - 1) & (ly - 1 < xyMask_ - 1) & (count <= 4 || lz - 1 < zMask_ - 1);
        if (interior) {
            if (!page) {
                for (int d = 0; d < count; ++d) values[d] = EmptyCell;
                return;
            }
            const Word* cell = page + (lx | (ly << xyBits_) | (lz << (2 * xyBits_)));
            values[0] = ValueOf(cell[row_]);
            values[1] = ValueOf(cell[1]);
            values[2] = ValueOf(cell[-row_]);
            values[3] = ValueOf(cell[-1]);
            if (count > 4) {
                values[4] = ValueOf(cell[layer_]);
                values[5] = ValueOf(cell[-layer_]);
            }
            return;
        }
        NeighbourValuesAtBorder(l, count, page, values);
    }
    // The cells at most two steps from a location along each axis, read
    // after a single page look-up when they all lie in the location's page
    // (Inner(): most locations). It sees later writes into pages that
    // existed when it was made, and stays valid while the store does (pages
    // never move).
    class Near {
    public:
        bool Inner() const { return inner_; }
        // The value of the cell at (dx, dy, dz) from the location, each in
        // -2 .. 2 (dz 0 in two dimensions). Only when Inner().
        int32_t Value(int dx, int dy, int dz) const {
            return cell_ ? ValueOf(cell_[dx + dy * row_ + dz * layer_]) : EmptyCell;
        }

    private:
        friend class QorCellStore;
        const Word* cell_ = nullptr;  // the location's cell (null: no page)
        ptrdiff_t row_ = 0, layer_ = 0;
        bool inner_ = false;
    };
    Near NearTo(const Location& l) const {
        Near near;
        const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
        // 2 <= lx, ly < side - 2, and the same for lz in three dimensions.
        near.inner_ = (lx - 2 < xyMask_ - 3) & (ly - 2 < xyMask_ - 3) & (zBits_ == 0 || lz - 2 < zMask_ - 3);
        if (near.inner_) {
            const Word* page = FindPage(l);
            near.cell_ = page ? page + Offset(l) : nullptr;
            near.row_ = row_;
            near.layer_ = layer_;
        }
        return near;
    }
    // Writes a cell and returns the value it held. Throws std::bad_alloc,
    // changing nothing, when the page it needs cannot be allocated.
    int32_t Exchange(const Location& l, int32_t value, uint32_t step) {
        Word* page = PageFor(l);
        const size_t offset = Offset(l);
        const int32_t old = ValueOf(page[offset]);
        page[offset] = Word(value) + 1;
        page[pageCells_ + offset] = step;
        return old;
    }
    // Writes a cell. Throws std::bad_alloc, changing nothing, when the page
    // it needs cannot be allocated.
    void Set(const Location& l, int32_t value, uint32_t step) { Exchange(l, value, step); }
    // Drops every page.
    void Clear();

    size_t PageCount() const { return pages_.size(); }
    // Cells of a page: 32 x 32 in two dimensions, 16 x 16 x 16 in three.
    size_t CellsPerPage() const { return pageCells_; }
    // Bytes held by the pages and the directory (for memory reports).
    size_t MemoryBytes() const;

    // Visits every cell whose value is not EmptyCell, in location order (z,
    // then y, then x): visit(location, value, step).
    template <class Visit>
    void ForEachNonEmpty(Visit&& visit) const;

private:
    static int32_t ValueOf(Word stored) { return int32_t(stored - 1); }
    // A page and its page coordinates.
    struct Page {
        int32_t px, py, pz;
        Word* cells;
    };
    struct SlabDeleter {
        void operator()(Word* p) const { FreeLargeBlock(p, kLargeBlockUnit); }
    };
    // Pages are cut from slabs of one large block (2 MB).
    size_t PageWords() const { return 2 * pageCells_; }
    size_t PagesPerSlab() const { return kLargeBlockUnit / (PageWords() * sizeof(Word)); }
    // A directory slot: page coordinates and the page's cells (null: free).
    struct Slot {
        int32_t px = 0, py = 0, pz = 0;
        Word* cells = nullptr;
    };

    int32_t PageX(const Location& l) const { return l.x >> xyBits_; }
    int32_t PageY(const Location& l) const { return l.y >> xyBits_; }
    int32_t PageZ(const Location& l) const { return l.z >> zBits_; }
    size_t Offset(const Location& l) const {
        return size_t(uint32_t(l.x) & xyMask_) | (size_t(uint32_t(l.y) & xyMask_) << xyBits_) |
               (size_t(uint32_t(l.z) & zMask_) << (2 * xyBits_));
    }
    static size_t Hash(int32_t px, int32_t py, int32_t pz) {
        uint64_t h = uint64_t(uint32_t(px)) * 0x9e3779b97f4a7c15ull;
        h ^= uint64_t(uint32_t(py)) * 0xc2b2ae3d27d4eb4full;
        h ^= uint64_t(uint32_t(pz)) * 0x165667b19e3779f9ull;
        return size_t(h ^ (h >> 29) ^ (h >> 43));
    }
    // NeighbourValues for a cell on its page's border: the neighbours
    // across the border are looked up on their own.
    void NeighbourValuesAtBorder(const Location& l, int count, const Word* page, int32_t* values) const;
    const Word* FindPage(const Location& l) const {
        const int32_t px = PageX(l), py = PageY(l), pz = PageZ(l);
        for (size_t i = Hash(px, py, pz) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.cells) return nullptr;
            if (s.px == px && s.py == py && s.pz == pz) return s.cells;
        }
    }
    Word* PageFor(const Location& l) {
        const Word* found = FindPage(l);
        return found ? const_cast<Word*>(found) : AddPage(PageX(l), PageY(l), PageZ(l));
    }
    Word* AddPage(int32_t px, int32_t py, int32_t pz);
    void Insert(const Slot& slot);

    int xyBits_ = 5;  // 32 x 32 pages in two dimensions, 16 x 16 in three
    int zBits_ = 0;   // 16 layers per page in three dimensions
    uint32_t xyMask_ = 31, zMask_ = 0;  // the low bits of a coordinate that lie within a page
    ptrdiff_t row_ = 32, layer_ = 1024;  // words from a cell to the next in y and in z
    size_t pageCells_ = 1024;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    std::vector<Page> pages_;
    std::vector<std::unique_ptr<Word, SlabDeleter>> slabs_;  // pages are cut from the last one in turn
};

// --- implementation ---------------------------------------------------------

template <class Visit>
void QorCellStore::ForEachNonEmpty(Visit&& visit) const {
    // Pages in (pz, py, px) order. Within one layer of pages (one pz) every
    // z comes before the next; within one z, every row of pages (one py)
    // gives its rows of cells before the next row of pages does.
    std::vector<const Page*> order;
    order.reserve(pages_.size());
    for (const Page& p : pages_) order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const Page* a, const Page* b) {
        if (a->pz != b->pz) return a->pz < b->pz;
        if (a->py != b->py) return a->py < b->py;
        return a->px < b->px;
    });
    const int32_t side = int32_t(1) << xyBits_, layers = int32_t(1) << zBits_;
    size_t layerStart = 0;
    while (layerStart < order.size()) {
        size_t layerEnd = layerStart;
        while (layerEnd < order.size() && order[layerEnd]->pz == order[layerStart]->pz) ++layerEnd;
        for (int32_t lz = 0; lz < layers; ++lz) {
            size_t rowStart = layerStart;
            while (rowStart < layerEnd) {
                size_t rowEnd = rowStart;
                while (rowEnd < layerEnd && order[rowEnd]->py == order[rowStart]->py) ++rowEnd;
                for (int32_t ly = 0; ly < side; ++ly)
                    for (size_t p = rowStart; p < rowEnd; ++p) {
                        const Page& page = *order[p];
                        const size_t rowStart = (size_t(lz) << (2 * xyBits_)) + (size_t(ly) << xyBits_);
                        const Word* row = page.cells + rowStart;
                        const Word* steps = page.cells + pageCells_ + rowStart;
                        for (int32_t lx = 0; lx < side; ++lx) {
                            if (row[lx] == 0) continue;
                            // Page coordinates times the side cannot leave the
                            // 32-bit range: they came from 32-bit coordinates.
                            const Location at(int32_t(int64_t(page.px) * side + lx), int32_t(int64_t(page.py) * side + ly),
                                              int32_t(int64_t(page.pz) * layers + lz));
                            visit(at, ValueOf(row[lx]), steps[lx]);
                        }
                    }
                rowStart = rowEnd;
            }
        }
        layerStart = layerEnd;
    }
}
