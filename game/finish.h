// The automatic end of a Klondike-family game.
//
// Once no work pile holds a face-down card, every remaining card can reach the targets by itself,
// and the status line says so ("(Automatic end is possible)"). The automatic finish then plays it
// out, one visible step per FinishTick (every 34 ms): each pass takes the first work pile (then
// the open pile) whose top card fits a target, puts it on the first target that takes it (10
// points), and waits for the next tick before showing the frame. A pass that places nothing turns
// the next stock card onto the open pile; with the stock used up, the open pile is turned back
// (100 points lost) and a failure counted. Two failures with nothing placed in between end it, and
// the win check ends the game. The clock is held while it runs, and it writes no history.
#pragma once

#include <optional>

#include "game/game.h"

namespace dh {

// The first target pile in play that takes `card` (the one the finish puts it on).
std::optional<uint32_t> TargetTaking(const Game& game, CardCode card);
// Klondike family only: true when no work-pile card is face down. Shows or hides the remark in
// the status line (the Spider family leaves the line alone).
bool AutoEndPossible(Game& game);
// False, doing nothing, when the automatic end is not possible.
bool AutomaticFinish(Game& game);
// The periodic finish handler (tick thread, every 34 ms while the finish runs).
inline constexpr uint32_t kFinishTickPeriod = 34;
void FinishTick(Game& game);

}  // namespace dh
