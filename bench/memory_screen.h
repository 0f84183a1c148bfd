// The screen the benchmarks draw on: a plain buffer of the mode's size and depth behind the
// screen update's platform hooks, so that a benchmark measures drawing and nothing of a window
// system. Install it with ScreenPlatformSet(&kMemoryScreen) before the first mode set.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gfx/colour.h"
#include "gfx/draw_record.h"
#include "gfx/screen.h"
#include "gfx/window_object.h"

namespace dh::bench {

struct MemoryScreen {
    std::vector<uint8_t> pixels;
    uint32_t pitch = 0;
};

inline MemoryScreen& MemoryScreenGet() {
    static MemoryScreen screen;
    return screen;
}

inline std::optional<ScreenSurface> MemoryScreenSurface() {
    MemoryScreen& s = MemoryScreenGet();
    return ScreenSurface{s.pixels.data(), s.pitch};
}

inline const ScreenPlatform kMemoryScreen = {
    [](uint32_t w, uint32_t h, uint32_t d) {
        MemoryScreen& s = MemoryScreenGet();
        s.pitch = w * PixelBytes(d);
        s.pixels.assign(static_cast<size_t>(s.pitch) * h, 0);
        return true;
    },
    MemoryScreenSurface,
    []() {},
    [](std::span<const ScreenRect>) {},
    []() {},
    [](std::span<const uint8_t, 768>) {},
    MemoryScreenSurface,
};

// The table window both benchmark programs draw into: 1024 x 748 below a title bar whose text the
// caller's `title` buffer (u32 length, then the characters) holds, showing `list`.
inline std::unique_ptr<WindowObject> TableWindowMake(uint8_t depth, std::array<uint8_t, 40>& title,
                                                     std::span<uint8_t> list) {
    std::unique_ptr<WindowObject> window = WindowCreate(1024, 748, depth);
    window->x = 0;
    window->y = 20;
    window->contentFlags = kWindowNoBackground;
    window->windowFlags = kWindowTitleBar;
    const char text[] = "Punkte: 120   Zeit: 42";
    RecSet32(title.data(), 0, sizeof(text) - 1);
    std::memcpy(title.data() + 4, text, sizeof(text) - 1);
    window->title = title.data();
    window->drawList = list;
    ScreenObjectAdd(window.get());
    return window;
}

}  // namespace dh::bench
