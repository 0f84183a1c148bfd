// The keyboard's place on the table: the focused pile and, in a work pile, the focused card.
//
// The table has two rows. The top row reads left to right: the stock, the open pile (Klondike
// family) and the target piles in play; the bottom row is the work piles in play. Left and Right
// walk along a row and stop at its ends, Home and End jump to its ends. Down from the top row
// enters the work pile that stands nearest below (at its top card); inside a work pile Up and Down
// walk along its face-up cards, Page Up and Page Down jump to the first and the top one, and Up
// from the first face-up card (or from a pile without one) leaves for the nearest pile above.
// The focused card is always one that a press would act on: a face-up card, or the top card of a
// pile without one.
//
// Moves go through the same entry points as the pointer's (PressOnCard, DropLiftedOn), so they
// keep the lift checks, the drop rules, the history and the score. Cards lifted from the keyboard
// are carried by the focus: while they are, the focus walks the piles alone (no card in a pile is
// chosen) and the pile under the focus is the one the drop frame marks. Any motion of the pointer
// hides the focus; cards it carried then hang at the pointer as if the pointer had lifted them.
//
// The variation may change under a focus (a new game, another variation): every use first brings
// it back into what the table offers now, so a focus never names a pile out of play.
#pragma once

#include <cstdint>
#include <optional>

#include "game/table.h"

namespace dh {

struct Game;

struct TableFocus {
    PileId pile = kStock;
    uint8_t card = 0;  // the index in a work pile; 0 elsewhere
    // Drawn: a key moved it since the pointer last moved.
    bool shown = false;
    // The lifted cards came up with Enter and follow the focus.
    bool carrying = false;
};

enum class FocusStep : uint8_t { Left, Right, Up, Down, RowFirst, RowLast, PileFirst, PileLast };

// The focus as the table offers it now (pile in play, card index valid and face up where any is).
TableFocus FocusValid(const Game& game);
// Moves the focus one step and shows it.
void FocusMove(Game& game, FocusStep step);
// Enter: drops the carried cards on the focused pile, or presses the focused card (the stock
// action, a lift, a turn). Nothing while the pointer holds lifted cards or the focus is hidden.
void FocusEnter(Game& game);
// Escape while carrying: the cards go back where they came from. False when nothing was carried.
bool FocusPutBack(Game& game);
// T: the focused top card (of a work pile or the open pile) onto the first target pile that takes
// it, as a lift and a drop would. False when there is none or nothing moved.
bool FocusToTarget(Game& game);
// The pointer moved: the focus hides, and carried cards hang at the pointer from now on.
void FocusHide(Game& game);
// Where carried cards are drawn: their top-left corner, beside the focused pile's top.
struct FocusPoint {
    int32_t x = 0, y = 0;
};
FocusPoint FocusCarryPoint(const Game& game);
// The rectangle the focus frame marks before its margin: the focused card and the cards above
// it on a work pile, the pile's place otherwise.
struct FocusBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(const FocusBox&, const FocusBox&) = default;
};
FocusBox FocusBoxOf(const Game& game);

}  // namespace dh
