// The table changes that actions, undo and redo share.
//
// Each change either applies whole or leaves the table untouched and reports false: positions are
// checked against the piles they name, and appends are bounded by the pile capacities. The rules
// only ever ask for changes that apply; undo and redo replay records onto the table they were
// written for, so the checks guard the block against a record that does not fit, never refuse a
// real move.
#pragma once

#include <cstdint>

#include "game/table.h"

namespace dh {

// Moves the `count` cards that lie from `from` to the end of their pile onto the end of
// to.pile, which must be exactly to.index cards long.
bool CardsMove(TableBlock& table, Position from, uint32_t count, Position to);

// Flips the FaceUp bit of the card at `at`.
bool CardFlip(TableBlock& table, Position at);

// Puts the cards of `from` onto `to` in reverse order (the top card of `from` becomes the bottom
// card) and empties `from`: the Klondike redeal and its undo.
bool PileTurnOver(TableBlock& table, PileId from, PileId to);

// The top `count` cards of the stock, lowest first, onto work piles 1..count, each with its
// FaceUp bit flipped; and the reverse, which takes the top card of work piles 1..count back.
bool RowDeal(TableBlock& table, uint32_t count);
bool RowTakeBack(TableBlock& table, uint32_t count);

// The 13 cards from `king` upwards leave their work pile for the removed runs, and the cards above
// them slide down; and the reverse, which puts the last removed run back at `king`.
bool RunTakeOff(TableBlock& table, Position king);
bool RunPutBack(TableBlock& table, Position king);

}  // namespace dh
