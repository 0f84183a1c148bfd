// Playing a solver's line through the game's pointer entry points, as a player's hand would.
//
// Each action becomes a press (and for a drag a drop) at a point that the table geometry puts on
// the card or pile it names: the stock, a card of a work pile in the part of it that shows, the
// top of the open pile or of a target, the middle of a target or of a work-pile column for the
// drop. The points are returned so that a script can repeat the same hand. A turn of a card that
// the automatic turn has shown already is no action at all.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/solver/solver.h"

namespace dh {

// Points on the table window (the screen adds the title bar's 20 rows above it).
struct PlayedAction {
    bool pressed = false;  // false: nothing was needed (a card already turned)
    int32_t x = 0, y = 0;  // the press
    bool dragged = false;
    int32_t toX = 0, toY = 0;  // the drop
};

// Plays one action. False when it did not do what it says: the lift took nothing, the drop was
// refused, the card did not turn. A drop that won the game (which deals the next at once) counts
// as done.
bool ActionPlay(Game& game, const PlayerAction& action, PlayedAction& played);

}  // namespace dh
