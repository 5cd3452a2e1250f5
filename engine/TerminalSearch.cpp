// The terminal assembly search.
//
// Design. A state is a producible assembly; a transition attaches one tile
// type at one empty location where it reaches the temperature. States are
// told apart by their tiles, never by the order in which the tiles came
// (QorSearchAssembly's key: an XOR of one word per (location, tile type),
// with the full sorted list compared when two keys meet).
//
// Why the search may leave most orders out. In the aTAM attachability is
// monotone: adding tiles never lowers the strength a tile type gets at an
// empty location, so an attachment at one location never disables one at
// another, and two attachments at different locations lead to the same
// assembly in either order. Only attachments at the same location conflict.
// A set P of attachments enabled in a state is persistent when no sequence
// of attachments outside P reaches an attachment that conflicts with one of
// P; on a finite acyclic state space, exploring only a non-empty persistent
// set in every state that is not terminal reaches every terminal state
// (Godefroid's persistent sets). P = every type attachable at one empty
// location l is persistent exactly when no other type can become attachable
// at l while l stays empty: attachments elsewhere commute with P, and the
// only conflicts are other types at l. AttachableSetIsFinal checks that
// soundly: for every other type, the most strength it could ever get at l —
// the occupied neighbours' glues, plus for each empty neighbour the best
// glue that a tile that may ever sit there while l is empty could offer,
// found by looking a few locations further out with every type possible
// beyond — stays below the temperature. Where that is not sharp enough,
// AttachableSetIsFinalByClosure computes what may ever sit at every empty
// location while l stays empty as a least fixed point over the region the
// assembly may grow into (sound: by induction over any attachment sequence,
// each tile it places is in the fixed point), tried for a few locations a
// state as it costs the region. What was shown final stays final in every
// assembly grown from there while the location is empty, so it is shown
// once per location and forgotten when the search backs out past it. When
// no frontier location passes, the state branches over every enabled
// attachment (always persistent).
//
// Directed systems. Looking a few locations out cannot rule out tiles that
// are held "backwards" by tiles which themselves need l (in the Sierpinski
// system every rule tile's output glue matches the input glue of the tile
// beyond, so locally anything could hold anything). The search therefore
// first grows one assembly sequence from the state to a terminal assembly A
// and asks whether that sequence is locally deterministic (Soloveichik and
// Winfree: each tile binds through its input sides with exactly the
// temperature, and no other type reaches the temperature at its location
// through the sides that are not its output sides). A locally deterministic
// sequence from a state proves that the system with that state as its seed
// is directed: A is the one terminal assembly reachable from the state, and
// nothing below it needs exploring. It is tried at the start and after
// every branch; a chain of single forced attachments in between does not try
// again. A directed system that is locally deterministic therefore costs one
// sequence and its check; A is kept as found whether the certificate holds
// or not, as it is terminal either way.
//
// Memory: states are remembered (to meet them again through another order)
// only where the search branches; the forced chains between are walked with
// the working assembly and taken back on the way out.
#include "TerminalSearch.h"

#include "MemoryBudget.h"
#include "SearchAssembly.h"
#include "TerminalChecks.h"
#include "TerminalResults.h"
#include "TileSpace.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

class TerminalSearch {
public:
    TerminalSearch(QorSearchAssembly& assembly, const QorTerminalLimits& limits, QorTerminalResult& result)
        : a_(assembly), limits_(limits), result_(result) {}

