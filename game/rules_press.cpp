// PressOnTable: the stock, a lift from the open pile, a target or a work pile, or the turn of a
// face-down top card; then the end-of-move checks.
#include "game/history.h"
#include "game/move_rules.h"
#include "game/stock.h"
#include "game/table_geometry.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

namespace {
// The pointer keeps its place on the lifted cards: the first card's top-left corner lies at the
// pointer plus the offset it had from the pointer at the press.
void GrabRecord(Game& game, int32_t cardLeft, int32_t cardTop, int32_t x, int32_t y) {
    game.liftGrab = LiftGrab{cardLeft - x, cardTop - y};
}

// The one top card of the open pile or a target, whose left edge is at `left`, becomes the lifted
// card, face up; (x, y) is the press.
void LiftTopCard(Game& game, PileId pileId, int32_t left, int32_t x, int32_t y) {
    Pile pile = game.table.PileAt(pileId);
    const uint32_t index = pile.Length() - 1;
    const CardCode card = pile.Top();
    pile.CutAt(index);
    game.table.Lifted().Append(card.TurnedUp());
    game.table.liftSource = Position{pileId, static_cast<uint8_t>(index)};
    game.liftZoom.Reset();
    GrabRecord(game, left, kTopRowY, x, y);
}

// The card of a work pile that answers for y, if any: a face-up card below the top for the 14
// pixels it shows (the lowest wins where two touch), the top card for its full height.
std::optional<uint32_t> FaceUpCardAt(const Game& game, const Pile& pile, int32_t y) {
    const uint32_t length = pile.Length();
    for (uint32_t k = 0; k < length; ++k) {
        if (!pile.At(k).FaceUp()) continue;
        const int32_t top = WorkCardTop(pile, k);
        const int32_t reach = k + 1 == length ? CardHeight(game) : kFanFaceUp;
        if (InRange(y, top, top + reach)) return k;
    }
    return std::nullopt;
}

// A press on card `index` of work pile i: the turn of its face-down top card when no card of the
// pile lies face up, otherwise a lift from that face-up card when the lift check allows. `grab` is
// where the card's top-left corner lies from the pointer.
void PressOnWorkCard(Game& game, uint32_t i, uint32_t index, LiftGrab grab) {
    Pile pile = game.table.Work(i);
    const uint32_t length = pile.Length();
    if (index >= length) return;
    const bool anyFaceUp = [&] {
        for (uint32_t k = 0; k < length; ++k) {
            if (pile.At(k).FaceUp()) return true;
        }
        return false;
    }();
    if (!anyFaceUp) {
        if (index + 1 != length) return;
        RecordAction(game, Position{WorkPile(i), static_cast<uint8_t>(index)}.Pack(), 0,
                     kKindTurnByClick);
        pile.Set(index, pile.Top().TurnedUp());
        ScoreGain(game, kPointsTurn);
        return;
    }
    if (!pile.At(index).FaceUp()) return;
    const Position at{WorkPile(i), static_cast<uint8_t>(index)};
    if (!LiftCheckRun(game, at)) return;
    game.liftGrab = grab;
    game.table.Lifted().AppendString(pile.Cards().subspan(index));
    pile.CutAt(index);
    game.table.liftSource = at;
    game.liftZoom.Reset();
}

// A press at (x, y) on a work pile column: turn its face-down top card, or lift from the card hit.
void PressOnWorkPile(Game& game, uint32_t i, int32_t x, int32_t y) {
    const Pile pile = game.table.Work(i);
    if (pile.Empty()) return;
    const uint32_t length = pile.Length();
    const bool anyFaceUp = [&] {
        for (uint32_t k = 0; k < length; ++k) {
            if (pile.At(k).FaceUp()) return true;
        }
        return false;
    }();
    std::optional<uint32_t> hit;
    if (!anyFaceUp) {
        const uint32_t index = length - 1;
        const int32_t top = WorkCardTop(pile, index);
        if (InRange(y, top, top + CardHeight(game))) hit = index;
    } else {
        hit = FaceUpCardAt(game, pile, y);
    }
    if (!hit) return;
    PressOnWorkCard(game, i, *hit, LiftGrab{WorkLeft(game, i) - x, WorkCardTop(pile, *hit) - y});
}
}  // namespace

void PressOnCard(Game& game, Position at) {
    if (!game.table.Lifted().Empty()) return;
    game.state.clockState.fetch_and(static_cast<uint8_t>(~kClockHeldBit));
    // The keyboard's cards hang where the focus is, not at the pointer: no grab offset.
    switch (at.Kind()) {
        case PileKind::Stock:
            StockActionRun(game);
            return;
        case PileKind::Open:
        case PileKind::Target:
            if (at.Kind() == PileKind::Target &&
                static_cast<uint32_t>(at.pile - kTargetFirst) >= game.layout.targetCount)
                break;
            if (game.table.PileAt(at.pile).Empty()) break;
            LiftTopCard(game, at.pile, 0, 0, 0);
            return;
        case PileKind::Work: {
            const auto i = static_cast<uint32_t>(at.pile - kWorkFirst);
            if (i < game.layout.workPileCount) PressOnWorkCard(game, i, at.index, LiftGrab{});
            break;
        }
        case PileKind::Lifted:
            break;
    }
    EndOfMoveChecks(game);
}

void PressOnTable(Game& game, int32_t x, int32_t y, uint8_t buttons) {
    // Cards still lifted here would be a fault of the caller (the drop comes first); a press then
    // only runs the end checks.
    if (buttons == 1 && game.table.Lifted().Empty()) {
        game.state.clockState.fetch_and(static_cast<uint8_t>(~kClockHeldBit));
        if (OnStock(game, x, y)) {
            // The stock action runs its own end checks where it needs them.
            StockActionRun(game);
            return;
        }
        if (OnOpenPile(game, x, y)) {
            if (game.table.Open().Empty()) {
                EndOfMoveChecks(game);
                return;
            }
            LiftTopCard(game, kOpenPile, OpenLeft(game), x, y);
            return;
        }
        if (const std::optional<uint32_t> target = TargetUnder(game, x, y);
            target && !game.table.Target(*target).Empty()) {
            LiftTopCard(game, TargetPile(*target), TargetLeft(game, *target), x, y);
            return;
        }
        if (const std::optional<uint32_t> column = WorkColumnUnder(game, x))
            PressOnWorkPile(game, *column, x, y);
    }
    EndOfMoveChecks(game);
}

}  // namespace dh
