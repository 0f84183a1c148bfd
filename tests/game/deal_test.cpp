#include "game/deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/game.h"
#include "game/random.h"
#include "game/table_text.h"
#include "recording_presentation.h"

namespace dh {
namespace {

TEST(RandomTest, GeneratorFromSeedZeroAndItsRange) {
    uint32_t seed = 0;
    EXPECT_EQ(RandomBelow(seed, 52), 0u);
    EXPECT_EQ(seed, 136058u);
    // The upper half of seed x n: seed 0xFFFFFFFF would give n - 1, never n.
    for (uint32_t n : {1u, 2u, 52u, 104u, 0xFFFFFFFFu}) {
        uint32_t s = 0xDEADBEEF;
        for (int i = 0; i < 1000; ++i)
            ASSERT_LT(RandomBelow(s, n), n);
    }
}

std::multiset<uint8_t> Values(const Deck& deck) {
    std::multiset<uint8_t> values;
    for (uint32_t i = 0; i < deck.count; ++i)
        values.insert(deck.cards[i].byte);
    return values;
}

TEST(DeckTest, BuildsInArrayOrderWithoutFaceUp) {
    const Deck one = DeckBuild(DeckKind::OneDeck);
    ASSERT_EQ(one.count, 52u);
    EXPECT_EQ(one.cards[0].byte, 52);
    EXPECT_EQ(one.cards[51].byte, 1);

    const Deck two = DeckBuild(DeckKind::TwoDecks);
    ASSERT_EQ(two.count, 104u);
    EXPECT_EQ(two.cards[0].byte, 52);
    EXPECT_EQ(two.cards[1].byte, 52);
    EXPECT_EQ(two.cards[2].byte, 51);
    EXPECT_EQ(two.cards[103].byte, 1);

    const Deck spades = DeckBuild(DeckKind::SpiderOneSuit);
    ASSERT_EQ(spades.count, 104u);
    EXPECT_EQ(spades.cards[0].byte, 52);
    EXPECT_EQ(spades.cards[1].byte, 48);
    EXPECT_EQ(spades.cards[12].byte, 4);
    EXPECT_EQ(spades.cards[13].byte, 52);
    const auto spadeValues = Values(spades);
    for (uint8_t v = 4; v <= 52; v += 4)
        EXPECT_EQ(spadeValues.count(v), 8u) << int(v);

    const Deck twoSuits = DeckBuild(DeckKind::SpiderTwoSuits);
    ASSERT_EQ(twoSuits.count, 104u);
    EXPECT_EQ(twoSuits.cards[51].byte, 4);   // fourth spade run ends with the Ace
    EXPECT_EQ(twoSuits.cards[52].byte, 51);  // hearts begin with the King
    const auto twoSuitValues = Values(twoSuits);
    for (uint8_t rank = 1; rank <= 13; ++rank) {
        EXPECT_EQ(twoSuitValues.count(CardCode::FromRankSuit(rank, Suit::Spades).byte), 4u);
        EXPECT_EQ(twoSuitValues.count(CardCode::FromRankSuit(rank, Suit::Hearts).byte), 4u);
    }
    for (const Deck* deck : {&one, &two, &spades, &twoSuits}) {
        for (uint32_t i = 0; i < deck->count; ++i)
            EXPECT_FALSE(deck->cards[i].FaceUp());
    }
}

TEST(DeckTest, DrawCardMovesTheLastCardIntoTheGap) {
    Deck deck = DeckBuild(DeckKind::OneDeck);
    uint32_t seed = 0;  // the first draw takes index 0
    EXPECT_EQ(DrawCard(deck, seed).byte, 52);
    EXPECT_EQ(deck.count, 51u);
    EXPECT_EQ(deck.cards[0].byte, 1);
    Deck empty;
    EXPECT_TRUE(DrawCard(empty, seed).IsNone());
}

struct PatternCase {
    Variation variation;
    std::vector<uint32_t> pileSizes;
    uint32_t stock;
};

TEST(NewGameTest, EveryDealPatternFillsItsPilesAndStock) {
    const std::vector<PatternCase> cases{
        {Variation::Klondike, {1, 2, 3, 4, 5, 6, 7}, 24},
        {Variation::Spiderette, {1, 2, 3, 4, 5, 6, 7}, 24},
        {Variation::BabySpiderette, {1, 2, 3, 4, 5, 6, 7}, 24},
        {Variation::DoubleKlondike, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 59},
        {Variation::WillOTheWisp, {3, 3, 3, 3, 3, 3, 3}, 31},
        {Variation::Spider4, {6, 6, 6, 6, 5, 5, 5, 5, 5, 5}, 50},
        {Variation::Spider1, {6, 6, 6, 6, 5, 5, 5, 5, 5, 5}, 50},
        {Variation::Spider2, {6, 6, 6, 6, 5, 5, 5, 5, 5, 5}, 50},
        {Variation::BlackWidow, {6, 6, 6, 6, 5, 5, 5, 5, 5, 5}, 50},
    };
    for (const PatternCase& c : cases) {
        NullPresentation shown;
        Game game(shown);
        game.seed = 99;
        ChooseVariation(game, c.variation);
        NewGame(game);
        SCOPED_TRACE(static_cast<int>(c.variation));
        EXPECT_EQ(game.layout.workPileCount, c.pileSizes.size());
        std::multiset<uint8_t> values;
        for (uint32_t i = 0; i < kWorkPileCount; ++i) {
            const Pile pile = game.table.PileAt(WorkPile(i));
            const uint32_t want = i < c.pileSizes.size() ? c.pileSizes[i] : 0;
            ASSERT_EQ(pile.Length(), want) << "work pile " << i;
            for (uint32_t k = 0; k < pile.Length(); ++k) {
                EXPECT_EQ(pile.At(k).FaceUp(), k + 1 == pile.Length());  // only the top is up
                values.insert(pile.At(k).Value());
            }
        }
        const Pile stock = game.table.PileAt(kStock);
        EXPECT_EQ(stock.Length(), c.stock);
        for (CardCode card : stock.Cards()) {
            EXPECT_FALSE(card.FaceUp());
            values.insert(card.Value());
        }
        for (uint32_t i = 0; i < kTargetPileCount; ++i)
            EXPECT_TRUE(game.table.PileAt(TargetPile(i)).Empty());
        EXPECT_TRUE(game.table.PileAt(kOpenPile).Empty());
        // Everything dealt is exactly the variation's deck.
        const Deck deck = DeckBuild(RulesOf(c.variation).deck);
        EXPECT_EQ(values, Values(deck));
    }
}

TEST(NewGameTest, LastCardDrawnIsTheStockTop) {
    NullPresentation shown;
    Game game(shown);
    game.seed = 4242;
    NewGame(game);
    // Replay the same draws on a fresh deck: the final draw is the stock's top card.
    uint32_t seed = 4242;
    Deck deck = DeckBuild(DeckKind::OneDeck);
    CardCode last;
    while (deck.count > 0)
        last = DrawCard(deck, seed);
    EXPECT_EQ(game.table.PileAt(kStock).Top(), last);
    EXPECT_EQ(game.seed, seed);
}

TEST(NewGameTest, ResetsScoreAndHoldsTheClockAndTellsThePresentation) {
    test::RecordingPresentation shown;
    shown.recordAll = true;
    Game game(shown);
    game.state.score = 345;
    game.state.seconds = 77;
    game.state.penaltyCountdown = 3;
    game.state.clockState = 0;
    game.table.Lifted().Append({5});
    game.table.liftSource = Position{WorkPile(0), 2};
    NewGame(game);
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_EQ(game.state.seconds, 0u);
    EXPECT_EQ(game.state.penaltyCountdown, kPenaltyPeriod);
    EXPECT_EQ(game.state.clockState, kClockHeldBit);
    EXPECT_TRUE(game.table.PileAt(kLifted).Empty());
    EXPECT_FALSE(game.table.liftSource);
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"undo count (0)", "redo count (0)", "redraw",
                                                     "forget buttons"}));
    EXPECT_TRUE(game.statusLine.redrawRequested.load());
}

