// The solver: can this table still be cleared, and how?
//
// It is handed a table with every card known, the face-down ones included, and answers one of
// three things: winnable, with a line of play that clears the table; not winnable, proved by
// having seen every position the table can reach; or undecided, when the time, the memory or a
// cancel ran out first.
//
// It plays by the rules engine's own hand. Which cards may be lifted is the variation's lift
// check, where they may go is the target or work-pile drop rule asked with the cards really in
// the lifted pile of a Game of its own, the stock is drawn, turned back and dealt with the table
// changes the stock action makes, and completed runs are found and taken off as the after-move
// check does. Nothing here restates a rule, so the solver cannot come to believe in a move the
// game refuses.
//
// The search is depth-first over positions, each kept as a whole table on a stack of fixed depth,
// so that taking a move back is a copy and never an inverse that could be wrong. Four things keep
// it small:
//  - A transposition table of visited positions, keyed by a 64-bit hash of a canonical form: work
//    piles in sorted order wherever their order cannot matter (always in the Klondike family; in
//    the Spider family once the stock is empty, since until then a dealt row gives each pile its
//    own card), target piles as a set, and the Klondike stock and open pile as one set of cards.
//    The latter holds because a draw-one stock with unlimited turns reaches any of its cards at
//    any time, in the same order it always had: only which cards are in it matters.
//  - Moves that are always safe are made without branching: turning a face-down top card, taking
//    a completed run off, and in the Klondike family putting a card on its target when no card
//    could ever need it in the tableau (an Ace or a Two, or a card whose opposite-colour
//    predecessors are all on the targets, and whose same-colour second predecessors too, so that
//    none of them will come back down wanting it).
//  - The Klondike stock is played as macro moves: "this card of the stock onto that pile" stands
//    for the clicks that bring it up, so positions that differ only in how far the stock was
//    drawn are one position.
//  - Moves are tried most promising first (those that uncover a face-down card, then those that
//    build on a card of the same suit or to the targets, the stock last), which finds most wins
//    on the first dive.
// A "not winnable" answer is given only when the search ran to its end with nothing left out: no
// visited-table overflow, no stack too shallow, no node with more moves than the room for them.
// Then every reachable position was seen and none was clear. A 64-bit key could in principle make
// two positions one; at the tens of millions of positions a budget allows, the chance is below one
// in a hundred thousand, which we accept for a hint.
//
// The search is cancelled at once by an atomic flag that it reads at every position, and checks
// its clock every few hundred positions. It runs on one thread: a solve is short and the game's
// own thread must stay free; more threads would each need their own visited table and would mostly
// repeat each other's work on the easy deals that make up most of play.
//
// The winning line is a list of what a player does (click the stock, turn a card, drag cards from
// a card to a pile); line_play.h plays such a line through the game's pointer entry points.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "game/table.h"
#include "game/variation.h"

namespace dh {

enum class Verdict : uint8_t { Winnable, NotWinnable, Undecided };

// One thing the player does. Drag lifts from the card at `from` (a work-pile card, or the top of
// the open pile or of a target) and drops on pile `to`; Turn clicks the face-down top card at
// `from`; StockClick clicks the stock.
struct PlayerAction {
    enum class Kind : uint8_t { StockClick, Turn, Drag };
    Kind kind = Kind::StockClick;
    Position from;
    PileId to = 0;
    friend constexpr bool operator==(const PlayerAction&, const PlayerAction&) = default;
};

inline constexpr uint32_t kSolverLineCapacity = 6000;

struct SolverLine {
    std::array<PlayerAction, kSolverLineCapacity> actions{};
    uint32_t count = 0;

    // False (and nothing written) when the line is full.
    bool Push(PlayerAction action) {
        if (count >= actions.size()) return false;
        actions[count++] = action;
        return true;
    }
};

struct SolverBudget {
    uint32_t milliseconds = 1000;
    // The visited table and the position stack together stay below this.
    uint64_t memoryBytes = 128ull << 20;
};

struct SolverResult {
    Verdict verdict = Verdict::Undecided;
    // Winnable: the whole line. Undecided: the first move of the most promising line found, when
    // there was any move at all. Not winnable: empty.
    SolverLine line;
    uint64_t positions = 0;    // positions searched
    uint64_t memoryBytes = 0;  // what the solve held at its peak
    uint32_t milliseconds = 0;
    bool cancelled = false;
};

// The memory a solve works in: its stack of positions and its table of visited positions. A
// caller that solves again and again (the hint's thread, twice after every move) keeps one and
// hands it to each solve, which then neither fetches megabytes afresh nor has their pages faulted
// in again; only a visited table that a long search had grown is given back. One solve at a time.
class SolverMemory {
  public:
    SolverMemory();
    ~SolverMemory();
    SolverMemory(const SolverMemory&) = delete;
    SolverMemory& operator=(const SolverMemory&) = delete;

    struct Parts;
    Parts& Held() { return *parts_; }

  private:
    std::unique_ptr<Parts> parts_;
};

// Solves the table of variation v. `cancel` is read throughout; once it holds, the answer is
// Undecided at once. The result is large (the line): keep it off small stacks. The first form
// works in memory of its own, the second in `memory`.
void Solve(const TableBlock& table, Variation v, const SolverBudget& budget,
           const std::atomic<bool>& cancel, SolverResult& result);
void Solve(const TableBlock& table, Variation v, const SolverBudget& budget,
           const std::atomic<bool>& cancel, SolverResult& result, SolverMemory& memory);

}  // namespace dh
