/*
 * Tests how presses, hovers and releases on the table lift, turn, drop and score cards, driving
 * the game only through the main loop's entry points and the fixture's pile helpers. Each test
 * first calls Table to lay out an empty table of one variation, then fills piles with PileSet
 * strings in which "-" marks a face-down card and "+" a face-up one, and reads piles back through
 * PileNames as one space-led name per card. Results are checked on the piles, the lift source, the
 * score, the undo and redo histories and the calls the recording presentation received.
 */
#include "game/move_rules.h"

#include <gtest/gtest.h>

#include "game/rules_texts.h"
#include "game/time_score.h"
#include "game/undo_redo.h"
#include "rules_fixture.h"

namespace dh {
namespace {

using test::CardNamed;
using test::PileNames;
using test::PileSet;
using test::Point;

// Fixture shared by every test; each test must call Table before it sets piles.
class MoveRulesTest : public ::testing::Test {
  protected:
    // Points the recording presentation back at the game, so what it records can refer to the
    // game's state.
    void SetUp() override { shown.game = &game; }
    // Resets to an empty table of the chosen variation and switches automatic turning on; tests
    // that must see face-down tops stay face down switch it off again afterwards.
    void Table(Variation v) {
        test::EmptyTable(game, v);
        game.state.autoTurn = true;
    }