TEST(NewGameTest, SuccessiveGamesOfOneRunDiffer) {
    NullPresentation shown;
    Game game(shown);
    game.seed = 17;
    NewGame(game);
    const std::string first = TableText(game);
    NewGame(game);
    EXPECT_NE(TableText(game), first);
}

// Two deals pinned as literal tables. They were computed once by a short Python script written
// apart from this code, from the rules alone: the seed advances as s = s x 1402680069 + 136058
// (mod 2^32) and each draw takes index (s x n) >> 32 of the n cards left, the last card moving
// into the gap; the deck starts as card values 52 down to 1 (two of each for two decks); the work
// piles are dealt whole from the left, each its face-down cards and then its face-up card
// (Klondike: pile i gets i face down; Spider: five face down on the first four piles, four on the
// rest), and the remaining cards go to the stock in drawing order, so the last card drawn is the
// stock's top. A slip in any of these (the multiplier, the index rule, the gap filling, the deal
// order) changes the tables.
TEST(NewGameTest, PinnedKlondikeDealForSeedOne) {
    NullPresentation shown;
    Game game(shown);
    game.seed = 1;
    NewGame(game);
    EXPECT_EQ(
        TableText(game),
        "target1:\ntarget2:\ntarget3:\ntarget4:\n"
        "stock: -8S -2D -5H -5S -JH -2H -10C -AH -7H -AD -10S -4D -5C -4S -JS -QD -6S -10H -KS "
        "-QS -KC -KD -7S -KH\n"
        "open:\n"
        "work1: +9S\n"
        "work2: -3D +AC\n"
        "work3: -6H -5D +JC\n"
        "work4: -4H -QH -2S +3S\n"
        "work5: -2C -6D -8D -AS +10D\n"
        "work6: -7C -3H -4C -9H -6C +8H\n"
        "work7: -QC -8C -3C -9D -9C -JD +7D\n"
        "seed: 3478237993\n"
        "layout: StockX=170 TargetsX=470 WorkX=123 CardSetGap=0 BaseGap=25 WorkGap=25 "
        "WorkPileCount=7 TargetCount=4 AlternateColours=1 KingOnEmpty=1 StockAction=DrawOrRedeal "
        "AfterMoveCheck=None LiftCheck=LiftAny ButtonPlacement=20,200,80,0,935,200,80\n");
}

