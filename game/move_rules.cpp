/*
 * Decides which work-pile cards may be lifted and where lifted cards may land, turns a face-down
 * work-pile top up on its own, and runs the checks that close a move. LiftCheckRun picks one of
 * three lift checks from the layout; the two run checks share RunAbove, which walks the pile once
 * from the pressed card upwards. Both drop rules compare the lifted cards with the destination
 * pile and refuse anything past its capacity. AutoTurnStep writes its history record before
 * turning and scoring.
 */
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
    // The cards read once: the solver asks this for every card of every pile it looks at.
    const std::span<const CardCode> cards = table.PileAt(at.pile).Cards();
    const auto length = static_cast<uint32_t>(cards.size());
    // Starts one above `at`, so a top card (index = length - 1) has nothing above it and always
    // counts as a run.
    for (uint32_t i = at.index + 1u; i < length; ++i) {
        const CardCode below = cards[i - 1];
        const CardCode card = cards[i];
        // Each card must sit one rank below the card beneath it: a 7 on an 8 passes, a 7 on a 9
        // stops the run.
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
    // Reached only when liftCheck holds a value outside the three cases.
    return false;
}

bool TargetRuleHolds(const Game& game, uint32_t i) {
    if (i >= game.layout.targetCount) return false;
    const std::span<const CardCode> lifted = game.table.PileAt(kLifted).Cards();
    // A target pile takes one card at a time; a lift of two or more is refused.
    if (lifted.size() != 1) return false;
    const CardCode card = lifted[0];
    const Pile target = game.table.PileAt(TargetPile(i));
    const std::span<const CardCode> onTarget = target.Cards();
    // A full target is refused before any rank is looked at.
    if (onTarget.size() >= target.Capacity()) return false;
    if (onTarget.empty()) return card.IsAce();
    const CardCode top = onTarget.back();
    // Same suit and one rank up: the 5 of hearts goes on the 4 of hearts.
    return card.SuitOf() == top.SuitOf() && card.Rank() == top.Rank() + 1;
}

bool WorkRuleHolds(const Game& game, uint32_t i) {
    if (i >= game.layout.workPileCount) return false;
    const std::span<const CardCode> lifted = game.table.PileAt(kLifted).Cards();
    if (lifted.empty()) return false;
    const Pile pile = game.table.PileAt(WorkPile(i));
    const std::span<const CardCode> cards = pile.Cards();
    // The lifted cards count against the capacity: 50 cards plus 9 lifted refuse a pile that holds
    // 58.
    if (cards.size() + lifted.size() > pile.Capacity()) return false;
    // Only the bottom lifted card, the one that lands on the top, is compared with the pile.
    const CardCode card = lifted[0];
    // An empty pile takes any card, or only a king when kingOnEmpty is set.
    if (cards.empty()) return !game.layout.kingOnEmpty || card.IsKing();
    const CardCode top = cards.back();
    if (!top.FaceUp() || card.Rank() + 1 != top.Rank()) return false;
    // Colours are compared only when the layout asks for alternating colours.
    return !game.layout.alternateColours || ColoursDiffer(card, top);
}

void AutoTurnStep(Game& game, TurnCause cause) {
    if (!game.state.autoTurn) return;
    // Stops after the first face-down top it turns, so each call turns at most one card.
    for (uint32_t i = 0; i < kWorkPileCount; ++i) {
        Pile pile = game.table.Work(i);
        if (pile.Empty() || pile.Top().FaceUp()) continue;
        const uint32_t index = pile.Length() - 1;
        // Chained to the record before it only when the action that caused it wrote one;
        // otherwise one Undo would take back this turn together with an unrelated earlier move.
        const uint8_t kind =
            cause == TurnCause::RecordedAction ? kKindAutoTurned : kKindTurnByClick;
        // The record is written before the card changes, with 0 as its destination as for every
        // turn.
        RecordAction(game, Position{WorkPile(i), static_cast<uint8_t>(index)}.Pack(), 0, kind);
        pile.Set(index, pile.Top().TurnedUp());
        ScoreGain(game, kPointsTurn);
        return;
    }
}

void ToggleAutoTurn(Game& game) {
    game.state.autoTurn = !game.state.autoTurn;
    // Told after the switch, so the presentation sees the new value.
    game.presentation->AutoTurnChanged(game.state.autoTurn);
}

void EndOfMoveChecks(Game& game) {
    // The after-move check goes first, so the automatic-end test and the win check see the table
    // as that check left it.
    AfterMoveCheckRun(game);
    if (AutoEndPossible(game)) WinCheck(game);
}

}  // namespace dh
