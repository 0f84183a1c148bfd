// VideoModeSet, the registry, ScreenUpdate and the cursor overlay.
#include "gfx/screen.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "gfx/cursor.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"
#include "gfx/frame_list.h"
#include "gfx/image_animation.h"
#include "gfx/resources.h"
#include "gfx/window_theme.h"
#include "platform/file.h"
#include "platform/mouse.h"
#include "platform/startup.h"

namespace dh {

namespace {

// The registry's capacity. Register refuses a new window once every slot is taken, but a window
// already present, or one of another group, is still accepted.
constexpr uint32_t kRegistrySize = 256;
// Used for the black fill of a frame when no standard palette is loaded: index 0 is black.
const uint8_t kBlackPalette[kImagePaletteSize] = {};

void RestoreNothing() {}

const ScreenPlatform kPlatformDisplay = {DisplayModeSet, ScreenLock,  RestoreNothing,
                                         ScreenUnlock,   MessagePump, ScreenPaletteSet,
                                         ScreenPeek};

// The owner is copied at registration. Register counts a window as already present only when both
// pointer and owner match, so one pointer under two owners takes two slots.
struct Registered {
    WindowObject* window;
    uint16_t owner;
};

// A callback event waiting for the end of the frame.
struct PendingEvent {
    WindowObject* window;
    uint32_t event;
};

// What the cursor overlay drew last frame, and the inputs that placed it. CursorOverlay compares
// these to decide whether the old area must be redrawn from the frame list; valid false means
// there is nothing to erase.
struct CursorDrawn {
    bool valid = false;
    const uint8_t* picture = nullptr;
    uint32_t frame = 0;
    int32_t x = 0, y = 0;  // top-left corner on the screen
    int32_t w = 0, h = 0;
    int32_t mouseX = 0, mouseY = 0, offsetX = 0, offsetY = 0;
};

// The registry keeps its three groups contiguous: the groupCounts[0] slots first, then group 1,
// then group 2. The last slot is the first that WindowAt tries.
struct Screen {
    const ScreenPlatform* platform = &kPlatformDisplay;
    uint32_t width = 0, height = 0, depth = 0;
    // lists[current] is the newest compiled frame, and the other is the one before it, which
    // FrameListDrawChanges compares against.
    std::array<FrameList, 2> lists;
    int current = 0;
    // Forces the next frame to be compiled and drawn in full. It starts true and is set again by a
    // mode change, ScreenInvalidate or a failed lock.
    bool invalid = true;
    // ScreenFrameTick increments it and FrameShow empties it with one atomic exchange, so a tick
    // arriving between the read and the reset is not lost.
    std::atomic<uint32_t> ticks{0};
    std::array<Registered, kRegistrySize> registry{};
    std::array<uint32_t, 3> groupCounts{};
    // A window whose group differs from this one is not registered, though Register still reports
    // success.
    uint8_t currentGroup = 0;
    WindowObject* mainWindow = nullptr;
    CursorDrawn cursor;
    ScreenStats stats;
    // The colours last handed to an 8-bit screen.
    std::array<uint8_t, kImagePaletteSize> handedPalette{};
    // False until a palette has been handed, so the first PaletteHand on an 8-bit screen hands one
    // even if it equals the stored copy.
    bool paletteHanded = false;
    WindowObject* active = nullptr;
    std::vector<PendingEvent> pending;
    // Everything the last compiled frame was made from, to notice a frame that cannot differ.
    std::vector<uint8_t> made, making;
};

Screen& S() {
    static Screen screen;
    return screen;
}

uint32_t RegistryCount() {
    const Screen& s = S();
    return s.groupCounts[0] + s.groupCounts[1] + s.groupCounts[2];
}

// Mouse-state bit 1 is clear while the screen is being drawn.
struct DrawingInProgress {
    // Constructed at the start of FrameShow and VideoModeSet; the destructor sets the flag again
    // on every way out of them.
    DrawingInProgress() { MouseStateGet().flags &= static_cast<uint8_t>(~kMouseFlagOwned); }
    ~DrawingInProgress() { MouseStateGet().flags |= kMouseFlagOwned; }
};

uint32_t BytesPerPixel(uint32_t depth) {
    return depth == 15 ? 2 : depth / 8;
}

// A colour 0x00RRGGBB in the screen's packing.
uint32_t Packed(uint32_t depth, uint32_t rgb) {
    // Depths 15 and 16 keep the top 5 bits of each channel (6 for green at 16). For example,
    // 0xE0E0E0 gives 0x739C at 15 and 0xE71C at 16; other depths keep the value.
    const uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
    switch (depth) {
        case 15:
            return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 16:
            return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        default:
            return rgb;
    }
}

// Appended windows go to the end of group 2; others go to the end of group 1, and group 2 shifts
// up one slot. With counts {0, 2, 1}, an add lands in slot 2, moves the old slot 2 to 3 and leaves
// counts {0, 3, 1}. Returns false only for null or a full registry.
bool Register(WindowObject* window, bool append) {
    Screen& s = S();
    if (window == nullptr) return false;
    // A window without a group takes the current one and keeps it for later registrations.
    if (window->group == kWindowNoGroup) window->group = s.currentGroup;
    if (window->group != s.currentGroup) return true;
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (s.registry[i].window == window && s.registry[i].owner == window->owner) return true;
    }
    if (count >= kRegistrySize) return false;
    const uint32_t at = append ? count : s.groupCounts[0] + s.groupCounts[1];
    // Shifts from the top down, so no slot is overwritten before it has been copied.
    for (uint32_t i = count; i > at; --i)
        s.registry[i] = s.registry[i - 1];
    s.registry[at] = {window, window->owner};
    ++s.groupCounts[append ? 2 : 1];
    return true;
}

// The pointer's effects on one window: position, events, buttons, hot zones, callbacks.
void WindowInput(WindowObject& w, const MouseState& m) {
    if ((w.events & kWindowEventNoInput) != 0) return;
    const bool inside = m.x >= w.x && m.y >= w.y && m.x < w.x + static_cast<int64_t>(w.width) &&
                        m.y < w.y + static_cast<int64_t>(w.height);
    if ((m.flags & kMouseFlagMoved) != 0) {
        if (inside) {
            w.pointerX = m.x - w.x + w.scrollX;
            w.pointerY = m.y - w.y + w.scrollY;
            w.events |= kWindowEventMoved | kWindowEventInside;
        } else {
            w.events &= static_cast<uint8_t>(~kWindowEventInside);
        }
    }
    const uint32_t zone = inside ? HotZoneFind(w.hotZones, m.x - w.x, m.y - w.y) : 0;
    // Leaving the window is also a change, to zone 0. The window is always marked, but the hover
    // callback is queued only while no button is held.
    if (zone != w.hoveredZone) {
        w.hoveredZone = zone;
        w.state |= kWindowHoverChanged;
        if (m.buttons == 0 && w.callback != nullptr)
            S().pending.push_back({&w, kWindowEventZoneHover});
    }
    if ((m.flags & kMouseFlagButtons) != 0 && inside) {
        // A press means the left button is down now while bit 0 of the buttons this window last
        // stored is clear. With w.buttons 0 and m.buttons 1, a click is queued over a zone; the
        // next report with the button still down queues none.
        const bool pressed = (m.buttons & kMouseButtonLeft) != 0 && (w.buttons & 1) == 0;
        w.buttons = static_cast<uint8_t>(m.buttons);
        w.events |= kWindowEventButtons;
        if (pressed && zone != 0 && w.callback != nullptr)
            S().pending.push_back({&w, kWindowEventZoneClick});
    }
}

const uint8_t* PaletteInUse() {
    const uint8_t* palette = GfxStandardPalette();
    return palette != nullptr ? palette : kBlackPalette;
}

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
    // The scratch record is cleared before each use, since the pixel record below shares it.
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
    // Negative scroll moves the content right or down inside the client area; positive scroll
    // skips that many source pixels. With width 100 and scrollX -10, 90 pixels show from x 10.
    // With scrollX 150 and contentWidth 200, 50 pixels show from source x 150.
    const int64_t sx = std::max<int64_t>(0, w.scrollX), sy = std::max<int64_t>(0, w.scrollY);
    const int64_t shownW =
        std::min<int64_t>({width - left, static_cast<int64_t>(w.contentWidth) - sx, UINT16_MAX});
    const int64_t shownH =
        std::min<int64_t>({height - top, static_cast<int64_t>(w.contentHeight) - sy, UINT16_MAX});
    const bool usable = format && w.contentWidth <= UINT16_MAX && shownW > 0 && shownH > 0;
    // Index 0 goes under the pixels wherever they leave part of the client area bare, and over the
    // whole area when they cannot be drawn.
    if (!usable || left > 0 || top > 0 || shownW < width || shownH < height) fill(0);
    if (!usable) return;
    std::fill(rec.begin(), rec.end(), 0);
    DrawListWriter writer(rec);
    writer.Pixels(0, 0, static_cast<uint16_t>(shownW), static_cast<uint16_t>(shownH),
                  reinterpret_cast<const uint8_t*>(w.content), *format,
                  static_cast<uint16_t>(w.contentWidth), *format == 7 ? PaletteInUse() : nullptr);
    // The record is marked changed while kWindowContentChanged is set; WindowCompile clears that
    // bit after this call.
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
    // Consumed before the zero-width return, so a zero-width window does not keep the bit.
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
        start().Frame(kDrawFrame, 0, 0, width, kWindowTitleHeight, Packed(depth, 0xE0E0E0),
                      Packed(depth, 0x303030), Packed(depth, 0xA0A0A0));
        insert(0, 0, width, kWindowTitleHeight);
    } else {
        // Tiles the texture and clips the last row and column. A 32 by 8 texture on a 100-pixel
        // bar gives rows of 8, 8 and 4 and columns of 32, 32, 32 and 4: twelve image records.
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
        const uint32_t light = Packed(depth, 0xE0E0E0), dark = Packed(depth, 0x303030);
        // Light along the top and left, dark along the bottom and right, each averaged with the
        // texture beneath.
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
        // The title record holds its length in its first 4 bytes and the characters after it. The
        // length is cut to leave room for the terminating zero.
        const uint32_t n =
            std::min<uint32_t>(RecGet32(w.title, 0), static_cast<uint32_t>(w.titleText.size() - 1));
        std::copy_n(w.title + 4, n, w.titleText.begin());
        w.titleText[n] = 0;
        const bool themed = static_cast<bool>(texture);
        start().Text(0, 0, static_cast<uint16_t>(n * 8), 16, w.titleText.data(),
                     static_cast<uint16_t>(std::max<uint32_t>(n, 1)), 0,
                     themed ? PaletteInUse() : nullptr, themed ? 7 : 0, 0,
                     static_cast<uint16_t>(kDrawTransparent | (themed ? DrawMode(3) : 0)));
        // The text sits 8 pixels in and 3 down, 8 pixels per character and 16 rows high, and
        // carries the consumed title-changed bit as its changed mark.
        insert(8, 3, n * 8, 16, titleChanged);
    }
}

