/*
 * Tests how ChooseVariation sets up a Game. Choosing the variation already in play changes
 * nothing. A change loads a background through the presentation, deals, and moves the layout's
 * targets, work piles, gaps and buttons. RecordingPresentation keeps each presentation call as a
 * string in calls, which the tests clear and inspect, and NullPresentation is used where the calls
 * do not matter. The last test reads the per-variation rule and look tables directly.
 */
#include "game/variation.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/table_text.h"
#include "recording_presentation.h"

namespace dh {
namespace {

// Each variation is chosen twice. The score is set between the two calls so that a new deal or
// reset would show, and the log is cleared so that any presentation call at all fails the test.
TEST(ChooseVariationTest, TheVariationBeingPlayedChangesNothing) {
    for (uint8_t n = 0; n < kVariationCount; ++n) {
        test::RecordingPresentation shown;
        Game game(shown);
        ChooseVariation(game, static_cast<Variation>(n));
        game.state.score = 40;
        const std::string table = TableText(game);
        const TableLayout layout = game.layout;
        const uint32_t seed = game.seed;
        shown.calls.clear();
        ChooseVariation(game, static_cast<Variation>(n));
        EXPECT_EQ(TableText(game), table) << int(n);
        EXPECT_EQ(game.layout, layout) << int(n);
        EXPECT_EQ(game.seed, seed);
        EXPECT_EQ(game.state.score, 40u);
        EXPECT_TRUE(shown.calls.empty());
    }
}

TEST(ChooseVariationTest, LoadsTheBackgroundAndDeals) {
    test::RecordingPresentation shown;
    Game game(shown);
    ChooseVariation(game, Variation::BlackWidow);
    ASSERT_FALSE(shown.calls.empty());
    EXPECT_EQ(shown.calls.front(), "background Blank.bmp");
    EXPECT_EQ(game.layout.liftCheck, LiftCheck::LiftAnySuitRun);
    EXPECT_EQ(game.layout.afterMoveCheck, AfterMoveCheck::RemoveRunsAnySuit);
    // Black Widow's deal leaves 50 cards in the stock pile.
    EXPECT_EQ(game.table.PileAt(kStock).Length(), 50u);
    shown.calls.clear();
    ChooseVariation(game, Variation::WillOTheWisp);
    ASSERT_FALSE(shown.calls.empty());
    EXPECT_EQ(shown.calls.front(), "background Back.bmp");
}

TEST(ChooseVariationTest, TargetRowAndWorkPilesFollowTheVariation) {
    NullPresentation shown;
    Game game(shown);
    ChooseVariation(game, Variation::DoubleKlondike);
    // Double Klondike's eight targets start further left, and its work piles nearer the edge, than
    // Klondike's: 227 and 88 against 470 and 123.
    EXPECT_EQ(game.layout.targetsX, 227u);
    EXPECT_EQ(game.layout.workX, 88u);
    EXPECT_EQ(game.layout.targetCount, 8u);
    ChooseVariation(game, Variation::Klondike);
    EXPECT_EQ(game.layout.targetsX, 470u);
    EXPECT_EQ(game.layout.workX, 123u);
    // Choosing Double Klondike again gives targetsX a known value before a variation with no
    // targets is chosen.
    ChooseVariation(game, Variation::DoubleKlondike);
    ChooseVariation(game, Variation::Spider1);  // no targets: the field keeps its value
    EXPECT_EQ(game.layout.targetsX, 227u);
    EXPECT_EQ(game.layout.targetCount, 0u);
}

TEST(ChooseVariationTest, CardSetGapWidensEveryVariationAndSurvivesChanges) {
    NullPresentation shown;
    Game game(shown);
    LayoutSetCardSetGap(game.layout, 2);
    // Before any choice is made, the starting layout's base gap is 25, so a set gap of 2 gives 27.
    EXPECT_EQ(game.layout.workGap, 27u);
    for (uint8_t n : {1, 7, 5, 0, 8, 2}) {
        ChooseVariation(game, static_cast<Variation>(n));
        // The set gap is added to each variation's own base gap, and cardSetGap keeps it across
        // changes made in a mixed order.
        EXPECT_EQ(game.layout.workGap, LookOf(static_cast<Variation>(n)).baseGap + 2) << int(n);
        EXPECT_EQ(game.layout.cardSetGap, 2u);
    }
    LayoutSetCardSetGap(game.layout, 0);
    EXPECT_EQ(game.layout.workGap, 10u);  // Spider (1 suit), chosen last
}

TEST(ChooseVariationTest, ButtonRectanglesForColumnRowAndDoubleKlondike) {
    struct Case {
        Variation variation;
        TableRect first, sixth, nextSet, previousSet;
    };
    // Index 0 is the first button, 5 the sixth, and 6 and 7 the next-set and previous-set buttons.
    // Spider 4 places the first six in a row 80 pixels apart at y 20. The Klondike family places
    // them in a column 80 apart, with the set buttons on the right, 80 apart vertically.
    for (const Case& c : {Case{Variation::Spider4,
                               {200, 20, 69, 63},
                               {600, 20, 69, 63},
                               {935, 20, 69, 63},
                               {935, 100, 69, 63}},
                          Case{Variation::DoubleKlondike,
                               {10, 200, 69, 63},
                               {10, 600, 69, 63},
                               {945, 200, 69, 63},
                               {945, 280, 69, 63}},
                          Case{Variation::Klondike,
                               {20, 200, 69, 63},
                               {20, 600, 69, 63},
                               {935, 200, 69, 63},
                               {935, 280, 69, 63}}}) {
        NullPresentation shown;
        Game game(shown);
        ChooseVariation(game, Variation::WillOTheWisp);  // so that Klondike is a change too
        ChooseVariation(game, c.variation);
        EXPECT_EQ(game.layout.buttonRects[0], c.first);
        EXPECT_EQ(game.layout.buttonRects[5], c.sixth);
        EXPECT_EQ(game.layout.buttonRects[6], c.nextSet);
        EXPECT_EQ(game.layout.buttonRects[7], c.previousSet);
    }
}

TEST(VariationTableTest, FamiliesAndMenuOrder) {
    for (uint8_t n = 0; n < kVariationCount; ++n) {
        const auto v = static_cast<Variation>(n);
        const VariationRules& rules = RulesOf(v);
        // Klondike and Double Klondike alone form the Klondike family: only they draw or redeal
        // from the stock and have no after-move check, and only they and Will o' the Wisp have a
        // target row position.
        const bool klondike = v == Variation::Klondike || v == Variation::DoubleKlondike;
        EXPECT_EQ(IsKlondikeFamily(v), klondike);
        EXPECT_EQ(rules.stockAction == StockAction::DrawOrRedeal, klondike);
        EXPECT_EQ(rules.afterMoveCheck == AfterMoveCheck::None, klondike);
        EXPECT_EQ(LookOf(v).targetsX.has_value(), klondike || v == Variation::WillOTheWisp);
    }
    // Menu commands 2 and 3 give Spider 2 and Spider 1.
    EXPECT_EQ(kVariationOfMenuCommand[2], Variation::Spider2);
    EXPECT_EQ(kVariationOfMenuCommand[3], Variation::Spider1);
}

}  // namespace
}  // namespace dh
