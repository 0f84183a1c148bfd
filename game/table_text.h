// The table as plain text, one line per pile, for bug reports, the deal tool and tests.
//
//   target1: +AS +2S          (targets and work piles in play only)
//   stock: -7H -KC ...        (bottom card first; + face up, - face down)
//   open:
//   work1: -4D +9C
//   seed: 1234567
//   layout: StockX=170 TargetsX=470 ...
#pragma once

#include <string>

#include "game/card.h"
#include "game/game.h"

namespace dh {

// "+10H", "-AS": face, rank (A 2..10 J Q K) and suit (C D H S).
std::string CardName(CardCode card);
std::string PileText(const Pile& pile);
std::string LayoutText(const TableLayout& layout);
std::string TableText(const Game& game);

}  // namespace dh