    void Run() { Explore(true); }

private:
    // True when a bound says stop (and notes which).
    bool Stopped() {
        if (result_.stop != QorSearchStop::None) return true;
        ++result_.states;
        if (limits_.maxStates && result_.states > *limits_.maxStates) {
            --result_.states;
            result_.stop = QorSearchStop::MaxStates;
        } else if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) {
            result_.stop = QorSearchStop::Cancelled;
        } else if (limits_.maxMemory && (result_.states & 0xFF) == 0 && ResidentBytes() >= limits_.maxMemory) {
            result_.stop = QorSearchStop::MemoryBudget;
        }
        if (limits_.progress && limits_.progressEvery && result_.states % limits_.progressEvery == 0)
            limits_.progress(result_.states);
        return result_.stop != QorSearchStop::None;
    }

    // Notes the assembly as terminal (once).
    void Terminal() {
        std::vector<QorSearchTile> tiles = a_.SortedTiles();
        std::vector<size_t>& same = terminals_[a_.Key()];
        for (size_t i : same)
            if (result_.assemblies[i].tiles == tiles) return;
        same.push_back(result_.assemblies.size());
        result_.assemblies.push_back({0, std::move(tiles)});
    }

    // True when this state was met before; remembers it otherwise.
    bool Seen() {
        std::vector<QorSearchTile> attachments = a_.SortedAttachments();
        std::vector<size_t>& same = seen_[a_.Key()];
        for (size_t i : same)
            if (seenStates_[i] == attachments) return true;
        same.push_back(seenStates_.size());
        seenStates_.push_back(std::move(attachments));
        return false;
    }

    // Grows one sequence to a terminal assembly, keeps it, and takes it back;
    // true when the sequence was locally deterministic.
    bool Certified() {
        const size_t from = a_.Placed();
        while (!a_.Frontier().empty()) {
            if (Stopped()) break;
            const Location l = *a_.Frontier().begin();
            a_.Place(l, (*a_.Fits(l))[0]);
        }
        bool certified = false;
        if (a_.Frontier().empty()) {
            Terminal();
            certified = LocallyDeterministicFrom(a_, from);
        }
        while (a_.Placed() > from) a_.Undo();
        return certified;
    }

    void Explore(bool certify) {
        const size_t from = a_.Placed();
        if (certify && (Seen() || Certified())) return;
        for (;;) {
            if (a_.Frontier().empty()) {
                Terminal();
                break;
            }
            // A location whose attachable types are final: its attachments
            // are a persistent set.
            Location chosen;
            const std::vector<int32_t>* types = nullptr;
            int closures = kClosuresPerState;
            for (const Location& l : a_.Frontier()) {
                const std::vector<int32_t>* fits = a_.Fits(l);
                if (Final(l, *fits, closures)) {
                    chosen = l;
                    types = fits;
                    break;
                }
            }
            if (types && types->size() == 1) {
                // One forced attachment: no branch, nothing to remember.
                if (Stopped()) break;
                a_.Place(chosen, (*types)[0]);
                continue;
            }
            std::vector<QorSearchTile> branches;
            if (types) {
                for (int32_t t : *types) branches.push_back({chosen, t});
            } else {
                for (const Location& l : a_.Frontier())
                    for (int32_t t : *a_.Fits(l)) branches.push_back({l, t});
            }
            const size_t here = a_.Placed();
            for (const QorSearchTile& b : branches) {
                if (Stopped()) break;
                a_.Place(b.at, b.type);
                Explore(true);
                UndoTo(here);
            }
            break;
        }
        UndoTo(from);
    }

    // True when the types attachable at l are known or shown to be final:
    // first by looking a few locations out, then (at most `closures` times
    // a state) by the closure over the whole region.
    bool Final(const Location& l, const std::vector<int32_t>& fits, int& closures) {
        if (final_.count(l)) return true;
        bool shown = AttachableSetIsFinal(a_, l, fits);
        if (!shown && closures > 0) {
            --closures;
            shown = AttachableSetIsFinalByClosure(a_, l, fits, 16 * a_.TileCount() + 4096);
        }
        if (shown) {
            final_.insert(l);
            finalShown_.emplace_back(l, a_.Placed());
        }
        return shown;
    }

    // Takes attachments back down to `count`, and forgets what was shown
    // final in the assemblies taken back (it holds for an assembly and all
    // that grow from it, while the location stays empty).
    void UndoTo(size_t count) {
        while (a_.Placed() > count) a_.Undo();
        while (!finalShown_.empty() && finalShown_.back().second > count) {
            final_.erase(finalShown_.back().first);
            finalShown_.pop_back();
        }
    }

    QorSearchAssembly& a_;
    const QorTerminalLimits& limits_;
    QorTerminalResult& result_;
    std::unordered_map<uint64_t, std::vector<size_t>> terminals_;
    std::unordered_map<uint64_t, std::vector<size_t>> seen_;
    std::vector<std::vector<QorSearchTile>> seenStates_;
    // Locations shown final, with the attachments made when it was shown.
    static constexpr int kClosuresPerState = 2;
    std::unordered_set<Location, QorLocationHash> final_;
    std::vector<std::pair<Location, size_t>> finalShown_;
};

}  // namespace

const char* SearchStopName(QorSearchStop stop) {
    switch (stop) {
        case QorSearchStop::MaxStates: return "max states";
        case QorSearchStop::MemoryBudget: return "memory budget";
        case QorSearchStop::MemoryExhausted: return "memory exhausted";
        case QorSearchStop::Cancelled: return "cancelled";
        case QorSearchStop::None: break;
    }
    return "";
}

QorTerminalResult FindTerminalAssemblies(const QorTileSpace& space, const QorTerminalLimits& limits) {
    QorTerminalResult result;
    if (space.TemperatureProgram().size() > 1) {
        result.refusal = "the system has a temperature program (" + TemperatureProgramText(space) +
                         "); the search covers a system at one temperature";
        return result;
    }
    const std::vector<QorSearchTile> start = StartTiles(space);
    try {
        QorSearchAssembly assembly(space.TileSet(), space.Temperature(), IsThreeD(space.Dimension()), start);
        TerminalSearch search(assembly, limits, result);
        search.Run();
    } catch (const std::bad_alloc&) {
        result.stop = QorSearchStop::MemoryExhausted;
    }
    result.complete = result.stop == QorSearchStop::None;
    try {
        FinishResult(space, start, result);
    } catch (const std::bad_alloc&) {
        result.differences.clear();
        result.complete = false;
        result.stop = QorSearchStop::MemoryExhausted;
    }
    return result;
}