// One window's records into the frame list.
void WindowCompile(WindowObject& w, FrameList& list, uint32_t depth) {
    std::array<uint8_t, kRecMaxLength + 8> rec{};
    const int64_t wx = w.x, wy = w.y;
    // Records go in as title bar, background, the window's draw list, then hot-zone pictures.
    if ((w.windowFlags & kWindowTitleBar) != 0) TitleBarCompile(w, list, rec, depth);
    if ((w.contentFlags & kWindowNoBackground) == 0) ContentCompile(w, list, rec);
    w.state &= static_cast<uint8_t>(~kWindowContentChanged);
    const std::span<uint8_t> records = w.drawList;
    size_t at = 0;
    // Walks by each record's one-byte length. A zero length, or one running past the end, stops
    // the walk. An unknown code, or a record shorter than its code needs, is skipped, because the
    // position has already advanced.
    while (at + kRecHeaderSize <= records.size()) {
        uint8_t* r = records.data() + at;
        const uint32_t length = r[kRecLength];
        if (length == 0 || at + length > records.size()) break;
        at += length;
        const uint16_t code = RecGet16(r, kRecCode);
        const uint32_t need = DrawRecordLength(code);
        if (need == 0 || length < need) continue;
        const uint16_t flags = RecGet16(r, kRecFlags);
        // Cleared in the window's own record so each change is reported once; Insert still gets
        // the bit as it was read.
        RecSet16(r, kRecFlags, flags & ~kDrawChanged);
        if (code == kDrawGradient) RecSet16(r, 17, RecGet16(r, kRecW));
        list.Insert(r, wx + RecGetS16(r, kRecX), wy + RecGetS16(r, kRecY), RecGet16(r, kRecW),
                    RecGet16(r, kRecH), RecGet16(r, kRecSx), RecGet16(r, kRecSy),
                    (flags & kDrawChanged) != 0);
    }
    // Hot zone pictures over the content.
    if (w.hotZones != nullptr) {
        // A count, then entries that each begin with their own length. The picture's x and y come
        // from entry offsets 4 and 6, and its pointer from offset 12. An entry shorter than
        // kHotZoneEntryLength ends the list.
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

// The display descriptor in the "GFXD" system record: the mode and the full, visible and clip
// rectangles, all the whole screen.
void DescriptorWrite(uint32_t width, uint32_t height, uint32_t depth) {
    // Does nothing without a GFXD record of at least kDescriptorSize bytes. Width and height go at
    // 0 and 4, depth at 8, then three 16-byte rectangles from offset 12, each written as 0, 0,
    // width, height.
    SystemRecord* record = SystemRecordFind("GFXD");
    if (record == nullptr || record->data.size() < kDescriptorSize) return;
    uint8_t* d = record->data.data();
    RecSet32(d, 0, width);
    RecSet32(d, 4, height);
    d[8] = static_cast<uint8_t>(depth);
    for (uint32_t r = 0; r < 3; ++r) {
        RecSet32(d, 12 + 16 * r, 0);
        RecSet32(d, 16 + 16 * r, 0);
        RecSet32(d, 20 + 16 * r, width);
        RecSet32(d, 24 + 16 * r, height);
    }
}

template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The inputs of a frame's compilation, in one byte string: the registry, each window's fields
// that compilation reads, its title, hot zones and records, and the standard palette in use.
// Two equal strings give equal frame lists.
void FrameInputs(std::vector<uint8_t>& out) {
    const Screen& s = S();
    // Pixels behind a content address are not included, so a change to them alone shows only
    // through kWindowContentChanged or ScreenInvalidate.
    out.clear();
    Put(out, GfxStandardPalette());
    Put(out, WindowThemeTitleBar().Object());
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        const WindowObject& w = *s.registry[i].window;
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
        size_t at = 0;
        // The same walk as WindowCompile, so bytes after a zero or overrunning length do not
        // count.
        while (at + kRecHeaderSize <= w.drawList.size()) {
            const uint32_t length = w.drawList[at + kRecLength];
            if (length == 0 || at + length > w.drawList.size()) break;
            at += length;
        }
        out.insert(out.end(), w.drawList.data(), w.drawList.data() + at);
    }
}

// An 8-bit screen gets the standard palette whenever it differs from what it has.
void PaletteHand() {
    Screen& s = S();
    if (s.depth != 8) return;
    const uint8_t* palette = PaletteInUse();
    if (s.paletteHanded &&
        std::equal(palette, palette + kImagePaletteSize, s.handedPalette.begin()))
        return;
    std::copy_n(palette, kImagePaletteSize, s.handedPalette.begin());
    s.paletteHanded = true;
    s.platform->palette(std::span<const uint8_t, kImagePaletteSize>(s.handedPalette));
}

bool IsRegistered(const WindowObject* window) {
    const Screen& s = S();
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (s.registry[i].window == window) return true;
    }
    return false;
}

