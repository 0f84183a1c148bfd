// The game's main routine as the program runs it, on the headless backend with the manual clock:
// it ends with success after a game, with failure when there is no card set to play with, and the
// automatic finish cannot be disturbed by the input that arrives while it runs. The message boxes
// are opened from inside the running game as the menu commands and the rules open them.
//
// Every game runs in a scratch folder that links to the staged card sets: a won game writes the
// settings file where it runs.
#include "game/ui/game_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/move_rules.h"
#include "game/time_score.h"
#include "game/ui/dialogs/dialog.h"
#include "game/ui/dialogs/message_boxes.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "gfx/draw_list.h"
#include "gfx/graphics_start.h"
#include "gfx/image.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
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
    ::testing::internal::CaptureStdout();  // the log lines
    const int status = PlatformRun(platform, GraphicsStartHooksMake(), [&] {
        // Over the table: the pointer in the title bar at (0, 0) would open the menu.
        HeadlessPointerSet(512, 384, 0);
        return GameMain(GameMainOptions{.seed = 3, .frameLimit = {}}, &observer);
    });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(previous), 0);
    std::free(previous);
    return status;
}

// A folder of the test's own, removed afterwards: an installed copy's short settings file (without
// one the program would install itself) and, unless told otherwise, the staged card sets linked
// into it.
class PlayFolder {
  public:
    explicit PlayFolder(bool cards = true) {
        char pattern[] = "/tmp/deckhaven-game-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path_ = pattern;
        const std::filesystem::path staged(DECKHAVEN_ASSET_OUT_DIR);
        std::filesystem::copy_file(staged / "Duzodazev.CFG", path_ / "Duzodazev.CFG");
        if (cards) std::filesystem::create_directory_symlink(staged / "CARDS", path_ / "CARDS");
    }
    ~PlayFolder() { std::filesystem::remove_all(path_); }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// What the table window's list draws, as pixel bytes (on a copy of the list: drawing clears the
// records' changed flags). The list is looked at instead of the screen, whose picture a second
// run of the platform in the same process does not keep.
std::vector<uint8_t> ListPicture(const GameSession& session) {
    std::vector<uint8_t> list(session.window->drawList.begin(), session.window->drawList.end());
    Image picture = ImageCreate(1024, 748, 24, 0);
    EXPECT_TRUE(picture);
    if (!picture) return {};
    DrawList(list, picture.View());
    const std::span<uint8_t> bytes = picture.Bytes();
    return {bytes.begin(), bytes.end()};
}

bool DialogOpenNamed(const GameSession& session, const char* name) {
    return session.openScreen.kind == OpenScreenKind::Dialog &&
           std::strcmp(session.openScreen.dialog, name) == 0;
}

// Ends the game after a few frames of the table; the logo before them is closed with a key.
class FewFrames : public FrameObserver {
  public:
    bool FrameShown(GameSession& session) override {
        if (DialogOpenNamed(session, "logo")) {
            if (!keyGiven) HeadlessKeyTap(kScanEnter);
            keyGiven = true;
            return true;
        }
        return ++frames < 3;
    }
    void TimePasses() override { TickManualAdvance(1); }
    int frames = 0;
    bool keyGiven = false;
};

TEST(GameMainTest, EndsWithSuccessOrReportsThatNoCardSetWasFound) {
    FewFrames played;
    const PlayFolder folder;
    EXPECT_EQ(GameRun(played, folder.Path().c_str()), 0);
    EXPECT_EQ(played.frames, 3);
    FewFrames nothing;
    const PlayFolder withoutCards(false);
    EXPECT_NE(GameRun(nothing, withoutCards.Path().c_str()), 0);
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
        // The logo before the game and the victory box after it are answered as a player would.
        if (DialogOpenNamed(session, "logo") || DialogOpenNamed(session, "victory")) {
            if (!keyGiven) HeadlessKeyTap(kScanEnter);
            keyGiven = true;
            return true;
        }
        keyGiven = false;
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
    bool keyGiven = false;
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
    const PlayFolder folder;
    EXPECT_EQ(GameRun(watcher, folder.Path().c_str()), 0);
    EXPECT_GT(watcher.waits, 4u) << "the finish did not run";
    EXPECT_TRUE(watcher.monotonic);
    EXPECT_TRUE(watcher.historyKept);
    EXPECT_EQ(watcher.lastOnTargets, 52u);  // the last step still saw the whole game finished
    EXPECT_EQ(watcher.seenAfter, 0u);       // then the victory dealt a new game
    EXPECT_EQ(watcher.dealtAfter, 24u);
}

// The logo stands before the first table frame over the empty cloth, with the pointer put in the
// middle of the screen, and goes by itself after 3072 ms of the tick counter.
class LogoWatcher : public FrameObserver {
  public:
    bool FrameShown(GameSession& session) override {
        if (DialogOpenNamed(session, "logo")) {
            if (!firstLogo) firstLogo = TickCountRead();
            lastLogo = TickCountRead();
            logoClockHeld = logoClockHeld && session.game.state.ClockHeld();
            TickManualAdvance(10);
            return true;
        }
        if (!firstTable) firstTable = TickCountRead();
        return false;
    }
    void TimePasses() override { TickManualAdvance(1); }

