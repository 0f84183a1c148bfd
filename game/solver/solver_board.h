// The solver's table: the moves a position offers, and making them, through the rules engine.
//
// A board owns a Game of its own (on a presentation that shows nothing) whose table is the
// position being looked at and whose layout holds the variation's rules. The moves are found by
// lifting cards into the lifted pile exactly as a press does and asking the engine's drop rules
// where they may go; they are made with the engine's table changes (cards moved, a card flipped,
// the open pile turned back, a row dealt, a run taken off).
//
// A macro move is one decision of the search: a drag, a card of the Klondike stock brought up by
// clicks and dropped, or a dealt row. Settle makes the moves that need no decision (turning
// face-down top cards, completed runs, cards no one can need onto their targets) until none is
// left. Both can write what the player does into a line; the search passes none.
#pragma once

#include <array>
#include <cstdint>

#include "game/game.h"
#include "game/presentation.h"
#include "game/solver/solver.h"

namespace dh {

struct MacroMove {
    enum class Kind : uint8_t { Drag, FromStock, DealRow };
    Kind kind = Kind::Drag;
    // Drag: the first card lifted. FromStock: index = the card's place in the draw order (the
    // open pile bottom to top, then the stock top to bottom).
    Position from;
    PileId to = 0;
    // Lower is tried first.
    int16_t order = 0;
};

inline constexpr uint32_t kNodeMoveCapacity = 320;

struct MoveList {
    std::array<MacroMove, kNodeMoveCapacity> moves{};
    uint32_t count = 0;
    bool overflowed = false;

    void Push(const MacroMove& move) {
        if (count >= moves.size()) {
            overflowed = true;
            return;
        }
        moves[count++] = move;
    }
};

class SolverBoard {
  public:
    explicit SolverBoard(Variation v);
    SolverBoard(const SolverBoard&) = delete;
    SolverBoard& operator=(const SolverBoard&) = delete;

    TableBlock& Table() { return game_.table; }
    const TableLayout& Layout() const { return game_.layout; }

    // The moves of the position, most promising first.
    void Moves(MoveList& out);
    // False when the move did not fit the table (a fault of the caller) or the line is full.
    bool Apply(const MacroMove& move, SolverLine* line);
    bool Settle(SolverLine* line);
    // Stock, open pile and every work pile empty.
    bool Clear() const;
    // In the Spider family, leave out the moves that hardly ever help (a run taken off its own
    // next card, a run moved sideways from a card nobody wants, a whole pile or a sideways run
    // onto an empty pile). A search with them left out finds wins sooner but proves nothing:
    // Pruned says whether any was left out since the last Reset.
    void PruningSet(bool on) { pruning_ = on; }
    bool Pruned() const { return pruned_; }
    void PrunedReset() { pruned_ = false; }
    // How far the game has come: cards on the targets or taken off, less the face-down cards.
    int32_t Progress() const;

  private:
    bool KlondikeFamily() const { return game_.layout.targetCount != 0; }
    void MovesKlondike(MoveList& out);
    void MovesSpider(MoveList& out);
    // `card` lies on `below` as the runs that leave the table need it.
    bool Natural(CardCode below, CardCode card) const;
    // Some face-up card of another pile (not except1 or except2), not lying naturally already,
    // would lie naturally on `card`.
    bool WantedElsewhere(CardCode card, uint32_t except1, uint32_t except2) const;
    // The work piles that accept the lifted cards, as moves from `from` (empty piles that are
    // interchangeable offered once).
    void DropsOnWork(MoveList& out, MacroMove::Kind kind, Position from, int16_t order,
                     bool pilesInterchangeable);
    // The first target that accepts the lifted card.
    std::optional<uint32_t> TargetAccepting() const;
    struct TargetTops {
        std::array<CardCode, kTargetPileCount> cards{};
    };
    TargetTops TopsRead() const;
    bool SafeToTarget(CardCode card, const TargetTops& tops) const;
    bool DrawOne(SolverLine* line);
    bool Drag(Position from, PileId to, SolverLine* line);
    bool SettleStep(SolverLine* line, bool& changed);

    bool pruning_ = false;
    bool pruned_ = false;
    NullPresentation shown_;
    Game game_;
};

}  // namespace dh
