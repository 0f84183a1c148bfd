#include <gtest/gtest.h>

#include "game/cp437.h"
#include "game/finish.h"
#include "game/time_score.h"
#include "rules_fixture.h"

namespace dh {
namespace {

using test::PileNames;
using test::PileSet;

static_assert(Cp437<"möglich">()[1] == 0x94);
static_assert(Cp437<"Für">()[1] == 0x81 && Cp437<"rückgängig">()[5] == 0x84);
static_assert(Cp437<"ß">().size() == 1 && Cp437<"ß">()[0] == 0xE1);

class TimeFinishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shown.game = &game;
        game.state.autoTurn = true;
    }
    std::string Line(Language l) {
        const StatusText text = game.statusLine.Text(l);
        return std::string(text.chars.begin(), text.chars.begin() + text.length);
    }

    test::RecordingPresentation shown;
    Game game{shown};
};

TEST_F(TimeFinishTest, StatusLineBytesInBothLanguages) {
    NewGame(game);
    EXPECT_EQ(Line(Language::German), "Punkte: 0     Zeit: 0    ");
    EXPECT_EQ(Line(Language::English), "Points: 0     Time: 0    ");
    ScoreSet(game, 70000);  // the field shows the low 16 bits
    game.state.seconds = 123;
    ShowScoreAndTime(game);
    game.statusLine.RemarkShow(true);
    EXPECT_EQ(Line(Language::German),
              "Punkte: 4464  Zeit: 123  (Automatisches Beenden m\x94glich)");
    EXPECT_EQ(Line(Language::English), "Points: 4464  Time: 123  (Automatic end is possible)");
    EXPECT_EQ(game.statusLine.Text(Language::German).length, 56u);
    EXPECT_EQ(game.statusLine.Text(Language::English).length, 52u);
    ScoreSet(game, 5);
    game.statusLine.RemarkShow(false);
    EXPECT_EQ(Line(Language::English), "Points: 5     Time: 123  ");
}

TEST_F(TimeFinishTest, TheRemarkFollowsTheFaceDownCardsOfKlondikeOnly) {
    test::EmptyTable(game, Variation::Klondike);
    PileSet(game, WorkPile(0), "+KS");
    PileSet(game, WorkPile(6), "-2C +9D");
    PileSet(game, kStock, "-3C");
    EXPECT_FALSE(AutoEndPossible(game));
    EXPECT_EQ(game.statusLine.Text(Language::German).length, 25u);
    PileSet(game, WorkPile(6), "+2C +9D");
    EXPECT_TRUE(AutoEndPossible(game));  // stock and open pile do not matter
    EXPECT_EQ(game.statusLine.Text(Language::German).length, 56u);

    test::EmptyTable(game, Variation::Spider4);
    PileSet(game, WorkPile(0), "+KS");
    EXPECT_FALSE(AutoEndPossible(game));
    EXPECT_FALSE(AutomaticFinish(game));
}

TEST_F(TimeFinishTest, TimeRunsFromTheFirstPressAndCostsTwoPointsEveryTenTicks) {
    test::EmptyTable(game, Variation::Klondike);
    PileSet(game, WorkPile(0), "-4C +KS");
    ScoreSet(game, 5);
    for (int i = 0; i < 25; ++i)
        TimeTick(game);
    EXPECT_EQ(game.state.seconds, 0u);  // held until the first press
    EXPECT_EQ(game.state.score, 5u);
    test::Click(game, {5, 700});
    for (int i = 1; i <= 30; ++i) {
        TimeTick(game);
        EXPECT_EQ(game.state.seconds, uint32_t(i));
        // 5 -> 3 at the tenth tick, -> 1 at the twentieth, -> 0 (not below) at the thirtieth.
        const uint32_t want = i < 10 ? 5 : i < 20 ? 3 : i < 30 ? 1 : 0;
        EXPECT_EQ(game.state.score, want) << i;
    }
    EXPECT_EQ(Line(Language::English), "Points: 0     Time: 30   ");
    EXPECT_TRUE(game.statusLine.redrawRequested.exchange(false));

    // A modal screen holds the clock and gives it back as it was.
    ScoreSet(game, 50);
    for (int i = 0; i < 5; ++i)
        TimeTick(game);
    {
        const ClockHold pause(game);
        for (int i = 0; i < 40; ++i)
            TimeTick(game);
        EXPECT_EQ(game.state.seconds, 35u);
        EXPECT_EQ(game.state.score, 50u);
    }
    EXPECT_FALSE(game.state.ClockHeld());
    for (int i = 0; i < 5; ++i)
        TimeTick(game);
    EXPECT_EQ(game.state.seconds, 40u);
    EXPECT_EQ(game.state.score, 48u);  // the countdown went on from where it stood
}

