// Pointer routing: what the pointer does to the windows in each update.
//
// Every registered window that takes input learns, in drawing order, where the pointer is: while
// it moves inside the client area the window gets the position (client coordinates plus its
// scroll offsets) and the moved and inside bits of its event byte; a movement ending outside clears
// the inside bit. A pointer put somewhere by MouseSet has moved as well, though the poll saw no
// motion of the device: the windows follow it there, or they would go on pointing at the old place
// until the player moves the mouse. A change of the buttons inside the client area is copied into
// the window and flagged. The window's hot zones are looked up at the pointer (HotZoneFind: the
// first zone in list order, both ends of each range included): a change of the hovered zone marks
// the window and, with no button held, raises a hover event; a left press on a zone raises a click
// event. Then the topmost window under the pointer chooses the pointer's shape (the arrow unless it
// names another) and a left press makes it the active window.
//
// Events are only queued here. Their callbacks run once the frame is shown and the surface
// unlocked (PointerEventsDeliver), each with the context its window stores beside the callback, so
// a callback may update the screen itself, as a modal dialog does, without nesting inside a
// drawing frame. A window removed by an earlier callback of the same frame hears nothing more.
//
// Whoever must own the pointer for a while (the menu tracking) installs a PointerTracker: it is
// handed the pointer first, and when it takes it, no window hears of the pointer in that frame.
// The tracker itself lives in a unit of its own; the update reaches it only through here.
#include <utility>
#include <vector>

#include "gfx/cursor.h"
#include "gfx/screen_internal.h"

namespace dh {

namespace {

// A callback event waiting for the end of the frame.
struct PendingEvent {
    WindowObject* window;
    uint32_t event;
};

struct Routing {
    WindowObject* active = nullptr;
    std::vector<PendingEvent> pending;
    PointerTracker* tracker = nullptr;
    // Where the pointer was at the previous routing (the mouse state starts at 0, 0).
    int32_t lastX = 0, lastY = 0;
};

Routing& P() {
    static Routing routing;
    return routing;
}

// The pointer's effects on one window: position, events, buttons, hot zones.
void WindowInput(WindowObject& w, const MouseState& m, bool moved) {
    if ((w.events & kWindowEventNoInput) != 0) return;
    const bool inside = m.x >= w.x && m.y >= w.y && m.x < w.x + static_cast<int64_t>(w.width) &&
                        m.y < w.y + static_cast<int64_t>(w.height);
    if (moved) {
        if (inside) {
            w.pointerX = m.x - w.x + w.scrollX;
            w.pointerY = m.y - w.y + w.scrollY;
            w.events |= kWindowEventMoved | kWindowEventInside;
        } else {
            w.events &= static_cast<uint8_t>(~kWindowEventInside);
        }
    }
    const uint32_t zone = inside ? HotZoneFind(w.hotZones, m.x - w.x, m.y - w.y) : 0;
    if (zone != w.hoveredZone) {
        w.hoveredZone = zone;
        w.state |= kWindowHoverChanged;
        if (m.buttons == 0 && w.callback != nullptr)
            P().pending.push_back({&w, kWindowEventZoneHover});
    }
    if ((m.flags & kMouseFlagButtons) != 0 && inside) {
        const bool pressed = (m.buttons & kMouseButtonLeft) != 0 && (w.buttons & 1) == 0;
        w.buttons = static_cast<uint8_t>(m.buttons);
        w.events |= kWindowEventButtons;
        if (pressed && zone != 0 && w.callback != nullptr)
            P().pending.push_back({&w, kWindowEventZoneClick});
    }
}

}  // namespace

namespace screen {

void PointerRoute(MouseState& m) {
    // The drag anchor: where the right button went down, while it is held.
    if (m.buttons == 4) {
        if (m.anchorX == kMouseNoAnchor) {
            m.anchorX = m.x;
            m.anchorY = m.y;
        }
    } else {
        m.anchorX = m.anchorY = kMouseNoAnchor;
    }
    CursorShapeSelect(0);
    Routing& p = P();
    const bool moved = (m.flags & kMouseFlagMoved) != 0 || m.x != p.lastX || m.y != p.lastY;
    p.lastX = m.x;
    p.lastY = m.y;
    if (p.tracker != nullptr && p.tracker->PointerTrack(m)) return;
    const uint32_t count = RegistryCount();
    for (uint32_t i = 0; i < count; ++i)
        WindowInput(RegistryWindow(i), m, moved);
    if (WindowObject* under = RegistryWindowAt(m.x, m.y)) {
        if (under->cursor != 0) CursorPictureSelect(under->cursor);
        if ((m.flags & kMouseFlagButtons) != 0 && (m.buttons & kMouseButtonLeft) != 0)
            p.active = under;
    }
}

void PointerEventsDeliver() {
    Routing& p = P();
    if (p.pending.empty()) return;
    std::vector<PendingEvent> events;
    events.swap(p.pending);
    for (const PendingEvent& e : events) {
        WindowObject& w = *e.window;
        if (RegistryHolds(&w) && w.callback != nullptr) w.callback(w, e.event, w.callbackContext);
    }
}

void PointerRoutingForget(const WindowObject* window) {
    Routing& p = P();
    if (p.active == window) p.active = nullptr;
    std::erase_if(p.pending, [window](const PendingEvent& e) { return e.window == window; });
}

void PointerRoutingReset() {
    Routing& p = P();
    p.active = nullptr;
    p.pending.clear();
    p.tracker = nullptr;
    p.lastX = p.lastY = 0;
}

}  // namespace screen

WindowObject* ScreenActiveWindow() {
    return P().active;
}

void ScreenPointerTrackerSet(PointerTracker* tracker) {
    P().tracker = tracker;
}

}  // namespace dh