    // Declared before game because members are built in declaration order, and game takes this
    // presentation by reference when it is built.
    test::RecordingPresentation shown;
    Game game{shown};
};

TEST_F(MoveRulesTest, PressLiftsOneCardFromTheOpenPileOrATargetFaceUp) {
    Table(Variation::Klondike);
    PileSet(game, kOpenPile, "-2H -5C");
    PileSet(game, TargetPile(1), "+AD +2D");
    // The open pile holds "-2H -5C"; only its top card is lifted and it comes up face up, so the
    // lift source is index 1 of the open pile.
    test::Press(game, test::OpenPoint(game));
    EXPECT_EQ(PileNames(game, kLifted), " +5C");
    EXPECT_EQ(PileNames(game, kOpenPile), " -2H");
    EXPECT_EQ(game.table.liftSource, (Position{kOpenPile, 1}));
    test::Release(game, test::OpenPoint(game));  // nowhere to go: back where it came from
    // The card goes back face up, keeping the FaceUp bit it got when lifted.
    EXPECT_EQ(PileNames(game, kOpenPile), " -2H +5C");

    test::Press(game, test::TargetPoint(game, 1));
    EXPECT_EQ(PileNames(game, kLifted), " +2D");
    EXPECT_EQ(game.table.liftSource, (Position{TargetPile(1), 1}));
    // Releasing on the same target puts the 2D back.
    test::Release(game, test::TargetPoint(game, 1));
    // A press on an empty target lifts nothing.
    test::Press(game, test::TargetPoint(game, 0));
    EXPECT_TRUE(game.table.Lifted().Empty());

    // Without target piles the open pile stays empty, so nothing is lifted there either.
    Table(Variation::Spider4);
    PileSet(game, WorkPile(0), "+5S");
    test::Press(game, test::OpenPoint(game));
    EXPECT_TRUE(game.table.Lifted().Empty());
}

TEST_F(MoveRulesTest, WorkPileHitTestsUseInclusiveRangesAndTheFan) {
    Table(Variation::Klondike);
    PileSet(game, WorkPile(1), "-5C -2D +9H +8S +7D");
    // Fan: 225, 229, 233 (9H), 247 (8S), 261 (7D).
    const int32_t left = WorkLeft(game, 1);
    // Work piles start at x 123 and are spaced 115 apart, so pile 1 begins at 123 + 115 = 238 and
    // spans 91 pixels, up to left + 90 inclusive.
    ASSERT_EQ(left, 238);
    struct Case {
        int32_t x, y;
        const char* lifted;  // "" for nothing
    };
    // Face-down cards step 4 down from y 225 (225, 229) and face-up cards step 14 (233, 247, 261);
    // a press lifts the pressed card and all cards above it, and the top card answers down to 261
    // + 132.
    const Case cases[] = {
        {left, 233, " +9H +8S +7D"},       // left edge, top of the first face-up card
        {left + 90, 246, " +9H +8S +7D"},  // right edge
        {left, 247, " +9H +8S +7D"},       // shared edge: the lower card wins
        {left, 248, " +8S +7D"},           //
        {left, 261 + 132, " +7D"},         // bottom edge of the top card
        {left, 261 + 133, ""},             // below the top card
        {left, 232, ""},                   // above the first face-up card
        {left - 1, 250, ""},               // gap left of the pile
        {left + 91, 250, ""},              // gap right of the pile
        {123 + 7 * 115, 250, ""},          // beyond the last pile in play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // Button state 1 is a single-button press; each case starts from a fresh press.
        PressOnTable(game, c.x, c.y, 1);
        EXPECT_EQ(PileNames(game, kLifted), c.lifted);
        if (!game.table.Lifted().Empty()) test::Release(game, {c.x, c.y});
        // Every press is followed by a put-back, so the pile must be unchanged after each case.
        EXPECT_EQ(PileNames(game, WorkPile(1)), " -5C -2D +9H +8S +7D");
    }
    // Putting lifted cards back on their own pile writes no undo record.
    EXPECT_EQ(game.undoHistory.Count(), 0u);
}

// Every lift records where the pointer holds the cards: the lifted cards' top-left corner lies at
// the pointer plus this offset, so they do not jump when they leave their pile.
TEST_F(MoveRulesTest, EveryLiftRecordsWhereThePointerHoldsTheCards) {
    // The grab is the negative of the pointer's offset inside the lifted run's first card.
    Table(Variation::Klondike);
    PileSet(game, kOpenPile, "+5C");
    PileSet(game, TargetPile(1), "+AD");
    // A press at y 250 falls in the 8S band (248 to 260), so that run's corner is at 247 and dy is
    // 247 - 250 = -3.
    PileSet(game, WorkPile(1), "-5C -2D +9H +8S +7D");  // 8S at 247, 7D at 261
    struct Case {
        const char* what;
        int32_t x, y;
        LiftGrab grab;
    };
    const Case cases[] = {
        {"open pile", OpenLeft(game) + 17, kTopRowY + 23, {-17, -23}},
        {"target", TargetLeft(game, 1) + 40, kTopRowY + 100, {-40, -100}},
        {"run from a work pile", WorkLeft(game, 1) + 5, 250, {-5, -3}},
        {"top card of a work pile", WorkLeft(game, 1) + 89, 261 + 131, {-89, -131}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sentinel grab proves that each lift writes both offsets rather than keeping an old
        // value.
        game.liftGrab = LiftGrab{999, 999};
        PressOnTable(game, c.x, c.y, 1);
        ASSERT_FALSE(game.table.Lifted().Empty());
        EXPECT_EQ(game.liftGrab.dx, c.grab.dx);
        EXPECT_EQ(game.liftGrab.dy, c.grab.dy);
        test::Release(game, {c.x, c.y});
    }
}

TEST_F(MoveRulesTest, PressesTurnOnlyAFaceDownTopCard) {
    Table(Variation::Klondike);
    // Turning must come from the click alone, not from automatic turning.
    game.state.autoTurn = false;
    PileSet(game, WorkPile(0), "-5C -2D");
    PileSet(game, WorkPile(1), "-KS -QH");
    // Pile 1 has two cards, so the face-down lower card's visible band is 225 to 228 and y 226
    // hits it.
    const Point covered{WorkLeft(game, 1) + 5, 226};  // the face-down card under the top
    test::Click(game, covered);
    EXPECT_EQ(PileNames(game, WorkPile(1)), " -KS -QH");
    EXPECT_EQ(game.state.score, 0u);
    // The top card answers for its full height from 225 + 4 x (cards - 1).
    test::Click(game, {WorkLeft(game, 0) + 90, 229 + 132});
    EXPECT_EQ(PileNames(game, WorkPile(0)), " -5C +2D");
    // Turning a face-down top card by click scores 5 points.
    EXPECT_EQ(game.state.score, 5u);
    ASSERT_EQ(game.undoHistory.Count(), 1u);
    EXPECT_EQ(game.undoHistory.Peek()->kind, kKindTurnByClick);
    // The record's from field holds the packed position of the turned card, index 1 of work pile
    // 0.
    EXPECT_EQ(game.undoHistory.Peek()->from, (Position{WorkPile(0), 1}.Pack()));
    // An empty pile does nothing.
    test::Click(game, {WorkLeft(game, 3) + 5, 230});
    EXPECT_EQ(game.undoHistory.Count(), 1u);
}

// The third argument is the button state: 0 releases and 3 means two buttons, and neither starts
// the clock.
TEST_F(MoveRulesTest, TheFirstPressStartsTheClockAndAReleaseDoesNot) {
    Table(Variation::Klondike);
    ASSERT_TRUE(game.state.ClockHeld());
    PressOnTable(game, 5, 700, 0);
    EXPECT_TRUE(game.state.ClockHeld());
    PressOnTable(game, 5, 700, 3);  // two buttons: not a press
    EXPECT_TRUE(game.state.ClockHeld());
    // A single-button press starts the clock even when it lands on no pile.
    PressOnTable(game, 5, 700, 1);  // hits nothing, still a press on the table
    EXPECT_FALSE(game.state.ClockHeld());
}

// One drop case: the whole of work pile 0 is lifted and dropped on work pile 1.
struct DropCase {
    const char* name;
    Variation variation;
    const char* destination;  // work pile 1's cards
    const char* moving;       // work pile 0's cards, all lifted
    bool allowed;
};

TEST_F(MoveRulesTest, WorkPileDropRules) {
    const DropCase cases[] = {
        {"red 7 on black 8", Variation::Klondike, "+8C", "+7H", true},
        {"black 7 on black 8", Variation::Klondike, "+8C", "+7S", false},
        {"7 on 9", Variation::Klondike, "+9C", "+7H", false},
        {"King on empty", Variation::Klondike, "", "+KD +QC", true},
        {"Queen on empty", Variation::Klondike, "", "+QD", false},
        {"on a face-down top", Variation::Klondike, "-8C", "+7H", false},
        {"Spider: any 7 on any 8", Variation::Spider4, "+8S", "+7S", true},
        {"Spider: other suit", Variation::Spider4, "+8D", "+7S", true},
        {"Spider: anything on empty", Variation::Spider4, "", "+3D +2D", true},
        {"Spider: 6 on 8", Variation::Spider4, "+8D", "+6D", false},
        {"Double Klondike alternates too", Variation::DoubleKlondike, "+8D", "+7D", false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table(c.variation);
        game.state.autoTurn = false;  // it would turn a face-down destination after the refusal
        PileSet(game, WorkPile(0), c.moving);
        PileSet(game, WorkPile(1), c.destination);
        // Pressing card 0 of work pile 0 lifts the whole pile.
        test::Press(game, test::WorkCardPoint(game, 0, 0));
        ASSERT_FALSE(game.table.Lifted().Empty());
        // y 400 lies below a one-card pile's top card, which ends at 225 + 132 = 357, yet still in
        // pile 1's column, so the drop is judged by column.
        TrackHover(game, WorkLeft(game, 1) + 5, 400);
        EXPECT_EQ(DropAllowed(game), c.allowed);
        test::Release(game, {WorkLeft(game, 1) + 5, 400});
        const std::string destination = c.destination;
        const std::string moving = c.moving;
        // An allowed drop appends the moving cards to the destination; a refused one leaves the
        // destination as it was and returns the cards to pile 0.
        const std::string want =
            c.allowed ? (destination.empty() ? moving : destination + " " + moving) : destination;
        // PileNames prefixes each card with a space, so an empty pile reads as "".
        EXPECT_EQ(PileNames(game, WorkPile(1)), want.empty() ? "" : " " + want);
        EXPECT_EQ(game.table.Work(0).Empty(), c.allowed);
        EXPECT_EQ(game.undoHistory.Count(), c.allowed ? 1u : 0u);
        EXPECT_TRUE(game.table.Lifted().Empty());
        // After every release nothing stays lifted and the lift source is cleared.
        EXPECT_FALSE(game.table.liftSource);
    }
}

TEST_F(MoveRulesTest, TargetDropRules) {
    // The table is shared across the cases, so each allowed drop changes the state the later cases
    // see.
    Table(Variation::Klondike);
    PileSet(game, TargetPile(0), "+AH +2H");
    PileSet(game, WorkPile(0), "+3H");
    PileSet(game, WorkPile(1), "+3D");
    PileSet(game, WorkPile(2), "+AS");
    PileSet(game, WorkPile(3), "+3H +2S");
    struct Case {
        uint32_t pile;
        uint32_t liftIndex;
        uint32_t target;
        bool allowed;
    };
    // Wrong suit, two cards (the lowest would fit), the right card, an Ace on an empty target.
    const Case cases[] = {{1, 0, 0, false}, {3, 0, 0, false}, {0, 0, 0, true}, {2, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pile);
        // Index 0 is the lowest card, so pile 3 lifts both 3H and 2S and the target takes only
        // single cards.
        test::Press(game, test::WorkCardPoint(game, c.pile, c.liftIndex));
        // y 30 lies in the top row, over the chosen target.
        TrackHover(game, TargetLeft(game, c.target) + 5, 30);
        EXPECT_EQ(DropAllowed(game), c.allowed);
        test::Release(game, {TargetLeft(game, c.target) + 5, 30});
        EXPECT_EQ(game.table.Work(c.pile).Empty(), c.allowed);
    }
    EXPECT_EQ(PileNames(game, TargetPile(0)), " +AH +2H +3H");
    EXPECT_EQ(PileNames(game, TargetPile(1)), " +AS");
    // A drop in the gap right of a target counts as that target's column.
    PileSet(game, WorkPile(4), "+4H");
    // Hover marks a target only up to its left + 90, but a drop at left + 95 still lands on target
    // 0.
    test::Drag(game, test::WorkTopPoint(game, 4), {TargetLeft(game, 0) + 95, 30});
    EXPECT_EQ(PileNames(game, TargetPile(0)), " +AH +2H +3H +4H");
    // Left of the first target, or beyond the targets in play: refused.
    PileSet(game, WorkPile(4), "+2S");
    test::Drag(game, test::WorkTopPoint(game, 4), {TargetLeft(game, 0) - 1, 30});
    // Klondike has four targets, so TargetLeft(game, 4) lies beyond the targets in play.
    test::Drag(game, test::WorkTopPoint(game, 4), {TargetLeft(game, 4) + 5, 30});
    EXPECT_EQ(PileNames(game, WorkPile(4)), " +2S");
}

struct ScoreCase {
    const char* name;
    Variation variation;
    PileId source;
    PileId destination;
    uint32_t scoreBefore;
    uint32_t scoreAfter;
};

// Open to work scores +5, any move to a target +10, work to work and target to target nothing, and
// target to work -15, never going below 0 (10 gives 0).
TEST_F(MoveRulesTest, ScoresPerSourceAndDestination) {
    // Each case moves the Queen of hearts (or, onto a target, the Ace of hearts).
    const ScoreCase cases[] = {
        {"open to work", Variation::Klondike, kOpenPile, WorkPile(1), 0, 5},
        {"work to work", Variation::Klondike, WorkPile(0), WorkPile(1), 20, 20},
        {"target to work", Variation::Klondike, TargetPile(0), WorkPile(1), 100, 85},
        {"target to work floored", Variation::Klondike, TargetPile(0), WorkPile(1), 10, 0},
        {"eighth target to work", Variation::DoubleKlondike, TargetPile(7), WorkPile(1), 30, 15},
        {"work to target", Variation::Klondike, WorkPile(0), TargetPile(2), 0, 10},
        {"open to target", Variation::Klondike, kOpenPile, TargetPile(2), 0, 10},
        {"target to target", Variation::DoubleKlondike, TargetPile(6), TargetPile(2), 40, 40},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table(c.variation);
        // A target destination needs an Ace, so the Ace of hearts is used there and the Queen of
        // hearts otherwise, which fits on the King of spades in work pile 1.
        const bool toTarget = PileKindOf(c.destination) == PileKind::Target;
        PileSet(game, c.source, toTarget ? "+AH" : "+QH");
        PileSet(game, WorkPile(1), "+KS");
        ScoreSet(game, c.scoreBefore);
        // The press point is chosen by the source's kind; subtracting kTargetFirst or kWorkFirst
        // turns the pile id into that kind's index.
        const Point from = c.source == kOpenPile ? test::OpenPoint(game)
                           : PileKindOf(c.source) == PileKind::Target
                               ? test::TargetPoint(game, c.source - kTargetFirst)
                               : test::WorkTopPoint(game, c.source - kWorkFirst);
        const Point to = toTarget ? test::TargetPoint(game, c.destination - kTargetFirst)
                                  : test::WorkTopPoint(game, 1);
        test::Drag(game, from, to);
        EXPECT_TRUE(game.table.PileAt(c.source).Empty());
        EXPECT_EQ(game.state.score, c.scoreAfter);
        ASSERT_EQ(game.undoHistory.Count(), 1u);
        // The undo record keeps the score from before the move.
        EXPECT_EQ(game.undoHistory.Peek()->scoreBefore, c.scoreBefore);
        // The status line shows the new score.
        const StatusText text = game.statusLine.Text(Language::English);
        // Characters 8 to 12 of the English status line hold the score left-aligned in five
        // places, so 85 reads "85   ".
        EXPECT_EQ(std::string(text.chars.begin() + 8, text.chars.begin() + 13),
                  (std::to_string(c.scoreAfter) + "     ").substr(0, 5));
    }
}

TEST_F(MoveRulesTest, PutBackIsAllowedWithoutARecordButEmptiesTheRedoHistory) {
    Table(Variation::Klondike);
    PileSet(game, WorkPile(0), "+9H +8S");
    PileSet(game, WorkPile(1), "+9C");
    PileSet(game, WorkPile(2), "+9D");
    // 9H stays behind in pile 0 and 8S goes onto 9D, which writes one undo record.
    test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 2));  // 8S onto 9D
    test::Drag(game, test::WorkTopPoint(game, 1), test::WorkTopPoint(game, 3));  // refused
    // Undo brings 8S back to pile 0 and moves that record into the redo history.
    Undo(game);
    ASSERT_EQ(game.redoHistory.Count(), 1u);
    const uint32_t undoCount = game.undoHistory.Count();
    // Dropping 8S on its own pile is a put-back: no undo record is written, but the redo history
    // is emptied and the presentation's redo caption shows a count of 0.
    test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 0));
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +9H +8S");
    EXPECT_EQ(game.undoHistory.Count(), undoCount);
    EXPECT_EQ(game.redoHistory.Count(), 0u);
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_EQ(shown.redoCaption, "(0)");
}

