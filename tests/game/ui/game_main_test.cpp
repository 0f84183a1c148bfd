// The game's main routine as the program runs it, on the headless backend with the manual clock:
// it ends with success after a game, with failure when there is no card set to play with, and the
// automatic finish cannot be disturbed by the input that arrives while it runs. The message boxes
// are opened from inside the running game as the menu commands and the rules open them, with their
// texts where their records put them; a frame limit ends the run in every screen that waits, and
// every command number does what the command table says.
//
// Every game runs in a scratch folder that links to the staged card sets: a won game writes the
// settings file where it runs.
#include "game/ui/game_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/table_text.h"
#include "game/time_score.h"
#include "game/ui/commands.h"
#include "game/ui/dialogs/dialog_picture.h"
#include "game/ui/dialogs/dialog_text.h"
#include "game/ui/dialogs/highscore_list.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/session.h"
#include "game/ui/texts/dialog_texts.h"
#include "game/undo_redo.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/graphics_start.h"
#include "gfx/image.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/startup.h"
#include "platform/ticks.h"
#include "tests/platform/home_fixture.h"

namespace dh {
namespace {

// Runs GameMain through the platform's start-up with the observer, from `folder`, and returns
// the exit status; `frameLimit` as "--frames N" gives it.
int GameRun(FrameObserver& observer, const char* folder,
            std::optional<uint32_t> frameLimit = std::nullopt) {
    char* previous = getcwd(nullptr, 0);
    EXPECT_EQ(chdir(folder), 0) << folder;
    PlatformOptions platform;
    platform.backend = BackendKind::Headless;
    ::testing::internal::CaptureStdout();  // the log lines
    const int status = PlatformRun(platform, GraphicsStartHooksMake(), [&] {
        // Over the table: the pointer in the title bar at (0, 0) would open the menu.
        HeadlessPointerSet(512, 384, 0);
        return GameMain(GameMainOptions{.seed = 3, .frameLimit = frameLimit}, &observer);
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

// Closes the logo with one key, as a player would, however many frames it stays up.
class LogoCloser {
  public:
    // True while the logo is the open box (the frame belongs to it).
    bool Close(GameSession& session) {
        if (!DialogOpenNamed(session, "logo")) return false;
        if (!keyGiven_) HeadlessKeyTap(kScanEnter);
        keyGiven_ = true;
        return true;
    }

  private:
    bool keyGiven_ = false;
};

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
            if (logo_.Close(session)) return true;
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
        logo_ = LogoCloser{};  // a logo opened later is closed again
        if (pressed_) {        // the press that closed the box ends here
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
    std::vector<Visit> visits_;
    std::vector<Seen> seen_;
    std::vector<uint8_t> tableShot_;
    bool answered_ = false;
    bool pressed_ = false;
    LogoCloser logo_;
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
        {"deal-warning", [](GameSession& s) { s.game.presentation->DealWarningShow(); }},
        {"victory", [](GameSession& s) { s.game.presentation->VictoryShow(); }},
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

// A run limited to a number of frames ("--frames N") ends on time wherever it stands: in the logo,
// in the first-start dialog, in a box, the pause or the menu that waits for an answer that never
// comes. The watcher answers nothing there and lets no time pass, so the logo does not go by
// itself either; it gives up after many frames, which a run that ends by its limit never reaches.
class UnansweredScreen : public FrameObserver {
  public:
    explicit UnansweredScreen(std::function<void(GameSession&)> open) : open_(std::move(open)) {}

    bool FrameShown(GameSession& session) override {
        ++frames;
        last = DescribedScreen(session);
        if (frames >= kGiveUp) return false;
        if (!open_ || session.openScreen.kind != OpenScreenKind::Table) {
            // The logo before the table is answered when the screen to wait in comes after it.
            if (open_ && DialogOpenNamed(session, "logo") && !logoAnswered_) {
                HeadlessKeyTap(kScanEnter);
                logoAnswered_ = true;
            }
            if (open_ && DialogOpenNamed(session, "logo")) TickManualAdvance(10);
            return true;
        }
        if (!opened_) {
            opened_ = true;
            open_(session);
        }
        return !session.quit;
    }
    void TimePasses() override {}

    static std::string DescribedScreen(const GameSession& session) {
        switch (session.openScreen.kind) {
            case OpenScreenKind::Table:
                return "table";
            case OpenScreenKind::Menu:
                return "menu";
            case OpenScreenKind::Pause:
                return "pause";
            case OpenScreenKind::Dialog:
                return session.openScreen.dialog;
        }
        return "";
    }

    static constexpr int kGiveUp = 400;
    int frames = 0;
    std::string last;

  private:
    std::function<void(GameSession&)> open_;
    bool opened_ = false;
    bool logoAnswered_ = false;
};

TEST(GameMainTest, AFrameLimitEndsTheRunInEveryScreenThatWaits) {
    struct Case {
        const char* screen;
        bool settings;  // without a settings file the first start waits
        std::function<void(GameSession&)> open;
    };
    const std::vector<Case> cases = {
        {"logo", true, nullptr},
        {"first-start", false, nullptr},
        {"about", true, [](GameSession& s) { AboutShow(s); }},
        {"victory", true, [](GameSession& s) { s.game.presentation->VictoryShow(); }},
        {"pause", true, [](GameSession&) { HeadlessKeyTap(kScanSpace); }},
        {"menu", true, [](GameSession&) { HeadlessPointerSet(100, 10, 0); }},
    };
    constexpr uint32_t kLimit = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        UnansweredScreen watcher(c.open);
        char pattern[] = "/tmp/deckhaven-frames-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::filesystem::path folder(pattern);
        const std::filesystem::path staged(DECKHAVEN_ASSET_OUT_DIR);
        if (c.settings)
            std::filesystem::copy_file(staged / "Duzodazev.CFG", folder / "Duzodazev.CFG");
        std::filesystem::create_directory_symlink(staged / "CARDS", folder / "CARDS");
        EXPECT_EQ(GameRun(watcher, folder.c_str(), kLimit), 0);
        std::filesystem::remove_all(folder);
        // The frame that reaches the limit ends the run before the observer hears of it.
        EXPECT_EQ(watcher.frames, static_cast<int>(kLimit) - 1);
        EXPECT_EQ(watcher.last, c.screen);
    }
}

// The first start, confirmed as offered, copies a program of many megabytes that reports its copy
// in 64 KiB steps: the installation shows a frame as each file starts and does not wait a frame
// per step, whether the clock stands still or each frame takes longer than a frame's time (a slow
// window). Copying a step takes no time on this clock, so the frames after the confirmation are
// the files' own.
class InstallConfirmed : public FrameObserver {
  public:
    explicit InstallConfirmed(uint32_t frameMs) : frameMs_(frameMs) {}

    bool FrameShown(GameSession& session) override {
        TickManualAdvance(frameMs_);
        if (!DialogOpenNamed(session, "first-start")) return true;
        if (!confirmed) {
            HeadlessKeyTap(kScanEnter);
            confirmed = true;
            return true;
        }
        ++copyFrames;
        return copyFrames < kGiveUp;
    }
    void TimePasses() override {}

    static constexpr int kGiveUp = 100;
    bool confirmed = false;
    int copyFrames = 0;

  private:
    uint32_t frameMs_;
};

class FirstStartTest : public testing::TemporaryHome {};

TEST_F(FirstStartTest, TheCopyShowsAFrameForEachFileAndNotForEachStep) {
    const std::filesystem::path cards = std::filesystem::path(DECKHAVEN_ASSET_OUT_DIR) / "CARDS";
    size_t cardSets = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(cards))
        ++cardSets;
    const uintmax_t programBytes = std::filesystem::file_size("/proc/self/exe");
    ASSERT_GT(programBytes / 65536, static_cast<uintmax_t>(InstallConfirmed::kGiveUp));
    for (const uint32_t frameMs : {0u, 40u}) {
        SCOPED_TRACE(frameMs);
        const std::filesystem::path dist = root_ / ("dist" + std::to_string(frameMs));
        std::filesystem::create_directories(dist);
        std::filesystem::create_directory_symlink(cards, dist / "CARDS");
        std::filesystem::remove_all(std::filesystem::path(home_) / ".local");
        InstallConfirmed watcher(frameMs);
        GameRun(watcher, dist.c_str());
        ASSERT_TRUE(watcher.confirmed);
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(home_) /
                                             ".local/share/Deckhaven/deckhaven"),
                  programBytes);
        // A frame for the program and each card set at least (the uninstaller and the icon are
        // missing here), and a handful in all where a frame per step would be hundreds.
        EXPECT_GE(watcher.copyFrames, static_cast<int>(1 + cardSets));
        EXPECT_LT(watcher.copyFrames, 16);
    }
}

// The texts of every box stand where the box's records put them: the picture the game shows
// equals the box's plain picture with the texts drawn by this table of records (text, x, y step):
// about 100, help 40, the deal warning 100, victory 20 / 60, and the highscore list's title, its
// places 0 below it, and the name and score columns 204 back up (twelve lines of 17), beside the
// places. A step changed in the game, or a column no longer level with its places, differs here.
class BoxTextWatcher : public FrameObserver {
  public:
    struct Box {
        const char* name;
        const char* picture;
        std::function<void(GameSession&)> open;
        std::function<std::vector<DialogTextRecord>(const GameSession&)> records;
    };