// The topmost window taking input whose client area holds the point; null for none.
WindowObject* WindowAt(int32_t x, int32_t y) {
    const Screen& s = S();
    for (uint32_t i = RegistryCount(); i-- > 0;) {
        WindowObject& w = *s.registry[i].window;
        if ((w.events & kWindowEventNoInput) != 0) continue;
        if (x >= w.x && y >= w.y && x < w.x + static_cast<int64_t>(w.width) &&
            y < w.y + static_cast<int64_t>(w.height))
            return &w;
    }
    return nullptr;
}

// The windowing layer's end of a frame: the events of the frame reach their windows' callbacks.
// It runs once the frame is shown and the surface unlocked, so that a callback may itself update
// the screen (a modal dialog does). A window removed by an earlier callback gets nothing more.
void FrameFinish() {
    // Swapped out before any callback runs, so events queued by a callback's own update wait for
    // the next batch. ScreenObjectRemove erases only from the queue, not from this copy, hence the
    // registry check.
    Screen& s = S();
    if (s.pending.empty()) return;
    std::vector<PendingEvent> events;
    events.swap(s.pending);
    for (const PendingEvent& e : events) {
        if (IsRegistered(e.window) && e.window->callback != nullptr)
            e.window->callback(*e.window, e.event);
    }
}

