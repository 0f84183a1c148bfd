// Winnable deals on request: new deals until the solver proves one winnable.
//
// Each attempt is an ordinary NewGame, so the deal that stands has a number like any other and
// replays from it; the attempts that came before it only moved the generator on. The solver gets
// a short budget per deal, so that a deal it cannot decide quickly is passed over rather than
// waited for, and the whole search has a ceiling: when it is reached, the last deal stands
// unproved, and the player waits no longer than that for a new game.
#pragma once

#include <cstdint>

namespace dh {

struct Game;

struct WinnableDealBudget {
    uint32_t perDealMs = 500;
    uint32_t totalMs = 3000;
};

// Deals new games of the game's variation until one is proved winnable or the budget is spent.
// True when the deal that stands was proved winnable.
bool DealWinnable(Game& game, const WinnableDealBudget& budget = {});

}  // namespace dh
