// What the hint's search answers: on a table built by hand where exactly one move wins, that move
// (its cards, where they lie and where they go); on a position its budget cannot decide, the most
// promising move as a first answer long before the search ends, and a move the game accepts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/solver/hint_search.h"
#include "game/solver/line_play.h"
#include "rules_fixture.h"

namespace dh {
namespace {

// Polls until an answer of the wanted kind is there; a bounded wait, not a measurement.
std::optional<HintAnswer> HintAwaited(const HintSearch& hints, bool ended) {
    for (int i = 0; i < 6000; ++i) {
        std::optional<HintAnswer> answer = hints.Answer();
        if (answer && (answer->searchEnded || !ended)) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// Klondike with clubs and diamonds home, spades home up to the Two. The heart Two lies on the heart
// Ace, the spade Four and the heart Three and Four, all face down; the spade Three on the spades
// King down to Five, face down; the other hearts lie where only their turn can take them.
//
// Two moves are legal: the heart Two onto the spade Three, and the spade Three home. The first
// wins: the heart Ace and Two and the spade Three go home, the spade Four follows, the heart Three
// and Four after it, and then the spades and hearts left, each pile from its top. After the
// second no move is left at all: the heart Two needs a black Three on a pile (the spade one is
// home and would need a red Four to come down on; both are buried), the spade Five needs a red
// Six or the spade Four home, no heart has a black card one higher to go on, and no pile is empty
// for a King.
void OneWinningMoveTable(Game& game) {
    test::EmptyTable(game, Variation::Klondike);
    test::PileSet(game, TargetPile(0), test::AscendingNames("C", 13));
    test::PileSet(game, TargetPile(1), test::AscendingNames("D", 13));
    test::PileSet(game, TargetPile(2), test::AscendingNames("S", 2));
    test::PileSet(game, WorkPile(0), "-4H -3H -4S -AH +2H");
    test::PileSet(game, WorkPile(1), "-KS -QS -JS -10S -9S -8S -7S -6S -5S +3S");
    test::PileSet(game, WorkPile(2), "+KH");
    test::PileSet(game, WorkPile(3), "+QH");
    test::PileSet(game, WorkPile(4), "+JH");
    test::PileSet(game, WorkPile(5), "+10H");
    test::PileSet(game, WorkPile(6), "+9H +8H +7H +6H +5H");
}

TEST(HintAnswers, OnATableWithOneWinningMoveTheHintNamesThatMove) {
    NullPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    OneWinningMoveTable(*game);

    HintSearch hints(HintBudget());
    const uint64_t job = hints.Begin(game->table, game->variation);
    const std::optional<HintAnswer> answer = HintAwaited(hints, true);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->job, job);
    EXPECT_EQ(answer->verdict, Verdict::Winnable);
    ASSERT_TRUE(answer->next.has_value());
    const PlayerAction heartTwoOntoSpadeThree{PlayerAction::Kind::Drag, Position{WorkPile(0), 4},
                                              WorkPile(1)};
    EXPECT_EQ(*answer->next, heartTwoOntoSpadeThree);

    // The table is what the comment says: the other legal move loses, as the solver proves too.
    const auto decoy = std::make_unique<Game>(shown);
    OneWinningMoveTable(*decoy);
    PlayedAction played;
    ASSERT_TRUE(ActionPlay(
        *decoy, {PlayerAction::Kind::Drag, Position{WorkPile(1), 9}, TargetPile(2)}, played));
    const auto result = std::make_unique<SolverResult>();
    const std::atomic<bool> never{false};
    Solve(decoy->table, decoy->variation, HintBudget(), never, *result);
    EXPECT_EQ(result->verdict, Verdict::NotWinnable);
}

TEST(HintAnswers, AnUndecidedPositionAnswersItsMostPromisingMoveAtFirst) {
    NullPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    ChooseVariation(*game, Variation::Spider4);
    game->seed = 3;
    NewGame(*game);

    // A budget far beyond the wait: the answer can only be the first search's.
    SolverBudget budget = HintBudget();
    budget.milliseconds = 600'000;
    HintSearch hints(budget);
    hints.Begin(game->table, game->variation);
    const std::optional<HintAnswer> first = HintAwaited(hints, false);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->searchEnded);
    EXPECT_EQ(first->verdict, Verdict::Undecided);
    ASSERT_TRUE(first->next.has_value());
    // A move the game itself accepts on this table.
    PlayedAction played;
    EXPECT_TRUE(ActionPlay(*game, *first->next, played));
    EXPECT_TRUE(played.pressed);
    hints.Cancel();
}

}  // namespace
}  // namespace dh
