#include "platform/mouse.h"

#include "platform/backend.h"

namespace dh {

namespace {
MouseState mouse;
// The device position of the previous poll: motion is the difference from it.
int32_t lastDeviceX = 0;
int32_t lastDeviceY = 0;
}  // namespace

MouseState& MouseStateGet() {
    return mouse;
}

void MousePoll() {
    Backend* backend = BackendActive();
    PointerReading reading;
    if (backend == nullptr || !backend->PointerRead(reading)) return;
    mouse.flags &= static_cast<uint8_t>(~(kMouseFlagMoved | kMouseFlagButtons));
    const int32_t dx = reading.x - lastDeviceX;
    const int32_t dy = reading.y - lastDeviceY;
    lastDeviceX = reading.x;
    lastDeviceY = reading.y;
    if (dx != 0 || dy != 0) {
        // The drawn pointer follows the system pointer to where it is now, not by the motion
        // alone: motion the clamp swallowed (a drag that left the window, the system pointer over
        // a letterbox bar) would otherwise leave the two apart for good once it comes back.
        mouse.x = reading.x;
        mouse.y = reading.y;
        mouse.flags |= kMouseFlagMoved;
        mouse.x = mouse.x < mouse.xmin ? mouse.xmin : (mouse.x > mouse.xmax ? mouse.xmax : mouse.x);
        mouse.y = mouse.y < mouse.ymin ? mouse.ymin : (mouse.y > mouse.ymax ? mouse.ymax : mouse.y);
    }
    const uint16_t buttons = reading.buttons & (kMouseButtonLeft | kMouseButtonRight);
    if (buttons != mouse.buttons) mouse.flags |= kMouseFlagButtons;
    mouse.buttons = buttons;
}

void MouseClipSet(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    mouse.xmin = xmin;
    mouse.ymin = ymin;
    mouse.xmax = xmax;
    mouse.ymax = ymax;
}

void MouseSet(int32_t x, int32_t y) {
    mouse.x = x;
    mouse.y = y;
    if (Backend* backend = BackendActive()) {
        backend->PointerWarp(x, y);
        // The system pointer is now there: the next poll measures motion from this place.
        lastDeviceX = x;
        lastDeviceY = y;
    }
}

void MouseStateReset() {
    const uint8_t present = mouse.present;
    mouse = MouseState{};
    mouse.present = present;
    lastDeviceX = 0;
    lastDeviceY = 0;
}

}  // namespace dh
