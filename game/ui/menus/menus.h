// The menus: a bar of titles that opens in the title bar, pull-downs with flyouts, and the
// command the player chose.
//
// The menu is modal and short-lived. Nothing about it runs while the table is played, except the
// watch of the pointer tracker (menu_tracking.h): the screen update hands it the pointer before
// any window, and when the pointer comes into the title bar with no button held, it sets the
// menu-open mark. The main loop calls MenuPoll once at the end of every pass; finding the mark, it
//   1. ends the table's list before the game's pointer picture (the screen's own cursor shows
//      while the menu runs, the table stands still under it), holds the clock and makes the menu
//      the open screen;
//   2. puts the bar of the current language's tree into the title bar in place of the status line
//      and shows the lists in a window of their own above everything (menu_drawing.h), whose
//      records it builds anew before each screen update, until the tracker clears the mark;
//   3. puts back the status line, the clock and the open screen, and only then runs the chosen
//      command (commands.h), so that a command that deals a new game starts with a fresh clock.
// The tree (menu_tree.h) is fixed per language; the undo, redo and option entries read their
// texts from the state when they are shown, so an opened menu always tells the current counts.
#pragma once

namespace dh {

struct GameSession;

// Runs the menu when the pointer opened it, and then its command.
void MenuPoll(GameSession& session);

}  // namespace dh