TEST_F(TimeFinishTest, AutomaticFinishFromThreeStockCardsAndFiftyPoints) {
    test::EmptyTable(game, Variation::Klondike);
    PileSet(game, TargetPile(0), "+AC +2C +3C +4C +5C +6C +7C +8C +9C +10C +JC +QC +KC");
    PileSet(game, TargetPile(1), "+AD +2D +3D +4D +5D +6D +7D +8D +9D +10D +JD +QD +KD");
    PileSet(game, TargetPile(2), "+AH +2H +3H +4H +5H +6H +7H +8H +9H +10H");
    PileSet(game, TargetPile(3), "+AS +2S +3S +4S +5S +6S +7S +8S +9S +10S");
    PileSet(game, WorkPile(0), "+KS +QS");
    PileSet(game, WorkPile(1), "+JS");
    // Drawn in the order QH, KH, JH: the Jack fits at once, the other two only after the open
    // pile has been turned back (100 points, from 90 down to 0).
    PileSet(game, kStock, "-JH -KH -QH");
    ScoreSet(game, 50);
    game.state.clockState = 0;
    shown.calls.clear();
    ASSERT_TRUE(AutomaticFinish(game));
    EXPECT_EQ(shown.victories, 1u);
    EXPECT_EQ(shown.scoreAtVictory, 20u);  // 50 + 3 x 10 + 10 - 100 (to 0) + 2 x 10
    EXPECT_TRUE(shown.clockHeldInFinish);
    EXPECT_TRUE(shown.clockHeldInFrames);  // the last frame too: no second after the game is over
    EXPECT_TRUE(shown.clockHeldAtVictory);
    EXPECT_EQ(shown.finishWaits, 6u);  // one tick per card placed
    EXPECT_EQ(shown.frames, 7u);       // one frame per card, and the last one
    EXPECT_EQ(shown.calls.front(), "finish tick start");
    // A new game follows the victory.
    EXPECT_EQ(game.table.Stock().Length(), 24u);
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_TRUE(game.state.ClockHeld());
}

// Double Klondike: eight targets, two of each suit; every king finds a target of its suit.
TEST_F(TimeFinishTest, AutomaticFinishInDoubleKlondike) {
    test::EmptyTable(game, Variation::DoubleKlondike);
    const char* suits = "CDHS";
    for (uint32_t i = 0; i < 8; ++i) {
        std::string run;
        for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q"})
            run += std::string(" +") + rank + suits[i % 4];
        PileSet(game, TargetPile(i), run);
        PileSet(game, WorkPile(i), std::string("+K") + suits[i % 4]);
    }
    game.state.clockState = 0;
    ASSERT_TRUE(AutomaticFinish(game));
    EXPECT_EQ(shown.victories, 1u);
    EXPECT_EQ(shown.scoreAtVictory, 80u);  // eight kings of 10 points
    EXPECT_EQ(shown.finishWaits, 8u);
    EXPECT_TRUE(shown.clockHeldInFrames);
    EXPECT_EQ(game.table.Stock().Length(), 104u - 9 * 10 / 2);  // the next deal's stock
}

TEST_F(TimeFinishTest, FinishPlacesCardsWithoutTheFaceUpBitAndWritesNoHistory) {
    test::EmptyTable(game, Variation::Klondike);
    PileSet(game, WorkPile(0), "+2H +AH");
    PileSet(game, WorkPile(1), "+3C");
    PileSet(game, kStock, "-AC");
    // Stop just before the victory would deal anew: keep a card that never fits.
    PileSet(game, WorkPile(2), "+5D");
    ASSERT_TRUE(AutomaticFinish(game));
    EXPECT_EQ(PileNames(game, TargetPile(0)), " -AH -2H");
    EXPECT_EQ(PileNames(game, TargetPile(1)), " -AC");
    EXPECT_EQ(PileNames(game, kStock), "");
    EXPECT_EQ(PileNames(game, kOpenPile), "");
    EXPECT_EQ(PileNames(game, WorkPile(1)), " +3C");
    EXPECT_EQ(game.undoHistory.Count(), 0u);
    EXPECT_EQ(shown.victories, 0u);
}

TEST_F(TimeFinishTest, FinishIsRefusedWithAFaceDownCardOnTheTable) {
    test::EmptyTable(game, Variation::Klondike);
    PileSet(game, WorkPile(0), "-2H +AH");
    EXPECT_FALSE(AutomaticFinish(game));
    EXPECT_EQ(PileNames(game, WorkPile(0)), " -2H +AH");
    EXPECT_EQ(shown.finishWaits, 0u);
}

}  // namespace
}  // namespace dh