DrawTarget TargetFor(const ScreenSurface& surface) {
    const Screen& s = S();
    DrawTarget t;
    t.depth = s.depth;
    t.bytesPerPixel = BytesPerPixel(s.depth);
    t.rowSize = surface.pitch;
    t.base = surface.pixels;
    return t;
}

// When the picture, its frame, the pointer or the offset has changed, or the animation stepped,
// the area drawn last time is first redrawn from the frame list. The cursor itself is drawn on
// every call.
void CursorOverlay(const FrameList& list, const DrawTarget& target, uint32_t ticks) {
    Screen& s = S();
    const bool stepped = CursorAnimate(ticks);
    const CursorSelection sel = CursorSelected();
    const MouseState& m = MouseStateGet();
    const uint32_t frame = sel.picture ? ImageAnimationFrame(sel.picture) : 0;
    CursorDrawn& d = s.cursor;
    const bool repaint = stepped || !d.valid || d.picture != sel.picture.Object() ||
                         d.frame != frame || d.mouseX != m.x || d.mouseY != m.y ||
                         d.offsetX != sel.offsetX || d.offsetY != sel.offsetY;
    const FrameRect screen{0, 0, static_cast<int>(s.width), static_cast<int>(s.height)};
    if (repaint && d.valid) {
        const FrameRect old = FrameRectIntersect({d.x, d.y, d.w, d.h}, screen);
        if (!old.Empty()) {
            FrameListDrawRect(list, old, target);
            s.stats.cursorRepainted = true;
        }
    }
    // Cleared before the picture check, so with no cursor selected the next call has nothing to
    // erase.
    d = {};
    if (!sel.picture) return;
    d.valid = true;
    d.picture = sel.picture.Object();
    d.frame = frame;
    d.mouseX = m.x;
    d.mouseY = m.y;
    d.offsetX = sel.offsetX;
    d.offsetY = sel.offsetY;
    d.x = static_cast<int32_t>(static_cast<int64_t>(m.x) + sel.offsetX);
    d.y = static_cast<int32_t>(static_cast<int64_t>(m.y) + sel.offsetY);
    d.w = sel.picture.Width();
    d.h = sel.picture.Height();
    const FrameRect shown = FrameRectIntersect({d.x, d.y, d.w, d.h}, screen);
    if (shown.Empty()) return;
    std::array<uint8_t, 48> rec{};
    DrawListWriter writer(rec);
    writer.Image(0, 0, sel.picture.Width(), sel.picture.Height(), sel.picture.Object(),
                 kDrawTransparent);
    ClippedRecord r;
    r.bytes = rec.data();
    r.code = kDrawImage;
    r.flags = kDrawTransparent;
    r.x = shown.x;
    r.y = shown.y;
    r.w = shown.w;
    r.h = shown.h;
    // Skips the part off the left or top: a cursor at x -3 shows from screen x 0 with sx 3.
    r.sx = static_cast<uint32_t>(shown.x - d.x);
    r.sy = static_cast<uint32_t>(shown.y - d.y);
    DrawRecordExecute(r, target);
    s.stats.cursorDrawn = true;
}

