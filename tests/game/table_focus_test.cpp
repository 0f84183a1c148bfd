// The keyboard's focus: where the keys take it, and that its moves are the pointer's moves.
#include "game/table_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/finish.h"
#include "game/table_text.h"
#include "rules_fixture.h"

namespace dh {
namespace {

using test::PileNames;
using test::PileSet;

// Two games share one hand-built table: `keys` is driven only by focus steps and Enter, `pointer`
// only by presses and releases. Each test then checks that the keyboard path leaves the same state
// the pointer path does.
class TableFocusTest : public ::testing::Test {
  protected:
    // Each recording presentation is pointed back at its game. The presentation has to exist
    // before the game because the game is built from it.
    void SetUp() override {
        shownKeys.game = &keys;
        shownPointer.game = &pointer;
    }
    // The same hand-built table in both games.
    void Table(Variation v, const std::vector<std::pair<PileId, std::string>>& piles) {
        // Both games get the identical table, so any later difference between them can only come
        // from the input path.
        for (Game* game : {&keys, &pointer}) {
            test::EmptyTable(*game, v);
            // With the automatic turn on in both games, a face-down card left on top is turned by
            // itself, as the five of clubs is in PutBackAndTheTargetKey.
            game->state.autoTurn = true;
            for (const auto& [pile, names] : piles)
                PileSet(*game, pile, names);
        }
    }
    // Walks the focus of the keyboard's game from the stock, hidden, through `steps`.
    void Walk(const std::vector<FocusStep>& steps) {
        // Resetting the focus to its default value (the stock, hidden) makes every walk start from
        // the same place, whatever an earlier case left behind.
        keys.focus = TableFocus{};
        for (const FocusStep step : steps)
            FocusMove(keys, step);
    }
    // Comparing the table text, the undo and redo counts and the score catches a keyboard move
    // that reaches the same piles but skips history or scoring.
    void Same(const char* what) {
        EXPECT_EQ(TableText(keys), TableText(pointer)) << what;
        EXPECT_EQ(keys.undoHistory.Count(), pointer.undoHistory.Count()) << what;
        EXPECT_EQ(keys.redoHistory.Count(), pointer.redoHistory.Count()) << what;
        EXPECT_EQ(keys.state.score.load(), pointer.state.score.load()) << what;
    }

