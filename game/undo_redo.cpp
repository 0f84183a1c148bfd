/*
 * Records player actions as from/to/kind records carrying the score before them, and carries them
 * out or reverses them on the table. Undo pops records off the undo history, pushes each onto the
 * redo history, restores its score and reverses it with TakeBack. Redo does the mirror: it pushes
 * onto undo and replays with RecordCarryOut. Both keep going through records of
 * automatic-consequence kinds, so an action and its consequences move as one step. Each push or
 * clear refreshes that history's count caption through the presentation.
 */
#include "game/undo_redo.h"

#include "game/finish.h"
#include "game/table_moves.h"
#include "game/time_score.h"

namespace dh {

namespace {
// Reverses a record by calling the forward operation with the ends swapped: cards move from `to`
// back to `from`, and the stock turnover runs from to.pile back to from.pile. Flips are their own
// inverse; dealt rows and removed runs have their own reverse calls. Results are ignored, and a
// kind matching none of the branches leaves the table untouched.
void TakeBack(TableBlock& table, const HistoryRecord& r) {
    const Position from = Position::Unpack(r.from);
    const Position to = Position::Unpack(r.to);
    if (IsMoveCards(r.kind)) {
        CardsMove(table, to, r.kind, from);
    } else if (r.kind == kKindTurnByClick || r.kind == kKindAutoTurned) {
        CardFlip(table, from);
    } else if (r.kind == kKindStockRefilled) {
        PileTurnOver(table, to.pile, from.pile);
    } else if (r.kind == kKindRowDealt) {
        // Row records use the raw packed from value, as RowDeal does in RecordCarryOut, not an
        // unpacked Position.
        RowTakeBack(table, r.from);
    } else if (r.kind == kKindRunRemoved) {
        RunPutBack(table, from);
    }
}

}  // namespace

bool RecordCarryOut(TableBlock& table, const HistoryRecord& r) {
    const Position from = Position::Unpack(r.from);
    const Position to = Position::Unpack(r.to);
    if (IsMoveCards(r.kind)) return CardsMove(table, from, r.kind, to);
    if (r.kind == kKindTurnByClick || r.kind == kKindAutoTurned) return CardFlip(table, from);
    if (r.kind == kKindStockRefilled) return PileTurnOver(table, from.pile, to.pile);
    if (r.kind == kKindRowDealt) return RowDeal(table, r.from);
    if (r.kind == kKindRunRemoved) return RunTakeOff(table, from);
    return false;  // no kind of record
}

// moveMade is set only when a record is actually pushed, so putting cards back where they were
// lifted does not count as a move.
void PushUndo(Game& game, uint32_t from, uint32_t to, uint8_t kind) {
    if (from == to) return;
    game.moveMade = true;
    game.undoHistory.Push({from, to, game.state.score.load(), kind});
    UndoCountShow(game);
}

void PushRedo(Game& game, uint32_t from, uint32_t to, uint8_t kind) {
    game.redoHistory.Push({from, to, game.state.score.load(), kind});
    RedoCountShow(game);
}

void ClearUndo(Game& game) {
    game.undoHistory.Clear();
    UndoCountShow(game);
}

void ClearRedo(Game& game) {
    game.redoHistory.Clear();
    RedoCountShow(game);
}

void Undo(Game& game) {
    // Lifted cards are on neither history, so taking back beneath them is refused.
    if (game.undoHistory.Empty() || !game.table.Lifted().Empty()) return;
    // Consequences were pushed after their cause, so they are popped first; the loop stops after
    // the first record that is not a consequence, which is the cause itself.
    while (const std::optional<HistoryRecord> record = game.undoHistory.Pop()) {
        // The redo record is pushed before the score is restored, so its scoreBefore holds the
        // score after the action; Redo's ScoreSet brings exactly that value back.
        PushRedo(game, record->from, record->to, record->kind);
        ScoreSet(game, record->scoreBefore);
        TakeBack(game.table, *record);
        // An automatic consequence goes back together with the action that caused it.
        if (!IsAutomaticConsequence(record->kind)) break;
    }
    UndoCountShow(game);
    AutoEndPossible(game);
    game.presentation->RedrawRequest();
}

void Redo(Game& game) {
    if (game.redoHistory.Empty() || !game.table.Lifted().Empty()) return;
    // Undo left the cause on top of the redo history with its consequences below it, so replaying
    // continues only while the next record to come is a consequence.
    while (const std::optional<HistoryRecord> record = game.redoHistory.Pop()) {
        PushUndo(game, record->from, record->to, record->kind);
        ScoreSet(game, record->scoreBefore);
        RecordCarryOut(game.table, *record);
        const std::optional<HistoryRecord> next = game.redoHistory.Peek();
        if (!next || !IsAutomaticConsequence(next->kind)) break;
    }
    RedoCountShow(game);
    // The table changed outside the normal move path, so whether the game can finish on its own is
    // worked out again.
    AutoEndPossible(game);
    game.presentation->RedrawRequest();
}

bool UndoAvailable(const Game& game) {
    return !game.undoHistory.Empty();
}

bool RedoAvailable(const Game& game) {
    return !game.redoHistory.Empty();
}

// The caption bytes are handed over only after CountTextsWrite has rewritten them for the new
// count.
void UndoCountShow(Game& game) {
    CountTextsWrite(game.historyTexts, HistorySide::Undo, game.undoHistory.Count());
    game.presentation->UndoCountChanged(game.historyTexts.undoCaption.Bytes());
}

void RedoCountShow(Game& game) {
    CountTextsWrite(game.historyTexts, HistorySide::Redo, game.redoHistory.Count());
    game.presentation->RedoCountChanged(game.historyTexts.redoCaption.Bytes());
}

}  // namespace dh