// Steps 1 to 9 of an update: input, compilation, drawing, the cursor, one message.
void FrameShow() {
    Screen& s = S();
    DrawingInProgress drawing;
    s.stats = {};
    // 1, 2: the main window, the mouse, the drag anchor, the arrow for this frame.
    if (s.mainWindow != nullptr) ScreenObjectAdd(s.mainWindow);
    MousePoll();
    MouseState& m = MouseStateGet();
    // Only the right button alone (value 4) keeps the anchor. It is set on the first such frame
    // and kept until the buttons change.
    if (m.buttons == 4) {
        if (m.anchorX == kMouseNoAnchor) {
            m.anchorX = m.x;
            m.anchorY = m.y;
        }
    } else {
        m.anchorX = m.anchorY = kMouseNoAnchor;
    }
    CursorShapeSelect(0);
    // 3, 4: the ticks since the last update.
    const uint32_t ticks = s.ticks.exchange(0, std::memory_order_relaxed);
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i)
        WindowInput(*s.registry[i].window, m);
    // The window under the pointer chooses the pointer, and a left press activates it.
    if (WindowObject* under = WindowAt(m.x, m.y)) {
        if (under->cursor != 0) CursorPictureSelect(under->cursor);
        if ((m.flags & kMouseFlagButtons) != 0 && (m.buttons & kMouseButtonLeft) != 0)
            s.active = under;
    }
    PaletteHand();
    // 5, 6: a fresh list, starting with black over the whole screen; unless nothing it is made
    // from has changed since the last one, which then is this frame's list as it stands.
    FrameInputs(s.making);
    // When unchanged, current is not flipped, so now is the last list as it stands. Nothing is
    // redrawn from it; only the cursor is updated.
    const bool unchanged = !s.invalid && s.making == s.made;
    if (!unchanged) s.current ^= 1;
    FrameList& now = s.lists[s.current];
    const FrameList& before = s.lists[s.current ^ 1];
    if (!unchanged) {
        now.Start(static_cast<int>(s.width), static_cast<int>(s.height), s.depth);
        std::array<uint8_t, 48> rec{};
        DrawListWriter black(rec);
        black.FillPalette(0, 0, 0, 0, 0, PaletteInUse());
        now.Insert(rec.data(), 0, 0, s.width, s.height, 0, 0, false);
        for (uint32_t i = 0; i < count; ++i)
            WindowCompile(*s.registry[i].window, now, s.depth);
        // Taken again after compilation, which clears the title, content and record changed bits.
        // Storing that state lets a next frame with no new changes compare equal.
        FrameInputs(s.made);
    }
    s.stats.groups = now.GroupCount();
    // 7, 8: draw what differs, then the cursor.
    const std::optional<ScreenSurface> surface = s.platform->lock();
    // A failed lock leaves the screen's contents unknown, so invalid forces a full redraw at the
    // next frame.
    if (!surface) {
        s.invalid = true;
        s.stats.lockFailed = true;
        s.platform->restore();
    } else {
        const DrawTarget target = TargetFor(*surface);
        // Drawn in full when forced, or when the new list's grid differs from the old one.
        s.stats.drewAll = !unchanged && (s.invalid || !now.SameGrid(before));
        FrameDrawCount drawn;
        if (!unchanged) drawn = FrameListDrawChanges(now, before, s.invalid, target);
        s.invalid = false;
        s.stats.groupsDrawn = drawn.groups;
        s.stats.piecesDrawn = drawn.pieces;
        // A full redraw has already covered the old cursor, so there is nothing to erase.
        if (s.stats.drewAll) s.cursor.valid = false;
        CursorOverlay(now, target, ticks);
        // 9
        s.platform->unlock();
    }
    s.platform->pump();
}

}  // namespace