TEST_F(MoveRulesTest, RefusedDropKeepsTheRedoHistoryAndScoresNothing) {
    Table(Variation::Klondike);
    PileSet(game, WorkPile(0), "+9H +8S");
    PileSet(game, WorkPile(2), "+9D");
    // 8S goes onto 9D, and the undo below moves that record into the redo history.
    test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 2));
    Undo(game);
    // Work pile 4 is empty and 8S is no King, so the drop is refused and redo stays available.
    test::Drag(game, test::WorkTopPoint(game, 0), {WorkLeft(game, 4) + 5, 300});  // empty: no King
    EXPECT_EQ(PileNames(game, WorkPile(0)), " +9H +8S");
    EXPECT_EQ(game.redoHistory.Count(), 1u);
    EXPECT_EQ(game.undoHistory.Count(), 0u);
}

TEST_F(MoveRulesTest, AutoTurnWritesItsOwnRecordAfterTheMove) {
    for (const bool autoTurn : {true, false}) {
        SCOPED_TRACE(autoTurn);
        Table(Variation::Klondike);
        game.state.autoTurn = autoTurn;
        // Moving 9H onto 10S uncovers the face-down JD.
        PileSet(game, WorkPile(0), "-3C -JD +9H");
        PileSet(game, WorkPile(1), "+10S");
        test::Drag(game, test::WorkTopPoint(game, 0), test::WorkTopPoint(game, 1));
        EXPECT_EQ(PileNames(game, WorkPile(0)), autoTurn ? " -3C +JD" : " -3C -JD");
        // Only the automatic turn scores, 5 points; work to work scores nothing.
        EXPECT_EQ(game.state.score, autoTurn ? 5u : 0u);
        EXPECT_EQ(game.undoHistory.Count(), autoTurn ? 2u : 1u);
        if (!autoTurn) continue;
        EXPECT_EQ(game.undoHistory.Peek()->kind, kKindAutoTurned);
        // One undo takes back both records: the turn and the move, leaving the history empty and
        // the score at 0.
        Undo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " -3C -JD +9H");
        EXPECT_EQ(PileNames(game, WorkPile(1)), " +10S");
        EXPECT_EQ(game.state.score, 0u);
        EXPECT_EQ(game.undoHistory.Count(), 0u);
        // One redo replays both the move and the turn.
        Redo(game);
        EXPECT_EQ(PileNames(game, WorkPile(0)), " -3C +JD");
        EXPECT_EQ(PileNames(game, WorkPile(1)), " +10S +9H");
        EXPECT_EQ(game.state.score, 5u);
        EXPECT_EQ(game.redoHistory.Count(), 0u);
    }
}

