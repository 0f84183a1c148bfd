// Compiling the windows into one frame.
//
// A frame starts with black over the whole screen; then every registered window, in drawing order,
// adds what it shows, each piece placed in screen coordinates:
//   - the title bar, when the window has one: 20 rows above the client area, as wide as the
//     window, a bevel (light top row and left column, dark bottom row and right column) around a
//     body, and the title text at 8 pixels from the left and 3 below the top. With the theme's
//     texture (window_theme.h) the body is the texture, tiled, the bevel is averaged over it and
//     the text is added in colour 7; without it the bar is plain fills (0xE0E0E0, 0xA0A0A0,
//     0x303030, packed for the screen) and black text. An 8-bit screen always gets the bevel of
//     palette indices 15, 7 and 8: a true-colour texture would only be quantised there;
//   - the background, unless the window draws its own: a palette index filled over the client
//     area, or the pixels at the content address scrolled to the window's offsets, with index 0
//     wherever they do not reach;
//   - the window's draw list, taken as drawing takes it (DrawRecordsWalk, DrawRecordTake);
//   - the pictures of its hot zones, over everything else of the window.
//
// FrameInputsCollect gathers every byte the compilation reads (the registry, each window's fields,
// title, hot zones and records, the palette and theme in use) so that the update can tell a frame
// that cannot differ from the last one without compiling it. The two are kept side by side here
// because they must read the same things.
#include <algorithm>
#include <array>
#include <optional>

#include "gfx/colour.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "gfx/resources.h"
#include "gfx/screen_internal.h"
#include "gfx/window_theme.h"

