/*
 * Connects the session's game state to the screen and the saved files. It writes the status line
 * into the window title and builds each frame's input from the window's pointer and the settings.
 * It ends the run on a frame limit or a close request, and restarts the hint search when the table
 * changes. It passes wins, losses and option changes on to statistics, settings and the saved
 * game, and every card-set change goes through CardSetApplied.
 */
#include "game/ui/session.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "game/finish.h"
#include "game/game_snapshot.h"
#include "game/solver/deal_winnable.h"
#include "game/ui/frame_observer.h"
#include "game/ui/game_session.h"
#include "game/ui/settings/saved_game.h"
#include "game/ui/settings/settings.h"
#include "game/ui/settings/window_choice.h"
#include "game/undo_redo.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/window_object.h"
#include "platform/display.h"
#include "platform/startup.h"
#include "platform/ticks.h"

namespace dh {

namespace {

// The title buffer holds a 32-bit length at offset 0 and the characters from offset 4. A longer
// status text is cut to kStatusLineCapacity, and the changed flag makes the screen draw the title
// again.
void TitleWrite(GameSession& session) {
    const StatusText status = session.game.statusLine.Text(session.settings.TextLanguage());
    const uint32_t length = std::min<uint32_t>(status.length, kStatusLineCapacity);
    RecSet32(session.title.data(), 0, length);
    std::copy_n(status.chars.begin(), length, session.title.begin() + 4);
    if (session.window) session.window->state |= kWindowTitleChanged;
}

// The card set changed: its pictures decide the card size and the work-pile gap, and the two set
// buttons show its number.
void CardSetApplied(GameSession& session) {
    for (Image& picture : session.cards.slots)
        picture = ScreenPicture(std::move(picture));
    for (Image& picture : session.cards.fullSize)
        picture = ScreenPicture(std::move(picture));
    const Image& place = session.cards.slots[kCardSlotPlaceholder];
    // The card size is read from the placeholder slot; if that picture is empty, the old size
    // stays.
    if (place) session.game.card = CardSize{place.Width(), place.Height()};
    LayoutSetCardSetGap(session.game.layout, session.cards.gap);
    const std::string label = CardSetLabel(session.cardSets);
    CardSetButtonsCaptionSet(
        session.buttons, std::span(reinterpret_cast<const uint8_t*>(label.data()), label.size()));
    if (session.drawing) session.drawing->CardPicturesChanged();
    ScreenInvalidate();
}

std::array<bool, kButtonCount> ButtonAvailable(GameSession& session) {
    Game& game = session.game;
    const bool autoEnd = AutoEndPossible(game);
    // Undo and redo follow the game's history, the third and fourth slots offer exactly one of the
    // pair chosen by AutoEndPossible, and the last four are always available.
    return {UndoAvailable(game), RedoAvailable(game), autoEnd, !autoEnd, true, true, true, true};
}

TableScene SessionScene(GameSession& session) {
    return TableScene{.cards = &session.cards,
                      .buttons = &session.buttons,
                      .background = session.background.View(),
                      .pointer = session.pointer.View(),
                      .hintFont = session.dialogs.fonts.plain.get()};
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
    // The hint is drawn only while nowMs is before hintShownUntilMs. The unsigned difference is
    // above 0x80000000 exactly then, even across a counter wrap. For example, with until = 1000,
    // now = 900 gives 0xFFFFFF9C and the hint is shown, while now = 1100 gives 100 and it is
    // hidden.
    if (session.hintShown && input.nowMs - session.hintShownUntilMs > 0x80000000u)
        input.hint = session.hintShown;
    return input;
}

}  // namespace

bool SessionFrameEnd(GameSession& session) {
    // The limit first: a limited run ends on time whatever the observer would say.
    const bool framesOver = session.framesLeft && --*session.framesLeft == 0;
    if (framesOver || PlatformCloseRequested() ||
        (session.observer != nullptr && !session.observer->FrameShown(session))) {
        // The quit mark lets callers such as MenuRunIfOpened drop a command that was chosen in the
        // frame that ended the run.
        session.quit = true;
        return false;
    }
    return true;
}

void SessionFrameDraw(GameSession& session, WindowCallbacks callbacks) {
    SessionTitleRefresh(session);
    ButtonZonesBuild(session.game.layout, session.buttonZones);
    DrawFrame(*session.drawing, session.game, session.game.liftZoom, SessionScene(session),
              SessionFrameInput(session), callbacks);
}

void SessionStillDraw(GameSession& session, ImageView still) {
    if (!session.drawing || !session.window) return;
    TableScene scene = SessionScene(session);
    // The still is built without the pointer picture and at the screen's depth, then drawn into
    // the still instead of the window.
    scene.pointer = ImageView();
    TableFrameInput input = SessionFrameInput(session);
    input.depth = ScreenDepth();
    session.drawing->Build(session.game, session.game.liftZoom, scene, input);
    DrawList(session.drawing->List(), still);
}

void SessionHintFollow(GameSession& session) {
    const Game& game = session.game;
    // Nothing restarts while a card is lifted, or when the table equals the last table searched,
    // so an answer stays valid across frames. The HintSearch is created once and reused after
    // that.
    if (!game.table.PileAt(kLifted).Empty() || game.table == session.hintTable) return;
    if (!session.hints) session.hints = std::make_unique<HintSearch>(HintBudget());
    session.hintTable = game.table;
    // Any hint shown or asked for belongs to the previous table and is dropped.
    session.hintShown.reset();
    session.hintAsked = false;
    session.hints->Begin(game.table, game.variation);
}

void SessionTitleRefresh(GameSession& session) {
    // The exchange reads the request and clears it in one step, so each request writes the title
    // once.
    if (session.game.statusLine.redrawRequested.exchange(false)) TitleWrite(session);
}

void SessionStatusLineShow(GameSession& session) {
    // Clearing the request here keeps the next refresh from writing the same text again.
    session.game.statusLine.redrawRequested.store(false);
    TitleWrite(session);
}

bool SessionButtonChangeTake(GameSession& session) {
    if (!session.window || (session.window->events & kWindowEventButtons) == 0) return false;
    // Clearing the flag consumes the change, so each button change is taken at most once.
    session.window->events &= static_cast<uint8_t>(~kWindowEventButtons);
    return true;
}

void SessionButtonChangeForget(GameSession& session) {
    if (session.window) session.window->events &= static_cast<uint8_t>(~kWindowEventButtons);
}

void SessionOptionsSave(GameSession& session) {
    OptionsSave(session.options);
}

void SessionWindowRemember(GameSession& session) {
    const std::optional<WindowOptions> now = MainWindowPlacementChanged();
    if (!now) return;
    // The options are saved only when the placement changed and WindowChoiceWrite returns true.
    if (WindowChoiceWrite(session.options, {now->windowed, now->width, now->height}))
        SessionOptionsSave(session);
}

void SessionSettingsSave(GameSession& session) {
    SettingsSave(session.settings, session.game.seed);
}

void SessionGameWon(GameSession& session) {
    const Game& game = session.game;
    // A win and a loss both update the variation's statistics, save them at once and remove the
    // saved game.
    StatisticsGameWon(session.statistics, game.variation, game.state.seconds.load(),
                      game.state.score.load());
    StatisticsSave(session.statistics);
    SavedGameRemove();
}

void SessionGameLost(GameSession& session) {
    StatisticsGameLost(session.statistics, session.game.variation);
    StatisticsSave(session.statistics);
    SavedGameRemove();
}

void SessionSavedGameResume(GameSession& session) {
    if (!SavedGameExists()) return;
    const std::optional<GameSnapshot> snapshot = SavedGameLoad();
    // A snapshot that cannot be loaded or restored is set aside and logged, and the current game
    // stays.
    if (snapshot && GameSnapshotRestore(session.game, *snapshot)) return;
    SavedGameSetAside();
    LogText(
        "Info   : Das gespeicherte Spiel ist nicht fortzusetzen, es liegt nun unter "
        "Deckhaven.sav.bad\r\n");
}

bool SessionSavedGameKeep(GameSession& session) {
    return SavedGameSave(GameSnapshotTake(session.game));
}

void SessionStatisticsReset(GameSession& session) {
    session.statistics.Of(session.game.variation) = VariationStatistics{};
    StatisticsSave(session.statistics);
}

bool SessionWinnableDealsOn(const GameSession& session) {
    return session.options.GetBool(kWinnableDealsOption, false);
}

void SessionDealNew(GameSession& session) {
    if (SessionWinnableDealsOn(session)) {
        DealWinnable(session.game);
    } else {
        NewGame(session.game);
    }
}

void SessionVariationChoose(GameSession& session, uint8_t variation) {
    // Variation numbers at or above kVariationCount are ignored.
    if (variation >= kVariationCount) return;
    ChooseVariation(session.game, static_cast<Variation>(variation));
    // The variation's first deal is already on the table; the option asks for a proved one.
    if (SessionWinnableDealsOn(session)) DealWinnable(session.game);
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

}  // namespace dh
