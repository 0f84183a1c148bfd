// The canonical key of a position: a 64-bit hash of what decides its future, and only that.
//
// The Klondike family's work piles are interchangeable (a rule never looks at a pile's place), so
// their hashes are sorted; so are the target tops, since a target is its suit and its height; and
// the stock and the open pile enter as the set of their cards, since any of them can be brought up
// at any time. In the Spider family the piles keep their order while the stock still deals a card
// to each, and are sorted once it is empty; the stock enters by its length, since what it holds
// follows from the deal. Face-down cards count as the cards they are, with their face bit.
#pragma once

#include <cstdint>

#include "game/table.h"
#include "game/variation.h"

namespace dh {

uint64_t PositionKey(const TableBlock& table, const TableLayout& layout);

}  // namespace dh