    explicit BoxTextWatcher(std::vector<Box> boxes) : boxes_(std::move(boxes)) {}

    bool FrameShown(GameSession& session) override {
        TickManualAdvance(10);
        if (session.openScreen.kind == OpenScreenKind::Dialog) {
            if (logo_.Close(session)) return true;
            if (!answered_) {
                answered_ = true;
                Look(session);
                HeadlessKeyTap(kScanEnter);
            }
            return true;
        }
        for (current_ = 0; current_ < boxes_.size(); ++current_) {
            answered_ = false;
            boxes_[current_].open(session);
        }
        return false;
    }
    void TimePasses() override { TickManualAdvance(1); }

    // Per box: its name as the game named it, and whether its picture was the expected one.
    std::vector<std::pair<std::string, bool>> seen;

  private:
    void Look(GameSession& session) {
        const Box& box = boxes_[current_];
        // The box's picture: the last image record of the window's list.
        const uint8_t* object = nullptr;
        DrawRecordsWalk(session.window->drawList, [&](uint8_t* record, uint16_t code) {
            if (code == kDrawImage) object = RecGetPtr<const uint8_t>(record, kRecHeaderSize);
        });
        Image expected = DialogPictureLoad(box.picture);
        bool same = object != nullptr && expected;
        if (same) {
            const std::vector<DialogTextRecord> records = box.records(session);
            DialogTextDraw(expected.View(), records, session.dialogs.fonts);
            const ImageView shown(const_cast<uint8_t*>(object));
            const std::span<const uint8_t> want = expected.Bytes();
            same = shown.Width() == expected.Width() && shown.Height() == expected.Height() &&
                   std::equal(want.begin() + expected.View().PixelOffset(), want.end(),
                              shown.Pixels());
        }
        seen.emplace_back(session.openScreen.dialog, same);
    }

