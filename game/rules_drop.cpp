// DropLifted, DropAllowed and TrackHover: where the lifted cards go, and the pile under the
// pointer that the drop frame marks.
#include "game/history.h"
#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

namespace {
// The column under x for a drop: (x - left) div step, none left of the first column or at or
// beyond `count`. Gaps belong to the column on their left.
std::optional<uint32_t> DropColumn(int32_t x, int32_t left, int32_t step, uint32_t count) {
    if (x < left || step <= 0) return std::nullopt;
    const auto column = static_cast<uint32_t>((x - left) / step);
    if (column >= count) return std::nullopt;
    return column;
}

// Cards that cannot go where the pointer is go back where they came from.
void DropRefused(Game& game, Position source) {
    Pile lifted = game.table.Lifted();
    game.table.PileAt(source.pile).AppendString(lifted.Cards());
    lifted.Clear();
    game.table.liftSource.reset();
    AutoTurnStep(game, TurnCause::UnrecordedAction);
}

// The lifted cards onto `destination`; the record first (none for a put-back, which still
// empties the redo history). Says what kind of action the move was, for the automatic turn.
TurnCause DropOnto(Game& game, Position source, PileId destination) {
    Pile lifted = game.table.Lifted();
    Pile pile = game.table.PileAt(destination);
    const Position to{destination, static_cast<uint8_t>(pile.Length())};
    RecordAction(game, source.Pack(), to.Pack(), static_cast<uint8_t>(lifted.Length()));
    pile.AppendString(lifted.Cards());
    lifted.Clear();
    game.table.liftSource.reset();
    return source == to ? TurnCause::UnrecordedAction : TurnCause::RecordedAction;
}
}  // namespace

void DropLifted(Game& game, int32_t x, int32_t y) {
    if (game.table.Lifted().Empty() || !game.table.liftSource) return;
    const int32_t cardW = CardWidth(game);
    std::optional<PileId> pile;
    if (game.layout.targetCount != 0 && y <= kTopRowY + CardHeight(game)) {
        const std::optional<uint32_t> j = DropColumn(x, static_cast<int32_t>(game.layout.targetsX),
                                                     cardW + kTargetGap, game.layout.targetCount);
        if (j) pile = TargetPile(*j);
    } else {
        const std::optional<uint32_t> j = DropColumn(
            x, static_cast<int32_t>(game.layout.workX),
            cardW + static_cast<int32_t>(game.layout.workGap), game.layout.workPileCount);
        if (j) pile = WorkPile(*j);
    }
    DropLiftedOn(game, pile);
}

void DropLiftedOn(Game& game, std::optional<PileId> pile) {
    if (game.table.Lifted().Empty() || !game.table.liftSource) return;
    const Position source = *game.table.liftSource;
    game.liftZoom.Reset();
    const PileKind kind = pile ? PileKindOf(*pile) : PileKind::Lifted;
    if (kind == PileKind::Target && TargetRuleHolds(game, *pile - kTargetFirst)) {
        const TurnCause cause = DropOnto(game, source, *pile);
        if (source.Kind() != PileKind::Target) {
            ScoreGain(game, kPointsToTarget);
            AutoTurnStep(game, cause);
        }
    } else if (kind == PileKind::Work && WorkRuleHolds(game, *pile - kWorkFirst)) {
        const TurnCause cause = DropOnto(game, source, *pile);
        if (source.Kind() == PileKind::Target) ScoreLose(game, kPointsTargetToWork);
        if (source.Kind() == PileKind::Open) ScoreGain(game, kPointsOpenToWork);
        AutoTurnStep(game, cause);
    } else {
        DropRefused(game, source);
    }
    EndOfMoveChecks(game);
}

bool DropAllowed(const Game& game) {
    if (!game.state.hoverPile || game.table.PileAt(kLifted).Empty()) return false;
    const PileId pile = *game.state.hoverPile;
    switch (PileKindOf(pile)) {
        case PileKind::Target:
            return TargetRuleHolds(game, pile - kTargetFirst);
        case PileKind::Work:
            return WorkRuleHolds(game, pile - kWorkFirst);
        default:
            return false;
    }
}

void TrackHover(Game& game, int32_t x, int32_t y) {
    GameState& state = game.state;
    state.hoverPile.reset();
    if (const std::optional<uint32_t> target = TargetUnder(game, x, y)) {
        state.hoverPile = TargetPile(*target);
        state.hoverX = static_cast<uint32_t>(TargetLeft(game, *target));
        state.hoverY = static_cast<uint32_t>(kTopRowY);
        return;
    }
    if (y < kWorkTopY) return;
    if (const std::optional<uint32_t> column = WorkColumnUnder(game, x)) {
        state.hoverPile = WorkPile(*column);
        state.hoverX = static_cast<uint32_t>(WorkLeft(game, *column));
        state.hoverY = static_cast<uint32_t>(kWorkTopY);
    }
}

}  // namespace dh
