#include "game/ui/screens/menu_poll.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "game/time_score.h"
#include "game/ui/command_numbers.h"
#include "game/ui/game_session.h"
#include "game/ui/menus/menu_drawing.h"
#include "game/ui/menus/menu_tree.h"
#include "game/ui/session.h"
#include "game/ui/settings/settings.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"
#include "gfx/window_theme.h"
#include "platform/keyboard.h"

namespace dh {

namespace {

// Ends the table's list before its last record, the game's pointer picture: while the menu runs
// the table is not rebuilt, and a pointer picture standing still would lie about where the
// pointer is. The next frame of the main loop builds the whole list again.
void TablePointerHide(WindowObject& window) {
    const std::span<uint8_t> list = window.drawList;
    size_t last = list.size();
    size_t at = 0;
    DrawRecordsWalk(list, [&](uint8_t* record, uint16_t code) {
        if (code == kDrawImage) last = static_cast<size_t>(record - list.data());
        at = static_cast<size_t>(record - list.data());
    });
    if (last < list.size() && last == at) list[last + kRecLength] = 0;
}

// The key of the keyboard-driven menu, if it is one the menu answers. F10 closes the menu as it
// opened it.
std::optional<MenuKey> MenuKeyOf(KeyPress key) {
    switch (key.scanCode) {
        case kScanLeft:
            return MenuKey::Left;
        case kScanRight:
            return MenuKey::Right;
        case kScanUp:
            return MenuKey::Up;
        case kScanDown:
            return MenuKey::Down;
        case kScanEnter:
            return MenuKey::Enter;
        case kScanEscape:
            return MenuKey::Escape;
        default:
            return std::nullopt;
    }
}

struct MenuWindow {
    MenuDrawing drawing;
    std::unique_ptr<WindowObject> window;
};

// The window of the lists: the whole screen, drawing only its records, deaf to the pointer.
std::unique_ptr<MenuWindow> MenuWindowShow() {
    auto held = std::make_unique<MenuWindow>();
    held->window = WindowCreate(ScreenWidth(), ScreenHeight(), static_cast<uint8_t>(ScreenDepth()));
    if (!held->window) return nullptr;
    held->window->x = 0;
    held->window->y = 0;
    held->window->contentFlags = kWindowNoBackground;
    held->window->events = kWindowEventNoInput;
    held->window->drawList = held->drawing.List();
    if (!ScreenObjectAppend(held->window.get())) return nullptr;
    return held;
}

// The menu from its opening to its closing: the table's pointer hidden, the clock held and the
// menu made the open screen, the bar in the title bar and the lists in their window, frame after
// frame until the mark is cleared (or the game ends meanwhile); then the lists go and the clock
// and the open screen are given back.
void MenuRun(GameSession& session) {
    MenuTracking& menu = session.menu;
    WindowObject& table = *session.window;
    TablePointerHide(table);
    const ClockHold held(session.game);
    const OpenScreenScope open(session.openScreen, OpenScreenKind::Menu);
    const Language language = session.settings.TextLanguage();
    const MenuTree& tree = MenuTreeOf(language);
    // The option entries offer the switch the other way; they cannot change while the menu is
    // open, since its commands run after it closed.
    const SettingsBlock& settings = session.settings;
    const MenuOptionTexts options =
        MenuOptionTextsMake(settings.Zoom(), settings.AutoTurn(), settings.RoundedBorders(),
                            SessionWinnableDealsOn(session));
    menu.Begin(tree, MenuTextState{language, &options, &session.game.historyTexts});
    MenuBarText(tree, session.title);
    table.state |= kWindowTitleChanged;
    const std::unique_ptr<MenuWindow> lists = MenuWindowShow();
    while (menu.OpenRequested()) {
        // One key a frame while the keys drive the menu; a menu the pointer opened leaves the
        // keys to the table, as it always did.
        if (menu.KeyDriven()) {
            if (const std::optional<KeyPress> key = KeyRead()) {
                if (key->scanCode == kScanF10) {
                    menu.Close();
                } else if (const std::optional<MenuKey> step = MenuKeyOf(*key)) {
                    menu.MenuKeyApply(*step);
                }
            }
            if (!menu.OpenRequested()) break;
        }
        // The theme's picture only where it need not be quantised to a palette.
        if (lists) lists->drawing.Build(menu, ScreenDepth() != 8 ? WindowThemeMenu() : ImageView());
        ScreenUpdate();
        if (!SessionFrameEnd(session)) menu.Close();
    }
    if (lists) ScreenObjectRemove(lists->window.get());
    // The table heard nothing of the pointer meanwhile; a press it saw before is stale.
    SessionButtonChangeForget(session);
}

}  // namespace

uint32_t MenuRunIfOpened(GameSession& session) {
    if (!session.menu.OpenRequested() || !session.window) return kCommandNone;
    MenuRun(session);
    SessionStatusLineShow(session);
    const uint32_t command = session.menu.ChosenTake();
    return session.quit ? uint32_t{kCommandNone} : command;
}

}  // namespace dh
