#include "game/ui/game_main.h"

#include <algorithm>
#include <array>

#include "game/move_rules.h"
#include "game/random.h"
#include "game/screen_size.h"
#include "game/table_focus.h"
#include "game/time_score.h"
#include "game/ui/command_numbers.h"
#include "game/ui/commands.h"
#include "game/ui/game_session.h"
#include "game/ui/keyboard_play.h"
#include "game/ui/screens/first_start.h"
#include "game/ui/screens/hint_show.h"
#include "game/ui/screens/menu_poll.h"
#include "game/ui/screens/message_boxes.h"
#include "game/ui/screens/pause_screen.h"
#include "game/ui/session.h"
#include "game/ui/settings/saved_game.h"
#include "game/ui/table/animation.h"
#include "game/ui/table_presentation.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "platform/keyboard.h"
#include "platform/ticks.h"

namespace dh {

namespace {

// The deepest mode first; the shallower ones keep the game running on displays that lack it.
constexpr std::array<uint8_t, 4> kDepthOrder = {24, 32, 16, 15};
constexpr uint32_t kTimeTickPeriod = 1024;
constexpr KeyPress kSpace{0, ' '};
constexpr KeyPress kEscape{kScanEscape, 0};

// The session and the presentation that answers the rules for it, each referring to the other:
// the presentation is made first and only keeps the session's address until the rules call it.
struct Run {
    explicit Run(FrameObserver* observer)
        : presentation(&session), session(presentation, observer) {}
    TablePresentation presentation;
    GameSession session;
};

bool DisplayModeChoose() {
    return std::any_of(kDepthOrder.begin(), kDepthOrder.end(), [](uint8_t depth) {
        return VideoModeSet(kScreenWidth, kScreenHeight, depth);
    });
}

void TimeTickHandler(uintptr_t context) {
    TimeTick(*reinterpret_cast<Game*>(context));
}

// One change of the pointer's buttons, as the table window recorded it.
void ButtonChangeHandle(GameSession& session) {
    WindowObject& window = *session.window;
    Game& game = session.game;
    const int32_t x = window.pointerX, y = window.pointerY;
    if (game.table.Lifted().Empty() && window.buttons == 1 && window.hoveredZone != 0) {
        ButtonCommandRun(session, window.hoveredZone);
        if (session.quit) return;
    }
    if (!game.table.Lifted().Empty()) DropLifted(game, x, y);
    // The buttons as they are now, not as they were before the command: a new game (from the
    // button, or after a victory reached through the Finish button) forgot the press that dealt
    // it, which must not start the new game's clock. The place stays the press's own, so a click
    // that ended a box on the way lifts nothing.
    PressOnTable(game, x, y, window.buttons);
}

// Whether the game is kept over the end of a run (an option of our own, on unless switched off).
bool SessionResumeOn(const GameSession& session) {
    return session.options.GetBool(kResumeOption, true);
}

// The start-up up to the first frame: the pointer picture and the display mode, the clocks, the
// table picture and the options, the button pictures and the fonts, the table window and its
// draw list, the first start or the logo, the card sets and the first deal. False when the game
// cannot be played; GameMain removes the tick handlers either way.
bool SessionStart(GameSession& session, const GameMainOptions& options) {
    session.pointer = ImageLoad("System\\Mouse.TGA", 0);
    if (!DisplayModeChoose()) return false;
    TickHandlerAdd(TimeTickHandler, kTickOwnerProgram, kTimeTickPeriod,
                   reinterpret_cast<uintptr_t>(&session.game));
    TickCounterAdd(AnimationCounterTick, kTickOwnerProgram, kAnimationTickPeriod,
                   reinterpret_cast<uintptr_t>(&session.animationCounter));
    Game& game = session.game;
    session.background = ScreenPicture(ImageLoad(LookOf(game.variation).background, 0));
    if (!session.background) return false;
    game.seed = options.seed ? *options.seed : SeedFromClock();
    // A missing or short file leaves the defaults (or the installer's options) in place.
    SettingsLoad(session.settings);
    // A missing or damaged options file gives every option of our own its default.
    OptionsLoad(session.options);
    // So do missing or damaged statistics: the figures start again, nothing else is touched.
    session.statistics = StatisticsLoad();
    game.state.autoTurn = session.settings.AutoTurn();
    session.buttons = ButtonsLoad();
    // The boxes' fonts now: the table's hints are written in the plain one from the first frame.
    DialogFontsMake(session.dialogs.fonts);
    // The layout's button rectangles follow the size of the button pictures.
    LayoutApplyLook(game.layout, game.variation, game.presentation->ButtonWidth(),
                    game.presentation->ButtonHeight());

    session.window = WindowCreate(kScreenWidth, kScreenHeight - kWindowTitleHeight,
                                  static_cast<uint8_t>(ScreenDepth()));
    if (!session.window) return false;
    WindowObject& w = *session.window;
    w.x = 0;
    w.y = kWindowTitleHeight;
    w.windowFlags = kWindowTitleBar;
    w.contentFlags = kWindowNoBackground;  // the table picture covers the client area
    w.title = session.title.data();
    w.hotZones = session.buttonZones.data();

    session.drawing = TableDrawing::Create();
    if (!session.drawing) return false;
    w.drawList = session.drawing->List();

    // The window goes on the screen with the first-start dialog or the logo, which stand on the
    // empty cloth until the table has its first frame.
    ScreenMainWindowSet(session.window.get());
    // A copy without its settings file installs itself and ends; that is a normal end, unless
    // the player asked for an installation and nothing could be installed.
    if (const FirstStartOutcome start = FirstStart(session); start != FirstStartOutcome::Play) {
        session.quit = true;
        return start != FirstStartOutcome::NotInstalled;
    }
    LogoShow(session);
    if (session.quit) return true;  // the game was ended while the logo stood

    if (!CardSetsDiscover(session.cardSets)) return false;
    SessionCardSetNext(session);
    NewGame(game);
    // A deal asked for by number comes first; otherwise the game kept at the last end goes on.
    if (!options.seed && SessionResumeOn(session)) SessionSavedGameResume(session);
    ScreenPointerTrackerSet(&session.menu);
    SessionStatusLineShow(session);
    SessionFrameDraw(session);
    return true;
}

void SessionEnd(GameSession& session) {
    TickHandlerRemoveAll(kTickOwnerProgram);
    ScreenPointerTrackerSet(nullptr);
    if (!session.window) return;
    // The screen must not keep pointing at a window that is about to go.
    ScreenMainWindowSet(nullptr);
    ScreenObjectRemove(session.window.get());
}

// A key read at the end of the pass: Space pauses (and the key that ended the pause is judged in
// its place), Escape puts cards the keys carry back and otherwise ends the game; the other keys
// play (keyboard_play.h).
void KeyHandle(GameSession& session, std::optional<KeyPress> key) {
    if (key && *key == kSpace) key = PauseShow(session);
    if (!key) return;
    if (*key == kEscape) {
        if (!FocusPutBack(session.game)) session.quit = true;
        return;
    }
    KeyboardPlayKey(session, *key);
}

}  // namespace

bool GameMain(const GameMainOptions& options, FrameObserver* observer) {
    Run run(observer);
    GameSession& session = run.session;
    // The limit counts the frames of every screen from the first start and the logo on.
    session.framesLeft = options.frameLimit;
    const bool started = SessionStart(session, options);
    if (started) {
        WindowObject& window = *session.window;
        KeyboardPointer pointer;
        while (!session.quit) {
            KeyboardPointerWatch(session, pointer);
            if (SessionButtonChangeTake(session)) {
                // The pointer's buttons take over from the keys.
                FocusHide(session.game);
                ButtonChangeHandle(session);
                if (session.quit) break;
            } else if (!session.game.focus.carrying) {
                TrackHover(session.game, window.pointerX, window.pointerY);
            }
            // The hint's search starts on every new position while the player thinks.
            SessionHintFollow(session);
            HintAskedFollow(session);
            SessionFrameDraw(session);
            if (!SessionFrameEnd(session)) break;
            CommandRun(session, MenuRunIfOpened(session));
            if (session.quit) break;
            KeyHandle(session, KeyRead());
        }
    }
    // A game in which a move was made is kept for the next start; without that (the option off,
    // or a save that failed) quitting ends it unfinished.
    if (session.game.moveMade && !(SessionResumeOn(session) && SessionSavedGameKeep(session)))
        SessionGameLost(session);
    SessionWindowRemember(session);
    SessionEnd(session);
    return started;
}

}  // namespace dh
