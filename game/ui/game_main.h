// GameMain: the game from start-up to exit.
//
// Start-up sets the display mode (24 bits, else 32, 16, 15), registers the time tick (every
// 1024 ms) and the animation counter (every 7 ms), loads the pointer, the table picture and the
// button pictures, builds the table window below the title bar and its draw list, shows the logo
// (over the empty cloth, before the table's first frame), finds and loads the card sets, and
// deals. Then one pass per frame:
//
//   1. a change of the pointer's buttons: the hovered game button's command (a left press with
//      nothing lifted), the lifted cards dropped, the press handled on the table;
//      otherwise the pile under the pointer is tracked for the drop frame;
//   2. the whole table is described as records and the screen brought up to date (paced by the
//      screen update, so the loop never spins);
//   3. the menu, when the pointer opened it in the title bar (game/ui/screens/menu_poll.h), and
//      then the command chosen in it (game/ui/commands.h);
//   4. one key: Space pauses, Escape ends the game (also when it ended the pause).
//
// GameMain is the top of game/ui: it owns the session (game_session.h) and the presentation that
// answers the rules for it (table_presentation.h), runs the screens, which return what the player
// chose, and acts on their answers. Nothing below calls back up into it.
//
// Exit (the button, Escape, a close request from the window manager) leaves the loop; every tick
// handler of the program is removed before GameMain returns, so none runs after the game's data
// is gone. GameMain reports failure (false) when the game could not be played at all: no display
// mode, no memory for the draw list, no table picture, no card set; and when a first start that
// was asked to install could install nothing.
//
// A run started without a deal number goes on with the game kept at the end of the last one (when
// the option resume-game is on, the default); at the end of a run, a game in which a move was made
// is kept, or, with the option off, counted in the statistics as left unfinished.
//
// The options come from the settings file ("Duzodazev.CFG" in the working folder; a short or
// unreadable one leaves a new player's defaults). The message boxes and the menu
// (game/ui/screens) run their own loops of frames inside a pass. A copy that finds no settings
// file runs the first-start dialog instead of a game (game/ui/screens/first_start.h), installs
// itself and ends.
#pragma once

#include <cstdint>
#include <optional>

namespace dh {

class FrameObserver;

struct GameMainOptions {
    // The generator's state for the first deal instead of one taken from the clock.
    std::optional<uint32_t> seed;
    // End after this many frames of the main loop.
    std::optional<uint32_t> frameLimit;
};

bool GameMain(const GameMainOptions& options, FrameObserver* observer = nullptr);

}  // namespace dh
