// The display and the screen update: the public face of the window layer.
//
// The screen is retained. Nobody paints it directly: windows (window_object.h) hold draw lists,
// and ScreenUpdate, called once per frame, rebuilds one frame from every registered window,
// compares it with the previous frame and redraws only what differs, then draws the mouse cursor
// over it. The rule everything keeps: after every update, each screen pixel equals a full redraw
// of the frame onto a black screen, with the cursor on top.
//
// The work is split by concern, each unit with its own account of how it works:
//   display_mode.cpp     VideoModeSet, the display descriptor, the 8-bit screen's palette
//   window_registry.cpp  the registered windows in three groups, in drawing order
//   pointer_routing.cpp  the pointer's effects on the windows, hot zones, the owners' callbacks
//                        (after the frame is shown) and the seam for a pointer tracker (menus)
//   frame_compile.cpp    the windows into one frame: title bars and their theme, backgrounds,
//                        records, hot zone pictures; and the bytes that tell a frame unchanged
//   screen_update.cpp    ScreenUpdate: change detection, drawing what differs, the cursor
//   screenshot.cpp       the screen as a BMP file
//
// The platform side (mode, lock, restore, unlock, one message) comes through ScreenPlatform, which
// is the platform's own display binding unless a test installs another.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/image.h"
#include "gfx/window_object.h"
#include "platform/display.h"
#include "platform/mouse.h"

namespace dh {

struct ScreenPlatform {
    bool (*modeSet)(uint32_t width, uint32_t height, uint32_t depth);
    std::optional<ScreenSurface> (*lock)();
    void (*restore)();
    // Shows the rectangles drawn since the lock (none: nothing new to show).
    void (*unlock)(std::span<const ScreenRect> changed);
    void (*pump)();
    // The colours of an 8-bit screen: 256 triples of 6-bit levels.
    void (*palette)(std::span<const uint8_t, 768> levels);
    // The surface as last drawn, for reading; unlike lock and unlock it shows nothing.
    std::optional<ScreenSurface> (*peek)();
};
// Null goes back to the platform's display.
void ScreenPlatformSet(const ScreenPlatform* platform);

// The display descriptor a mode set writes into the "GFXD" system record: u32 width, u32 height,
// u8 depth at 8, then the full, visible and clip rectangles at 12, 28 and 44 (u32 left, top,
// right, bottom each, right and bottom exclusive).
inline constexpr uint32_t kDescriptorSize = 60;

// No platform call when the mode is already current. False for a depth other than 8, 15, 16, 24,
// 32 or when the platform refuses; the old mode then stays.
bool VideoModeSet(uint16_t width, uint16_t height, uint8_t depth);
uint32_t ScreenDepth();
uint32_t ScreenWidth();
uint32_t ScreenHeight();
// `picture` as the screen copies it fastest without changing a colour: a 24-bit picture is
// widened to 32 bits (fourth byte 0) on a 32-bit screen, so that drawing it is a plain copy of
// memory. Any other picture, or one that cannot be widened for want of memory, comes back as it is.
Image ScreenPicture(Image picture);

// Whether the window callbacks of the frame's events run at its end, or wait for the next update
// that runs them: a frame shown from inside an operation that must not be re-entered (a step of
// the automatic finish) holds them, so no click can start anything in the middle of it.
enum class WindowCallbacks : uint8_t { Run, Held };
void ScreenUpdate(WindowCallbacks callbacks = WindowCallbacks::Run);
// What the next update must show after ScreenInvalidate: everything (the default, for pictures
// that changed behind records that did not, or a screen that lost its pixels), or only the groups
// whose records differ from the last frame's (a change the records themselves carry). Either way
// the update draws the whole screen anew.
enum class ScreenShow : uint8_t { Changes, Everything };
// The next update draws everything.
void ScreenInvalidate(ScreenShow show = ScreenShow::Everything);

// The game's window, registered by every update (a no-op once it is in).
void ScreenMainWindowSet(WindowObject* window);
bool ScreenObjectAdd(WindowObject* window);
bool ScreenObjectAppend(WindowObject* window);
bool ScreenObjectRemove(WindowObject* window);
// The registered windows in drawing order.
std::vector<WindowObject*> ScreenObjects();
// Whoever must own the pointer for a while (a menu being tracked) implements this and installs
// itself with ScreenPointerTrackerSet. Each update hands it the pointer (after the arrow has been
// chosen for the frame, before any window sees the pointer); when it returns true it has taken the
// pointer, and no window hears of the pointer in that frame: no position, no buttons, no hot-zone
// events. Null removes the tracker.
class PointerTracker {
  public:
    virtual ~PointerTracker() = default;
    virtual bool PointerTrack(const MouseState& mouse) = 0;
};
void ScreenPointerTrackerSet(PointerTracker* tracker);

// The window the last left press landed in (the topmost one whose client area holds the pointer);
// null before any press, or once that window is removed.
WindowObject* ScreenActiveWindow();

// The graphics tick handler (registered with a period of 3 ticks at start-up).
void ScreenFrameTick(uintptr_t context);

// What the last update did.
struct ScreenStats {
    size_t groupsDrawn = 0;
    size_t piecesDrawn = 0;
    bool drewAll = false;
    bool lockFailed = false;
    bool cursorRepainted = false;
    bool cursorDrawn = false;
    size_t groups = 0;      // in the frame list
    size_t rectsShown = 0;  // rectangles handed to the platform to show
};
const ScreenStats& ScreenLastStats();

// Back to the state before the first mode set: registry, lists, cursor overlay (tests).
void ScreenReset();

// The current screen as a 24-bit BMP file (bottom-up rows padded to 4 bytes), read without
// showing the screen again; 8-bit screens through the palette they were given. Empty when no mode
// is set.
std::vector<uint8_t> ScreenShotBmp();
// The same written to a file through the file layer; false when it cannot be made or written.
bool ScreenShotWrite(const char* name);
// The conversion itself, for any buffer of depth 15, 16, 24 or 32, or of depth 8 with `palette`
// (256 triples of 6-bit levels, each shown as level x 4); empty for anything else.
std::vector<uint8_t> BmpFromPixels(const uint8_t* pixels, uint32_t pitch, uint32_t width,
                                   uint32_t height, uint32_t depth,
                                   const uint8_t* palette = nullptr);

}  // namespace dh
