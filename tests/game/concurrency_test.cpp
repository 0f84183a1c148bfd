// The score under two threads: the time penalty from a tick thread while the main thread scores
// moves through the real entry points. Built also under ThreadSanitizer (make test).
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

    // The tick thread ticks for as long as the main thread plays (capped, so that the penalties
    // stay far from the floor), and at least a few thousand times.
    constexpr uint32_t kRoundTrips = 3000;
    constexpr uint32_t kMinTicks = 5000;
    constexpr uint32_t kMaxTicks = 5'000'000;
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    uint32_t ticks = 0;
    std::thread ticker([&] {
        started = true;
        while (ticks < kMaxTicks && (ticks < kMinTicks || !done.load())) {
            TimeTick(game);
            ++ticks;
        }
    });
    while (!started.load()) {
    }
    uint32_t shownLength = 0;
    for (uint32_t i = 0; i < kRoundTrips; ++i) {
        test::Drag(game, test::WorkTopPoint(game, 0), test::TargetPoint(game, 0));
        test::Drag(game, test::TargetPoint(game, 0), test::WorkTopPoint(game, 0));
        // The frame draws the status line while the tick thread writes its time field.
        shownLength += game.statusLine.Text(Language::German).length;
    }
    done = true;
    ticker.join();

    EXPECT_EQ(game.undoHistory.Count(), 2 * kRoundTrips);
    EXPECT_EQ(shownLength, kRoundTrips * 56u);  // no face-down card: the remark shows throughout
    EXPECT_EQ(game.state.seconds, ticks);
    const uint32_t sequential = kStart + kRoundTrips * 10 - kRoundTrips * 15 - (ticks / 10) * 2;
    EXPECT_EQ(game.state.score, sequential);
    // The status line shows the final score's low 16 bits, whichever thread wrote last.
    ShowScore(game);
    const StatusText text = game.statusLine.Text(Language::English);
    std::array<uint8_t, 5> field{};
    std::copy_n(text.chars.begin() + kStatusScoreField, 5, field.begin());
    const std::string digits = std::to_string(sequential & 0xFFFF);
    EXPECT_EQ(std::string(field.begin(), field.begin() + digits.size()), digits);
}

}  // namespace
}  // namespace dh