void ScreenPlatformSet(const ScreenPlatform* platform) {
    S().platform = platform != nullptr ? platform : &kPlatformDisplay;
}

// Asking for the current mode succeeds without touching the platform. A depth without a pixel
// table, a zero side or a platform refusal returns false and keeps the old mode. On success, the
// mouse is clipped inclusively: 640 by 480 gives 0..639 and 0..479.
bool VideoModeSet(uint16_t width, uint16_t height, uint8_t depth) {
    DrawingInProgress drawing;
    Screen& s = S();
    if (width == s.width && height == s.height && depth == s.depth) return true;
    if (PixelTableFor(depth) == nullptr || width == 0 || height == 0) return false;
    if (!s.platform->modeSet(width, height, depth)) return false;
    s.width = width;
    s.height = height;
    s.depth = depth;
    s.invalid = true;
    s.cursor = {};
    s.paletteHanded = false;
    PaletteHand();
    DescriptorWrite(width, height, depth);
    MouseClipSet(0, 0, static_cast<int32_t>(width) - 1, static_cast<int32_t>(height) - 1);
    return true;
}

uint32_t ScreenDepth() {
    return S().depth;
}

uint32_t ScreenWidth() {
    return S().width;
}

uint32_t ScreenHeight() {
    return S().height;
}

