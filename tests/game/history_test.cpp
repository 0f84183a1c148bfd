#include "game/history.h"

#include <gtest/gtest.h>

#include "game/finish.h"
#include "game/undo_redo.h"
#include "platform/memory.h"
#include "rules_fixture.h"

namespace dh {
namespace {

using test::PileNames;
using test::PileSet;

TEST(HistoryStackTest, KeepsRecordsInOrderAndGrowsByDoubling) {
    HistoryStack stack;
    EXPECT_EQ(stack.Room(), 0u);  // no block before the first push
    EXPECT_FALSE(stack.Pop());
    const uint32_t total = 3 * kHistoryFirstRoom + 1;
    for (uint32_t i = 0; i < total; ++i) {
        ASSERT_TRUE(stack.Push({i, ~i, i * 7, static_cast<uint8_t>(i)}));
        if (i == 0) {
            EXPECT_EQ(stack.Room(), 4096u);
        }
        if (i == 4096) {
            EXPECT_EQ(stack.Room(), 8192u);
        }
    }
    EXPECT_EQ(stack.Room(), 16384u);
    EXPECT_EQ(stack.Count(), total);
    for (uint32_t i = total; i-- > 0;) {
        const std::optional<HistoryRecord> r = stack.Pop();
        ASSERT_TRUE(r);
        ASSERT_EQ(*r, (HistoryRecord{i, ~i, i * 7, static_cast<uint8_t>(i)}));
    }
    EXPECT_TRUE(stack.Empty());
    stack.Clear();
    EXPECT_EQ(stack.Room(), 16384u);  // clearing keeps the block
}

TEST(HistoryStackTest, AFailedAllocationLosesTheRecordAndTheHistoryGoesOn) {
    HistoryStack stack;
    MemFailNextAllocations(1);
    EXPECT_FALSE(stack.Push({1, 2, 3, 4}));
    EXPECT_TRUE(stack.Empty());
    EXPECT_TRUE(stack.Push({5, 6, 7, 8}));
    for (uint32_t i = 1; i < kHistoryFirstRoom; ++i)
        ASSERT_TRUE(stack.Push({i, 0, 0, 1}));
    // A full block that cannot grow: the record is lost and the records under it with it, since
    // they no longer lead to the table as it is; the block stays and takes the next record.
    MemFailNextAllocations(1);
    EXPECT_FALSE(stack.Push({9, 9, 9, 9}));
    EXPECT_EQ(stack.Count(), 0u);
    EXPECT_EQ(stack.Room(), kHistoryFirstRoom);
    EXPECT_TRUE(stack.Push({10, 11, 12, 13}));
    EXPECT_EQ(*stack.Peek(), (HistoryRecord{10, 11, 12, 13}));
}

class UndoRedoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shown.game = &game;
        test::EmptyTable(game, Variation::Klondike);
        game.state.autoTurn = true;
    }

    test::RecordingPresentation shown;
    Game game{shown};
};

TEST_F(UndoRedoTest, PushUndoSkipsAMoveOntoItsOwnPlaceAndStoresTheScore) {
    game.state.score = 77;
    PushUndo(game, 0x0A03, 0x0A03, 1);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    PushUndo(game, 0x0A03, 0x0B00, 2);
    PushRedo(game, 5, 5, kKindRowDealt);  // no such test for redo
    EXPECT_EQ(*game.undoHistory.Peek(), (HistoryRecord{0x0A03, 0x0B00, 77, 2}));
    EXPECT_EQ(game.redoHistory.Count(), 1u);
    EXPECT_EQ(shown.undoCaption, "(1)");
    EXPECT_EQ(shown.redoCaption, "(1)");
    EXPECT_TRUE(UndoAvailable(game));
    EXPECT_TRUE(RedoAvailable(game));
    ClearUndo(game);
    ClearRedo(game);
    EXPECT_FALSE(UndoAvailable(game));
    EXPECT_FALSE(RedoAvailable(game));
    EXPECT_EQ(shown.undoCaption, "(0)");
}