    // These are declared before the games because members are built in declaration order, and each
    // Game is constructed from its presentation.
    test::RecordingPresentation shownKeys, shownPointer;
    Game keys{shownKeys}, pointer{shownPointer};
};

// The table used by each case: work pile 0 is "-5C -2D +9H +8S", with indices 0 and 1 face down
// and 2 and 3 face up. So Down lands on card 3, Up on 2, and a further Up leaves for the stock
// row. Work pile 1 has no face-up card, so its top index 1 is used. Work pile 2 is empty, so its
// index is 0.
TEST_F(TableFocusTest, StepsWalkTheRowsAndTheFaceUpCards) {
    using S = FocusStep;
    struct Case {
        const char* what;
        Variation variation;
        std::vector<S> steps;
        PileId pile;
        uint8_t card;
    };
    const std::vector<Case> cases = {
        {"Right from the stock: the open pile", Variation::Klondike, {S::Right}, kOpenPile, 0},
        {"Left stops at the row's start", Variation::Klondike, {S::Left, S::Left}, kStock, 0},
        {"End: the last target", Variation::Klondike, {S::RowLast}, TargetPile(3), 0},
        {"Right stops at the row's end",
         Variation::Klondike,
         {S::RowLast, S::Right},
         TargetPile(3),
         0},
        {"no open pile in Spider: End is the stock", Variation::Spider4, {S::RowLast}, kStock, 0},
        {"Down from the stock: the nearest work pile, at its top card",
         Variation::Klondike,
         {S::Down},
         WorkPile(0),
         3},
        {"Down from the last target: the work pile below it",
         Variation::Klondike,
         {S::RowLast, S::Down},
         WorkPile(6),
         0},
        {"Up walks the face-up cards", Variation::Klondike, {S::Down, S::Up}, WorkPile(0), 2},
        {"Up from the first face-up card leaves for the row above",
         Variation::Klondike,
         {S::Down, S::Up, S::Up, S::Up},
         kStock,
         0},
        {"Page Up and Page Down: first and top face-up card",
         Variation::Klondike,
         {S::Down, S::PileFirst},
         WorkPile(0),
         2},
        {"Page Down", Variation::Klondike, {S::Down, S::PileFirst, S::PileLast}, WorkPile(0), 3},
        {"Down stops at the top card", Variation::Klondike, {S::Down, S::Down}, WorkPile(0), 3},
        {"Home and End along the work piles",
         Variation::Klondike,
         {S::Down, S::RowLast, S::RowFirst},
         WorkPile(0),
         3},
        {"a pile without a face-up card: its top card",
         Variation::Klondike,
         {S::Down, S::Right},
         WorkPile(1),
         1},
        {"an empty pile: index 0",
         Variation::Klondike,
         {S::Down, S::Right, S::Right},
         WorkPile(2),
         0},
    };
    // The table is rebuilt for each case so the walk starts on an untouched table.
    for (const Case& c : cases) {
        Table(c.variation, {{WorkPile(0), "-5C -2D +9H +8S"}, {WorkPile(1), "-4C -KD"}});
        Walk(c.steps);
        EXPECT_EQ(keys.focus.pile, c.pile) << c.what;
        EXPECT_EQ(keys.focus.card, c.card) << c.what;
        // Whatever the steps were, the focus ends up shown, even though Walk starts it hidden.
        EXPECT_TRUE(keys.focus.shown) << c.what;
    }
}

// Double Klondike has eight targets, so End reaches TargetPile(7). In Klondike that pile is out of
// play: FocusValid falls back to the stock, and the next Right moves on from there to the open
// pile.
TEST_F(TableFocusTest, AFocusOutOfPlayComesBackToTheStock) {
    Table(Variation::DoubleKlondike, {});
    Walk({FocusStep::RowLast});
    EXPECT_EQ(keys.focus.pile, TargetPile(7));
    ChooseVariation(keys, Variation::Klondike);
    EXPECT_EQ(FocusValid(keys).pile, kStock);
    FocusMove(keys, FocusStep::Right);
    EXPECT_EQ(keys.focus.pile, kOpenPile);
}

TEST_F(TableFocusTest, EnterIsAPressAndADropOnThePile) {
    // Each case: a table, the keys' focus walk to the card, then to the destination; the pointer
    // presses and releases at the same card and pile.
    using S = FocusStep;
    struct Case {
        const char* what;
        Variation variation;
        std::vector<std::pair<PileId, std::string>> piles;
        std::vector<S> toCard;
        // These compute pointer coordinates from the pointer game's layout. A null `pile` marks a
        // case where the press alone finishes the action (turning a card or dealing), so nothing
        // is carried afterwards.
        test::Point (*card)(const Game&);
        std::vector<S> toPile;
        test::Point (*pile)(const Game&);
    };
    const std::vector<Case> cases = {
        {"a run from the middle of a work pile onto another",
         Variation::Klondike,
         {{WorkPile(0), "-5C +9H +8S +7D"}, {WorkPile(1), "+10C"}},
         {S::Down, S::Up, S::Up},
         [](const Game& g) { return test::WorkCardPoint(g, 0, 1); },
         {S::Right},
         [](const Game& g) { return test::WorkTopPoint(g, 1); }},
        {"a card the pile refuses goes back",
         Variation::Klondike,
         {{WorkPile(0), "-5C +9H"}, {WorkPile(1), "+10H"}},
         {S::Down},
         [](const Game& g) { return test::WorkTopPoint(g, 0); },
         {S::Right},
         [](const Game& g) { return test::WorkTopPoint(g, 1); }},
        {"the open pile's card onto a target",
         Variation::Klondike,
         {{kOpenPile, "-AS"}},
         {S::Right},
         test::OpenPoint,
         {S::Right},
         [](const Game& g) { return test::TargetPoint(g, 0); }},
        {"a face-down top card is turned",
         Variation::Klondike,
         {{WorkPile(0), "-5C -9H"}},
         {S::Down},
         [](const Game& g) { return test::WorkTopPoint(g, 0); },
         {},
         nullptr},
        {"the stock deals a row in Spider",
         Variation::Spider4,
         {{kStock, "-AS -2S -3S -4S -5S -6S -7S -8S -9S -10S"},
          {WorkPile(0), "+KS"},
          {WorkPile(1), "+KS"},
          {WorkPile(2), "+KS"},
          {WorkPile(3), "+KS"},
          {WorkPile(4), "+KS"},
          {WorkPile(5), "+KS"},
          {WorkPile(6), "+KS"},
          {WorkPile(7), "+KS"},
          {WorkPile(8), "+KS"},
          {WorkPile(9), "+KS"}},
         {S::Left},
         test::StockPoint,
         {},
         nullptr},
    };
    // In each case, Enter lifts where the pointer presses, and the states are compared. Then the
    // focus walks to the destination, and Enter drops where the pointer releases.
    for (const Case& c : cases) {
        Table(c.variation, c.piles);
        Walk(c.toCard);
        FocusEnter(keys);
        test::Press(pointer, c.card(pointer));
        Same(c.what);
        // In the refused case the nine of hearts cannot go on the ten of hearts (same colour). The
        // states must still match after the cards go back, and the focus must carry nothing.
        if (c.pile == nullptr) continue;
        EXPECT_TRUE(keys.focus.carrying) << c.what;
        for (const FocusStep step : c.toPile)
            FocusMove(keys, step);
        FocusEnter(keys);
        test::Release(pointer, c.pile(pointer));
        EXPECT_FALSE(keys.focus.carrying) << c.what;
        Same(c.what);
    }
}

TEST_F(TableFocusTest, PutBackAndTheTargetKey) {
    Table(Variation::Klondike, {{WorkPile(0), "-5C +AH"}, {WorkPile(1), "+2H"}});
    Walk({FocusStep::Down});
    // Escape's put-back is a release where nothing takes the card.
    EXPECT_FALSE(FocusPutBack(keys));
    FocusEnter(keys);
    test::Press(pointer, test::WorkTopPoint(pointer, 0));
    EXPECT_TRUE(FocusPutBack(keys));
    test::Release(pointer, test::Point{600, 700});
    Same("put back");

    // T: the ace, then the two onto it, as drags to the target would.
    EXPECT_TRUE(FocusToTarget(keys));
    test::Drag(pointer, test::WorkTopPoint(pointer, 0), test::TargetPoint(pointer, 0));
    Same("the ace by T");
    FocusMove(keys, FocusStep::Right);
    EXPECT_TRUE(FocusToTarget(keys));
    test::Drag(pointer, test::WorkTopPoint(pointer, 1), test::TargetPoint(pointer, 0));
    Same("the two by T");
    // The five of clubs under them, turned by the automatic turn, fits no target.
    FocusMove(keys, FocusStep::Left);
    EXPECT_FALSE(FocusToTarget(keys));
    // Only the ace and the two reached the target. The five of clubs stayed where it was.
    EXPECT_EQ(PileNames(keys, TargetPile(0)), " +AH +2H");
}

TEST_F(TableFocusTest, ThePointerTakesCarriedCardsOver) {
    Table(Variation::Klondike, {{WorkPile(0), "+9H"}, {WorkPile(1), "+10C"}});
    Walk({FocusStep::Down});
    FocusEnter(keys);
    ASSERT_TRUE(keys.focus.carrying);
    // Hiding the focus hands the lifted nine of hearts to the pointer. Keyboard carrying ends, but
    // the cards stay lifted.
    FocusHide(keys);
    EXPECT_FALSE(keys.focus.shown);
    EXPECT_FALSE(keys.focus.carrying);
    // The cards hang at the pointer from their corner; a release drops them where it is.
    EXPECT_EQ(keys.liftGrab.dx, 0);
    EXPECT_EQ(keys.liftGrab.dy, 0);
    // With a zero grab offset, the release at work pile 1's top point drops the nine onto the ten
    // of clubs.
    test::Release(keys, test::WorkTopPoint(keys, 1));
    EXPECT_EQ(PileNames(keys, WorkPile(1)), " +10C +9H");
    // Hidden, the focus takes no Enter until a key moves it again.
    FocusEnter(keys);
    // The Enter lifted nothing, so the lifted area stays empty.
    EXPECT_TRUE(keys.table.Lifted().Empty());
}

}  // namespace
}  // namespace dh
