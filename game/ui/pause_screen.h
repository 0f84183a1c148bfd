// The pause: the clock stands still and an hourglass stands over the table until a left click,
// the space bar or Escape. Other keys are read and dropped.
#pragma once

#include <optional>

#include "platform/keyboard.h"

namespace dh {

struct GameSession;

// Returns the key that ended the pause (Space or Escape), or nothing when a click ended it or the
// game is to end (a close request, the frame observer).
std::optional<KeyPress> PauseShow(GameSession& session);

}  // namespace dh
