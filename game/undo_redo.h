// Writing, taking back and repeating history records (the chains are explained in history.h).
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/history.h"

namespace dh {

// A record with ScoreBefore = the current score onto the undo history; nothing when from equals
// to (cards put back where they were lifted). Refreshes the undo count.
void PushUndo(Game& game, uint32_t from, uint32_t to, uint8_t kind);
// The same onto the redo history, without the from = to test.
void PushRedo(Game& game, uint32_t from, uint32_t to, uint8_t kind);
void ClearUndo(Game& game);
void ClearRedo(Game& game);

// Every new action of the player: its record, then the redo history emptied.
inline void RecordAction(Game& game, uint32_t from, uint32_t to, uint8_t kind) {
    PushUndo(game, from, to, kind);
    ClearRedo(game);
}

// Take back (repeat) the last action with its automatic consequences. Nothing happens when the
// history is empty or while cards are lifted.
// Carries out the action `record` describes on `table`, as Redo does: false, with the table
// untouched, when it does not apply there (or names no kind of action).
bool RecordCarryOut(TableBlock& table, const HistoryRecord& record);

void Undo(Game& game);
void Redo(Game& game);
bool UndoAvailable(const Game& game);
bool RedoAvailable(const Game& game);

// Write the count texts of one history and hand the button caption to the presentation.
void UndoCountShow(Game& game);
void RedoCountShow(Game& game);

}  // namespace dh
