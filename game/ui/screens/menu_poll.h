// The menu screen: a bar of titles that opens in the title bar, pull-downs with flyouts, and the
// command the player chose.
//
// The menu is modal and short-lived. Nothing about it runs while the table is played, except the
// watch of the pointer tracker (menus/menu_tracking.h): the screen update hands it the pointer
// before any window, and when the pointer comes into the title bar with no button held, it sets
// the menu-open mark. The main loop calls MenuRunIfOpened once at the end of every pass; finding
// the mark, it
//   1. hides the game's pointer picture at the end of the table's list (the screen's own cursor
//      shows while the menu runs, the table stands still under it), holds the clock and makes the
//      menu the open screen;
//   2. puts the bar of the current language's tree into the title bar in place of the status line
//      and shows the lists in a window of their own above everything (menus/menu_drawing.h),
//      whose records it builds anew before each screen update, until the tracker clears the mark;
//   3. puts back the status line, the clock and the open screen, and returns the chosen command,
//      which the main loop runs (commands.h): so a command that deals a new game starts with a
//      fresh clock, and the menu needs to know nothing of what its commands do.
// The tree (menus/menu_tree.h) is fixed per language; the undo, redo and option entries read
// their texts from the state when they are shown (the option texts are made from the options as
// the menu opens), so an opened menu always tells the current counts and switches.
#pragma once

#include <cstdint>

namespace dh {

struct GameSession;

// Runs the menu when the pointer opened it; the command chosen in it (command_numbers.h), or
// kCommandNone when nothing was chosen, the menu was not opened, or the game is to end.
uint32_t MenuRunIfOpened(GameSession& session);

}  // namespace dh
