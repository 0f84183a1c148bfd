// The game's main routine: the table on the screen, frame after frame, until the player leaves.
#pragma once

#include <cstdint>
#include <optional>

namespace dh {

struct MainLoopOptions {
    // Leave after this many frames; for tests and measurements (the option "--frames N").
    std::optional<uint32_t> frameLimit;
};

// Sets the 1024 x 768 display mode (depth 24, else 32, 16, 15), loads the table background and
// shows the table window under its title bar, one ScreenUpdate and one key per frame, until
// Escape, a close request from the window manager or the frame limit, and returns true. Returns
// false at once when no depth can be set or the background cannot be loaded.
bool GameMainLoop(const MainLoopOptions& options);

}  // namespace dh
