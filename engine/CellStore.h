// The cell store of the tile space: the value and the step of every cell,
// found by location.
//
// Design. Space is cut into pages, 32 x 32 cells in two dimensions and
// 16 x 16 x 16 in three. A directory finds the page of a location by its
// page coordinates (the location's coordinates shifted right by the page's
// side bits): an open-addressing hash table with linear probing, kept at
// most three quarters full, that doubles by re-inserting its entries (never
// the pages). (A thin assembly has a page for every few dozen cells, so the
// directory's 24 bytes a slot count: at most half full it cost a 3-D
// staircase 5 bytes a tile.) A location whose page was never written reads (EmptyCell, step 0),
// as does a cell never written. Reads never allocate.
//
// A page is held in one of two ways:
//  - sparse, while it has few cells written (at most SparseLimit(): 96 in
//    two dimensions, 128 in three): a block (SparsePage.h) of the written
//    cells' offsets in the page, sorted, beside their values and steps, 8
//    bytes a cell, and a row index. A read searches the entries of its row
//    (a cell or two in a thin assembly); a write of a new cell shifts the
//    later ones, and moves the page to a block one unit larger when its
//    block is full. A thin assembly (a ray, a staircase) puts a few dozen
//    cells into each page it crosses, and so costs about 10 bytes a cell
//    instead of a whole page.
//  - dense, once it has more, or its cells fill an area rather than lie
//    along lines (Clustered), or it is given a value that has no sparse
//    form (QorSparsePage::Fits); a page first written beside a dense page starts
//    dense (the front of a dense assembly reads fastest dense): all its cells' values (biased by one, so that zero
//    memory reads as EmptyCell) and then their steps, in two arrays (8 KB in
//    two dimensions, 32 KB in three), zero-filled, cut from large blocks
//    (LargeBlocks.h) in huge pages. A read is one index. A dense page never
//    moves and never goes back to sparse (until Clear).
// (Pages of 64 x 64 made the sparse staircase hold twice the memory for no
// gain in speed on dense growth, when every page was dense.) So memory
// follows the cells written, not the bounding box of the space, nor the
// number of pages they touch.
//
// Cost: a read or a write is one hash of three integers and (almost always)
// one probe, then an index (dense) or a search of the offsets in one row
// (sparse). The growth step's reads around a location take one
// look-up in a dense page. Walking the cells in location order
// (ForEachNonEmpty) sorts the pages once, then visits every cell of every
// dense page and every entry of every sparse one.
#pragma once
#include "CellChange.h"
#include "Dimension.h"
#include "LargeBlocks.h"
#include "Location.h"
#include "SparseBlocks.h"
#include "SparsePage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class QorCellStore {
    // A dense page holds twice its cells in words: the values (each stored
    // as value + 1, so that zero reads as EmptyCell), then the steps.
    using Word = uint32_t;

