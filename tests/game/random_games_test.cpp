// Whole games played only through the main loop's entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/deal.h"
#include "game/finish.h"
#include "game/undo_redo.h"
#include "playout.h"
#include "recording_presentation.h"

namespace dh {
namespace {

// Found by running the strategy below over seeds; any seed it wins will do.
constexpr uint32_t kWinningKlondikeSeed = 3;

// How many cards of each value lie anywhere: piles, lifted cards, removed runs.
std::array<uint32_t, 53> CardCount(const TableBlock& table) {
    std::array<uint32_t, 53> count{};
    for (PileId p = 0; p < kPileCount; ++p) {
        for (CardCode card : table.PileAt(p).Cards())
            ++count[card.Value()];
    }
    for (uint32_t r = 0; r < table.removedRuns.count; ++r) {
        for (CardCode card : table.removedRuns.runs[r])
            ++count[card.Value()];
    }
    return count;
}

std::array<uint32_t, 53> DeckCount(Variation v) {
    const Deck deck = DeckBuild(RulesOf(v).deck);
    std::array<uint32_t, 53> count{};
    for (uint32_t i = 0; i < deck.count; ++i)
        ++count[deck.cards[i].Value()];
    return count;
}

TEST(RandomGamesTest, InvariantsHoldInEveryVariation) {
    for (uint8_t v = 0; v < kVariationCount; ++v) {
        const Variation variation = static_cast<Variation>(v);
        const std::array<uint32_t, 53> deck = DeckCount(variation);
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << "variation " << int(v) << " seed " << seed);
            test::RecordingPresentation shown;
            Game game(shown);
            shown.game = &game;
            ChooseVariation(game, variation);
            game.seed = seed * 7919;
            game.state.autoTurn = seed % 2 == 1;
            NewGame(game);
            TableBlock dealt = game.table;
            test::RandomPlayer player(seed * 31 + v);
            for (int step = 0; step < 400; ++step) {
                const uint32_t victories = shown.victories;
                player.Step(game);
                ASSERT_TRUE(game.table.Lifted().Empty());
                ASSERT_EQ(CardCount(game.table), deck) << "step " << step;
                for (PileId p = 0; p < kPileCount; ++p)
                    ASSERT_LE(game.table.PileAt(p).Length(), PileCapacity(p));
                if (shown.victories != victories) dealt = game.table;  // a new game began
            }
            // Play on to the end of the history, so that "everything" is the whole of it.
            while (RedoAvailable(game))
                Redo(game);
            ASSERT_EQ(CardCount(game.table), deck);
            const TableBlock final = game.table;
            const uint32_t finalScore = game.state.score;
            while (UndoAvailable(game))
                Undo(game);
            EXPECT_TRUE(test::SameTable(game.table, dealt, false));
            EXPECT_EQ(game.state.score, 0u);
            while (RedoAvailable(game))
                Redo(game);
            EXPECT_TRUE(test::SameTable(game.table, final));
            EXPECT_EQ(game.state.score, finalScore);
        }
    }
}

// A plain Klondike strategy played by presses and drops: cards to the targets first, then moves
// that uncover a face-down card or bring a King to an empty pile, the open pile's card onto the
// work piles, and otherwise the stock. It wins the pinned deal below.
class GreedyKlondike {
  public:
    explicit GreedyKlondike(Game& game) : game_(game) {}

    // One move; false when the player is stuck.
    bool Step() {
        if (AutoEndPossible(game_)) return AutomaticFinish(game_);
        for (uint32_t i = 0; i < 7; ++i) {
            if (ToTarget(game_.table.Work(i).Top(), test::WorkTopPoint(game_, i))) return true;
        }
        if (ToTarget(game_.table.Open().Top(), test::OpenPoint(game_))) return true;
        for (uint32_t i = 0; i < 7; ++i) {
            const Pile pile = game_.table.Work(i);
            uint32_t k = 0;
            while (k < pile.Length() && !pile.At(k).FaceUp())
                ++k;
            if (k == pile.Length() || (k == 0 && pile.At(0).IsKing())) continue;
            if (ToWork(pile.At(k), test::WorkCardPoint(game_, i, k))) return true;
        }
        if (ToWork(game_.table.Open().Top(), test::OpenPoint(game_))) return true;
        if (game_.table.Stock().Empty() && ++redeals_ > 5) return false;
        test::Click(game_, test::StockPoint(game_));
        return true;
    }

  private:
    bool ToTarget(CardCode card, test::Point from) {
        if (card.IsNone()) return false;
        for (uint32_t t = 0; t < 4; ++t) {
            const Pile target = game_.table.Target(t);
            const bool fits = target.Empty() ? card.IsAce()
                                             : card.SuitOf() == target.Top().SuitOf() &&
                                                   card.Rank() == target.Top().Rank() + 1;
            if (!fits) continue;
            test::Drag(game_, from, test::TargetPoint(game_, t));
            return true;
        }
        return false;
    }

    bool ToWork(CardCode card, test::Point from) {
        if (card.IsNone()) return false;
        for (uint32_t j = 0; j < 7; ++j) {
            const Pile pile = game_.table.Work(j);
            const bool fits = pile.Empty()
                                  ? card.IsKing()
                                  : pile.Top().FaceUp() && card.Rank() + 1 == pile.Top().Rank() &&
                                        ColoursDiffer(card, pile.Top());
            if (!fits) continue;
            test::Drag(game_, from, test::WorkTopPoint(game_, j));
            return true;
        }
        return false;
    }

    Game& game_;
    uint32_t redeals_ = 0;
};

TEST(ScriptedGamesTest, AKlondikeGameIsWonThroughPressesAndDrops) {
    test::RecordingPresentation shown;
    Game game(shown);
    shown.game = &game;
    game.state.autoTurn = true;
    game.seed = kWinningKlondikeSeed;
    NewGame(game);
    GreedyKlondike player(game);
    for (int step = 0; step < 2000 && shown.victories == 0; ++step) {
        if (!player.Step()) break;
    }
    ASSERT_EQ(shown.victories, 1u);
    EXPECT_GT(shown.scoreAtVictory, 0u);
    // The new deal.
    EXPECT_EQ(game.table.Stock().Length(), 24u);
    EXPECT_EQ(game.state.score, 0u);
    EXPECT_FALSE(UndoAvailable(game));
    for (uint32_t t = 0; t < 4; ++t)
        EXPECT_TRUE(game.table.Target(t).Empty());
}

}  // namespace
}  // namespace dh
