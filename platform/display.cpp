#include "platform/display.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen_rects.h"

namespace dh {

namespace {

struct DisplayState {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t pitch = 0;
    std::vector<uint8_t> pixels;
    std::array<uint32_t, 256> palette{};
    bool closeRequested = false;
    WindowOptions created;  // the window's placement when it was made
    // A new mode or palette: the next unlock shows everything, whatever its list says.
    bool wholePending = true;
    std::vector<ScreenRect> shown;  // the list handed to the backend, kept to reuse its memory
    // The memory the last lock handed out (the own buffer or the backend's) and its generation:
    // when that changes, what was drawn is gone.
    const uint8_t* handed = nullptr;
    uint64_t handedGeneration = 0;
    bool handedValid = false;
};
DisplayState display;

// DECKHAVEN_DEPTHS: a list of depths separated by commas; unset or empty names none and allows
// all (bit d for depth d, bit 0 for 32).
std::optional<uint32_t> DepthMaskFromEnvironment() {
    const char* text = std::getenv("DECKHAVEN_DEPTHS");
    if (text == nullptr || *text == '\0') return std::nullopt;
    uint32_t mask = 0;
    while (*text != '\0') {
        char* end = nullptr;
        const long depth = std::strtol(text, &end, 10);
        if (end == text) {
            ++text;
            continue;
        }
        if (depth > 0 && depth < 32) mask |= 1u << depth;
        if (depth == 32) mask |= 1u;  // bit 0 stands for 32
        text = end;
    }
    return mask;
}

// Where the screen is drawn: the backend's own pixels when it offers them for this mode, else
// the buffer of the display service.
struct Surface {
    ScreenSurface at;
    uint64_t generation = 0;
};
std::optional<Surface> SurfaceCurrent() {
    if (display.pixels.empty()) return std::nullopt;
    Backend* backend = BackendActive();
    if (backend != nullptr) {
        if (const std::optional<DirectPixels> direct = backend->DirectPixelsGet())
            return Surface{{direct->pixels, direct->pitch}, direct->generation};
    }
    return Surface{{display.pixels.data(), display.pitch}, 0};
}

// More rectangles than this, once merged where merging costs no pixels (screen_rects.h), are
// shown as the one rectangle around them all: past a few dozen, the cost of each upload call
// outweighs the pixels saved.
constexpr size_t kRectsShownApart = 48;
// Merging looks at every pair again after each merge; past this many rectangles (a frame redrawn
// in many pieces, never a drag) it would cost more than it saves, and they are shown as the one
// rectangle around them all.
constexpr size_t kRectsMergedAtMost = 256;

}  // namespace

uint32_t DepthBytes(uint32_t depth) {
    switch (depth) {
        case 8:
            return 1;
        case 15:
        case 16:
            return 2;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
    }
}

bool DepthAllowedByEnvironment(uint32_t depth) {
    // Read at every mode change (a rare event), so a test can change it between modes.
    const uint32_t mask = DepthMaskFromEnvironment().value_or(~0u);
    return (mask & (depth == 32 ? 1u : (depth < 32 ? 1u << depth : 0u))) != 0;
}

bool MainWindowCreate(const WindowOptions& options) {
    Backend* backend = BackendActive();
    if (backend == nullptr || !backend->WindowCreate(options)) return false;
    display.created = backend->PlacementGet().value_or(options);
    MessagePump();
    return true;
}

std::optional<WindowOptions> MainWindowPlacementChanged() {
    Backend* backend = BackendActive();
    if (backend == nullptr) return std::nullopt;
    const std::optional<WindowOptions> now = backend->PlacementGet();
    if (!now || *now == display.created) return std::nullopt;
    return now;
}

void MessagePump() {
    Backend* backend = BackendActive();
    BackendEvent event;
    if (backend == nullptr || !backend->EventTake(event)) return;
    switch (event.kind) {
        case BackendEvent::Kind::Key:
            KeyEvent(event.scanCode);
            break;
        case BackendEvent::Kind::CloseRequest:
            display.closeRequested = true;
            break;
    }
}

namespace {
// A signal handler can only reach what lies at a fixed place and is written in one step: the
// request is this one flag, which the main thread reads with the window manager's request.
std::atomic<bool> terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void TerminationSignal(int) {
    terminationRequested.store(true);
}
}  // namespace

bool PlatformCloseRequested() {
    return display.closeRequested || terminationRequested.load();
}

void PlatformCloseRequestClear() {
    display.closeRequested = false;
    terminationRequested.store(false);
}

void PlatformTerminationWatch() {
    struct sigaction action {};
    action.sa_handler = TerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

bool DisplayModeSet(uint32_t width, uint32_t height, uint32_t depth) {
    Backend* backend = BackendActive();
    const uint32_t bytes = DepthBytes(depth);
    if (backend == nullptr || bytes == 0 || width == 0 || height == 0 || width > 16384 ||
        height > 16384)
        return false;
    if (!DepthAllowedByEnvironment(depth)) return false;
    const DepthOffer offer = backend->DepthOffered(depth);
    if (offer == DepthOffer::No) return false;
    // Unless the environment names the depths, 24 bits is declined where the display could only
    // show it converted: a display of four bytes per pixel would widen every shown pixel, while
    // 32 bits shows the very same colours as they are (the game asks for 24 first, 32 next).
    if (depth == 24 && offer == DepthOffer::Converted && !DepthMaskFromEnvironment()) return false;
    if (!backend->ModeSet(width, height, depth)) return false;
    display.width = width;
    display.height = height;
    display.depth = depth;
    display.pitch = width * bytes;
    display.pixels.assign(static_cast<size_t>(display.pitch) * height, 0);
    display.wholePending = true;
    display.handedValid = false;
    MouseClipSet(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    return true;
}

std::optional<ScreenSurface> ScreenLock() {
    const std::optional<Surface> surface = SurfaceCurrent();
    if (!surface) return std::nullopt;
    const bool replaced = display.handedValid && (surface->at.pixels != display.handed ||
                                                  surface->generation != display.handedGeneration);
    display.handed = surface->at.pixels;
    display.handedGeneration = surface->generation;
    display.handedValid = true;
    if (replaced) {
        // The pixels drawn so far are gone (a window made anew, or the drawing moved between the
        // window's memory and the own buffer): the lock fails once, as a lost surface does, so
        // that the caller draws everything, and the next unlock shows all of it.
        display.wholePending = true;
        return std::nullopt;
    }
    return surface->at;
}

std::optional<ScreenSurface> ScreenPeek() {
    const std::optional<Surface> surface = SurfaceCurrent();
    if (!surface) return std::nullopt;
    return surface->at;
}

void ScreenUnlock(std::span<const ScreenRect> changed) {
    Backend* backend = BackendActive();
    const std::optional<Surface> surface = SurfaceCurrent();
    if (backend == nullptr || !surface) return;
    const auto width = static_cast<int64_t>(display.width);
    const auto height = static_cast<int64_t>(display.height);
    std::vector<ScreenRect>& shown = display.shown;
    shown.clear();
    if (display.wholePending) {
        shown.push_back({0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)});
        display.wholePending = false;
    } else {
        for (const ScreenRect& r : changed) {
            // Cut to the screen in 64 bits: a rectangle's far edge may lie past 2^31.
            const int64_t x0 = std::max<int64_t>(r.x, 0);
            const int64_t y0 = std::max<int64_t>(r.y, 0);
            const int64_t x1 = std::min<int64_t>(int64_t{r.x} + std::max<int64_t>(r.w, 0), width);
            const int64_t y1 = std::min<int64_t>(int64_t{r.y} + std::max<int64_t>(r.h, 0), height);
            if (x0 >= x1 || y0 >= y1) continue;
            shown.push_back({static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                             static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)});
        }
        if (shown.size() <= kRectsMergedAtMost) ScreenRectsMerge(shown);
        if (shown.size() > kRectsShownApart) {
            ScreenRect around = shown[0];
            for (const ScreenRect& r : shown) {
                const int32_t x1 = std::max(around.x + around.w, r.x + r.w);
                const int32_t y1 = std::max(around.y + around.h, r.y + r.h);
                around.x = std::min(around.x, r.x);
                around.y = std::min(around.y, r.y);
                around.w = x1 - around.x;
                around.h = y1 - around.y;
            }
            shown.assign(1, around);
        }
    }
    backend->Present({surface->at.pixels, display.width, display.height, surface->at.pitch,
                      display.depth, &display.palette},
                     shown);
}

void ScreenUnlock() {
    const ScreenRect whole{0, 0, static_cast<int32_t>(display.width),
                           static_cast<int32_t>(display.height)};
    ScreenUnlock(std::span<const ScreenRect>(&whole, 1));
}

void ScreenPaletteSet(std::span<const uint8_t, 768> levels) {
    for (size_t i = 0; i < 256; ++i) {
        // Levels are 0 to 63; like the 8-bit palette entries they land in, x 4 keeps its low byte.
        const uint32_t r = static_cast<uint8_t>(levels[3 * i] * 4);
        const uint32_t g = static_cast<uint8_t>(levels[3 * i + 1] * 4);
        const uint32_t b = static_cast<uint8_t>(levels[3 * i + 2] * 4);
        const uint32_t colour = (r << 16) | (g << 8) | b;
        // Same indices, new colours: on an 8-bit screen every pixel may look different.
        if (display.palette[i] != colour && display.depth == 8) display.wholePending = true;
        display.palette[i] = colour;
    }
}

uint32_t DisplayWidth() {
    return display.width;
}
uint32_t DisplayHeight() {
    return display.height;
}
uint32_t DisplayDepth() {
    return display.depth;
}

void DisplayReset() {
    const auto palette = display.palette;
    display = DisplayState{};
    display.palette = palette;
}

}  // namespace dh