public:
    // sparsePages false: every page is dense from its first write (as for
    // comparing the two forms; growth wants them).
    explicit QorCellStore(QorDimension dimension = QorDimension::Two, bool sparsePages = true);
    QorCellStore(QorCellStore&&) noexcept = default;
    QorCellStore& operator=(QorCellStore&&) noexcept = default;
    QorCellStore(const QorCellStore&) = delete;
    QorCellStore& operator=(const QorCellStore&) = delete;

    QorDimension Dimension() const { return DimensionOf(zBits_ != 0); }

    // The value of a cell: EmptyCell for a cell never written.
    int32_t Value(const Location& l) const {
        const Slot* s = FindSlot(l);
        if (!s) return EmptyCell;
        return s->units == 0 ? ValueOf(Dense(*s)[Offset(l)]) : Sparse(*s).Value(uint32_t(Offset(l)));
    }
    // The step at which a cell was last written: 0 for a cell never written.
    uint32_t Step(const Location& l) const {
        const Slot* s = FindSlot(l);
        if (!s) return 0;
        return s->units == 0 ? Dense(*s)[pageCells_ + Offset(l)] : Sparse(*s).Step(uint32_t(Offset(l)));
    }
    // The values of the neighbours of l in the first `count` directions
    // (North, East, South, West, Up, Down: 4 or 6) into `values`; EmptyCell
    // beyond the coordinate range. Neighbours inside l's page (all of them
    // for most cells) are read there after one look-up; only those across a
    // page border are looked up on their own.
    void NeighbourValues(const Location& l, int count, int32_t* values) const {
        const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
        const Slot* s = FindSlot(l);
        // Inside the page on every side: 1 <= lx, ly < side - 1 (and the
        // same for lz in three dimensions), each tested as one unsigned compare.
        const bool interior = (lx - 1 < xyMask_ - 1) & (ly - 1 < xyMask_ - 1) & (count <= 4 || lz - 1 < zMask_ - 1);
        if (interior) {
            if (!s) {
                for (int d = 0; d < count; ++d) values[d] = EmptyCell;
                return;
            }
            if (s->units == 0) {
                const Word* cell = Dense(*s) + (lx | (ly << xyBits_) | (lz << (2 * xyBits_)));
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
        }
        NeighbourValuesSlow(l, count, s, values);
    }
    // The cells at most two steps from a location along each axis, read
    // after a single page look-up when they all lie in the location's page
    // (Inner(): most locations). It sees every later write, and stays valid
    // while the store does.
    //
    // Design. In a dense page it points at the location's cell (dense pages
    // never move). Otherwise (a sparse page, or none yet) it holds a copy of
    // the cells around the location, taken by one walk over the page's
    // entries in the rows it covers, with the store's count of writes into
    // sparse pages and its directory's generation at the time; a read after
    // either moved takes the copy again, or finds the page dense by then.
    // Marking the frontier around a new tile reads about twenty of these
    // cells and writes one or two: a search of the sparse page for every
    // read was most of the cost of a staircase's step.
    class Near {
    public:
        bool Inner() const { return inner_; }
        // The value of the cell at (dx, dy, dz) from the location, each in
        // -2 .. 2 (dz 0 in two dimensions). Only when Inner().
        int32_t Value(int dx, int dy, int dz) const {
            if (cell_) return ValueOf(cell_[dx + dy * row_ + dz * layer_]);
            return store_ ? store_->SparseNear(*this, dx, dy, dz) : EmptyCell;
        }

    private:
        friend class QorCellStore;
        static constexpr int kSide = 5;  // cells a side of the copy: -2 .. 2
        static size_t AroundIndex(int dx, int dy, int dz) { return size_t(((dz + 2) * kSide + dy + 2) * kSide + dx + 2); }
        mutable const Word* cell_ = nullptr;   // the location's cell in a dense page
        const QorCellStore* store_ = nullptr;  // the store, when the page is not dense
        // The copy of the cells around the location (5 x 5, or 5 x 5 x 5 in
        // three dimensions), and what the store's were when it was taken.
        mutable int32_t around_[kSide * kSide * kSide];
        mutable uint64_t writes_ = 0, directory_ = 0;
        Location at_;
        ptrdiff_t row_ = 0, layer_ = 0;
        bool inner_ = false;
    };
    Near NearTo(const Location& l) const {
        Near near;
        const uint32_t lx = uint32_t(l.x) & xyMask_, ly = uint32_t(l.y) & xyMask_, lz = uint32_t(l.z) & zMask_;
        // 2 <= lx, ly < side - 2, and the same for lz in three dimensions.
        near.inner_ = (lx - 2 < xyMask_ - 3) & (ly - 2 < xyMask_ - 3) & (zBits_ == 0 || lz - 2 < zMask_ - 3);
        if (near.inner_) {
            near.row_ = row_;
            near.layer_ = layer_;
            const Slot* s = FindSlot(l);
            if (s && s->units == 0) {
                near.cell_ = Dense(*s) + Offset(l);
            } else {
                near.store_ = this;
                near.at_ = l;
                TakeNear(near, s);
            }
        }
        return near;
    }
    // Writes a cell and returns the value it held. Throws std::bad_alloc,
    // changing nothing, when the page it needs cannot be allocated.
    int32_t Exchange(const Location& l, int32_t value, uint32_t step) {
        Slot* s = const_cast<Slot*>(FindSlot(l));
        if (s && s->units == 0) {
            Word* page = Dense(*s);
            const size_t offset = Offset(l);
            const int32_t old = ValueOf(page[offset]);
            page[offset] = Word(value) + 1;
            page[pageCells_ + offset] = step;
            return old;
        }
        return ExchangeSlow(l, s, value, step);
    }
    // Writes a cell. Throws std::bad_alloc, changing nothing, when the page
    // it needs cannot be allocated.
    void Set(const Location& l, int32_t value, uint32_t step) { Exchange(l, value, step); }
    // Drops every page.
    void Clear();

    // Pages written, dense or sparse.
    size_t PageCount() const { return pageCount_; }
    size_t DensePageCount() const { return densePages_; }
    // Cells of a page: 32 x 32 in two dimensions, 16 x 16 x 16 in three.
    size_t CellsPerPage() const { return pageCells_; }
    // The most cells a sparse page holds; one more makes it dense.
    size_t SparseLimit() const { return sparseLimit_; }
    // Bytes held by the pages and the directory (for memory reports).
    size_t MemoryBytes() const;

    // Visits every cell whose value is not EmptyCell, in location order (z,
    // then y, then x): visit(location, value, step).
    template <class Visit>
    void ForEachNonEmpty(Visit&& visit) const;
    // Visits every cell whose value is not EmptyCell inside the inclusive box
    // (low, high), in no particular order: visit(location, value). The cost
    // follows the pages the store holds and the cells in the box, not the
    // box's area, so a window's view of a thin assembly far larger than the
    // window reads only the few pages it crosses.
    template <class Visit>
    void ForEachNonEmptyIn(const Location& low, const Location& high, Visit&& visit) const;

private:
    static int32_t ValueOf(Word stored) { return int32_t(stored - 1); }
    // A directory slot: page coordinates, the form of the page and its
    // memory (null: a free slot).
    struct Slot {
        int32_t px = 0, py = 0, pz = 0;
        uint16_t count = 0;  // cells of a sparse page
        uint8_t units = 0;   // size of a sparse page's block (SparseBlocks units); 0: dense
        uint8_t unused = 0;
        void* cells = nullptr;
    };
    static Word* Dense(const Slot& s) { return static_cast<Word*>(s.cells); }

    // A sparse page's block, its cells and its row index.
    QorSparsePage Sparse(const Slot& s) const { return QorSparsePage(s.cells, s.units, s.count, bucketShift_); }
    static_assert(QorSparsePage::kMaxUnits <= UINT8_MAX, "a slot keeps a sparse page's units in a byte");
    static_assert(QorSparsePage::kMaxCells <= UINT16_MAX, "a slot keeps a sparse page's count in 16 bits");
    // The sparse limits in two and three dimensions: about two sides' worth
    // of cells (a staircase through the page and its frontier) in two, three
    // in three; a dense page costs as much as about 1000 (4000) sparse cells.
    static constexpr size_t kSparseLimit2 = 96, kSparseLimit3 = 128;
    static_assert(kSparseLimit2 <= QorSparsePage::kMaxCells && kSparseLimit3 <= QorSparsePage::kMaxCells,
                  "a sparse page at the limit fits its largest block");
    int32_t ValueIn(const Slot& s, size_t offset) const {
        return s.units == 0 ? ValueOf(Dense(s)[offset]) : Sparse(s).Value(uint32_t(offset));
    }
    // Near::Value through the copy, taken again once the store has changed.
    int32_t SparseNear(const Near& near, int dx, int dy, int dz) const {
        if (near.writes_ != sparseWrites_ || near.directory_ != directoryGeneration_) {
            TakeNear(near, FindSlot(near.at_));
            if (near.cell_) return near.Value(dx, dy, dz);
        }
        return near.around_[Near::AroundIndex(dx, dy, dz)];
    }
    // Points a Near at its page, s, if that is dense, or copies the cells
    // around its location from it (none: no page).
    void TakeNear(const Near& near, const Slot* s) const;

    // Dense pages are cut from slabs of one large block (2 MB).
    struct SlabDeleter {
        void operator()(Word* p) const { FreeLargeBlock(p, kLargeBlockUnit); }
    };
    size_t PageWords() const { return 2 * pageCells_; }
    size_t PagesPerSlab() const { return kLargeBlockUnit / (PageWords() * sizeof(Word)); }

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
    // NeighbourValues for a cell on its page's border or in a sparse page:
    // the neighbours across the border are looked up on their own.
    void NeighbourValuesSlow(const Location& l, int count, const Slot* page, int32_t* values) const;
    const Slot* FindSlot(const Location& l) const { return FindSlotAt(PageX(l), PageY(l), PageZ(l)); }
    const Slot* FindSlotAt(int32_t px, int32_t py, int32_t pz) const {
        for (size_t i = Hash(px, py, pz) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.cells) return nullptr;
            if (s.px == px && s.py == py && s.pz == pz) return &s;
        }
    }
    // Exchange into a sparse page or a page not yet written.
    int32_t ExchangeSlow(const Location& l, Slot* s, int32_t value, uint32_t step);
    // A new page, sparse (an empty block of one unit) or dense (zero-filled).
    Slot* AddPage(int32_t px, int32_t py, int32_t pz, bool sparse);
    Word* NewDensePage();
    // Makes a sparse page dense.
    void Promote(Slot& s);
    // Whether a page beside this one (across a side) is dense: a dense
    // assembly's front moves on into its pages, which then start dense.
    bool NextToDense(int32_t px, int32_t py, int32_t pz) const;
    // Whether a sparse page's cells fill an area (or a volume) rather than
    // lie along lines: more than twice as many cells as the columns, rows
    // and layers they lie in. A line, a staircase or a few of them never
    // are; the pages that a dense assembly's front moves into soon are, and
    // go dense then instead of at the sparse limit, for speed. Checked when
    // a block is full and holds a multiple of kClusterCheck cells (a check
    // reads every cell: at every full block it was 3 % of a staircase's work).
    bool Clustered(const Slot& s) const;
    static constexpr size_t kClusterCheck = 16;
    Slot* Insert(const Slot& slot);

    int xyBits_ = 5;  // 32 x 32 pages in two dimensions, 16 x 16 in three
    int zBits_ = 0;   // 16 layers per page in three dimensions
    uint32_t xyMask_ = 31, zMask_ = 0;  // the low bits of a coordinate that lie within a page
    ptrdiff_t row_ = 32, layer_ = 1024;  // words from a cell to the next in y and in z
    size_t pageCells_ = 1024;
    size_t sparseLimit_ = kSparseLimit2;
    int bucketShift_ = 5;  // an offset's range in a sparse page's row index: the offset >> bucketShift_
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    // The directory's generation, new for every store and at every rebuild
    // (growth, Clear), unique in the process: a slot found before a rebuild,
    // or in a store since replaced, is looked up again. An address would not
    // do: a freed directory's memory may come back for the next one.
    uint64_t directoryGeneration_ = NewDirectoryGeneration();
    static uint64_t NewDirectoryGeneration();
    uint64_t sparseWrites_ = 0;  // calls of ExchangeSlow: every write that can change a page that is not dense
    size_t pageCount_ = 0;
    size_t densePages_ = 0;
    std::vector<std::unique_ptr<Word, SlabDeleter>> slabs_;  // dense pages are cut from the last one in turn
    QorSparseBlocks blocks_;
};

