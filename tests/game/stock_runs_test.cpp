/*
 * Tests the stock and the removal of completed runs through the pointer entry points. It covers
 * the Klondike draw and redeal with their points, Spider row deals and the ways they are refused,
 * and the short last deal of Will o the Wisp. It also covers which piles hold a run under each
 * variation's suit rule, and how the automatic consequences of one action share a single Undo and
 * Redo. Each test builds a table by hand, then clicks, presses or drags as the main loop would. It
 * checks piles, score and history records, and reads the presentation's record of calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/rules_texts.h"
#include "game/runs.h"
#include "game/stock.h"
#include "game/undo_redo.h"
#include "rules_fixture.h"

namespace dh {
namespace {

using test::PileNames;
using test::PileSet;

// Each test gets a fresh game whose presentation points back at it, so the victory and finish
// callbacks can read the live state.
class StockRunsTest : public ::testing::Test {
  protected:
    // Without this the presentation's game stays null, and VictoryShow records no clock or score,
    // so clockHeldAtVictory stays false.
    void SetUp() override { shown.game = &game; }
    // An empty table of `v` with automatic turning on; a test that wants it off sets it after this
    // call, as TwoRunsRemovedAreUndoneInOrder does.
    void Table(Variation v) {
        test::EmptyTable(game, v);
        game.state.autoTurn = true;
    }
    // Reads the kinds of all undo records, oldest first, and leaves the history as it found it.
    // With records A, B, C pushed in that order, the pops give C, B, A; the reverse walk pushes A,
    // B, C back and returns {A, B, C}.
    std::vector<uint8_t> UndoKinds() {
        std::vector<uint8_t> kinds;
        std::vector<HistoryRecord> records;
        while (const auto r = game.undoHistory.Pop())
            records.push_back(*r);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            kinds.push_back(it->kind);
            game.undoHistory.Push(*it);
        }
        return kinds;
    }

    // Declared before `game`, which is built with a reference to it, so it is constructed first.
    test::RecordingPresentation shown;
    Game game{shown};
};

// Thirteen face-up spades, King first, so the Ace is the pile's top card; cutting the last four
// characters (" +AS") leaves King to Two.
const std::string kSpadeRun = "+KS +QS +JS +10S +9S +8S +7S +6S +5S +4S +3S +2S +AS";

// In these names the last card is the top, so -9D is drawn first; the three draws are three
// records, not one.
TEST_F(StockRunsTest, KlondikeDrawsAndRedealsInTheFirstOrder) {
    Table(Variation::Klondike);
    PileSet(game, WorkPile(0), "-4C +9S");  // keeps the game from being won
    PileSet(game, kStock, "-2H -5C -9D");
    game.state.score = 140;
    for (int i = 0; i < 3; ++i)
        test::Click(game, test::StockPoint(game));
    EXPECT_EQ(PileNames(game, kOpenPile), " -9D -5C -2H");
    EXPECT_EQ(game.undoHistory.Count(), 3u);
    EXPECT_EQ(game.undoHistory.Peek()->kind, 1);  // MoveCards of one card
    EXPECT_EQ(game.undoHistory.Peek()->from, (Position{kStock, 0}.Pack()));
    // The third card drawn lands at index 2 of the open pile.
    EXPECT_EQ(game.undoHistory.Peek()->to, (Position{kOpenPile, 2}.Pack()));

    // With an empty stock and a full open pile the click redeals; the points drop from 140 to 40.
    test::Click(game, test::StockPoint(game));  // redeal
    EXPECT_EQ(PileNames(game, kStock), " -2H -5C -9D");
    EXPECT_TRUE(game.table.Open().Empty());
    EXPECT_EQ(game.state.score, 40u);
    EXPECT_EQ(game.undoHistory.Peek()->kind, kKindStockRefilled);
    test::Click(game, test::StockPoint(game));
    // The redeal restored the stock's first order, so the card first drawn before comes out first
    // again.
    EXPECT_EQ(PileNames(game, kOpenPile), " -9D");  // the first card out comes out first again

    // The first Undo takes back the single draw made after the redeal.
    Undo(game);
    Undo(game);  // the redeal: the open pile in its old order, the points back
    EXPECT_EQ(PileNames(game, kOpenPile), " -9D -5C -2H");
    EXPECT_TRUE(game.table.Stock().Empty());
    EXPECT_EQ(game.state.score, 140u);

    // Redo brings back the redeal at 40 points; the next three clicks draw, and the fourth
    // redeals.
    Redo(game);
    test::Click(game, test::StockPoint(game));
    test::Click(game, test::StockPoint(game));
    test::Click(game, test::StockPoint(game));
    test::Click(game, test::StockPoint(game));  // a second cycle from 40 points stops at 0
    EXPECT_EQ(game.state.score, 0u);

    // The empty stock with an empty open pile: nothing changes, nothing is recorded.
    Table(Variation::Klondike);
    PileSet(game, WorkPile(0), "-4C +9S");
    game.state.score = 30;
    test::Click(game, test::StockPoint(game));
    EXPECT_EQ(game.state.score, 30u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
}

// Spider (4 suits) has ten work piles; pile 6 is left empty so the first deal is refused.
TEST_F(StockRunsTest, SpiderDealsARowOnlyWhenEveryPileHoldsACard) {
    Table(Variation::Spider4);
    for (uint32_t i = 0; i < 10; ++i)
        PileSet(game, WorkPile(i), i == 6 ? "" : "+KD");
    // Eleven cards: a deal of ten leaves only the bottom one, -3C.
    PileSet(game, kStock, "-3C -AD -2D -3D -4D -5D -6D -7D -8D -9D -10D");
    test::Click(game, test::StockPoint(game));
    EXPECT_EQ(shown.calls.back(), "deal warning");
    EXPECT_EQ(game.table.Stock().Length(), 11u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);

    PileSet(game, WorkPile(6), "+KD");
    test::Click(game, test::StockPoint(game));
    EXPECT_EQ(PileNames(game, kStock), " -3C");
    // Pile 9 gets the stock's top card and pile 0 the tenth from the top, each turned face up as
    // it is dealt.
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +KD +AD");
    EXPECT_EQ(PileNames(game, WorkPile(9)), " +KD +10D");  // the stock's top card
    ASSERT_EQ(game.undoHistory.Count(), 1u);
    // The first field counts the cards dealt, ten here; Will o the Wisp below records 7 or 3 in
    // the same place.
    EXPECT_EQ(*game.undoHistory.Peek(), (HistoryRecord{10, 0, 0, kKindRowDealt}));
    Undo(game);
    EXPECT_EQ(PileNames(game, kStock), " -3C -AD -2D -3D -4D -5D -6D -7D -8D -9D -10D");
    EXPECT_EQ(PileNames(game, WorkPile(9)), " +KD");

    // With the stock used up, a click on it says nothing, even with a pile empty.
    PileSet(game, kStock, "");
    PileSet(game, WorkPile(6), "");
    shown.calls.clear();
    test::Click(game, test::StockPoint(game));
    EXPECT_EQ(std::count(shown.calls.begin(), shown.calls.end(), "deal warning"), 0);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +KD");
}

// Pile 0 holds 58 cards (57 face down and one face up); the deal is refused with no warning, no
// card moved and no record.
TEST_F(StockRunsTest, ADealIsRefusedWhenAPileIsFullAndTheWarningReadsAsWritten) {
    Table(Variation::Spider1);
    std::string full;
    for (int i = 0; i < 57; ++i)
        full += "-KS ";
    PileSet(game, WorkPile(0), full + "+3S");
    for (uint32_t i = 1; i < 10; ++i)
        PileSet(game, WorkPile(i), "+9S");
    PileSet(game, kStock, "-AS -2S -3S -4S -5S -6S -7S -8S -9S -10S");
    shown.calls.clear();
    test::Click(game, test::StockPoint(game));
    EXPECT_EQ(game.table.Stock().Length(), 10u);
    EXPECT_EQ(game.table.Work(0).Length(), 58u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    EXPECT_TRUE(shown.calls.empty());  // not the empty-pile warning

    const std::span<const uint8_t> german = DealWarningText(Language::German);
    // The expected texts end in one zero byte, appended as a char because a zero inside the
    // literal would end the string passed to std::string.
    EXPECT_EQ(std::string(german.begin(), german.end()),
              std::string("Achtung\r\rF\x81r diese Aktion m\x81ssen alle Arbeitsstapel\rmit "
                          "mindestens einer Karte belegt sein.\r") +
                  '\0');
    const std::span<const uint8_t> english = DealWarningText(Language::English);
    EXPECT_EQ(std::string(english.begin(), english.end()),
              std::string("Attention\r\rTo perform this action, all work piles have\rto be "
                          "filled with at least one card\r") +
                  '\0');
}

// A real deal whose stock holds 31 cards: four rows of seven (28) and a fifth of three.
TEST_F(StockRunsTest, WillOTheWispDealsFourRowsAndAShortFifth) {
    ChooseVariation(game, Variation::WillOTheWisp);
    game.seed = 12345;
    NewGame(game);
    game.state.autoTurn = true;
    ASSERT_EQ(game.table.Stock().Length(), 31u);
    std::array<uint32_t, 7> lengths{};
    for (int deal = 1; deal <= 5; ++deal) {
        for (uint32_t i = 0; i < 7; ++i)
            lengths[i] = game.table.Work(i).Length();
        // The deal itself, without the release's run check, so pile lengths stay countable.
        test::Press(game, test::StockPoint(game));
        // The fifth deal has only three cards, so it fills piles 0 to 2 alone.
        const uint32_t dealt = deal < 5 ? 7 : 3;
        for (uint32_t i = 0; i < 7; ++i)
            EXPECT_EQ(game.table.Work(i).Length(), lengths[i] + (i < dealt ? 1 : 0)) << deal;
        EXPECT_EQ(*game.undoHistory.Peek(), (HistoryRecord{dealt, 0, 0, kKindRowDealt}));
    }
    EXPECT_TRUE(game.table.Stock().Empty());
    const uint32_t records = game.undoHistory.Count();
    test::Press(game, test::StockPoint(game));  // a sixth click does nothing
    EXPECT_EQ(game.undoHistory.Count(), records);
    // One Undo takes back only the short fifth deal; `lengths` still holds the counts from before
    // it.
    Undo(game);
    EXPECT_EQ(game.table.Stock().Length(), 3u);
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(game.table.Work(i).Length(), lengths[i]);
}

// The stock's tenth card from the top, -AS, goes to pile 0 and completes King to Ace over the
// face-down -5S.
TEST_F(StockRunsTest, ADealThatCompletesARunRemovesItOnTheReleaseAndOneUndoTakesBothBack) {
    Table(Variation::Spider1);
    PileSet(game, WorkPile(0), "-5S +KS +QS +JS +10S +9S +8S +7S +6S +5S +4S +3S +2S");
    for (uint32_t i = 1; i < 10; ++i)
        PileSet(game, WorkPile(i), "+9S");
    PileSet(game, kStock, "-7S -AS -2S -3S -4S -5S -6S -7S -8S -9S -10S");
    const TableBlock before = game.table;
    test::Press(game, test::StockPoint(game));
    EXPECT_EQ(game.table.Work(0).Length(), 14u);  // not yet removed
    test::Release(game, test::StockPoint(game));
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +5S");  // removed, and the 5 turned
    EXPECT_EQ(game.table.removedRuns.count, 1u);
    // 100 points for the run plus 5 for turning up the Five.
    EXPECT_EQ(game.state.score, 105u);
    // Deal, run removal and turn are three records, yet the one Undo below takes all three back.
    EXPECT_EQ(UndoKinds(), (std::vector<uint8_t>{kKindRowDealt, kKindRunRemoved, kKindAutoTurned}));
    Undo(game);
    EXPECT_TRUE(test::SameTable(game.table, before));
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    Redo(game);
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +5S");
    EXPECT_EQ(game.state.score, 105u);
    EXPECT_EQ(game.redoHistory.Count(), 0u);
}

// Each case puts one pile on a table and lets a click's release run the run check. `after` names
// what is left; "" means the whole pile went, as in Black Widow, where the mixed suits still count
// as a run.
TEST_F(StockRunsTest, RunsAreFoundByTheSuitRuleWhereverTheyLie) {
    struct Case {
        const char* name;
        Variation variation;
        std::string pile;
        const char* after;  // nullptr: not removed
    };
    const Case cases[] = {
        {"same suit", Variation::Spider4, "-5D " + kSpadeRun, " +5D"},
        {"mixed suits in Spider (2 suits)", Variation::Spider2,
         "+KS +QH +JS +10H +9S +8H +7S +6H +5S +4H +3S +2H +AS", nullptr},
        {"mixed suits in Black Widow", Variation::BlackWidow,
         "+KS +QH +JS +10H +9S +8H +7S +6H +5S +4H +3S +2H +AS", ""},
        {"under other cards", Variation::Spider4, "+9D " + kSpadeRun + " +9H +8C", " +9D +9H +8C"},
        {"a second King starts anew", Variation::Spider4, "+KS " + kSpadeRun, " +KS"},
        {"a face-down card breaks", Variation::Spider4,
         "+KS +QS +JS +10S +9S +8S -7S +6S +5S +4S +3S +2S +AS", nullptr},
        {"Baby Spiderette wants one suit", Variation::BabySpiderette,
         "+KS +QH +JS +10H +9S +8H +7S +6H +5S +4H +3S +2H +AS", nullptr},
        {"Spider (1 suit)", Variation::Spider1, "-5D " + kSpadeRun, " +5D"},
        {"Spiderette", Variation::Spiderette, "-5D " + kSpadeRun, " +5D"},
        {"Spiderette wants one suit", Variation::Spiderette,
         "+KS +QH +JS +10H +9S +8H +7S +6H +5S +4H +3S +2H +AS", nullptr},
        {"Will o the Wisp", Variation::WillOTheWisp, "-5D " + kSpadeRun, " +5D"},
        {"Will o the Wisp wants one suit", Variation::WillOTheWisp,
         "+KS +QH +JS +10H +9S +8H +7S +6H +5S +4H +3S +2H +AS", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table(c.variation);
        PileSet(game, WorkPile(0), c.pile);
        PileSet(game, WorkPile(1), "+9C");  // keeps the game from being won
        PileSet(game, kStock, "-2C");
        // A click at this point serves only as a press and release; its release runs the check.
        test::Click(game, {5, 700});
        EXPECT_EQ(PileNames(game, WorkPile(0)), c.after ? c.after : " " + c.pile);
        // A run is worth 100 points; only the cases that leave the face-down Five of diamonds turn
        // it, for 5 more.
        EXPECT_EQ(game.state.score, c.after ? (std::string(c.after) == " +5D" ? 105u : 100u) : 0u);
        // Undo puts the run back exactly where it lay, under the cards that were above it.
        Undo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " " + c.pile);
        EXPECT_EQ(game.table.removedRuns.count, 0u);
    }
}

TEST_F(StockRunsTest, TwoRunsRemovedAreUndoneInOrder) {
    Table(Variation::Spider4);
    // With turning off, -3C and -4D stay face down, so the score is exactly two runs at 100 points
    // each.
    game.state.autoTurn = false;
    const std::string heartRun = "+KH +QH +JH +10H +9H +8H +7H +6H +5H +4H +3H +2H";
    // The heart Ace lies under the Seven of clubs, yet the run King to Ace is still found and
    // taken out from under it.
    PileSet(game, WorkPile(0), "-3C " + heartRun + " +AH +7C");
    PileSet(game, WorkPile(1), "-4D " + kSpadeRun);
    PileSet(game, WorkPile(2), "+2D");
    PileSet(game, kStock, "-2C");
    // The release of any press removes both: pile 1 first, then pile 2.
    test::Click(game, {5, 700});
    EXPECT_EQ(PileNames(game, WorkPile(0)), " -3C +7C");
    EXPECT_EQ(PileNames(game, WorkPile(1)), " -4D");
    EXPECT_EQ(game.table.removedRuns.count, 2u);
    // Runs are kept in the order removed: the hearts of pile 0 first, then the spades of pile 1.
    EXPECT_EQ(game.table.removedRuns.runs[0][0], test::CardNamed("+KH"));
    EXPECT_EQ(game.table.removedRuns.runs[1][0], test::CardNamed("+KS"));
    EXPECT_EQ(game.state.score, 200u);
    // Both records are automatic consequences, so one Undo takes both back: the later run
    // first, each to its own place.
    Undo(game);
    EXPECT_EQ(PileNames(game, WorkPile(1)), " -4D " + kSpadeRun);
    EXPECT_EQ(PileNames(game, WorkPile(0)), " -3C " + heartRun + " +AH +7C");
    EXPECT_EQ(game.table.removedRuns.count, 0u);
    EXPECT_EQ(game.state.score, 0u);
}

TEST_F(StockRunsTest, ASpiderMoveThatTurnsAndCompletesARunIsOneUndoAndOneRedo) {
    Table(Variation::Spider1);
    PileSet(game, WorkPile(0), "-9S +AS");
    PileSet(game, WorkPile(1), "-7S +KS +QS +JS +10S +9S +8S +7S +6S +5S +4S +3S +2S");
    const TableBlock before = game.table;
    // Dragging the Ace onto pile 1 turns -9S in pile 0 and completes pile 1's run, which turns
    // -7S: four records, 100 + 5 + 5 = 110 points.
    test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 1));
    EXPECT_EQ(UndoKinds(),
              (std::vector<uint8_t>{1, kKindAutoTurned, kKindRunRemoved, kKindAutoTurned}));
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +9S");
    EXPECT_EQ(PileNames(game, WorkPile(1)), " +7S");
    EXPECT_EQ(game.state.score, 110u);
    const TableBlock after = game.table;
    Undo(game);
    EXPECT_TRUE(test::SameTable(game.table, before));
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    // All four records move to the redo history together, and the one Redo below replays all of
    // them.
    EXPECT_EQ(game.redoHistory.Count(), 4u);
    Redo(game);
    EXPECT_TRUE(test::SameTable(game.table, after));
    EXPECT_EQ(game.state.score, 110u);
    EXPECT_EQ(game.undoHistory.Count(), 4u);
    EXPECT_EQ(game.redoHistory.Count(), 0u);
}

TEST_F(StockRunsTest, RemovingTheLastRunWinsOnlyWithAnEmptyStock) {
    for (const bool stockEmpty : {true, false}) {
        SCOPED_TRACE(stockEmpty);
        shown.victories = 0;
        Table(Variation::Spider1);
        PileSet(game, WorkPile(0), kSpadeRun.substr(0, kSpadeRun.size() - 4));  // K..2
        PileSet(game, WorkPile(1), "+AS");
        PileSet(game, kStock, stockEmpty ? "" : "-4S");
        // Clearing the clock state lets the test see that the victory finds the clock held.
        game.state.clockState = 0;
        test::Drag(game, test::WorkTopPoint(game, 1), test::WorkTopPoint(game, 0));
        EXPECT_EQ(shown.victories, stockEmpty ? 1u : 0u);
        if (stockEmpty) {
            EXPECT_TRUE(shown.clockHeldAtVictory);
            // A new game is dealt: fresh table, score and histories.
            EXPECT_EQ(game.table.Stock().Length(), 50u);
            EXPECT_EQ(game.state.score, 0u);
            EXPECT_EQ(game.undoHistory.Count(), 0u);
        } else {
            // With cards left in the stock the run is still removed, but there is no victory.
            EXPECT_EQ(game.table.removedRuns.count, 1u);
        }
    }
}

}  // namespace
}  // namespace dh
