#include "platform/mouse.h"

#include "platform/backend.h"

namespace dh {

namespace {
MouseState pointerState;  // the one pointer the runtime tracks
// The device position of the previous poll: motion is the difference from it.
int32_t lastDeviceX = 0;
int32_t lastDeviceY = 0;
}  // namespace

MouseState& MouseStateGet() {
    return pointerState;
}

void MousePoll() {
    Backend* backend = BackendActive();
    PointerReading reading;
    if (backend == nullptr || !backend->PointerRead(reading)) return;
    pointerState.flags &= static_cast<uint8_t>(~(kMouseFlagMoved | kMouseFlagButtons));
    const int32_t dx = reading.x - lastDeviceX;
    const int32_t dy = reading.y - lastDeviceY;
    lastDeviceX = reading.x;
    lastDeviceY = reading.y;
    if (dx != 0 || dy != 0) {
        // The drawn pointer follows the system pointer to where it is now, not by the motion
        // alone: motion the clamp swallowed (a drag that left the window, the system pointer over
        // a letterbox bar) would otherwise leave the two apart for good once it comes back.
        pointerState.x = reading.x;
        pointerState.y = reading.y;
        pointerState.flags |= kMouseFlagMoved;
        pointerState.x =
            pointerState.x < pointerState.xmin
                ? pointerState.xmin
                : (pointerState.x > pointerState.xmax ? pointerState.xmax : pointerState.x);
        pointerState.y =
            pointerState.y < pointerState.ymin
                ? pointerState.ymin
                : (pointerState.y > pointerState.ymax ? pointerState.ymax : pointerState.y);
    }
    const uint16_t buttons = reading.buttons & (kMouseButtonLeft | kMouseButtonRight);
    if (buttons != pointerState.buttons) pointerState.flags |= kMouseFlagButtons;
    pointerState.buttons = buttons;
}

void MouseClipSet(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    pointerState.xmin = xmin;
    pointerState.ymin = ymin;
    pointerState.xmax = xmax;
    pointerState.ymax = ymax;
}

void MouseSet(int32_t x, int32_t y) {
    pointerState.x = x;
    pointerState.y = y;
    if (Backend* backend = BackendActive()) {
        backend->PointerWarp(x, y);
        // The system pointer is now there: the next poll measures motion from this place.
        lastDeviceX = x;
        lastDeviceY = y;
    }
}

void MouseStateReset() {
    const uint8_t present = pointerState.present;
    pointerState = MouseState{};
    pointerState.present = present;
    lastDeviceX = 0;
    lastDeviceY = 0;
}

}  // namespace dh
