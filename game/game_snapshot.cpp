/*
 * Captures a game as its variation, deal number, score, clock values and both histories, and puts
 * such a capture back onto a live game only after it has been replayed successfully on a scratch
 * game. Restore checks the whole snapshot first, then switches background and layout when the
 * variation differs, deals again, carries out and pushes each undo record, pushes the redo
 * records, and sets score and clock under the clock mutex. The counts, the automatic-end test,
 * score, time and a redraw come last, so they reflect the restored table.
 */
#include "game/game_snapshot.h"

#include <algorithm>

#include "game/finish.h"
#include "game/presentation.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

namespace {

// Copies the stack from the bottom up, so element 0 is the oldest record; At always answers here
// because i stays below Count.
std::vector<HistoryRecord> Records(const HistoryStack& stack) {
    std::vector<HistoryRecord> records;
    records.reserve(stack.Count());
    for (uint32_t i = 0; i < stack.Count(); ++i)
        records.push_back(*stack.At(i));
    return records;
}

// Whether the snapshot's records all apply to its deal: the undo records in order from the deal,
// then the redo records from the top of the redo history down.
bool Replays(const GameSnapshot& snapshot) {
    // A variation number outside the known range is refused before anything deals with it.
    if (static_cast<uint32_t>(snapshot.variation) >= kVariationCount) return false;
    NullPresentation none;
    // The scratch game reports to a NullPresentation, so the trial replay shows nothing.
    Game scratch(none);
    scratch.variation = snapshot.variation;
    DealNumbered(scratch, snapshot.dealNumber);
    TableBlock table = scratch.table;
    for (const HistoryRecord& record : snapshot.undo) {
        if (!RecordCarryOut(table, record)) return false;
    }
    // Redo records are stored bottom first, so they are tried from the back: the top of the redo
    // history, the next to redo, applies first.
    return std::all_of(
        snapshot.redo.rbegin(), snapshot.redo.rend(),
        [&table](const HistoryRecord& record) { return RecordCarryOut(table, record); });
}

}  // namespace

GameSnapshot GameSnapshotTake(const Game& game) {
    return GameSnapshot{game.variation,
                        game.dealNumber,
                        game.state.score.load(),
                        game.state.seconds.load(),
                        game.state.penaltyCountdown.load(),
                        Records(game.undoHistory),
                        Records(game.redoHistory)};
}

bool GameSnapshotRestore(Game& game, const GameSnapshot& snapshot) {
    if (!Replays(snapshot)) return false;
    if (game.variation != snapshot.variation) {
        game.variation = snapshot.variation;
        game.presentation->BackgroundLoad(LookOf(snapshot.variation).background);
        LayoutApplyLook(game.layout, snapshot.variation, game.presentation->ButtonWidth(),
                        game.presentation->ButtonHeight());
    }
    game.moveMade = false;  // the game on the table is replaced, not left
    DealNumbered(game, snapshot.dealNumber);
    for (const HistoryRecord& record : snapshot.undo) {
        // The result is not checked, since Replays has already carried out every record on the
        // same deal.
        RecordCarryOut(game.table, record);
        game.undoHistory.Push(record);
    }
    // Pushed in stored order, so the bottom goes in first and the next record to redo ends on top,
    // as it was taken.
    for (const HistoryRecord& record : snapshot.redo)
        game.redoHistory.Push(record);
    {
        const std::lock_guard clock(game.state.clockMutex);
        game.state.score = snapshot.score;
        game.state.seconds = snapshot.seconds;
        // A countdown from a file is kept within 1..kPenaltyPeriod: 0 becomes 1, 25 becomes 10.
        game.state.penaltyCountdown =
            std::clamp<uint32_t>(snapshot.penaltyCountdown, 1, kPenaltyPeriod);
    }
    game.moveMade = true;
    UndoCountShow(game);
    RedoCountShow(game);
    AutoEndPossible(game);
    ShowScoreAndTime(game);
    game.presentation->RedrawRequest();
    return true;
}

}  // namespace dh
