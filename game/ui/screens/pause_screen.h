// The pause: the clock stands still and an hourglass stands over a still of the table until a
// press of the left button, the space bar or Escape. Other keys are read and dropped. The
// hourglass is loaded at the first pause and kept for the later ones.
#pragma once

#include <optional>

#include "platform/keyboard.h"

namespace dh {

struct GameSession;

// Returns the key that ended the pause (Space or Escape), or nothing when a press ended it or the
// game is to end (a close request, the frame observer). The caller judges the key: after a pause
// from the space bar, Escape goes on to end the game.
std::optional<KeyPress> PauseShow(GameSession& session);

}  // namespace dh
