// ScreenUpdate: one frame, from the pointer to the shown picture.
//
// The screen is retained. Nobody paints it directly: windows hold draw lists, and each update
// routes the pointer to the windows (pointer_routing.cpp), compiles every registered window into
// one frame list (frame_compile.cpp), compares it with the previous frame's list and redraws only
// the groups that differ, straight into the locked screen surface (frame_list.h explains the
// partition and the comparison). When nothing a frame is made from has changed (the bytes
// FrameInputsCollect gathers), the previous list stands as it is: an idle frame costs one
// comparison of those bytes and the cursor.
//
// Then the mouse cursor is drawn over it. The area the cursor covered last frame is repainted from
// the frame list itself when the cursor moved, changed or stepped its animation, so no screen
// pixels are ever saved. Only after the surface is unlocked and one message pumped do the window
// callbacks run.
//
// The unlock names every rectangle whose pixels this update may have changed (the whole screen
// after a full redraw, else the groups redrawn and the cursor's old and new places), and the
// platform shows only those: a still frame shows nothing at all, and a moving pointer shows two
// small rectangles. A full redraw the game asks for with ScreenShow::Changes draws every group but
// names only those that differ from the last frame, and the cursor's places: the rest was drawn
// over with the pixels it already had.
//
// The rule everything here keeps: after every update, each screen pixel equals a full redraw of
// the frame list onto a black screen, with the cursor drawn on top. A failed lock draws nothing,
// asks the platform to restore the surface and makes the next update draw everything.
#include <algorithm>
#include <array>
#include <atomic>

#include "gfx/colour.h"
#include "gfx/cursor.h"
#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"
#include "gfx/image_animation.h"
#include "gfx/screen_internal.h"
#include "platform/ticks.h"

