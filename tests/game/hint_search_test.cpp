// The hint's search thread: moves and new games from the game's thread stop it and start it
// afresh while it runs, and the answer that finally comes is the one for the last position.
// Built also under ThreadSanitizer (make test), where a race between the two threads fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "game/solver/hint_search.h"
#include "game/stock.h"

namespace dh {
namespace {

// Polls until the search has ended; a bounded wait, not a measurement.
std::optional<HintAnswer> AnswerAwaited(const HintSearch& hints) {
    for (int i = 0; i < 3000; ++i) {
        std::optional<HintAnswer> answer = hints.Answer();
        if (answer && answer->searchEnded) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(HintSearchThread, MovesAndNewGamesStopTheSearchAndTheLastPositionIsAnswered) {
    SolverBudget budget;
    // Far longer than the wait below: only a search that the next Begin really stops lets the
    // last answer come in time.
    budget.milliseconds = 600'000;
    budget.memoryBytes = 32u << 20;
    HintSearch hints(budget);

    NullPresentation shown;
    const auto game = std::make_unique<Game>(shown);
    ChooseVariation(*game, Variation::Spider4);
    game->seed = 11;
    NewGame(*game);
    for (int round = 0; round < 40; ++round) {
        hints.Begin(game->table, game->variation);
        // A row dealt through the stock action, now and then a new deal, now and then a cancel
        // as a new game from the menu makes it.
        if (round % 7 == 6) {
            hints.Cancel();
            NewGame(*game);
        } else {
            StockActionRun(*game);
        }
        if (round % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    hints.Cancel();
    EXPECT_FALSE(hints.Answer().has_value());

    // A long search under way, then the last position: a Klondike deal the solver wins at once.
    hints.Begin(game->table, game->variation);
    ChooseVariation(*game, Variation::Klondike);
    game->seed = 1;
    NewGame(*game);
    const uint64_t job = hints.Begin(game->table, game->variation);
    const std::optional<HintAnswer> answer = AnswerAwaited(hints);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->job, job);
    ASSERT_EQ(answer->verdict, Verdict::Winnable);

    const auto direct = std::make_unique<SolverResult>();
    const std::atomic<bool> never{false};
    Solve(game->table, game->variation, budget, never, *direct);
    ASSERT_EQ(direct->verdict, Verdict::Winnable);
    ASSERT_TRUE(answer->next.has_value());
    EXPECT_EQ(*answer->next, direct->line.actions[0]);
}

}  // namespace
}  // namespace dh