    std::vector<Box> boxes_;
    size_t current_ = 0;
    bool answered_ = false;
    LogoCloser logo_;
};

TEST(GameMainTest, BoxTextsStandWhereTheirRecordsPutThem) {
    using Records = std::vector<DialogTextRecord>;
    const auto one = [](DialogText text, int32_t x, int32_t yStep) {
        return [=](const GameSession& s) {
            return Records{{TextPick(text, s.settings.TextLanguage()), true, x, yStep}};
        };
    };
    // The columns are made once per look and must outlive the records that point into them.
    static HighscoreColumn names, scores;
    const std::vector<BoxTextWatcher::Box> boxes = {
        {"about", "Pergament.bmp", [](GameSession& s) { AboutShow(s); },
         one(DialogText::About, 0, 100)},
        // The rules, and the keys in a block of their own under them.
        {"help", "Pergament.bmp", [](GameSession& s) { HelpShow(s); },
         [](const GameSession& s) {
             const Language language = s.settings.TextLanguage();
             return Records{{TextPick(DialogText::Help, language), true, 0, 40},
                            {TextPick(DialogText::HelpKeys, language), true, 0, 4}};
         }},
        {"deal-warning", "Pergament.bmp", [](GameSession& s) { DealWarningShow(s); },
         one(DialogText::DealWarning, 0, 100)},
        // A game won with no points: the congratulation without a name to enter.
        {"victory", "Sieg.bmp", [](GameSession& s) { s.game.presentation->VictoryShow(); },
         one(DialogText::VictoryNoEntry, 20, 60)},
        {"highscores", "Sieg.bmp", [](GameSession& s) { HighscoresShow(s); },
         [](const GameSession& s) {
             const Language language = s.settings.TextLanguage();
             names = HighscoreNamesColumn(s.settings, s.game.variation, language);
             scores = HighscoreScoresColumn(s.settings, s.game.variation, language);
             return Records{
                 {TextPick(DialogText::HighscoreTitle, language), true, 20, 60},
                 {TextPick(DialogText::HighscorePlaces, language), true, -80, 0},
                 {std::span(names.bytes).first(names.length), true, 20, -204},
                 {std::span(scores.bytes).first(scores.length), true, 140, -204},
             };
         }},
    };
    BoxTextWatcher watcher(boxes);
    const PlayFolder folder;
    EXPECT_EQ(GameRun(watcher, folder.Path().c_str()), 0);
    ASSERT_EQ(watcher.seen.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(watcher.seen[i].first, boxes[i].name);
        EXPECT_TRUE(watcher.seen[i].second) << boxes[i].name << ": the texts stand elsewhere";
    }
}

// The piles and the layout as the table text gives them, without the generator's state.
std::string PilesText(const Game& game) {
    std::istringstream lines(TableText(game));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("seed:", 0) != 0) out += line + "\n";
    }
    return out;
}