namespace dh {

namespace screen {
namespace {

struct CursorDrawn {
    bool valid = false;
    const uint8_t* picture = nullptr;
    uint32_t frame = 0;
    int32_t x = 0, y = 0;  // top-left corner on the screen
    int32_t w = 0, h = 0;
    int32_t mouseX = 0, mouseY = 0, offsetX = 0, offsetY = 0;
};

struct Update {
    // The current and the previous frame, exchanged by every update that compiles.
    std::array<FrameList, 2> lists;
    int current = 0;
    FrameRedraw redraw = FrameRedraw::All;  // what the next update draws and names
    std::atomic<uint32_t> ticks{0};
    CursorDrawn cursor;
    ScreenStats stats;
    // Everything the last compiled frame was made from, to notice a frame that cannot differ.
    std::vector<uint8_t> made, making;
    // This update's drawn rectangles, in the list's terms and then in the platform's.
    std::vector<FrameRect> drawn;
    std::vector<ScreenRect> shown;
};

Update& U() {
    static Update update;
    return update;
}

DrawTarget TargetFor(const ScreenSurface& surface) {
    DrawTarget t;
    t.depth = ModeCurrent().depth;
    t.bytesPerPixel = PixelBytes(t.depth);
    t.rowSize = surface.pitch;
    t.base = surface.pixels;
    return t;
}

void CursorOverlay(const FrameList& list, const DrawTarget& target, uint32_t ticks) {
    Update& s = U();
    const Mode& mode = ModeCurrent();
    const bool stepped = CursorAnimate(ticks);
    const CursorSelection sel = CursorSelected();
    const MouseState& m = MouseStateGet();
    const uint32_t frame = sel.picture ? ImageAnimationFrame(sel.picture) : 0;
    CursorDrawn& d = s.cursor;
    const bool repaint = stepped || !d.valid || d.picture != sel.picture.Object() ||
                         d.frame != frame || d.mouseX != m.x || d.mouseY != m.y ||
                         d.offsetX != sel.offsetX || d.offsetY != sel.offsetY;
    const FrameRect screen{0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height)};
    if (!repaint) {
        // The same cursor at the same place: drawn again only over what this update redrew.
        const FrameRect place = FrameRectIntersect({d.x, d.y, d.w, d.h}, screen);
        const bool covered = std::any_of(s.drawn.begin(), s.drawn.end(), [&](const FrameRect& r) {
            return !FrameRectIntersect(r, place).Empty();
        });
        if (!covered) return;
    }
    if (repaint && d.valid) {
        const FrameRect old = FrameRectIntersect({d.x, d.y, d.w, d.h}, screen);
        if (!old.Empty()) {
            FrameListDrawRect(list, old, target);
            s.drawn.push_back(old);
            s.stats.cursorRepainted = true;
        }
    }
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
    r.sx = static_cast<uint32_t>(shown.x - d.x);
    r.sy = static_cast<uint32_t>(shown.y - d.y);
    DrawRecordExecute(r, target);
    s.drawn.push_back(shown);
    s.stats.cursorDrawn = true;
}

// Everything of an update up to the callbacks: the pointer, the frame, the drawing, the cursor
// and one message.
void FrameShow() {
    Update& s = U();
    const Mode& mode = ModeCurrent();
    const ScreenPlatform& platform = Platform();
    DrawingInProgress drawing;
    s.stats = {};
    RegistryMainWindowAdd();
    MousePoll();
    PointerRoute(MouseStateGet());
    TickCatchUp();  // the frame counter's handler runs when asked, so the tick thread can sleep
    const uint32_t ticks = s.ticks.exchange(0, std::memory_order_relaxed);
    PaletteHand();
    // A fresh list, unless nothing it is made from has changed since the last one, which then is
    // this frame's list as it stands.
    FrameInputsCollect(s.making);
    const bool unchanged = s.redraw == FrameRedraw::Changes && s.making == s.made;
    if (!unchanged) s.current ^= 1;
    FrameList& now = s.lists[s.current];
    const FrameList& before = s.lists[s.current ^ 1];
    if (!unchanged) {
        FrameCompile(now, mode);
        FrameInputsCollect(s.made);
    }
    s.stats.groups = now.GroupCount();
    // Draw what differs, then the cursor.
    const std::optional<ScreenSurface> surface = platform.lock();
    if (!surface) {
        s.redraw = FrameRedraw::All;
        s.stats.lockFailed = true;
        platform.restore();
    } else {
        const DrawTarget target = TargetFor(*surface);
        const bool showAll = !unchanged && (s.redraw == FrameRedraw::All || !now.SameGrid(before));
        s.stats.drewAll = showAll || (!unchanged && s.redraw == FrameRedraw::AllShowChanges);
        s.drawn.clear();
        FrameDrawCount drawn;
        if (!unchanged) drawn = FrameListDrawChanges(now, before, s.redraw, target, s.drawn);
        s.redraw = FrameRedraw::Changes;
        s.stats.groupsDrawn = drawn.groups;
        s.stats.piecesDrawn = drawn.pieces;
        const FrameRect whole{0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height)};
        if (showAll) {
            // One rectangle for the whole screen instead of every group's.
            s.drawn.assign(1, whole);
        } else if (s.stats.drewAll && s.cursor.valid) {
            // The redraw painted over the cursor: its old place shows the frame again.
            const CursorDrawn& d = s.cursor;
            const FrameRect old = FrameRectIntersect({d.x, d.y, d.w, d.h}, whole);
            if (!old.Empty()) s.drawn.push_back(old);
        }
        if (s.stats.drewAll) s.cursor.valid = false;
        CursorOverlay(now, target, ticks);
        s.shown.clear();
        for (const FrameRect& r : s.drawn)
            s.shown.push_back({r.x, r.y, r.w, r.h});
        s.stats.rectsShown = s.shown.size();
        platform.unlock(s.shown);
    }
    platform.pump();
}

}  // namespace

void UpdateModeChanged() {
    U().redraw = FrameRedraw::All;
    U().cursor = {};
}

}  // namespace screen

void ScreenUpdate(WindowCallbacks callbacks) {
    if (screen::ModeCurrent().depth == 0) return;
    screen::FrameShow();
    if (callbacks == WindowCallbacks::Run) screen::PointerEventsDeliver();
}

void ScreenInvalidate(ScreenShow show) {
    FrameRedraw& redraw = screen::U().redraw;
    if (show == ScreenShow::Everything) {
        redraw = FrameRedraw::All;
    } else if (redraw == FrameRedraw::Changes) {
        redraw = FrameRedraw::AllShowChanges;
    }
}

void ScreenFrameTick(uintptr_t) {
    screen::U().ticks.fetch_add(1, std::memory_order_relaxed);
}

const ScreenStats& ScreenLastStats() {
    return screen::U().stats;
}

void ScreenReset() {
    screen::Update& s = screen::U();
    s.lists[0].Start(0, 0, 0);
    s.lists[1].Start(0, 0, 0);
    s.redraw = FrameRedraw::All;
    s.ticks = 0;
    s.cursor = {};
    s.stats = {};
    s.made.clear();
    screen::DisplayModeReset();
    screen::RegistryReset();
    screen::PointerRoutingReset();
}

}  // namespace dh
