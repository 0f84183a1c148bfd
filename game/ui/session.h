// The services that every screen of a run shares, over the session it owns (game_session.h).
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

namespace dh {

struct GameSession;

// The end of a frame that took input. False when the run is to end (session.quit is then set).
bool SessionFrameEnd(GameSession& session);

// The status line of the current language into the title bar, when it changed since it was last
// put there.
void SessionTitleRefresh(GameSession& session);
// The same now, whether it changed or not (after a change of language, or when the menu gives the
// bar back).
void SessionStatusLineShow(GameSession& session);

// Takes the change of the pointer's buttons that the table window recorded: true when there was
// one. The buttons held are in the window.
bool SessionButtonChangeTake(GameSession& session);
// Forgets a recorded change of the buttons.
void SessionButtonChangeForget(GameSession& session);

}  // namespace dh
