// The stock actions: Klondike's draw and redeal, the Spider family's dealt row.
//
// In the Klondike family a click on the stock turns its top card onto the open pile; once the
// stock is used up, the open pile turns back into the stock (100 points), so that the cards come
// out again in the order they first went to the open pile. In the Spider family a click deals one
// card face up onto every work pile in play, lowest stock card to pile 1, the stock's top card to
// the last pile, but only when no work pile is empty. The last deal may be short: it serves as
// many piles as there are cards. A deal that would pass a work pile's capacity deals nothing.
#pragma once

#include "game/game.h"

namespace dh {

void DrawOrRedeal(Game& game);
void DealRow(Game& game);
// Every work pile in play holds a card. Only answers: DealRow shows the deal warning when not.
bool AllPilesFilled(const Game& game);
// The variation's stock action.
void StockActionRun(Game& game);

}  // namespace dh
