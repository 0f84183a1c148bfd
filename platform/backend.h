// What the platform needs from a window system, and the two that provide it.
//
// Window, display, pointer and key events come from one backend, chosen once at start-up: `sdl`,
// the real window on the desktop, or `headless`, an in-memory screen with scripted input for tests
// and tools. The services above it (MessagePump, DisplayModeSet, ScreenLock, MousePoll) are written
// once against this interface, so nothing above platform/ can tell which one runs. The screen the
// graphics library draws into is a plain memory buffer of the mode's depth: the display service's
// own, which a backend shows by converting what changed, or, where a backend shows memory of the
// mode's format as it is (a window at 32 bits), that memory itself, drawn into in place. When that
// memory is replaced, the next lock fails once, like a lost surface, and the frame after it is
// drawn whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace dh {

enum class BackendKind : uint8_t { Sdl, Headless };

struct WindowOptions {
    bool windowed = false;  // a window instead of the whole screen
    int width = 0;          // the window's size; 0 for 1024 x 768
    int height = 0;
    bool operator==(const WindowOptions&) const = default;
};

struct BackendEvent {
    enum class Kind : uint8_t { Key, CloseRequest };
    Kind kind = Kind::Key;
    uint8_t scanCode = 0;  // set 1; releases carry +128
};

struct PointerReading {
    int32_t x = 0;  // logical display coordinates (outside the mode's size over letterbox bars)
    int32_t y = 0;
    uint16_t buttons = 0;  // bit 0 left, bit 1 right
};

// One frame to show: pixels of `depth` bits (8, 15, 16, 24 or 32), rows `pitch` bytes apart; for
// depth 8 the palette gives each index as 0x00RRGGBB.
struct FrameView {
    const uint8_t* pixels;
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    uint32_t depth;
    const std::array<uint32_t, 256>* palette;
};

// A rectangle of the screen in pixels: left, top, width, height.
struct ScreenRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Memory the screen can be drawn into in place, because the backend shows it as it is.
struct DirectPixels {
    uint8_t* pixels = nullptr;
    uint32_t pitch = 0;
    // Changes whenever the memory is replaced or its pixels are lost (a window's surface made
    // anew), so that the screen is drawn whole again.
    uint64_t generation = 0;
};

// Whether a backend can show a depth: not at all, only by converting every shown pixel to the
// window system's own format, or as it is.
enum class DepthOffer : uint8_t { No, Converted, AsIs };

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool WindowCreate(const WindowOptions& options) = 0;
    // Sets up the pointer device.
    virtual bool InputStart() = 0;
    // At most one keyboard or window event, without waiting; other events are consumed silently.
    virtual bool EventTake(BackendEvent& event) = 0;
    virtual DepthOffer DepthOffered(uint32_t depth) = 0;
    virtual bool ModeSet(uint32_t width, uint32_t height, uint32_t depth) = 0;
    // Shows the rectangles `changed` of the frame (inside it, not empty, possibly overlapping);
    // the rest of the frame equals what was shown before, so an empty list shows nothing new. The
    // whole frame is always readable, for a backend that must show more (a window uncovered).
    virtual void Present(const FrameView& frame, std::span<const ScreenRect> changed) = 0;
    // The window's own pixels when they have the mode's size and format, so that the screen can
    // be drawn into them and shown without a copy; nothing otherwise (the display service draws
    // into a buffer of its own and the backend converts from there).
    virtual std::optional<DirectPixels> DirectPixelsGet() { return std::nullopt; }
    // How the window is shown now: windowed or not, and the size of the window (while on the
    // whole screen, the size it gets back); nothing where the player cannot change it.
    virtual std::optional<WindowOptions> PlacementGet() { return std::nullopt; }
    virtual bool PointerRead(PointerReading& reading) = 0;
    virtual void PointerWarp(int32_t x, int32_t y) = 0;
};

std::unique_ptr<Backend> BackendSdlCreate();
std::unique_ptr<Backend> BackendHeadlessCreate();

// The backend of this run; null before PlatformBackendStart.
Backend* BackendActive();
// Creates the backend of the given kind (replacing any earlier one) and makes it active.
void PlatformBackendStart(BackendKind kind);
// Destroys the active backend (closing the window).
void PlatformBackendStop();
BackendKind PlatformBackendKind();

}  // namespace dh