TEST_F(MoveRulesTest, LiftChecksOfTheSpiderFamily) {
    struct Case {
        Variation variation;
        const char* pile;
        bool lifts;
    };
    // Spider4, Spider1, Spiderette and WillOTheWisp lift only a same-suit descending run;
    // BlackWidow and BabySpiderette accept any suits in descending order; Klondike lifts any
    // face-up cards.
    const Case cases[] = {
        {Variation::Spider4, "+9S +8S +7S", true},
        {Variation::Spider4, "+9S +8H +7S", false},  // another suit above the pressed card
        {Variation::Spider4, "+9S +7S", false},
        {Variation::BlackWidow, "+9S +8H +7D", true},
        {Variation::BabySpiderette, "+9S +8H +7D", true},
        {Variation::BlackWidow, "+9S +8H +8D", false},
        {Variation::Klondike, "+9S +QH +2D", true},
        {Variation::Spider1, "+9S +8S +7S", true},
        {Variation::Spider1, "+9S +8S +6S", false},
        {Variation::Spiderette, "+9S +8S +7S", true},
        {Variation::Spiderette, "+9S +8H +7S", false},
        {Variation::WillOTheWisp, "+9H +8H", true},
        {Variation::WillOTheWisp, "+9S +8H +7D", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pile);
        Table(c.variation);
        PileSet(game, WorkPile(0), c.pile);
        test::Press(game, test::WorkCardPoint(game, 0, 0));
        EXPECT_EQ(!game.table.Lifted().Empty(), c.lifts);
        test::Release(game, test::WorkCardPoint(game, 0, 0));
        // Lifting or not, the pile is the same after the release.
        EXPECT_EQ(PileNames(game, WorkPile(0)), std::string(" ") + c.pile);
    }
}