void ScreenInvalidate() {
    S().invalid = true;
}

void ScreenMainWindowSet(WindowObject* window) {
    S().mainWindow = window;
}

bool ScreenObjectAdd(WindowObject* window) {
    return Register(window, false);
}

bool ScreenObjectAppend(WindowObject* window) {
    return Register(window, true);
}

// Removes the first slot holding the pointer, whatever its owner, and decrements the count of the
// group its index fell in. It also forgets the window as active and drops its queued events.
bool ScreenObjectRemove(WindowObject* window) {
    Screen& s = S();
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (s.registry[i].window != window) continue;
        const uint32_t group = i < s.groupCounts[0]                      ? 0
                               : i < s.groupCounts[0] + s.groupCounts[1] ? 1
                                                                         : 2;
        for (uint32_t k = i; k + 1 < count; ++k)
            s.registry[k] = s.registry[k + 1];
        s.registry[count - 1] = {};
        --s.groupCounts[group];
        if (s.active == window) s.active = nullptr;
        std::erase_if(s.pending, [window](const PendingEvent& e) { return e.window == window; });
        return true;
    }
    return false;
}

WindowObject* ScreenActiveWindow() {
    return S().active;
}

std::vector<WindowObject*> ScreenObjects() {
    std::vector<WindowObject*> out;
    for (uint32_t i = 0; i < RegistryCount(); ++i)
        out.push_back(S().registry[i].window);
    return out;
}

void ScreenFrameTick(uintptr_t) {
    S().ticks.fetch_add(1, std::memory_order_relaxed);
}

const ScreenStats& ScreenLastStats() {
    return S().stats;
}

// The registry is emptied without touching the windows, and invalid is set so the first frame
// after a new mode draws in full.
void ScreenReset() {
    Screen& s = S();
    s.platform = &kPlatformDisplay;
    s.width = s.height = s.depth = 0;
    s.lists[0].Start(0, 0, 0);
    s.lists[1].Start(0, 0, 0);
    s.invalid = true;
    s.ticks = 0;
    s.registry.fill({});
    s.groupCounts.fill(0);
    s.mainWindow = nullptr;
    s.cursor = {};
    s.stats = {};
    s.made.clear();
    s.handedPalette.fill(0);
    s.paletteHanded = false;
    s.active = nullptr;
    s.pending.clear();
}

