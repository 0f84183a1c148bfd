/*
 * Derives pixel positions from the layout fields and card size of a Game, and hit-tests points
 * against them. Columns stand card width plus a gap apart: a fixed gap after the stock, kTargetGap
 * between targets, and the layout's workGap between work piles. Unsigned layout values are cast to
 * signed so they compare with pointer coordinates that may lie left of or above the window.
 */
#include "game/table_geometry.h"

namespace dh {

int32_t CardWidth(const Game& game) {
    return static_cast<int32_t>(game.card.width);
}
int32_t CardHeight(const Game& game) {
    return static_cast<int32_t>(game.card.height);
}
int32_t StockLeft(const Game& game) {
    return static_cast<int32_t>(game.layout.stockX);
}
int32_t OpenLeft(const Game& game) {
    // With stockX 170 and cards 71 wide, the open pile starts at 170+71+5 = 246.
    return StockLeft(game) + CardWidth(game) + kOpenPileGap;
}
int32_t TargetLeft(const Game& game, uint32_t i) {
    // With targetsX 470 and cards 71 wide, target 2 starts at 470 + 2*81 = 632.
    return static_cast<int32_t>(game.layout.targetsX) +
           static_cast<int32_t>(i) * (CardWidth(game) + kTargetGap);
}
int32_t WorkLeft(const Game& game, uint32_t i) {
    return static_cast<int32_t>(game.layout.workX) +
           static_cast<int32_t>(i) * (CardWidth(game) + static_cast<int32_t>(game.layout.workGap));
}

int32_t WorkCardTop(const Pile& pile, uint32_t k) {
    // Only the cards below k move card k: each adds 4 when face down and 14 when face up, so card
    // 0 stands at 225.
    int32_t top = kWorkTopY;
    for (uint32_t i = 0; i < k; ++i)
        top += pile.At(i).FaceUp() ? kFanFaceUp : kFanFaceDown;
    return top;
}

bool OnStock(const Game& game, int32_t x, int32_t y) {
    return InRange(x, StockLeft(game), StockLeft(game) + CardWidth(game)) &&
           InRange(y, kTopRowY, kTopRowY + CardHeight(game));
}

bool OnOpenPile(const Game& game, int32_t x, int32_t y) {
    return InRange(x, OpenLeft(game), OpenLeft(game) + CardWidth(game)) &&
           InRange(y, kTopRowY, kTopRowY + CardHeight(game));
}

std::optional<uint32_t> TargetUnder(const Game& game, int32_t x, int32_t y) {
    // The row test comes first, and only targets in play are tried. The ranges include both ends,
    // so x on a right edge still hits.
    if (!InRange(y, kTopRowY, kTopRowY + CardHeight(game))) return std::nullopt;
    for (uint32_t i = 0; i < game.layout.targetCount; ++i) {
        if (InRange(x, TargetLeft(game, i), TargetLeft(game, i) + CardWidth(game))) return i;
    }
    return std::nullopt;
}

// Only x is tested, so any height within a column counts.
std::optional<uint32_t> WorkColumnUnder(const Game& game, int32_t x) {
    for (uint32_t i = 0; i < game.layout.workPileCount; ++i) {
        if (InRange(x, WorkLeft(game, i), WorkLeft(game, i) + CardWidth(game))) return i;
    }
    return std::nullopt;
}

}  // namespace dh