namespace dh {

namespace screen {
namespace {

// The source format of a window content's pixels; none for a depth pictures do not come in.
std::optional<uint16_t> ContentFormat(uint32_t depth) {
    switch (depth) {
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            return static_cast<uint16_t>(depth - 1);
        default:
            return std::nullopt;
    }
}

// A window's content: a palette index filled over the client area, or the pixels at the content
// address, scrolled, with index 0 wherever they do not reach.
void ContentCompile(const WindowObject& w, FrameList& list, std::span<uint8_t> rec) {
    const int64_t wx = w.x, wy = w.y;
    const int64_t width = w.width, height = w.height;
    auto fill = [&](uint32_t index) {
        std::fill(rec.begin(), rec.end(), 0);
        DrawListWriter writer(rec);
        writer.FillPalette(0, 0, static_cast<uint16_t>(w.width), static_cast<uint16_t>(w.height),
                           index, PaletteInUse());
        list.Insert(rec.data(), wx, wy, width, height, 0, 0, false);
    };
    if (w.content < 256) {
        fill(static_cast<uint32_t>(w.content));
        return;
    }
    const std::optional<uint16_t> format = ContentFormat(w.depthLess1 + 1u);
    // The part of the content inside the client area, in client coordinates.
    const int64_t left = std::max<int64_t>(0, -static_cast<int64_t>(w.scrollX));
    const int64_t top = std::max<int64_t>(0, -static_cast<int64_t>(w.scrollY));
    const int64_t sx = std::max<int64_t>(0, w.scrollX), sy = std::max<int64_t>(0, w.scrollY);
    const int64_t shownW =
        std::min<int64_t>({width - left, static_cast<int64_t>(w.contentWidth) - sx, UINT16_MAX});
    const int64_t shownH =
        std::min<int64_t>({height - top, static_cast<int64_t>(w.contentHeight) - sy, UINT16_MAX});
    const bool usable = format && w.contentWidth <= UINT16_MAX && shownW > 0 && shownH > 0;
    if (!usable || left > 0 || top > 0 || shownW < width || shownH < height) fill(0);
    if (!usable) return;
    std::fill(rec.begin(), rec.end(), 0);
    DrawListWriter writer(rec);
    writer.Pixels(0, 0, static_cast<uint16_t>(shownW), static_cast<uint16_t>(shownH),
                  reinterpret_cast<const uint8_t*>(w.content), *format,
                  static_cast<uint16_t>(w.contentWidth), *format == 7 ? PaletteInUse() : nullptr);
    list.Insert(rec.data(), wx + left, wy + top, shownW, shownH, static_cast<uint32_t>(sx),
                static_cast<uint32_t>(sy), (w.state & kWindowContentChanged) != 0);
}

// The 20-row title bar above a window's client area: a bevelled bar and the title text. With
// the theme's texture the bar shows the texture, tiled, with the bevel averaged over it and the
// text added in colour 7; otherwise plain fills and black text. An 8-bit screen always gets the
// palette bevel: a true-colour texture would only be quantised there.
void TitleBarCompile(WindowObject& w, FrameList& list, std::span<uint8_t> rec, uint32_t depth) {
    const int64_t wx = w.x, ty = static_cast<int64_t>(w.y) - kWindowTitleHeight;
    const uint16_t width = static_cast<uint16_t>(std::min<uint32_t>(w.width, UINT16_MAX));
    const ImageView texture = depth != 8 ? WindowThemeTitleBar() : ImageView();
    const bool titleChanged = (w.state & kWindowTitleChanged) != 0;
    w.state &= static_cast<uint8_t>(~kWindowTitleChanged);
    if (width == 0) return;
    auto insert = [&](int64_t x, int64_t y, int64_t rw, int64_t rh, bool changed = false) {
        list.Insert(rec.data(), wx + x, ty + y, rw, rh, 0, 0, changed);
    };
    auto start = [&] {
        std::fill(rec.begin(), rec.end(), 0);
        return DrawListWriter(rec);
    };
    if (depth == 8) {
        start().FramePalette(kDrawFramePalette, 0, 0, width, kWindowTitleHeight, PaletteInUse(), 15,
                             8, 7);
        insert(0, 0, width, kWindowTitleHeight);
    } else if (!texture || texture.Width() == 0 || texture.Height() == 0) {
        start().Frame(kDrawFrame, 0, 0, width, kWindowTitleHeight, ColourPack(depth, 0xE0E0E0),
                      ColourPack(depth, 0x303030), ColourPack(depth, 0xA0A0A0));
        insert(0, 0, width, kWindowTitleHeight);
    } else {
        for (uint32_t y = 0; y < kWindowTitleHeight; y += texture.Height()) {
            for (uint32_t x = 0; x < width; x += texture.Width()) {
                const uint16_t tw =
                    static_cast<uint16_t>(std::min<uint32_t>(texture.Width(), width - x));
                const uint16_t th = static_cast<uint16_t>(
                    std::min<uint32_t>(texture.Height(), kWindowTitleHeight - y));
                start().Image(0, 0, tw, th, texture.Object());
                insert(x, y, tw, th);
            }
        }
        const uint32_t light = ColourPack(depth, 0xE0E0E0), dark = ColourPack(depth, 0x303030);
        const struct {
            uint16_t x, y, w, h;
            uint32_t colour;
        } lines[] = {{0, 0, width, 1, light},
                     {0, 1, 1, kWindowTitleHeight - 1, light},
                     {0, kWindowTitleHeight - 1, width, 1, dark},
                     {static_cast<uint16_t>(width - 1), 1, 1, kWindowTitleHeight - 2, dark}};
        for (const auto& line : lines) {
            start().FillAverage(0, 0, line.w, line.h, line.colour);
            insert(line.x, line.y, line.w, line.h);
        }
    }
    if (w.title != nullptr) {
        const uint32_t n =
            std::min<uint32_t>(RecGet32(w.title, 0), static_cast<uint32_t>(w.titleText.size() - 1));
        std::copy_n(w.title + 4, n, w.titleText.begin());
        w.titleText[n] = 0;
        const bool themed = static_cast<bool>(texture);
        start().Text(0, 0, static_cast<uint16_t>(n * 8), 16, w.titleText.data(),
                     static_cast<uint16_t>(std::max<uint32_t>(n, 1)), 0,
                     themed ? PaletteInUse() : nullptr, themed ? 7 : 0, 0,
                     static_cast<uint16_t>(kDrawTransparent | (themed ? DrawMode(3) : 0)));
        insert(8, 3, n * 8, 16, titleChanged);
    }
}

// One window's records into the frame list.
void WindowCompile(WindowObject& w, FrameList& list, uint32_t depth) {
    std::array<uint8_t, kRecMaxLength + 8> rec{};
    const int64_t wx = w.x, wy = w.y;
    if ((w.windowFlags & kWindowTitleBar) != 0) TitleBarCompile(w, list, rec, depth);
    if ((w.contentFlags & kWindowNoBackground) == 0) ContentCompile(w, list, rec);
    w.state &= static_cast<uint8_t>(~kWindowContentChanged);
    DrawRecordsWalk(w.drawList, [&](uint8_t* r, uint16_t) {
        const uint16_t flags = DrawRecordTake(r);
        list.Insert(r, wx + RecGetS16(r, kRecX), wy + RecGetS16(r, kRecY), RecGet16(r, kRecW),
                    RecGet16(r, kRecH), RecGet16(r, kRecSx), RecGet16(r, kRecSy),
                    (flags & kDrawChanged) != 0);
    });
    // Hot zone pictures over the content.
    if (w.hotZones != nullptr) {
        const uint32_t count = RecGet32(w.hotZones, 0);
        const uint8_t* entry = w.hotZones + 4;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t length = RecGet32(entry, 0);
            if (length < kHotZoneEntryLength) break;
            const uint8_t* picture = RecGetPtr<const uint8_t>(entry, 12);
            if (picture != nullptr) {
                ImageView v(const_cast<uint8_t*>(picture));
                rec.fill(0);
                DrawListWriter image(rec);
                image.Image(0, 0, v.Width(), v.Height(), picture);
                list.Insert(rec.data(), wx + RecGet16(entry, 4), wy + RecGet16(entry, 6), v.Width(),
                            v.Height(), 0, 0, false);
            }
            entry += length;
        }
    }
}

template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

void FrameInputsCollect(std::vector<uint8_t>& out) {
    out.clear();
    Put(out, GfxStandardPalette());
    Put(out, WindowThemeTitleBar().Object());
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        const WindowObject& w = RegistryWindow(i);
        Put(out, &w);
        Put(out, w.x);
        Put(out, w.y);
        Put(out, w.width);
        Put(out, w.height);
        Put(out, w.windowFlags);
        Put(out, w.contentFlags);
        Put(out, w.content);
        Put(out, w.contentWidth);
        Put(out, w.contentHeight);
        Put(out, w.scrollX);
        Put(out, w.scrollY);
        Put(out, w.depthLess1);
        Put(out, static_cast<uint8_t>(w.state & (kWindowTitleChanged | kWindowContentChanged)));
        Put(out, w.title);
        if (w.title != nullptr) {
            const uint32_t n = std::min<uint32_t>(RecGet32(w.title, 0),
                                                  static_cast<uint32_t>(w.titleText.size() - 1));
            out.insert(out.end(), w.title, w.title + 4 + n);
        }
        Put(out, w.hotZones);
        if (w.hotZones != nullptr) {
            const uint32_t zones = RecGet32(w.hotZones, 0);
            const uint8_t* entry = w.hotZones + 4;
            for (uint32_t z = 0; z < zones; ++z) {
                const uint32_t length = RecGet32(entry, 0);
                if (length < kHotZoneEntryLength) break;
                out.insert(out.end(), entry, entry + kHotZoneEntryLength);
                entry += length;
            }
        }
        Put(out, w.drawList.data());
        const std::span<const uint8_t> records = w.drawList;
        const size_t end = DrawRecordsWalk(records, [](const uint8_t*, uint16_t) {});
        out.insert(out.end(), records.data(), records.data() + end);
    }
}

void FrameCompile(FrameList& list, const Mode& mode) {
    list.Start(static_cast<int>(mode.width), static_cast<int>(mode.height), mode.depth);
    std::array<uint8_t, 48> rec{};
    DrawListWriter black(rec);
    black.FillPalette(0, 0, 0, 0, 0, PaletteInUse());
    list.Insert(rec.data(), 0, 0, mode.width, mode.height, 0, 0, false);
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i)
        WindowCompile(RegistryWindow(i), list, mode.depth);
}

}  // namespace screen

}  // namespace dh