// Without a mode nothing happens, not even a mouse poll. FrameFinish runs after FrameShow returns,
// so the surface is unlocked and the drawing flag restored before any callback runs.
void ScreenUpdate() {
    if (S().depth == 0) return;
    FrameShow();
    FrameFinish();
}

// Writes a bottom-up 24-bit BMP with a 54-byte header, each row padded to 4 bytes: width 3 takes 9
// bytes, padded to 12. Returns empty for null pixels, an unknown depth, 8-bit without a palette,
// or a size over 32 bits.
std::vector<uint8_t> BmpFromPixels(const uint8_t* pixels, uint32_t pitch, uint32_t width,
                                   uint32_t height, uint32_t depth, const uint8_t* palette) {
    std::vector<uint8_t> out;
    const bool known = depth == 15 || depth == 16 || depth == 24 || depth == 32 ||
                       (depth == 8 && palette != nullptr);
    if (pixels == nullptr || !known) return out;
    const uint32_t row = (width * 3 + 3) & ~3u;
    const uint64_t size = 54 + static_cast<uint64_t>(row) * height;
    if (size > UINT32_MAX) return out;
    out.assign(static_cast<size_t>(size), 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    RecSet32(h, 2, static_cast<uint32_t>(size));
    RecSet32(h, 10, 54);
    RecSet32(h, 14, 40);
    RecSet32(h, 18, width);
    RecSet32(h, 22, height);
    RecSet16(h, 26, 1);
    RecSet16(h, 28, 24);
    RecSet32(h, 34, static_cast<uint32_t>(size - 54));
    const uint32_t bpp = BytesPerPixel(depth);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* dst = out.data() + 54 + static_cast<size_t>(height - 1 - y) * row;
        for (uint32_t x = 0; x < width; ++x, src += bpp, dst += 3) {
            if (depth == 8) {
                // As the platform shows them: each 6-bit level times 4.
                const uint8_t* levels = palette + 3 * src[0];
                // BMP pixels are blue, green, red; a 6-bit level of 63 becomes 252.
                dst[0] = static_cast<uint8_t>(levels[2] * 4);
                dst[1] = static_cast<uint8_t>(levels[1] * 4);
                dst[2] = static_cast<uint8_t>(levels[0] * 4);
                continue;
            }
            // Reads 2 or 3 little-endian bytes; the fourth byte of a 32-bit pixel is not read.
            uint32_t v = src[0] | src[1] << 8 | (bpp >= 3 ? src[2] << 16 : 0);
            const uint32_t rgb = ColourFromPacked(depth, v);
            dst[0] = static_cast<uint8_t>(rgb);
            dst[1] = static_cast<uint8_t>(rgb >> 8);
            dst[2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    return out;
}

std::vector<uint8_t> ScreenShotBmp() {
    Screen& s = S();
    if (s.depth == 0) return {};
    // Reads through peek, without a lock. For 8-bit it uses the palette last handed to the screen.
    const std::optional<ScreenSurface> surface = s.platform->peek();
    if (!surface) return {};
    return BmpFromPixels(surface->pixels, surface->pitch, s.width, s.height, s.depth,
                         s.handedPalette.data());
}

// False when there is no picture, the file cannot be created, or fewer bytes were written. Once
// opened, the file is always closed.
bool ScreenShotWrite(const char* name) {
    const std::vector<uint8_t> bmp = ScreenShotBmp();
    if (bmp.empty()) return false;
    const FileHandle file = FileCreate(name, 0);
    if (file == kNoFile) return false;
    const uint32_t written = FileWrite(file, bmp);
    FileClose(file);
    return written == bmp.size();
}

}  // namespace dh
