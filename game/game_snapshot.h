// A game as it stands, in a form that outlives the run: its variation and deal number, the
// histories that lead from the deal to the position and on to what can be redone, the score, the
// seconds and the penalty countdown.
//
// The piles are not kept: the deal number deals the same cards again (game.h), and carrying out
// the undo history's records from the oldest on leads to the very position, so undo and redo work
// after a restore as they did before. A snapshot from anywhere else (a damaged or foreign file) is
// replayed first on a scratch game: only when every undo record applies in turn, and every redo
// record applies after them, is the real game touched, so a refused snapshot leaves the game as it
// was.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/history.h"
#include "game/variation.h"

namespace dh {

struct GameSnapshot {
    Variation variation = Variation::Klondike;
    uint32_t dealNumber = 0;
    uint32_t score = 0;
    uint32_t seconds = 0;
    uint32_t penaltyCountdown = kPenaltyPeriod;
    std::vector<HistoryRecord> undo;  // the oldest first
    std::vector<HistoryRecord> redo;  // the bottom of the redo history (the last to redo) first

    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

GameSnapshot GameSnapshotTake(const Game& game);

// Deals the snapshot's deal and replays its histories, with its score and seconds, the clock held
// until the next press on the table; the game then counts as one in which a move was made. False,
// and the game untouched, when the snapshot does not replay. Meant for the start of a run, before
// any move (the game being played is replaced without being left).
bool GameSnapshotRestore(Game& game, const GameSnapshot& snapshot);

}  // namespace dh
