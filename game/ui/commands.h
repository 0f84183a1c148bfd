// The command table: what each command number (command_numbers.h) does to the running session.
//
// A command runs whether or not it can do anything at that moment: undo without history, the
// automatic end while cards lie face down and the like check their own conditions and do nothing.
// The menu and the game buttons only name a command; the main loop runs it here, above the
// screens, so a command may open a box (about, help, highscores, the pause) without a screen
// calling back up into the loop that opened it.
//
// Options take effect and are saved at once; the menu makes the option entries' texts from the
// options whenever it opens, so they offer the opposite switch. A save that fails keeps the old
// file whole, and the game goes on with the option as chosen (the next save tries again). A change
// of language shows the status line in the new language with the next frame; menus and message
// boxes take it at their next opening.
#pragma once

#include <cstdint>

#include "game/ui/command_numbers.h"

namespace dh {

struct GameSession;

// Runs command `number`.
void CommandRun(GameSession& session, uint32_t number);

// The game button `button` (1..8, as the table window reports the hovered zone; 0 and others do
// nothing): undo, redo, automatic end, new game (only while no automatic end is possible), pause
// (its ending key used up), quit, next and previous card set.
void ButtonCommandRun(GameSession& session, uint32_t button);

}  // namespace dh
