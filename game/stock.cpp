#include "game/stock.h"

#include <algorithm>

#include "game/history.h"
#include "game/move_rules.h"
#include "game/table_moves.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

void DrawOrRedeal(Game& game) {
    TableBlock& table = game.table;
    const uint32_t stockLength = table.Stock().Length();
    if (stockLength > 0) {
        // A draw ends the press: no after-move check, no win check.
        const Position from{kStock, static_cast<uint8_t>(stockLength - 1)};
        const Position to{kOpenPile, static_cast<uint8_t>(table.Open().Length())};
        RecordAction(game, from.Pack(), to.Pack(), 1);
        CardsMove(table, from, 1, to);
        return;
    }
    if (!table.Open().Empty()) {
        RecordAction(game, Position{kOpenPile, 0}.Pack(), Position{kStock, 0}.Pack(),
                     kKindStockRefilled);
        ScoreLose(game, kPointsRedeal);
        PileTurnOver(table, kOpenPile, kStock);
    }
    EndOfMoveChecks(game);
}

bool AllPilesFilled(const Game& game) {
    for (uint32_t i = 0; i < game.layout.workPileCount; ++i) {
        if (game.table.PileAt(WorkPile(i)).Empty()) return false;
    }
    return true;
}

void DealRow(Game& game) {
    TableBlock& table = game.table;
    if (table.Stock().Empty()) return;
    if (!AllPilesFilled(game)) {
        game.presentation->DealWarningShow();
        return;
    }
    const uint32_t n = std::min(game.layout.workPileCount, table.Stock().Length());
    // Only a pile that long building has filled to its capacity can stop a deal; then nothing is
    // dealt and nothing recorded.
    for (uint32_t i = 0; i < n; ++i) {
        if (table.Work(i).Length() >= kWorkCapacity) return;
    }
    RecordAction(game, n, 0, kKindRowDealt);
    RowDeal(table, n);
    // Runs that the deal completes go at the end checks of the release.
}

void StockActionRun(Game& game) {
    switch (game.layout.stockAction) {
        case StockAction::DrawOrRedeal:
            DrawOrRedeal(game);
            return;
        case StockAction::DealRow:
            DealRow(game);
            return;
    }
}

}  // namespace dh