TEST(NewGameTest, PinnedSpiderDealForSeed2004) {
    NullPresentation shown;
    Game game(shown);
    ChooseVariation(game, Variation::Spider4);
    game.seed = 2004;
    NewGame(game);
    EXPECT_EQ(
        TableText(game),
        "stock: -JC -8H -7D -2H -7C -KH -9S -6S -5S -9C -3D -5D -10D -QS -KC -5D -2S -7H -JD -4S "
        "-5S -6H -10D -4D -JC -3C -8S -KS -KS -6C -9H -2C -9H -4C -7S -7D -6D -AC -9S -AC -8C "
        "-8H -AH -2D -10C -5H -3C -9C -9D -AD\n"
        "open:\n"
        "work1: -7S -4D -JD -10H -QH +10S\n"
        "work2: -3S -QD -10H -JH -5C +4C\n"
        "work3: -2S -4H -7H -KC -6H +KD\n"
        "work4: -5H -6C -QS -9D -3H +QC\n"
        "work5: -QC -AH -6D -4S +6S\n"
        "work6: -8D -5C -3H -QH +AS\n"
        "work7: -AS -KH -8S -JH +10S\n"
        "work8: -QD -JS -3S -8C +AD\n"
        "work9: -JS -8D -2D -4H +KD\n"
        "work10: -10C -2H -2C -7C +3D\n"
        "seed: 2566870212\n"
        "layout: StockX=17 TargetsX=470 WorkX=17 CardSetGap=0 BaseGap=10 WorkGap=10 "
        "WorkPileCount=10 TargetCount=0 AlternateColours=0 KingOnEmpty=0 StockAction=DealRow "
        "AfterMoveCheck=RemoveRunsSameSuit LiftCheck=LiftSameSuitRun "
        "ButtonPlacement=200,20,0,80,935,20,80\n");
}

}  // namespace
}  // namespace dh