    std::optional<uint32_t> firstLogo, lastLogo, firstTable;
    bool logoClockHeld = true;
};

TEST(GameMainTest, TheLogoClosesByItselfAfterAboutThreeSeconds) {
    LogoWatcher watcher;
    const PlayFolder folder;
    EXPECT_EQ(GameRun(watcher, folder.Path().c_str()), 0);
    ASSERT_TRUE(watcher.firstLogo && watcher.lastLogo && watcher.firstTable);
    EXPECT_LT(*watcher.lastLogo - *watcher.firstLogo, 3072u);
    EXPECT_GE(*watcher.firstTable - *watcher.firstLogo, 3072u);
    EXPECT_LE(*watcher.firstTable - *watcher.firstLogo, 3072u + 20u);
    EXPECT_TRUE(watcher.logoClockHeld);
    const HeadlessWarp warp = HeadlessLastWarp();
    EXPECT_GE(warp.count, 1u);  // counted from the start of this run
    EXPECT_EQ(warp.x, 512);
    EXPECT_EQ(warp.y, 384);
}

// Opens each box from the running game in both languages, the way its command or the rules open
// it, and answers it with a key or a press of the left button. While a box is open the driver sees
// its name, the clock stands still, the table's list is out of the window and the window shows
// something else than the table; the two languages look different. Afterwards the table
// is back with its list and the clock runs again.
class BoxVisitor : public FrameObserver {
  public:
    struct Visit {
        const char* name;
        std::function<void(GameSession&)> open;
        Language language;
        bool click;  // answered by a press of the left button instead of a key
    };

    explicit BoxVisitor(std::vector<Visit> visits) : visits_(std::move(visits)) {}

    bool FrameShown(GameSession& session) override {
        TickManualAdvance(10);
        if (session.openScreen.kind == OpenScreenKind::Dialog) {
            if (DialogOpenNamed(session, "logo")) return LogoAnswer();
            if (answered_) return true;
            answered_ = true;
            Seen& seen = seen_.back();
            seen.name = session.openScreen.dialog;
            seen.clockHeld = session.game.state.ClockHeld();
            seen.tableListOut = session.window->drawList.data() != session.drawing->List().data();
            seen.screen = ListPicture(session);
            seen.font = session.dialogs.fonts.plain.get();
            if (visits_[seen_.size() - 1].click) {
                HeadlessPointerSet(500, 400, 1);
                pressed_ = true;
            } else {
                HeadlessKeyTap(0x1E);  // "a"
            }
            return true;
        }
        logoKeyGiven_ = false;
        if (pressed_) {  // the press that closed the box ends here
            HeadlessPointerSet(500, 400, 0);
            pressed_ = false;
            return true;
        }
        if (!seen_.empty()) {
            Seen& seen = seen_.back();
            seen.closedToTable = session.openScreen.kind == OpenScreenKind::Table &&
                                 session.window->drawList.data() == session.drawing->List().data();
            seen.clockRunsAgain = !session.game.state.ClockHeld();
        }
        if (tableShot_.empty()) tableShot_ = ListPicture(session);
        if (seen_.size() == visits_.size()) return false;
        const Visit& visit = visits_[seen_.size()];
        seen_.push_back({});
        answered_ = false;
        session.settings.TextLanguageSet(visit.language);
        session.game.state.clockState.store(0);  // the clock runs, as in a game under way
        visit.open(session);
        return !session.quit;
    }
    void TimePasses() override { TickManualAdvance(1); }

    struct Seen {
        std::string name;
        bool clockHeld = false;
        bool tableListOut = false;
        std::vector<uint8_t> screen;
        bool closedToTable = false;
        bool clockRunsAgain = false;
        const Font* font = nullptr;
    };
    const std::vector<Seen>& Results() const { return seen_; }
    const std::vector<uint8_t>& TableShot() const { return tableShot_; }

  private:
    bool LogoAnswer() {
        if (!logoKeyGiven_) HeadlessKeyTap(kScanEnter);
        logoKeyGiven_ = true;
        return true;
    }