// A drop reaches further than the frame the hover draws: the gap right of a work pile belongs to
// that pile, and without target piles the top row drops onto the work pile of its column.
TEST_F(MoveRulesTest, DropsReachTheGapAndTheTopRowByColumn) {
    struct Case {
        const char* what;
        Variation variation;
        test::Point drop;
        uint32_t lands;  // the work pile that takes the seven of hearts
    };
    const Case cases[] = {
        {"Klondike: the gap right of pile 1", Variation::Klondike, {123 + 90 + 10, 400}, 0},
        {"Spider: the top row over pile 4", Variation::Spider4, {17 + 3 * 100 + 5, 50}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table(c.variation);
        PileSet(game, WorkPile(c.lands), "+8C");
        PileSet(game, WorkPile(5), "+7H");
        TrackHover(game, c.drop.x, c.drop.y);
        // Hover marks no pile here, yet the drag below still lands.
        EXPECT_FALSE(game.state.hoverPile);  // no frame is drawn there
        test::Drag(game, test::WorkTopPoint(game, 5), c.drop);
        EXPECT_EQ(PileNames(game, WorkPile(c.lands)), " +8C +7H");
        EXPECT_EQ(PileNames(game, WorkPile(5)), "");
    }
}

TEST_F(MoveRulesTest, HoverMarksTargetsAndWorkPilesButNoGap) {
    Table(Variation::Klondike);
    struct Case {
        int32_t x, y;
        std::optional<PileId> pile;
        uint32_t hoverX, hoverY;
    };
    // Targets start at x 470, spaced 100, and are marked from their left edge to left + 90 and
    // down to at least y 152; the fifth slot at 870 is not in play in Klondike. A work pile is
    // marked only from y 225 downwards, and the hover frame is placed at the pile's top-left,
    // whatever the pointer's y.
    const Case klondike[] = {
        {470, 20, TargetPile(0), 470, 20},       {560, 152, TargetPile(0), 470, 20},
        {561, 100, std::nullopt, 0, 0},          {770 + 90, 20, TargetPile(3), 770, 20},
        {870, 20, std::nullopt, 0, 0},           {123, 225, WorkPile(0), 123, 225},
        {123 + 115, 700, WorkPile(1), 238, 225}, {123 + 91, 300, std::nullopt, 0, 0},
        {123, 224, std::nullopt, 0, 0},          {123 + 7 * 115, 300, std::nullopt, 0, 0},
    };
    for (const Case& c : klondike) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        TrackHover(game, c.x, c.y);
        EXPECT_EQ(game.state.hoverPile, c.pile);
        if (c.pile) {
            EXPECT_EQ(game.state.hoverX, c.hoverX);
            EXPECT_EQ(game.state.hoverY, c.hoverY);
        }
    }
    Table(Variation::Spiderette);  // keeps Klondike's target x, but has no targets
    TrackHover(game, 480, 30);
    EXPECT_FALSE(game.state.hoverPile);
}

