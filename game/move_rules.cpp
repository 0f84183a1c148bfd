#include "game/move_rules.h"

#include "game/finish.h"
#include "game/history.h"
#include "game/runs.h"
#include "game/stock.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

namespace {
// Every card above `at` is face up and one rank below the card under it (and of its suit).
bool RunAbove(const TableBlock& table, Position at, bool sameSuit) {
    const Pile pile = table.PileAt(at.pile);
    const uint32_t length = pile.Length();
    for (uint32_t i = at.index + 1u; i < length; ++i) {
        const CardCode below = pile.At(i - 1);
        const CardCode card = pile.At(i);
        if (!card.FaceUp() || card.Rank() + 1 != below.Rank()) return false;
        if (sameSuit && card.SuitOf() != below.SuitOf()) return false;
    }
    return true;
}
}  // namespace

bool LiftAny(const TableBlock&, Position) {
    return true;
}

bool LiftSameSuitRun(const TableBlock& table, Position at) {
    return RunAbove(table, at, true);
}

bool LiftAnySuitRun(const TableBlock& table, Position at) {
    return RunAbove(table, at, false);
}

bool LiftCheckRun(const Game& game, Position at) {
    switch (game.layout.liftCheck) {
        case LiftCheck::LiftAny:
            return LiftAny(game.table, at);
        case LiftCheck::LiftSameSuitRun:
            return LiftSameSuitRun(game.table, at);
        case LiftCheck::LiftAnySuitRun:
            return LiftAnySuitRun(game.table, at);
    }
    return false;
}

bool TargetRuleHolds(const Game& game, uint32_t i) {
    if (i >= game.layout.targetCount) return false;
    const Pile lifted = game.table.PileAt(kLifted);
    if (lifted.Length() != 1) return false;
    const CardCode card = lifted.At(0);
    const Pile target = game.table.PileAt(TargetPile(i));
    if (target.Length() >= target.Capacity()) return false;
    if (target.Empty()) return card.IsAce();
    const CardCode top = target.Top();
    return card.SuitOf() == top.SuitOf() && card.Rank() == top.Rank() + 1;
}

bool WorkRuleHolds(const Game& game, uint32_t i) {
    if (i >= game.layout.workPileCount) return false;
    const Pile lifted = game.table.PileAt(kLifted);
    if (lifted.Empty()) return false;
    const Pile pile = game.table.PileAt(WorkPile(i));
    if (pile.Length() + lifted.Length() > pile.Capacity()) return false;
    const CardCode card = lifted.At(0);
    if (pile.Empty()) return !game.layout.kingOnEmpty || card.IsKing();
    const CardCode top = pile.Top();
    if (!top.FaceUp() || card.Rank() + 1 != top.Rank()) return false;
    return !game.layout.alternateColours || ColoursDiffer(card, top);
}

void AutoTurnStep(Game& game, TurnCause cause) {
    if (!game.state.autoTurn) return;
    for (uint32_t i = 0; i < kWorkPileCount; ++i) {
        Pile pile = game.table.Work(i);
        if (pile.Empty() || pile.Top().FaceUp()) continue;
        const uint32_t index = pile.Length() - 1;
        // Chained to the record before it only when the action that caused it wrote one;
        // otherwise one Undo would take back this turn together with an unrelated earlier move.
        const uint8_t kind =
            cause == TurnCause::RecordedAction ? kKindAutoTurned : kKindTurnByClick;
        RecordAction(game, Position{WorkPile(i), static_cast<uint8_t>(index)}.Pack(), 0, kind);
        pile.Set(index, pile.Top().TurnedUp());
        ScoreGain(game, kPointsTurn);
        return;
    }
}

void ToggleAutoTurn(Game& game) {
    game.state.autoTurn = !game.state.autoTurn;
    game.presentation->AutoTurnChanged(game.state.autoTurn);
}

void EndOfMoveChecks(Game& game) {
    AfterMoveCheckRun(game);
    if (AutoEndPossible(game)) WinCheck(game);
}

}  // namespace dh
