#include "game/solver/solver.h"

#include <chrono>
#include <memory>
#include <vector>

#include "game/solver/position_key.h"
#include "game/solver/solver_board.h"
#include "game/solver/visited_table.h"

namespace dh {

namespace {
// Deep enough for any game we have seen won (a Klondike line settles in well under 300 decisions)
// and for most exhaustive searches; a dive that reaches the bottom is cut off and the answer can
// then no longer be "not winnable". The room is reserved at once but its pages are touched only
// as deep as a search goes.
constexpr uint32_t kMaxDepth = 6000;

}  // namespace

struct SolverMemory::Parts {
    struct Frame {
        TableBlock table;
        MoveList moves;
        uint32_t next = 0;
    };
    // Frame d is the position at depth d; the room for all is reserved at once, and frames once
    // made stay for the next solve (each is written before it is read).
    std::vector<Frame> frames;
    VisitedTable visited;
};

namespace {
using Frame = SolverMemory::Parts::Frame;

using Clock = std::chrono::steady_clock;

uint32_t MillisecondsSince(Clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The line from the root through the moves chosen at frames 0..depth-1 (frame d chose the move
// before its `next`), written by making them once more with the line attached.
bool LineWrite(SolverBoard& board, const TableBlock& root, const Frame* frames, uint32_t depth,
               SolverLine& line) {
    line.count = 0;
    board.Table() = root;
    if (!board.Settle(&line)) return false;
    for (uint32_t d = 0; d < depth; ++d) {
        const Frame& f = frames[d];
        if (!board.Apply(f.moves.moves[f.next - 1], &line) || !board.Settle(&line)) return false;
    }
    return true;
}

uint64_t FramesBytes() {
    return uint64_t{kMaxDepth} * sizeof(Frame);
}

// What the visited table may take of a budget: the rest once the stack's room is set aside.
uint64_t VisitedBytes(const SolverBudget& budget) {
    return budget.memoryBytes > FramesBytes() + (1u << 20) ? budget.memoryBytes - FramesBytes()
                                                           : 1u << 20;
}
}  // namespace

SolverMemory::SolverMemory() : parts_(std::make_unique<Parts>()) {
    parts_->frames.reserve(kMaxDepth);
    parts_->frames.emplace_back();
}
SolverMemory::~SolverMemory() = default;

namespace {
class Search {
  public:
    Search(Variation v, const SolverBudget& budget, const std::atomic<bool>& cancel,
           SolverMemory::Parts& memory)
        : board_(v),
          frames_(memory.frames),
          visited_(memory.visited),
          budget_(budget),
          cancel_(cancel) {
        visited_.Prepare(VisitedBytes(budget));
    }

    void Run(const TableBlock& table, SolverResult& result);

  private:
    bool OutOfTime(uint64_t positions) const {
        return positions % 256 == 0 && MillisecondsSince(start_) >= budget_.milliseconds;
    }
    void Finish(SolverResult& result, Verdict verdict) const;
    enum class PassEnd : uint8_t { Won, Exhausted, Stopped };
    // One depth-first search from the settled position on the board; `complete` turns false
    // when anything was cut short.
    PassEnd Pass(const TableBlock& root, bool& complete, SolverResult& result);

    SolverBoard board_;
    std::vector<Frame>& frames_;
    VisitedTable& visited_;
    SolverBudget budget_;
    const std::atomic<bool>& cancel_;
    Clock::time_point start_ = Clock::now();
    uint32_t deepest_ = 0;
    uint64_t positions_ = 0;
    int32_t bestProgress_ = 0;
    // The root move that led to the most promising position so far.
    std::optional<MacroMove> bestFirst_;
};

void Search::Finish(SolverResult& result, Verdict verdict) const {
    result.verdict = verdict;
    result.milliseconds = MillisecondsSince(start_);
    result.memoryBytes = visited_.Bytes() + uint64_t{deepest_ + 1} * sizeof(Frame);
}

Search::PassEnd Search::Pass(const TableBlock& root, bool& complete, SolverResult& result) {
    visited_.Add(PositionKey(board_.Table(), board_.Layout()));
    frames_[0].table = board_.Table();
    frames_[0].next = 0;
    board_.Moves(frames_[0].moves);

    if (frames_[0].moves.overflowed) complete = false;
    if (!bestFirst_ && frames_[0].moves.count > 0) bestFirst_ = frames_[0].moves.moves[0];

    uint32_t depth = 0;
    while (true) {
        if (cancel_.load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return PassEnd::Stopped;
        }
        if (OutOfTime(positions_)) return PassEnd::Stopped;
        Frame& f = frames_[depth];
        if (f.next == f.moves.count) {
            if (depth == 0) return PassEnd::Exhausted;
            --depth;
            continue;
        }
        const MacroMove move = f.moves.moves[f.next++];
        board_.Table() = f.table;
        ++positions_;
        if (!board_.Apply(move, nullptr) || !board_.Settle(nullptr)) {
            complete = false;
            continue;
        }
        if (board_.Clear()) {
            result.positions = positions_;
            const bool written = LineWrite(board_, root, frames_.data(), depth + 1, result.line);
            Finish(result, written ? Verdict::Winnable : Verdict::Undecided);
            return written ? PassEnd::Won : PassEnd::Stopped;
        }
        const VisitedTable::Outcome seen =
            visited_.Add(PositionKey(board_.Table(), board_.Layout()));
        if (seen == VisitedTable::Outcome::Seen) continue;
        if (seen == VisitedTable::Outcome::Full) {
            complete = false;
            return PassEnd::Stopped;
        }
        const int32_t progress = board_.Progress();
        if (progress > bestProgress_) {
            bestProgress_ = progress;
            bestFirst_ = frames_[0].moves.moves[frames_[0].next - 1];
        }
        if (depth + 1 >= kMaxDepth) {
            complete = false;
            continue;
        }
        if (++depth > deepest_) deepest_ = depth;
        if (depth == frames_.size()) frames_.emplace_back();
        Frame& child = frames_[depth];
        child.table = board_.Table();
        child.next = 0;
        board_.Moves(child.moves);
        if (child.moves.overflowed) complete = false;
    }
}

void Search::Run(const TableBlock& table, SolverResult& result) {
    result.line.count = 0;
    result.positions = 0;
    result.cancelled = false;
    if (!table.PileAt(kLifted).Empty() || !visited_.Ready())
        return Finish(result, Verdict::Undecided);

    // The root, settled.
    TableBlock root = table;
    board_.Table() = root;
    if (!board_.Settle(nullptr)) return Finish(result, Verdict::Undecided);
    if (board_.Clear()) {
        const bool written = LineWrite(board_, root, frames_.data(), 0, result.line);
        return Finish(result, written ? Verdict::Winnable : Verdict::Undecided);
    }
    const TableBlock settled = board_.Table();
    bestProgress_ = board_.Progress();
    // The Spider family is searched first without the moves that hardly ever help; only a search
    // with every move can prove a deal lost.
    const bool spider = board_.Layout().targetCount == 0;
    for (const bool pruning : {true, false}) {
        if (pruning && !spider) continue;
        board_.PruningSet(pruning);
        board_.PrunedReset();
        visited_.Clear();
        board_.Table() = settled;
        bool complete = true;
        const PassEnd end = Pass(root, complete, result);
        if (end == PassEnd::Won) return;
        if (end == PassEnd::Stopped) break;
        if (complete && !board_.Pruned()) {
            result.positions = positions_;
            return Finish(result, Verdict::NotWinnable);
        }
    }
    result.positions = positions_;
    // Undecided: the first move of the most promising line, as the player would make it.
    if (bestFirst_) {
        SolverLine& line = result.line;
        board_.Table() = root;
        line.count = 0;
        if (!board_.Settle(&line) || (line.count == 0 && !board_.Apply(*bestFirst_, &line)))
            line.count = 0;
        if (line.count > 1) line.count = 1;
    }
    Finish(result, Verdict::Undecided);
}
}  // namespace

void Solve(const TableBlock& table, Variation v, const SolverBudget& budget,
           const std::atomic<bool>& cancel, SolverResult& result, SolverMemory& memory) {
    const auto search = std::make_unique<Search>(v, budget, cancel, memory.Held());
    search->Run(table, result);
}

void Solve(const TableBlock& table, Variation v, const SolverBudget& budget,
           const std::atomic<bool>& cancel, SolverResult& result) {
    SolverMemory memory;
    Solve(table, v, budget, cancel, result, memory);
}

}  // namespace dh