TEST_F(MoveRulesTest, LiftAndDropResetTheWholeZoomState) {
    Table(Variation::Klondike);
    PileSet(game, WorkPile(0), "+9H");
    // Arbitrary non-default values, so that both reset checks can see a change.
    const LiftZoom grown{0x30000 | 0x1234, 0x20000 | 0x8000, 777};
    game.liftZoom = grown;
    test::Press(game, test::WorkTopPoint(game, 0));
    // Lifting resets the whole zoom state to its default, not just some fields.
    EXPECT_EQ(game.liftZoom, LiftZoom{});
    game.liftZoom = grown;
    test::Release(game, test::WorkTopPoint(game, 0));
    EXPECT_EQ(game.liftZoom, LiftZoom{});
}

// A 58-card two-deck work pile rejects any drop that would take it past that capacity.
TEST_F(MoveRulesTest, AFullSpiderPileRefusesMoreCards) {
    // Long building after all deals can fill a two-deck work pile to its 58 cards; a drop that
    // would pass that is refused like any refused drop.
    Table(Variation::Spider1);
    std::string full;
    // 57 face-down cards plus the +3S below make a full pile of 58, so dropping 2S would make 59.
    for (int i = 0; i < 57; ++i)
        full += "-KS ";
    PileSet(game, WorkPile(0), full + "+3S");
    PileSet(game, WorkPile(1), "+2S");
    PileSet(game, WorkPile(2), "+4S");
    test::Press(game, test::WorkTopPoint(game, 1));
    TrackHover(game, WorkLeft(game, 0) + 5, 300);
    EXPECT_FALSE(DropAllowed(game));
    test::Release(game, {WorkLeft(game, 0) + 5, 300});
    EXPECT_EQ(game.table.Work(0).Length(), 58u);
    EXPECT_EQ(PileNames(game, WorkPile(1)), " +2S");
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    // One card less, and the same drop fits exactly.
    game.table.Work(0).CutAt(56);
    game.table.Work(0).Append(CardNamed("+3S"));
    test::Drag(game, test::WorkTopPoint(game, 1), {WorkLeft(game, 0) + 5, 300});
    EXPECT_EQ(game.table.Work(0).Length(), 58u);
    EXPECT_TRUE(game.table.Work(1).Empty());
}

// ToggleAutoTurn flips the flag and reports each change to the presentation.
TEST_F(MoveRulesTest, ToggleAutoTurnTellsThePresentationAndNamesTheMenuEntry) {
    Table(Variation::Klondike);
    game.state.autoTurn = true;
    shown.calls.clear();
    ToggleAutoTurn(game);
    EXPECT_FALSE(game.state.autoTurn);
    ToggleAutoTurn(game);
    EXPECT_TRUE(game.state.autoTurn);
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"auto turn off", "auto turn on"}));
    // Turns the menu text's byte span into a string for comparison.
    const auto text = [](bool on, Language l) {
        const std::span<const uint8_t> bytes = AutoTurnMenuText(on, l);
        return std::string(bytes.begin(), bytes.end());
    };
    // The entry names the action it will take: with automatic turning on, it offers to switch it
    // off.
    EXPECT_EQ(text(true, Language::German), "automatisches Wenden ausschalten");
    EXPECT_EQ(text(false, Language::German), "automatisches Wenden anschalten");
    EXPECT_EQ(text(true, Language::English), "Switch automatic turn off");
    EXPECT_EQ(text(false, Language::English), "Switch automatic turn on");
}

}  // namespace
}  // namespace dh