// Every command number through CommandRun, each with the one effect that is its own: two entries
// of the command table swapped cannot pass. The commands run from the running game, the boxes they
// open are answered with a key, and each case starts from the state its `prepare` leaves.
class CommandRunner : public FrameObserver {
  public:
    struct Before {
        int32_t cardSet = 0;
        SettingsBlock settings;
        Variation variation = Variation::Klondike;
        uint32_t undo = 0, redo = 0, seed = 0;
        std::string table;
    };
    struct Case {
        uint32_t number;
        std::function<void(GameSession&)> prepare;
        // The command's effect, given the state before it and the boxes it opened.
        std::function<bool(const GameSession&, const Before&, const std::vector<std::string>&)>
            done;
    };

    explicit CommandRunner(std::vector<Case> cases) : cases_(std::move(cases)) {}

    bool FrameShown(GameSession& session) override {
        TickManualAdvance(10);
        if (session.openScreen.kind == OpenScreenKind::Dialog) {
            // The logo before the game, and the boxes the commands open: each answered once.
            if (logo_.Close(session)) return true;
            if (boxes_.empty()) {
                boxes_.emplace_back(session.openScreen.dialog);
                HeadlessKeyTap(kScanEnter);
            }
            return true;
        }
        if (ran_) return false;
        ran_ = true;
        for (const Case& c : cases_) {
            if (c.prepare) c.prepare(session);
            const Before before = Snapshot(session);
            boxes_.clear();
            CommandRun(session, c.number);
            outcomes.emplace_back(c.number, c.done(session, before, boxes_));
            if (session.quit) break;
        }
        return false;
    }
    void TimePasses() override { TickManualAdvance(1); }

    static Before Snapshot(const GameSession& session) {
        const Game& game = session.game;
        return Before{session.cardSets.number,
                      session.settings,
                      game.variation,
                      static_cast<uint32_t>(game.undoHistory.Count()),
                      static_cast<uint32_t>(game.redoHistory.Count()),
                      game.seed,
                      PilesText(game)};
    }

    std::vector<std::pair<uint32_t, bool>> outcomes;

  private:
    std::vector<Case> cases_;
    std::vector<std::string> boxes_;
    bool ran_ = false;
    LogoCloser logo_;
};

