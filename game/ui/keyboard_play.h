// The whole game from the keyboard: the keys the main loop reads, beside Space and Escape.
//
// The table's keys move the focus (game/table_focus.h) and make the moves through it: the arrows
// (the keypad's too, which deliver the same scan codes), Home and End, Page Up and Page Down walk
// the piles and the cards; Enter presses the focused card or drops the carried cards; T sends the
// focused card to a target pile. The commands have keys of their own: Ctrl+Z undo, Ctrl+Y and
// Ctrl+Shift+Z redo, F2 a new game, F1 the rules, A the automatic end (when it is offered), and
// F10 opens the menu for the keys (menus/menu_tracking.h), so that every command can be reached
// without a pointer. A command key puts carried cards back first: the commands expect nothing
// lifted.
//
// The pointer takes over whenever it moves or a button changes: KeyboardPointerWatch hides the
// focus then, and cards the keys carried hang at the pointer. Escape stays the main loop's: it
// puts carried cards back, and only with nothing carried ends the game.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace dh {

struct GameSession;

// Where the pointer stood at the last look, to tell its motion.
struct KeyboardPointer {
    int32_t x = 0, y = 0;
    bool known = false;
};

// Once a pass: hides the focus when the pointer moved since the last look.
void KeyboardPointerWatch(GameSession& session, KeyboardPointer& pointer);
// One key read by the main loop (not Space, not Escape); true when it meant something here.
bool KeyboardPlayKey(GameSession& session, KeyPress key);

}  // namespace dh
