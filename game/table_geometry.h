// Where the piles lie in the table window, and which pile or card a point hits.
//
// All ranges include both ends: a card of width w at left edge x answers for x..x+w. The stock,
// the open pile and the target row stand at y = 20; the work piles start at y = 225 and fan their
// cards 4 pixels apart under a face-down card and 14 under a face-up one. Coordinates are signed,
// since the pointer may stand above or left of the table window.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game.h"

namespace dh {

inline constexpr int32_t kTopRowY = 20;
inline constexpr int32_t kWorkTopY = 225;
inline constexpr int32_t kFanFaceDown = 4;
inline constexpr int32_t kFanFaceUp = 14;
inline constexpr int32_t kOpenPileGap = 5;
inline constexpr int32_t kTargetGap = 10;

constexpr bool InRange(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

int32_t CardWidth(const Game& game);
int32_t CardHeight(const Game& game);
int32_t StockLeft(const Game& game);
int32_t OpenLeft(const Game& game);
int32_t TargetLeft(const Game& game, uint32_t i);
int32_t WorkLeft(const Game& game, uint32_t i);
// Top edge of card k of a work pile.
int32_t WorkCardTop(const Pile& pile, uint32_t k);

bool OnStock(const Game& game, int32_t x, int32_t y);
bool OnOpenPile(const Game& game, int32_t x, int32_t y);
// The target pile in play whose card the point lies on (not a gap, not beyond the last).
std::optional<uint32_t> TargetUnder(const Game& game, int32_t x, int32_t y);
// The work pile in play whose column holds x (not a gap, not beyond the last).
std::optional<uint32_t> WorkColumnUnder(const Game& game, int32_t x);

}  // namespace dh
