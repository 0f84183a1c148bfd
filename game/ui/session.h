// The services that every screen of a run shares, over the session it owns (game_session.h).
//
// The session sits between the leaves of game/ui (texts, settings, card sets, buttons, the table
// drawing, the menu tree and the dialog pieces) and the screens (the boxes, the menu, the first
// start): a screen calls down into these services and returns what the player chose; it never
// calls up into the main loop (game_main.h) or the command table (commands.h), which act on its
// answer.
//
// Every loop that shows frames in which the game takes input (the main loop, the menu, every
// message box, the pause, the first start, the logo) ends each such frame the same way:
// SessionFrameEnd counts the frame against the run's limit ("--frames N"), looks for a close
// request from the window manager and asks the frame observer (the headless driver, a test)
// whether to go on. Any of the three ends the run, wherever it stands: a box that waits for an
// answer must not keep a limited run, or a closed window, alive.
//
// The title bar shows the status line whenever the table is behind what is shown: every change
// of the points, the time or the remark reaches the bar with the next frame, also while a box
// stands over the table (a winning move opens the victory box before the table's next frame).
// The menu owns the bar while it is open and gives it back with SessionStatusLineShow.
//
// A change of the pointer's buttons is recorded by the table window until someone takes it: the
// main loop and the boxes take it as their input; a screen that opens or closes forgets it, since
// a press belongs to the screen it was made on.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image.h"
#include "gfx/screen.h"

namespace dh {

struct GameSession;

// The end of a frame that took input. False when the run is to end (session.quit is then set).
bool SessionFrameEnd(GameSession& session);

// Builds the frame from the session and shows it; no input is handled. Used by the main loop and
// by every screen that shows the table; a frame shown from inside a rules operation (the automatic
// finish's steps) holds the window callbacks until the next frame of the main loop.
void SessionFrameDraw(GameSession& session, WindowCallbacks callbacks = WindowCallbacks::Run);

// The table as the last frame showed it, without the pointer, drawn onto `still` (a picture of
// the table's size): what a message box stands on.
void SessionStillDraw(GameSession& session, ImageView still);

// The status line of the current language into the title bar, when it changed since it was last
// put there.
void SessionTitleRefresh(GameSession& session);

// Starts the hint's search on the table when it has changed since the last start (a move, an
// undo, a new game) and no cards are lifted; the hint shown for the old table goes.
void SessionHintFollow(GameSession& session);
// The same now, whether it changed or not (after a change of language, or when the menu gives the
// bar back).
void SessionStatusLineShow(GameSession& session);

// Takes the change of the pointer's buttons that the table window recorded: true when there was
// one. The buttons held are in the window.
bool SessionButtonChangeTake(GameSession& session);
// Forgets a recorded change of the buttons.
void SessionButtonChangeForget(GameSession& session);

// Writes the options of our own to their file at once; as with the settings, a failed save keeps
// the old file whole and the next save tries again.
void SessionOptionsSave(GameSession& session);
// Remembers how the player last had the window (whole screen or window, and its size) in the
// options, when it changed during the run, and saves them.
void SessionWindowRemember(GameSession& session);

// Writes the options and highscores to the settings file at once. A failed save keeps the old
// file whole; the game goes on with what was chosen, and the next save tries again.
void SessionSettingsSave(GameSession& session);

// The game being played ended: won (its time and score count) or left unfinished. The figures
// are saved at once (a failed save keeps the old file, and the next save tries again), and a game
// kept from an earlier run is over with it.
void SessionGameWon(GameSession& session);
void SessionGameLost(GameSession& session);
// The game kept at the end of the last run, when there is one, in place of the game just dealt.
// One that does not replay is set aside with a line in the log, and the game dealt stays.
void SessionSavedGameResume(GameSession& session);
// The game being played kept for the next run; false when it could not be saved.
bool SessionSavedGameKeep(GameSession& session);

// The current variation's figures start again, and are saved.
void SessionStatisticsReset(GameSession& session);

// The option "winnable deals only" (off unless the options file says on).
inline constexpr std::string_view kWinnableDealsOption = "winnable-deals";
bool SessionWinnableDealsOn(const GameSession& session);
// A new deal of the current variation: with the option on, deals until the solver proves one
// winnable (game/solver/deal_winnable.h); otherwise the next deal.
void SessionDealNew(GameSession& session);

// A new game of `variation` (a number outside the variations does nothing).
void SessionVariationChoose(GameSession& session, uint8_t variation);
// Another card set: its pictures decide the card size and the work-pile gap, and the two card-set
// buttons show its number.
void SessionCardSetNext(GameSession& session);
void SessionCardSetPrevious(GameSession& session);
void SessionCardSetRandom(GameSession& session);

}  // namespace dh
