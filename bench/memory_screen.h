// The screen the benchmarks draw on: a plain buffer of the mode's size and depth behind the
// screen update's platform hooks, so that a benchmark measures drawing and nothing of a window
// system. Install it with ScreenPlatformSet(&kMemoryScreen) before the first mode set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/colour.h"
#include "gfx/screen.h"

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

}  // namespace dh::bench