// --- implementation ---------------------------------------------------------

template <class Visit>
void QorCellStore::ForEachNonEmpty(Visit&& visit) const {
    // Pages in (pz, py, px) order. Within one layer of pages (one pz) every
    // z comes before the next; within one z, every row of pages (one py)
    // gives its rows of cells before the next row of pages does. A sparse
    // page's entries are in offset order, which is that order too: a cursor
    // a page moves through them row by row.
    std::vector<const Slot*> order;
    order.reserve(pageCount_);
    for (const Slot& s : slots_)
        if (s.cells) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) {
        if (a->pz != b->pz) return a->pz < b->pz;
        if (a->py != b->py) return a->py < b->py;
        return a->px < b->px;
    });
    std::vector<uint32_t> cursor(order.size(), 0);
    const int32_t side = int32_t(1) << xyBits_, layers = int32_t(1) << zBits_;
    // Page coordinates times the side cannot leave the 32-bit range: they
    // came from 32-bit coordinates.
    auto at = [&](const Slot& page, int32_t lx, int32_t ly, int32_t lz) {
        return Location(int32_t(int64_t(page.px) * side + lx), int32_t(int64_t(page.py) * side + ly),
                        int32_t(int64_t(page.pz) * layers + lz));
    };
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
                        const Slot& page = *order[p];
                        const size_t rowOffset = (size_t(lz) << (2 * xyBits_)) + (size_t(ly) << xyBits_);
                        if (page.units != 0) {
                            const QorSparsePage sparse = Sparse(page);
                            const uint16_t* offsets = sparse.Offsets();
                            const size_t rowKey = rowOffset >> xyBits_;
                            for (uint32_t& c = cursor[p]; c < page.count && size_t(offsets[c] >> xyBits_) == rowKey; ++c) {
                                const int32_t value = QorSparsePage::ValueOf(sparse.Values()[c]);
                                if (value != EmptyCell)
                                    visit(at(page, int32_t(offsets[c] & xyMask_), ly, lz), value, sparse.Steps()[c]);
                            }
                            continue;
                        }
                        const Word* row = Dense(page) + rowOffset;
                        const Word* steps = Dense(page) + pageCells_ + rowOffset;
                        for (int32_t lx = 0; lx < side; ++lx) {
                            if (row[lx] == 0) continue;
                            visit(at(page, lx, ly, lz), ValueOf(row[lx]), steps[lx]);
                        }
                    }
                rowStart = rowEnd;
            }
        }
        layerStart = layerEnd;
    }
}