TEST_F(UndoRedoTest, CountTextsInBothLanguages) {
    for (int i = 0; i < 12; ++i)
        PushUndo(game, 1, 2, 1);
    PushRedo(game, 1, 2, 1);
    const auto menu = [&](HistorySide side, Language l) {
        const std::span<const uint8_t> bytes = game.historyTexts.Menu(side, l).Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    // "ü" is 0x81 and "ä" 0x84 in code page 437.
    EXPECT_EQ(menu(HistorySide::Undo, Language::German),
              "Zug r\x81"
              "ckg\x84ngig machen (12)");
    EXPECT_EQ(menu(HistorySide::Undo, Language::English), "Undo last (12)");
    EXPECT_EQ(menu(HistorySide::Redo, Language::German), "Zug wiederholen (1)");
    EXPECT_EQ(menu(HistorySide::Redo, Language::English), "Redo last (1)");
    EXPECT_EQ(game.historyTexts.Menu(HistorySide::Undo, Language::German).length, 23u + 2 + 1);
    EXPECT_EQ(shown.undoCaption, "(12)");
    NewGame(game);
    EXPECT_EQ(menu(HistorySide::Undo, Language::English), "Undo last (0)");
    EXPECT_EQ(menu(HistorySide::Redo, Language::German), "Zug wiederholen (0)");
    EXPECT_EQ(shown.undoCaption, "(0)");
    EXPECT_EQ(shown.redoCaption, "(0)");
}

TEST_F(UndoRedoTest, UndoRestoresTheScoreFromBeforeTheMoveIncludingAPenaltyBetween) {
    PileSet(game, kOpenPile, "-5H");
    PileSet(game, WorkPile(0), "+6S");
    game.state.score = 20;
    test::Drag(game, test::OpenPoint(game), test::WorkTopPoint(game, 0));
    EXPECT_EQ(game.state.score, 25u);
    game.state.score = 23;  // a time penalty struck
    Undo(game);
    EXPECT_EQ(PileNames(game, kOpenPile), " +5H");
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +6S");
    EXPECT_EQ(game.state.score, 20u);
    Redo(game);
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +6S +5H");
    EXPECT_EQ(game.state.score, 23u);  // the score after the move, as it was when undone
    // Undo and redo on empty histories change nothing.
    Redo(game);
    EXPECT_EQ(game.state.score, 23u);
    Undo(game);
    Undo(game);
    EXPECT_EQ(game.state.score, 20u);
}

TEST_F(UndoRedoTest, UndoTakesTheRemarkAwayAgain) {
    PileSet(game, WorkPile(0), "-5H");
    PileSet(game, WorkPile(1), "+9C");
    PileSet(game, kStock, "-2C");
    test::Click(game, test::WorkTopPoint(game, 0));
    EXPECT_TRUE(game.statusLine.RemarkShown());  // even with a card in the stock
    Undo(game);
    EXPECT_FALSE(game.statusLine.RemarkShown());
}

TEST_F(UndoRedoTest, ThousandsOfMovesAreAllUndoable) {
    PileSet(game, WorkPile(0), "+KS +QH");
    PileSet(game, WorkPile(1), "+KC");
    const uint32_t moves = kHistoryFirstRoom + 1;
    for (uint32_t i = 0; i < moves; ++i) {
        const uint32_t from = i % 2 == 0 ? 0 : 1;
        test::Drag(game, test::WorkTopPoint(game, from), test::WorkTopPoint(game, 1 - from));
    }
    ASSERT_EQ(game.undoHistory.Count(), moves);
    EXPECT_EQ(shown.undoCaption, "(4097)");
    for (uint32_t i = 0; i < moves; ++i)
        Undo(game);
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +KS +QH");
    EXPECT_EQ(PileNames(game, WorkPile(1)), " +KC");
    EXPECT_EQ(game.redoHistory.Count(), moves);
    EXPECT_FALSE(UndoAvailable(game));
}

TEST_F(UndoRedoTest, NothingHappensWhileCardsAreLifted) {
    PileSet(game, WorkPile(0), "+KS +QH");
    PileSet(game, WorkPile(1), "+KC");
    test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 1));
    Undo(game);
    ASSERT_EQ(game.redoHistory.Count(), 1u);
    Redo(game);
    Undo(game);
    test::Press(game, test::WorkTopPoint(game, 0));  // the Queen is lifted again
    ASSERT_FALSE(game.table.Lifted().Empty());
    const TableBlock before = game.table;
    Undo(game);
    Redo(game);
    EXPECT_FALSE(AutomaticFinish(game));  // no face-down card, but the cards are in the hand
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    EXPECT_EQ(game.redoHistory.Count(), 1u);
    EXPECT_TRUE(game.table == before);
    test::Release(game, test::WorkTopPoint(game, 0));
}

// The automatic turn switched on after a move; then an action that writes no record (a refused
// drop, cards put back on their own pile) turns a card. That turn is an action of its own: one
// Undo takes it back and leaves the earlier, unrelated move alone, and Redo repeats just the turn.
TEST_F(UndoRedoTest, ATurnAfterAnUnrecordedActionIsUndoneOnItsOwn) {
    struct Case {
        const char* what;
        uint32_t dropOn;  // the work pile the King of spades (on pile 2) is released on
    } cases[] = {{"refused drop", 1}, {"put back", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EmptyTable(game, Variation::Klondike);
        game.state.autoTurn = false;
        PileSet(game, WorkPile(0), "-4D +9H");
        PileSet(game, WorkPile(1), "+10C");
        PileSet(game, WorkPile(2), "+KS");
        test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 1));
        ASSERT_EQ(PileNames(game, WorkPile(1)), " +10C +9H");
        ASSERT_EQ(PileNames(game, WorkPile(0)), " -4D");
        game.state.autoTurn = true;
        test::Drag(game, test::WorkTopPoint(game, 2), test::WorkTopPoint(game, c.dropOn));
        ASSERT_EQ(PileNames(game, WorkPile(0)), " +4D");
        ASSERT_EQ(PileNames(game, WorkPile(2)), " +KS");
        Undo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " -4D");
        EXPECT_EQ(PileNames(game, WorkPile(1)), " +10C +9H");
        Redo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " +4D");
        EXPECT_EQ(PileNames(game, WorkPile(1)), " +10C +9H");
        EXPECT_FALSE(RedoAvailable(game));
        Undo(game);
        Undo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " -4D +9H");
        EXPECT_EQ(PileNames(game, WorkPile(1)), " +10C");
    }
}

}  // namespace
}  // namespace dh
