/*
 * Finds complete King-to-Ace runs in the work piles, takes them off with a record and points, and
 * ends a game once the table is empty. RemoveRuns calls CompleteRunFind again after each removal,
 * so every search starts from the first work pile on the changed table. A removal can end in
 * WinCheck, which shows the victory screen and deals a new game, so the loop stops as soon as
 * WinCheck reports a win.
 */
#include "game/runs.h"

#include <optional>

#include "game/history.h"
#include "game/move_rules.h"
#include "game/table_moves.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

std::optional<Position> CompleteRunFind(const TableBlock& table, bool sameSuit) {
    for (uint32_t i = 0; i < kWorkPileCount; ++i) {
        // The cards read once: the solver looks for runs after every move it tries.
        const std::span<const CardCode> cards = table.PileAt(WorkPile(i)).Cards();
        const auto length = static_cast<uint32_t>(cards.size());
        std::optional<uint32_t> king;
        for (uint32_t k = 0; k < length; ++k) {
            const CardCode card = cards[k];
            // A face-down card breaks any chain. A run never spans one.
            if (!card.FaceUp()) {
                king.reset();
                continue;
            }
            if (card.IsKing()) {
                king = k;
                continue;
            }
            if (!king) continue;
            const CardCode below = cards[k - 1];
            const CardCode head = cards[*king];
            // The chain holds only while each card is one rank below the card beneath it. With
            // sameSuit, each card must also share the King's suit, not just its neighbour's.
            if (card.Rank() + 1 != below.Rank() || (sameSuit && card.SuitOf() != head.SuitOf())) {
                king.reset();
                continue;
            }
            // Reaching the Ace completes the run. The King's index is returned, because that is
            // where the run starts.
            if (card.Rank() == kRankAce) return Position{WorkPile(i), static_cast<uint8_t>(*king)};
        }
    }
    return std::nullopt;
}

namespace {
void RemoveRuns(Game& game, bool sameSuit) {
    while (const std::optional<Position> king = CompleteRunFind(game.table, sameSuit)) {
        // Two decks make eight runs; the room for sixteen is never short.
        if (game.table.removedRuns.count >= kRemovedRunCapacity) return;
        RecordAction(game, king->Pack(), kRunLength, kKindRunRemoved);
        RunTakeOff(game.table, *king);
        ScoreGain(game, kPointsRunRemoved);
        // After a win the table is a fresh deal, which must not be scanned for runs.
        if (WinCheck(game)) return;
        AutoTurnStep(game, TurnCause::RecordedAction);
    }
}
}  // namespace

void RemoveRunsSameSuit(Game& game) {
    RemoveRuns(game, true);
}

void RemoveRunsAnySuit(Game& game) {
    RemoveRuns(game, false);
}

void AfterMoveCheckRun(Game& game) {
    switch (game.layout.afterMoveCheck) {
        case AfterMoveCheck::None:
            return;
        case AfterMoveCheck::RemoveRunsSameSuit:
            RemoveRunsSameSuit(game);
            return;
        case AfterMoveCheck::RemoveRunsAnySuit:
            RemoveRunsAnySuit(game);
            return;
    }
}

bool WinCheck(Game& game) {
    TableBlock& table = game.table;
    // Target piles are not checked, so cards on them never stop a win.
    if (!table.Stock().Empty() || !table.Open().Empty() || !table.Lifted().Empty()) return false;
    for (uint32_t i = 0; i < kWorkPileCount; ++i) {
        if (!table.Work(i).Empty()) return false;
    }
    // The game is over as a win: the deal that follows does not count it as left unfinished.
    game.moveMade = false;
    {
        // The hold lasts only for this block, so it has ended before NewGame deals.
        const ClockHold held(game);
        game.presentation->VictoryShow();
    }
    NewGame(game);
    return true;
}

}  // namespace dh
