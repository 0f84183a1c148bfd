#include "game/ui/game_main.h"

#include <algorithm>
#include <array>

#include "game/finish.h"
#include "game/move_rules.h"
#include "game/random.h"
#include "game/time_score.h"
#include "game/ui/commands.h"
#include "game/ui/dialogs/message_boxes.h"
#include "game/ui/dialogs/pause_screen.h"
#include "game/ui/game_session.h"
#include "game/ui/install/first_start.h"
#include "game/ui/menus/menus.h"
#include "game/ui/session.h"
#include "game/ui/table/animation.h"
#include "game/undo_redo.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"
#include "gfx/screen.h"
#include "platform/keyboard.h"
#include "platform/ticks.h"

namespace dh {

namespace {

constexpr uint16_t kScreenWidth = 1024;
constexpr uint16_t kScreenHeight = 768;
// The deepest mode first; the shallower ones keep the game running on displays that lack it.
constexpr std::array<uint8_t, 4> kDepthOrder = {24, 32, 16, 15};
constexpr uint32_t kTimeTickPeriod = 1024;
constexpr KeyPress kSpace{0, ' '};
constexpr KeyPress kEscape{kScanEscape, 0};

bool DisplayModeChoose() {
    return std::any_of(kDepthOrder.begin(), kDepthOrder.end(), [](uint8_t depth) {
        return VideoModeSet(kScreenWidth, kScreenHeight, depth);
    });
}

void TimeTickHandler(uintptr_t context) {
    TimeTick(*reinterpret_cast<Game*>(context));
}

// The card set changed: its pictures decide the card size and the work-pile gap, and the two set
// buttons show its number.
void CardSetApplied(GameSession& session) {
    for (Image& picture : session.cards.slots)
        picture = ScreenPicture(std::move(picture));
    for (Image& picture : session.cards.fullSize)
        picture = ScreenPicture(std::move(picture));
    const Image& place = session.cards.slots[kCardSlotPlaceholder];
    if (place) session.game.card = CardSize{place.Width(), place.Height()};
    LayoutSetCardSetGap(session.game.layout, session.cards.gap);
    const std::string label = CardSetLabel(session.cardSets);
    ButtonSetLabelSet(session.buttons,
                      std::span(reinterpret_cast<const uint8_t*>(label.data()), label.size()));
    if (session.drawing) session.drawing->CardPicturesChanged();
    ScreenInvalidate();
}

std::array<bool, kButtonCount> ButtonAvailable(GameSession& session) {
    Game& game = session.game;
    const bool autoEnd = AutoEndPossible(game);
    return {UndoAvailable(game), RedoAvailable(game), autoEnd, !autoEnd, true, true, true, true};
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

// Steps 1 to 16 of the start-up that can fail; GameMain removes the tick handlers either way.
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
    game.state.autoTurn = session.settings.AutoTurn();
    OptionTextsUpdate(session);
    session.buttons = ButtonsLoad();
    session.hintFont = HintFontCreate();
    // The layout's button rectangles follow the size of the button pictures.
    LayoutApplyLook(game.layout, game.variation, session.presentation.ButtonWidth(),
                    session.presentation.ButtonHeight());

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
    CardSetNext(session.cardSets, session.cards, session.settings.RoundedBorders());
    CardSetApplied(session);
    NewGame(game);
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
// its place), Escape ends the game.
void KeyHandle(GameSession& session, std::optional<KeyPress> key) {
    if (key && *key == kSpace) key = PauseShow(session);
    if (key && *key == kEscape) session.quit = true;
}

}  // namespace

namespace {

TableScene SessionScene(GameSession& session) {
    return TableScene{.cards = &session.cards,
                      .buttons = &session.buttons,
                      .background = session.background.View(),
                      .pointer = session.pointer.View(),
                      .hintFont = session.hintFont.get()};
}

TableFrameInput SessionFrameInput(GameSession& session) {
    WindowObject& window = *session.window;
    TableFrameInput input;
    input.mouseX = window.pointerX;
    input.mouseY = window.pointerY;
    input.hoveredButton = window.hoveredZone;
    input.available = ButtonAvailable(session);
    input.zoom = session.settings.Zoom();
    input.roundedBorders = session.settings.RoundedBorders() && session.cards.roundedBordersUsable;
    input.language = session.settings.TextLanguage();
    input.nowMs = TickCountRead();
    TickCatchUp();  // the counter's handler only runs when asked, so the thread can sleep
    input.animationCounter = session.animationCounter.load();
    return input;
}

}  // namespace

void SessionFrameDraw(GameSession& session, WindowCallbacks callbacks) {
    SessionTitleRefresh(session);
    ButtonZonesBuild(session.game.layout, session.buttonZones);
    DrawFrame(*session.drawing, session.game, session.game.liftZoom, SessionScene(session),
              SessionFrameInput(session), callbacks);
}

void SessionStillDraw(GameSession& session, ImageView still) {
    if (!session.drawing || !session.window) return;
    TableScene scene = SessionScene(session);
    scene.pointer = ImageView();
    TableFrameInput input = SessionFrameInput(session);
    input.depth = ScreenDepth();
    session.drawing->Build(session.game, session.game.liftZoom, scene, input);
    DrawList(session.drawing->List(), still);
}

void SessionVariationChoose(GameSession& session, uint8_t variation) {
    if (variation >= kVariationCount) return;
    ChooseVariation(session.game, static_cast<Variation>(variation));
}

void SessionCardSetNext(GameSession& session) {
    CardSetNext(session.cardSets, session.cards, session.settings.RoundedBorders());
    CardSetApplied(session);
}

void SessionCardSetPrevious(GameSession& session) {
    CardSetPrevious(session.cardSets, session.cards, session.settings.RoundedBorders());
    CardSetApplied(session);
}

void SessionCardSetRandom(GameSession& session) {
    CardSetRandom(session.cardSets, session.cards, session.settings.RoundedBorders(),
                  session.game.seed);
    CardSetApplied(session);
}

bool GameMain(const GameMainOptions& options, FrameObserver* observer) {
    GameSession session(observer);
    // The limit counts the frames of every screen from the first start and the logo on.
    session.framesLeft = options.frameLimit;
    const bool started = SessionStart(session, options);
    if (started) {
        WindowObject& window = *session.window;
        while (!session.quit) {
            if (SessionButtonChangeTake(session)) {
                ButtonChangeHandle(session);
                if (session.quit) break;
            } else {
                TrackHover(session.game, window.pointerX, window.pointerY);
            }
            SessionFrameDraw(session);
            if (!SessionFrameEnd(session)) break;
            MenuPoll(session);
            if (session.quit) break;
            KeyHandle(session, KeyRead());
        }
    }
    SessionEnd(session);
    return started;
}

}  // namespace dh