template <class Visit>
void QorCellStore::ForEachNonEmptyIn(const Location& low, const Location& high, Visit&& visit) const {
    if (low.x > high.x || low.y > high.y || low.z > high.z) return;
    const int32_t side = int32_t(1) << xyBits_, layers = int32_t(1) << zBits_;
    const int32_t pxLow = low.x >> xyBits_, pxHigh = high.x >> xyBits_;
    const int32_t pyLow = low.y >> xyBits_, pyHigh = high.y >> xyBits_;
    const int32_t pzLow = low.z >> zBits_, pzHigh = high.z >> zBits_;
    for (const Slot& page : slots_) {
        if (!page.cells || page.px < pxLow || page.px > pxHigh || page.py < pyLow || page.py > pyHigh ||
            page.pz < pzLow || page.pz > pzHigh)
            continue;
        const int64_t baseX = int64_t(page.px) * side, baseY = int64_t(page.py) * side,
                      baseZ = int64_t(page.pz) * layers;
        // The part of the page inside the box, in page offsets.
        const int32_t x0 = int32_t(std::max<int64_t>(low.x - baseX, 0)), x1 = int32_t(std::min<int64_t>(high.x - baseX, side - 1));
        const int32_t y0 = int32_t(std::max<int64_t>(low.y - baseY, 0)), y1 = int32_t(std::min<int64_t>(high.y - baseY, side - 1));
        const int32_t z0 = int32_t(std::max<int64_t>(low.z - baseZ, 0)), z1 = int32_t(std::min<int64_t>(high.z - baseZ, layers - 1));
        if (page.units != 0) {
            const QorSparsePage sparse = Sparse(page);
            const uint16_t* offsets = sparse.Offsets();
            for (uint32_t c = 0; c < page.count; ++c) {
                const int32_t lx = int32_t(offsets[c] & xyMask_), ly = int32_t((offsets[c] >> xyBits_) & xyMask_);
                const int32_t lz = int32_t(offsets[c] >> (2 * xyBits_));
                if (lx < x0 || lx > x1 || ly < y0 || ly > y1 || lz < z0 || lz > z1) continue;
                const int32_t value = QorSparsePage::ValueOf(sparse.Values()[c]);
                if (value != EmptyCell)
                    visit(Location(int32_t(baseX + lx), int32_t(baseY + ly), int32_t(baseZ + lz)), value);
            }
            continue;
        }
        for (int32_t lz = z0; lz <= z1; ++lz)
            for (int32_t ly = y0; ly <= y1; ++ly) {
                const Word* row = Dense(page) + (size_t(lz) << (2 * xyBits_)) + (size_t(ly) << xyBits_);
                for (int32_t lx = x0; lx <= x1; ++lx)
                    if (row[lx] != 0)
                        visit(Location(int32_t(baseX + lx), int32_t(baseY + ly), int32_t(baseZ + lz)), ValueOf(row[lx]));
            }
    }
}
