// A screen the tests own: a buffer with padded rows behind a ScreenPlatform, countable calls and
// a lock that can be made to fail.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "gfx/screen.h"

namespace dh::test {

struct FakeScreen {
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, depth = 0, pitch = 0;
    uint32_t modeSets = 0, locks = 0, unlocks = 0, restores = 0, pumps = 0, palettes = 0, peeks = 0;
    std::array<uint8_t, 768> palette{};
    bool failNextLock = false;
    std::vector<ScreenRect> shown;  // the rectangles the last unlock named
    // What a window would show: the surface's rows, taken only from the rectangles each unlock
    // named (padding left out). Filled with 0xA5 at the mode set, so a pixel never named shows.
    std::vector<uint8_t> presented;
};

inline FakeScreen& Fake() {
    static FakeScreen fake;
    return fake;
}

inline const ScreenPlatform* FakePlatform() {
    static const ScreenPlatform platform = {
        [](uint32_t w, uint32_t h, uint32_t d) {
            FakeScreen& f = Fake();
            ++f.modeSets;
            f.width = w;
            f.height = h;
            f.depth = d;
            f.pitch = w * (d == 15 ? 2 : d / 8) + 12;  // rows padded: the row skip must be used
            f.pixels.assign(static_cast<size_t>(f.pitch) * h, 0x5A);
            f.presented.assign(static_cast<size_t>(f.pitch) * h, 0xA5);
            return true;
        },
        []() -> std::optional<ScreenSurface> {
            FakeScreen& f = Fake();
            ++f.locks;
            if (f.failNextLock) {
                f.failNextLock = false;
                return std::nullopt;
            }
            return ScreenSurface{f.pixels.data(), f.pitch};
        },
        []() { ++Fake().restores; },
        [](std::span<const ScreenRect> changed) {
            FakeScreen& f = Fake();
            ++f.unlocks;
            f.shown.assign(changed.begin(), changed.end());
            const size_t bytes = f.depth == 15 ? 2 : f.depth / 8;
            for (const ScreenRect& r : changed) {
                const int64_t x0 = std::max<int64_t>(r.x, 0);
                const int64_t x1 = std::min<int64_t>(int64_t{r.x} + r.w, f.width);
                const int64_t y0 = std::max<int64_t>(r.y, 0);
                const int64_t y1 = std::min<int64_t>(int64_t{r.y} + r.h, f.height);
                for (int64_t y = y0; y < y1 && x0 < x1; ++y) {
                    const size_t at =
                        static_cast<size_t>(y) * f.pitch + static_cast<size_t>(x0) * bytes;
                    std::memcpy(f.presented.data() + at, f.pixels.data() + at,
                                static_cast<size_t>(x1 - x0) * bytes);
                }
            }
        },
        []() { ++Fake().pumps; },
        [](std::span<const uint8_t, 768> levels) {
            ++Fake().palettes;
            std::copy(levels.begin(), levels.end(), Fake().palette.begin());
        },
        []() -> std::optional<ScreenSurface> {
            FakeScreen& f = Fake();
            ++f.peeks;
            return ScreenSurface{f.pixels.data(), f.pitch};
        },
    };
    return &platform;
}

// Fresh screen state and a fake display of this mode.
inline void FakeScreenStart(uint16_t w, uint16_t h, uint8_t depth) {
    ScreenReset();
    Fake() = FakeScreen();
    ScreenPlatformSet(FakePlatform());
    VideoModeSet(w, h, depth);
}

}  // namespace dh::test
