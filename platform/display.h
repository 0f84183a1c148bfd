// The program's one window, its message pump and the display binding the screen update draws
// through.
//
// The screen is a memory buffer of the current mode's depth (8, 15, 16, 24 or 32 bits), which the
// graphics library locks, draws into and unlocks; unlocking shows it through the backend. The
// buffer keeps its contents between frames, so the screen update may redraw only what changed, and
// it names those rectangles when it unlocks: only they are shown again. Whoever draws outside the
// rectangles it names leaves the window showing older pixels there until they are named.
// The depths a display offers can be narrowed with DECKHAVEN_DEPTHS (for example "32,16"), to try
// the fallback order on any machine.
//
// MessagePump takes at most one keyboard or window event per call. Key presses and releases go to
// KeyEvent; a close request from the window manager sets a flag that the game's loop reads and
// treats like its Quit command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/backend.h"

namespace dh {

// Creates the window (full screen, or 1024 x 768 with options.windowed), hides the system cursor
// and pumps one event; false when the window system refuses.
bool MainWindowCreate(const WindowOptions& options);
void MessagePump();
// How the window is shown now (see Backend::PlacementGet), when the player changed it since it was
// created (F11, a new size); nothing otherwise.
std::optional<WindowOptions> MainWindowPlacementChanged();
// True once the window manager asked the program to close, or the session ended it with SIGTERM
// (after PlatformTerminationWatch): both end the run the same orderly way.
bool PlatformCloseRequested();
void PlatformCloseRequestClear();
// From now on SIGTERM asks the program to close instead of killing it at once.
void PlatformTerminationWatch();

struct ScreenSurface {
    uint8_t* pixels;  // top-left pixel
    uint32_t pitch;   // bytes from one row to the next
};

// Sets the display mode; sets the mouse clip rectangle to 0, 0, width, height. False when the
// depth is not offered or the backend refuses.
bool DisplayModeSet(uint32_t width, uint32_t height, uint32_t depth);
// The screen buffer; nothing before a mode is set, and nothing once when the memory behind it
// was replaced since the last lock (a window made anew): what was drawn is gone, so the caller
// draws everything at the next lock.
std::optional<ScreenSurface> ScreenLock();
// Shows the rectangles of the buffer drawn since the last unlock: nothing new for an empty list,
// but the call still waits for the display's next frame in the SDL backend, so a loop that draws
// nothing does not spin. Rectangles are cut to the screen. After a mode or palette change the
// whole screen is shown whatever the list says.
void ScreenUnlock(std::span<const ScreenRect> changed);
// Shows the whole buffer.
void ScreenUnlock();
// The buffer as last drawn, to read it (screenshots): no lock and nothing shown.
std::optional<ScreenSurface> ScreenPeek();
// 256 triples of 6-bit levels (red, green, blue); each becomes level x 4. Without an 8-bit mode
// the table is kept for the next one.
void ScreenPaletteSet(std::span<const uint8_t, 768> levels);

// The current mode: 0 before one is set.
uint32_t DisplayWidth();
uint32_t DisplayHeight();
uint32_t DisplayDepth();
// Bytes per pixel of a depth (15 and 16 give 2); 0 for a depth that is not supported.
uint32_t DepthBytes(uint32_t depth);
// Whether DECKHAVEN_DEPTHS lets the depth be offered.
bool DepthAllowedByEnvironment(uint32_t depth);
// Drops the mode and the buffer (when the backend stops).
void DisplayReset();

}  // namespace dh
