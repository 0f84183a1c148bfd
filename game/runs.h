// Completed runs and the end of a game.
//
// After every press and drop, the Spider family looks for runs from King down to Ace: work piles
// in order, each from its bottom card up, face-down cards passed over. A face-up King starts a
// chain; each next card must be face up, one rank lower and (RemoveRunsSameSuit) of the King's
// suit; another King starts a new chain at itself; any other card ends the chain. A chain that
// reaches its Ace is complete wherever it lies, also under other cards: it is recorded, taken off
// into the removed runs, the cards above it slide down, 100 points are added, and the win check
// runs. Unless the game was won, the automatic turn runs and the scan starts again from pile 1.
//
// A game is won when the stock, the open pile, every work pile and the lifted cards are empty:
// the victory screen runs with the clock held, and a new game is dealt.
#pragma once

#include <optional>

#include "game/game.h"

namespace dh {

// The King's position of the first complete run in scan order (same suit or any suit), or none.
std::optional<Position> CompleteRunFind(const TableBlock& table, bool sameSuit);

void RemoveRunsSameSuit(Game& game);
void RemoveRunsAnySuit(Game& game);
// The variation's after-move check (nothing in the Klondike family).
void AfterMoveCheckRun(Game& game);
// True when the game was won (and a new one has been dealt).
bool WinCheck(Game& game);

}  // namespace dh
