/*
 * Turns single key presses into focus moves or commands on the session's game. KeyboardPlayKey
 * first tries the table keys (arrows, Home, End, Page Up, Page Down, Enter, T), which act directly
 * on the game's focus. Otherwise it maps the key to a command or to F10, puts carried cards back
 * and hands the command to CommandRun. KeyboardPointerWatch runs once a pass and hides the focus
 * when the pointer has left the position it stored last time.
 */
#include "game/ui/keyboard_play.h"

#include <optional>

#include "game/finish.h"
#include "game/table_focus.h"
#include "game/ui/command_numbers.h"
#include "game/ui/commands.h"
#include "game/ui/game_session.h"
#include "game/ui/screens/menu_poll.h"
#include "platform/mouse.h"

namespace dh {

namespace {

// Only the eight walking keys give a step; for any other scan code KeyboardPlayKey goes on to
// Enter, T and the commands.
std::optional<FocusStep> FocusStepOf(uint8_t scanCode) {
    switch (scanCode) {
        case kScanLeft:
            return FocusStep::Left;
        case kScanRight:
            return FocusStep::Right;
        case kScanUp:
            return FocusStep::Up;
        case kScanDown:
            return FocusStep::Down;
        case kScanHome:
            return FocusStep::RowFirst;
        case kScanEnd:
            return FocusStep::RowLast;
        case kScanPageUp:
            return FocusStep::PileFirst;
        case kScanPageDown:
            return FocusStep::PileLast;
        default:
            return std::nullopt;
    }
}

// The command a key stands for, kCommandNone for none. Letters come as the layout types them, so
// Ctrl+Shift+Z arrives as a capital.
uint32_t CommandOf(KeyPress key, uint8_t modifiers) {
    // A key without a character can only be a function key here, and only F1 and F2 carry a
    // command.
    if (key.character == 0) {
        if (key.scanCode == kScanF1) return kCommandHelp;
        if (key.scanCode == kScanF2) return kCommandNewGame;
        return kCommandNone;
    }
    if ((modifiers & kModifierCtrl) != 0) {
        if (key.character == 'z') return kCommandUndo;
        // Lowercase z with Ctrl is undo, while capital Z (Shift held) is redo, like either case of
        // y.
        if (key.character == 'y' || key.character == 'Y' || key.character == 'Z')
            return kCommandRedo;
        return kCommandNone;
    }
    if (key.character == 'a' || key.character == 'A') return kCommandAutomaticEnd;
    if (key.character == 'h' || key.character == 'H') return kCommandHint;
    return kCommandNone;
}

}  // namespace

void KeyboardPointerWatch(GameSession& session, KeyboardPointer& pointer) {
    const MouseState& mouse = MouseStateGet();
    // On the first look `known` is false, so the stored position is only taken and the focus is
    // not hidden at start.
    if (pointer.known && (mouse.x != pointer.x || mouse.y != pointer.y)) FocusHide(session.game);
    pointer = KeyboardPointer{mouse.x, mouse.y, true};
}

bool KeyboardPlayKey(GameSession& session, KeyPress key) {
    Game& game = session.game;
    if (key.character == 0) {
        if (const std::optional<FocusStep> step = FocusStepOf(key.scanCode)) {
            FocusMove(game, *step);
            return true;
        }
        if (key.scanCode == kScanEnter) {
            FocusEnter(game);
            return true;
        }
    }
    // T is tested before the modifiers are read, so it acts with Ctrl held too.
    if (key.character == 't' || key.character == 'T') {
        FocusToTarget(game);
        return true;
    }
    const bool menu = key.character == 0 && key.scanCode == kScanF10;
    const uint32_t command = CommandOf(key, KeyModifiersRead());
    if (!menu && command == kCommandNone) return false;
    // Both the menu and the commands run with nothing lifted.
    FocusPutBack(game);
    if (menu) {
        const MouseState& mouse = MouseStateGet();
        session.menu.OpenByKey(mouse.x, mouse.y);
        // The menu opens where the pointer stands, and whatever MenuRunIfOpened returns goes to
        // CommandRun.
        CommandRun(session, MenuRunIfOpened(session));
        return true;
    }
    CommandRun(session, command);
    return true;
}

}  // namespace dh