TEST(GameMainTest, EveryCommandNumberDoesItsOwnThing) {
    using Before = CommandRunner::Before;
    using Boxes = std::vector<std::string>;
    // A move on the table: a card turned from the stock onto the open pile.
    const auto move = [](GameSession& s) {
        PressOnTable(s.game, StockLeft(s.game) + 10, kTopRowY + 10, 1);
        PressOnTable(s.game, StockLeft(s.game) + 10, kTopRowY + 10, 0);
    };
    // Nothing but what the case looks at may have changed.
    const auto still = [](const GameSession& s, const Before& b) {
        return s.game.variation == b.variation && PilesText(s.game) == b.table && !s.quit;
    };
    const auto box = [still](const char* name) {
        return [still, name](const GameSession& s, const Before& b, const Boxes& boxes) {
            return boxes == Boxes{name} && still(s, b) && s.settings == b.settings;
        };
    };
    const auto sets = [](const GameSession& s) {
        return static_cast<int32_t>(CardSetsTotal(s.cardSets));
    };
    // Options 0 zooming, 1 automatic turn, 2 rounded borders: `which` flipped, the others not.
    const auto option = [still](size_t which) {
        return [still, which](const GameSession& s, const Before& b, const Boxes& boxes) {
            const auto flags = [](const SettingsBlock& o) {
                return std::array<bool, 3>{o.Zoom(), o.AutoTurn(), o.RoundedBorders()};
            };
            const std::array<bool, 3> now = flags(s.settings), was = flags(b.settings);
            for (size_t i = 0; i < now.size(); ++i) {
                if ((now[i] != was[i]) != (i == which)) return false;
            }
            return boxes.empty() && still(s, b);
        };
    };
    const auto language = [](Language from, Language to) {
        return std::make_pair([from](GameSession& s) { s.settings.TextLanguageSet(from); },
                              [to](const GameSession& s, const Before&, const Boxes& boxes) {
                                  return s.settings.TextLanguage() == to && boxes.empty();
                              });
    };
    const auto variation = [](Variation v) {
        return [v](const GameSession& s, const Before&, const Boxes& boxes) {
            return s.game.variation == v && boxes.empty() && !s.quit;
        };
    };
    std::vector<CommandRunner::Case> cases = {
        {kCommandCardSetNext, nullptr,
         [still, sets](const GameSession& s, const Before& b, const Boxes& boxes) {
             return s.cardSets.number == (b.cardSet + 1) % sets(s) && boxes.empty() && still(s, b);
         }},
        {kCommandCardSetPrevious, nullptr,
         [still, sets](const GameSession& s, const Before& b, const Boxes& boxes) {
             return s.cardSets.number == (b.cardSet + sets(s) - 1) % sets(s) && boxes.empty() &&
                    still(s, b);
         }},
        {kCommandReserved, move,
         [still](const GameSession& s, const Before& b, const Boxes& boxes) {
             return boxes.empty() && still(s, b) && s.settings == b.settings &&
                    s.cardSets.number == b.cardSet && s.game.undoHistory.Count() == b.undo &&
                    s.game.seed == b.seed;
         }},
        {kCommandNewGame, move,
         [](const GameSession& s, const Before& b, const Boxes& boxes) {
             return b.undo > 0 && s.game.undoHistory.Count() == 0 && PilesText(s.game) != b.table &&
                    s.game.variation == b.variation && boxes.empty();
         }},
        {kCommandUndo, move,
         [](const GameSession& s, const Before& b, const Boxes& boxes) {
             return s.game.undoHistory.Count() + 1 == b.undo && s.game.redoHistory.Count() == 1 &&
                    boxes.empty();
         }},
        {kCommandRedo,
         [move](GameSession& s) {
             move(s);
             Undo(s.game);
         },
         [](const GameSession& s, const Before& b, const Boxes& boxes) {
             return b.redo == 1 && s.game.redoHistory.Count() == 0 &&
                    s.game.undoHistory.Count() == b.undo + 1 && boxes.empty();
         }},
        {kCommandZoomToggle, nullptr, option(0)},
        {kCommandAbout, nullptr, box("about")},
        {kCommandCardSetRandom, nullptr,
         [still](const GameSession& s, const Before& b, const Boxes& boxes) {
             // The draw takes a number from the game's generator; the table stays as it is.
             return s.game.seed != b.seed && boxes.empty() && still(s, b) &&
                    s.game.undoHistory.Count() == b.undo;
         }},
        {kCommandHighscores, nullptr, box("highscores")},
        {kCommandAutoTurnToggle, nullptr, option(1)},
        {kCommandRoundedBordersToggle, nullptr, option(2)},
        {kCommandHelp, nullptr, box("help")},
        {kCommandGerman, language(Language::English, Language::German).first,
         language(Language::English, Language::German).second},
        {kCommandEnglish, language(Language::German, Language::English).first,
         language(Language::German, Language::English).second},
    };
    // 18 to 26: the variations in the order of the command table, each chosen from another one (a
    // variation chosen while it is played changes nothing).
    const std::array<Variation, 9> variations = {
        Variation::Klondike,       Variation::Spider4,        Variation::Spider2,
        Variation::Spider1,        Variation::BlackWidow,     Variation::Spiderette,
        Variation::BabySpiderette, Variation::DoubleKlondike, Variation::WillOTheWisp};
    for (size_t i = 0; i < variations.size(); ++i) {
        const Variation from =
            variations[i] == Variation::Klondike ? Variation::Spider4 : Variation::Klondike;
        cases.push_back({kCommandVariationFirst + static_cast<uint32_t>(i),
                         [from](GameSession& s) { ChooseVariation(s.game, from); },
                         variation(variations[i])});
    }
    // The automatic end on a Klondike table with one card left to place wins the game (the victory
    // box opens); then the quit command, last.
    cases.push_back(
        {kCommandAutomaticEnd,
         [](GameSession& s) {
             Game& game = s.game;
             ChooseVariation(game, Variation::Klondike);
             game.table.Clear();
             for (uint32_t suit = 0; suit < 4; ++suit) {
                 const auto kind = static_cast<Suit>(suit);
                 const uint8_t top = kind == Suit::Hearts ? 12 : 13;
                 for (uint8_t rank = 1; rank <= top; ++rank)
                     game.table.Target(suit).Append(CardCode::FromRankSuit(rank, kind, true));
             }
             game.table.Work(3).Append(CardCode::FromRankSuit(kRankKing, Suit::Hearts, true));
         },
         [](const GameSession&, const Before&, const Boxes& boxes) {
             return boxes == Boxes{"victory"};
         }});
    // 29 and 30: the deal's own cards again, after a new deal and a move on it, with the histories
    // and the score reset; the deal-number box is answered with Enter, which deals the number it
    // offers, the current one.
    const auto dealt = std::make_shared<std::string>();
    const auto dealAndMove = [dealt, move](GameSession& s) {
        NewGame(s.game);
        *dealt = PilesText(s.game);
        move(s);
    };
    const auto sameDealAgain = [dealt](const char* boxName) {
        return [dealt, boxName](const GameSession& s, const Before& b, const Boxes& boxes) {
            const Boxes expected = boxName == nullptr ? Boxes{} : Boxes{boxName};
            return b.undo > 0 && PilesText(s.game) == *dealt && s.game.undoHistory.Count() == 0 &&
                   s.game.redoHistory.Count() == 0 && s.game.state.score.load() == 0 &&
                   boxes == expected;
        };
    };
    cases.push_back({kCommandRestart, dealAndMove, sameDealAgain(nullptr)});
    cases.push_back({kCommandDealChoose, dealAndMove, sameDealAgain("deal-number")});
    cases.push_back({kCommandStatistics, nullptr, box("statistics")});
    // The hint on a table that can never be won (the Two of hearts covers its own Ace, and the
    // Two can go nowhere) says so in its box.
    cases.push_back(
        {kCommandHint,
         [](GameSession& s) {
             Game& game = s.game;
             ChooseVariation(game, Variation::Klondike);
             game.table.Clear();
             game.table.Work(0).Append(CardCode::FromRankSuit(kRankAce, Suit::Hearts, false));
             game.table.Work(0).Append(CardCode::FromRankSuit(2, Suit::Hearts, true));
             game.table.Work(1).Append(CardCode::FromRankSuit(kRankKing, Suit::Spades, true));
             // The player looks at the table while the search decides it.
             SessionHintFollow(s);
             for (int i = 0; i < 500; ++i) {
                 const std::optional<HintAnswer> answer = s.hints->Answer();
                 if (answer && answer->searchEnded) break;
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
         },
         [](const GameSession&, const Before&, const Boxes& boxes) {
             return boxes == Boxes{"hint-lost"};
         }});
    // 28: the option switched on, in the options file of our own, and a new deal under it one
    // that the solver proves winnable.
    cases.push_back({kCommandWinnableDealsToggle, nullptr,
                     [](const GameSession& s, const Before&, const Boxes& boxes) {
                         Options saved;
                         return SessionWinnableDealsOn(s) && boxes.empty() && OptionsLoad(saved) &&
                                saved.GetBool(kWinnableDealsOption, false);
                     }});
    cases.push_back(
        {kCommandQuit, nullptr, [](const GameSession& s, const Before&, const Boxes& boxes) {
             return s.quit && boxes.empty();
         }});
    ASSERT_EQ(cases.size(), kCommandCount);
    CommandRunner runner(cases);
    const PlayFolder folder;
    EXPECT_EQ(GameRun(runner, folder.Path().c_str()), 0);
    ASSERT_EQ(runner.outcomes.size(), cases.size());
    for (const auto& [number, passed] : runner.outcomes)
        EXPECT_TRUE(passed) << "command " << number;
}

}  // namespace
}  // namespace dh
