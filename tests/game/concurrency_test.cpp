// The score under two threads: the time penalty from a tick thread while the main thread scores
// moves through the real entry points, and a new game dealt while the time ticks. Built also
// under ThreadSanitizer (make test).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/time_score.h"
#include "game/undo_redo.h"
#include "playout.h"

namespace dh {
namespace {

TEST(ConcurrencyTest, TimePenaltiesFromTheTickThreadAndMovesLoseNoChange) {
    NullPresentation shown;
    Game game(shown);
    ChooseVariation(game, Variation::Klondike);
    NewGame(game);
    game.table.Clear();
    game.state.autoTurn = false;
    // A Queen that goes up to its target (+10) and back down to a work pile (-15), over and over.
    for (uint8_t rank = 1; rank <= 11; ++rank)
        game.table.Target(0).Append(CardCode::FromRankSuit(rank, Suit::Hearts, true));
    game.table.Work(0).Append(CardCode::FromRankSuit(kRankKing, Suit::Spades, true));
    game.table.Work(0).Append(CardCode::FromRankSuit(12, Suit::Hearts, true));
    // High enough that no decrease ever meets the floor, so the order of the changes cannot
    // matter and the sequential result is exact.
    constexpr uint32_t kStart = 100'000'000;
    ScoreSet(game, kStart);
    test::Click(game, {5, 700});  // the first press starts the clock

    // The tick thread ticks only while the main thread plays: it starts when the first move is
    // about to be made and stops after the last. The main thread goes on playing until a few
    // thousand ticks have run (capped, so that the penalties stay far from the floor), and counts
    // the moves during which a tick was seen to run, so the interleaving is shown, not assumed.
    constexpr uint32_t kRoundTrips = 3000;
    constexpr uint32_t kMinTicks = 5000;
    constexpr uint32_t kMaxTicks = 5'000'000;
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::atomic<uint32_t> ticks{0};
    std::thread ticker([&] {
        while (!go.load()) {
        }
        while (ticks.load() < kMaxTicks && !done.load()) {
            TimeTick(game);
            ticks.fetch_add(1);
        }
    });
    go = true;
    uint32_t shownLength = 0;
    uint32_t roundTrips = 0;
    uint32_t overlapped = 0;
    while (roundTrips < kRoundTrips ||
           (ticks.load() < kMinTicks && roundTrips < 100 * kRoundTrips)) {
        const uint32_t before = ticks.load();
        test::Drag(game, test::WorkTopPoint(game, 0), test::TargetPoint(game, 0));
        test::Drag(game, test::TargetPoint(game, 0), test::WorkTopPoint(game, 0));
        if (ticks.load() != before) ++overlapped;
        // The frame draws the status line while the tick thread writes its time field.
        shownLength += game.statusLine.Text(Language::German).length;
        ++roundTrips;
    }
    done = true;
    ticker.join();

    EXPECT_GE(ticks.load(), kMinTicks);
    EXPECT_GT(overlapped, 0u) << "no move ran while the tick thread ticked";
    EXPECT_EQ(game.undoHistory.Count(), 2 * roundTrips);
    EXPECT_EQ(shownLength, roundTrips * 56u);  // no face-down card: the remark shows throughout
    EXPECT_EQ(game.state.seconds, ticks.load());
    const uint32_t sequential = kStart + roundTrips * 10 - roundTrips * 15 - (ticks / 10) * 2;
    EXPECT_EQ(game.state.score, sequential);
    // The status line shows the final score's low 16 bits, whichever thread wrote last.
    ShowScore(game);
    const StatusText text = game.statusLine.Text(Language::English);
    std::array<uint8_t, 5> field{};
    std::copy_n(text.chars.begin() + kStatusScoreField, 5, field.begin());
    const std::string digits = std::to_string(sequential & 0xFFFF);
    EXPECT_EQ(std::string(field.begin(), field.begin() + digits.size()), digits);
}

// A new game while the time tick runs on its own thread: whenever NewGame returns, the new game
// has 0 points and 0 seconds and its clock is held, so no tick that saw the old game's clock
// running can count into it.
TEST(ConcurrencyTest, ANewGameIsNotTouchedByATickOfTheOldOne) {
    NullPresentation shown;
    Game game(shown);
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done.load())
            TimeTick(game);
    });
    uint32_t dirty = 0;
    for (uint32_t i = 0; i < 20'000; ++i) {
        game.state.clockState = 0;  // the old game is being played
        ScoreSet(game, 1000);
        game.state.seconds = 400;
        game.state.penaltyCountdown = 1;  // the next tick charges the penalty
        NewGame(game);
        if (game.state.score.load() != 0 || game.state.seconds.load() != 0 ||
            !game.state.ClockHeld())
            ++dirty;
    }
    done = true;
    ticker.join();
    EXPECT_EQ(dirty, 0u);
}

}  // namespace
}  // namespace dh