    std::vector<Visit> visits_;
    std::vector<Seen> seen_;
    std::vector<uint8_t> tableShot_;
    bool answered_ = false;
    bool pressed_ = false;
    bool logoKeyGiven_ = false;
};

TEST(GameMainTest, EveryBoxShowsAndClosesInBothLanguages) {
    struct Box {
        const char* name;
        std::function<void(GameSession&)> open;
    };
    const std::vector<Box> boxes = {
        {"about", [](GameSession& s) { AboutShow(s); }},
        {"help", [](GameSession& s) { HelpShow(s); }},
        {"highscores", [](GameSession& s) { HighscoresShow(s); }},
        // As the rules reach them: a row that cannot be dealt, a game won (with no points, so
        // without a name to enter).
        {"deal-warning", [](GameSession& s) { s.presentation.DealWarningShow(); }},
        {"victory", [](GameSession& s) { s.presentation.VictoryShow(); }},
        // A box whose picture is missing still waits for its answer and closes.
        {"missing",
         [](GameSession& s) {
             std::unique_ptr<OpenDialog> box = DialogOpen(s, "Missing.bmp", "missing");
             ASSERT_NE(box, nullptr);
             EXPECT_FALSE(box->shown);
             DialogWait(*box);
             DialogClose(std::move(box));
         }},
    };
    std::vector<BoxVisitor::Visit> visits;
    for (const Box& box : boxes) {
        visits.push_back({box.name, box.open, Language::German, false});
        visits.push_back({box.name, box.open, Language::English, true});
    }
    BoxVisitor visitor(visits);
    const PlayFolder folder;
    EXPECT_EQ(GameRun(visitor, folder.Path().c_str()), 0);
    const std::vector<BoxVisitor::Seen>& seen = visitor.Results();
    ASSERT_EQ(seen.size(), visits.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(std::string(visits[i].name) +
                     (visits[i].click ? " (English, press)" : " (German, key)"));
        EXPECT_EQ(seen[i].name, visits[i].name);
        EXPECT_TRUE(seen[i].clockHeld);
        EXPECT_TRUE(seen[i].tableListOut);
        EXPECT_TRUE(seen[i].closedToTable);
        EXPECT_TRUE(seen[i].clockRunsAgain);
        EXPECT_NE(seen[i].screen, visitor.TableShot());
        // The fonts are made at the first box and kept.
        EXPECT_NE(seen[i].font, nullptr);
        EXPECT_EQ(seen[i].font, seen[0].font);
        if (i % 2 == 1 && std::string(visits[i].name) != "missing") {
            EXPECT_NE(seen[i].screen, seen[i - 1].screen) << "the languages look the same";
        }
    }
}

// Two pauses from the space bar: keys other than Space and Escape do not end a pause, Space does,
// and the second pause shows the same hourglass picture as the first, loaded once.
class PauseWatcher : public FrameObserver {
  public:
    bool FrameShown(GameSession& session) override {
        TickManualAdvance(10);
        if (DialogOpenNamed(session, "logo")) {
            if (frame_++ == 0) HeadlessKeyTap(kScanEnter);
            return true;
        }
        const bool paused = session.openScreen.kind == OpenScreenKind::Pause;
        ++frame_;
        switch (step_) {
            case 0:  // on the table: pause
                if (paused) return false;
                HeadlessKeyTap(kScanSpace);
                step_ = 1;
                return true;
            case 1:  // wait for the pause, then a key that must not end it
                if (!paused) return true;
                hourglasses.push_back(session.dialogs.hourglass.Object());
                HeadlessKeyTap(0x1E);  // "a"
                step_ = 2;
                until_ = frame_ + 6;
                return true;
            case 2:
                if (frame_ < until_) {
                    stayedPaused = stayedPaused && paused;
                    return true;
                }
                HeadlessKeyTap(kScanSpace);
                step_ = 3;
                return true;
            case 3:
                if (paused) return true;
                keptAfterPause = keptAfterPause && static_cast<bool>(session.dialogs.hourglass);
                ++pausesEnded;
                step_ = pausesEnded < 2 ? 0 : 4;
                return true;
            default:
                return false;
        }
    }
    void TimePasses() override { TickManualAdvance(1); }

    std::vector<const uint8_t*> hourglasses;
    bool stayedPaused = true;
    bool keptAfterPause = true;
    int pausesEnded = 0;

  private:
    int step_ = 0;
    int frame_ = 0;
    int until_ = 0;
};

TEST(GameMainTest, OtherKeysDoNotEndThePauseAndTheHourglassIsLoadedOnce) {
    PauseWatcher watcher;
    const PlayFolder folder;
    EXPECT_EQ(GameRun(watcher, folder.Path().c_str()), 0);
    EXPECT_EQ(watcher.pausesEnded, 2);
    EXPECT_TRUE(watcher.stayedPaused);
    EXPECT_TRUE(watcher.keptAfterPause);
    ASSERT_EQ(watcher.hourglasses.size(), 2u);
    EXPECT_NE(watcher.hourglasses[0], nullptr);
    EXPECT_EQ(watcher.hourglasses[0], watcher.hourglasses[1]);
}

}  // namespace
}  // namespace dh
