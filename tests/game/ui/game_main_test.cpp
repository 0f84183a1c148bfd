// The game's main routine as the program runs it, on the headless backend with the manual clock:
// it ends with success after a game, with failure when there is no card set to play with, and the
// automatic finish cannot be disturbed by the input that arrives while it runs.
#include "game/ui/game_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/move_rules.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "gfx/graphics_start.h"
#include "platform/headless.h"
#include "platform/startup.h"
#include "platform/ticks.h"

namespace dh {
namespace {

// Runs GameMain through the platform's start-up with the observer, from `folder`, and returns
// the exit status.
int GameRun(FrameObserver& observer, const char* folder) {
    char* previous = getcwd(nullptr, 0);
    EXPECT_EQ(chdir(folder), 0) << folder;
    PlatformOptions platform;
    platform.backend = BackendKind::Headless;
    testing::internal::CaptureStdout();  // the log lines
    const int status = PlatformRun(platform, GraphicsStartHooksMake(), [&] {
        // Over the table: the pointer in the title bar at (0, 0) would open the menu.
        HeadlessPointerSet(512, 384, 0);
        return GameMain(GameMainOptions{.seed = 3, .frameLimit = {}}, &observer);
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(previous), 0);
    std::free(previous);
    return status;
}

// Ends the game after a few frames.
class FewFrames : public FrameObserver {
  public:
    bool FrameShown(GameSession&) override { return ++frames < 3; }
    void TimePasses() override { TickManualAdvance(1); }
    int frames = 0;
};

TEST(GameMainTest, EndsWithSuccessOrReportsThatNoCardSetWasFound) {
    FewFrames played;
    EXPECT_EQ(GameRun(played, DECKHAVEN_ASSET_OUT_DIR), 0);
    EXPECT_EQ(played.frames, 3);
    FewFrames nothing;
    EXPECT_NE(GameRun(nothing, "/"), 0);  // no CARDS folder there
    EXPECT_EQ(nothing.frames, 0);
}

// A table near the end: the targets hold ace to queen (spades to the jack), the kings lie on the
// work piles, and the player's last move put the queen of spades up (one history record). The
// finish is started with its button; while it runs, presses arrive on the Undo and New game
// buttons. They must not be acted on in the middle of the finish: the targets only grow until all
// 52 cards are there, the history keeps its one record, and only then the next game is dealt.
class FinishWatcher : public FrameObserver {
  public:
    bool FrameShown(GameSession& session) override {
        TickManualAdvance(10);
        Game& game = session.game;
        switch (step++) {
            case 0:
                TableSet(game);
                Press(game, 3, 1);
                return true;
            case 1:
                Press(game, 3, 0);
                return true;
            default:
                seenAfter = TargetCards(game);
                dealtAfter = game.table.Stock().Length();
                return step < 6;
        }
    }

    void TimePasses() override {
        TickManualAdvance(1);
        if (session_ == nullptr) return;
        Game& game = *session_;
        const uint32_t onTargets = TargetCards(game);
        monotonic = monotonic && onTargets >= lastOnTargets;
        lastOnTargets = onTargets;
        historyKept = historyKept && game.undoHistory.Count() == 1;
        // A player clicking about while the cards fly.
        const uint32_t button = (++waits % 2 == 0) ? 4 : 1;
        Press(game, button, static_cast<uint16_t>(waits % 3 == 0 ? 0 : 1));
    }

    int step = 0;
    uint32_t waits = 0;
    uint32_t lastOnTargets = 0;
    bool monotonic = true;
    bool historyKept = true;
    uint32_t seenAfter = 0;
    uint32_t dealtAfter = 0;

  private:
    static uint32_t TargetCards(Game& game) {
        uint32_t n = 0;
        for (uint32_t i = 0; i < game.layout.targetCount; ++i)
            n += game.table.Target(i).Length();
        return n;
    }

    void TableSet(Game& game) {
        session_ = &game;
        game.table.Clear();
        ClearHistories(game);
        for (uint32_t s = 0; s < 4; ++s) {
            const auto suit = static_cast<Suit>(s);
            const uint8_t top = suit == Suit::Spades ? 11 : 12;
            for (uint8_t rank = 1; rank <= top; ++rank)
                game.table.Target(s).Append(CardCode::FromRankSuit(rank, suit, true));
            game.table.Work(s).Append(CardCode::FromRankSuit(kRankKing, suit, true));
        }
        game.table.Work(4).Append(CardCode::FromRankSuit(12, Suit::Spades, true));
        // The queen dragged onto her target through the rules, as a player would.
        const auto workX =
            static_cast<int32_t>(game.layout.workX + 4 * (game.card.width + game.layout.workGap));
        PressOnTable(game, workX + 10, 240, 1);
        DropLifted(game, static_cast<int32_t>(game.layout.targetsX) + 3 * 100 + 10, 40);
        EXPECT_EQ(game.undoHistory.Count(), 1u);
        EXPECT_EQ(game.table.Target(3).Length(), 12u);
        lastOnTargets = TargetCards(game);
    }

    static void ClearHistories(Game& game) {
        game.undoHistory.Clear();
        game.redoHistory.Clear();
    }

    // The pointer over the middle of game button `button` (1..8), with `buttons` held.
    static void Press(Game& game, uint32_t button, uint16_t buttons) {
        const TableRect& r = game.layout.buttonRects[button - 1];
        HeadlessPointerSet(r.x + r.width / 2, r.y + r.height / 2 + 20, buttons);
    }

    Game* session_ = nullptr;
};

TEST(GameMainTest, ClicksDuringTheAutomaticFinishWaitUntilItIsOver) {
    FinishWatcher watcher;
    EXPECT_EQ(GameRun(watcher, DECKHAVEN_ASSET_OUT_DIR), 0);
    EXPECT_GT(watcher.waits, 4u) << "the finish did not run";
    EXPECT_TRUE(watcher.monotonic);
    EXPECT_TRUE(watcher.historyKept);
    EXPECT_EQ(watcher.lastOnTargets, 52u);  // the last step still saw the whole game finished
    EXPECT_EQ(watcher.seenAfter, 0u);       // then the victory dealt a new game
    EXPECT_EQ(watcher.dealtAfter, 24u);
}

}  // namespace
}  // namespace dh
