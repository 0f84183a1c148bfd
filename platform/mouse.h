// The mouse as the game and the graphics library see it: one MouseState, updated once per frame.
//
// MousePoll reads the pointer device through the active backend, which reports an absolute
// position in the display's logical coordinates and the held buttons. The motion of a poll is the
// difference from the previous poll's device position; a poll with motion puts the state's
// position where the device is and clamps it to the clip rectangle, so that wherever the system
// pointer is inside the display the drawn one is exactly under it, even after a drag took it
// outside and the clamp held the drawn one at the edge. A poll without motion changes nothing, so
// a position set by MouseSet stays where it was put until the pointer moves. The state lives in the
// system record "MAUS", where the graphics library finds it.
#pragma once

#include <cstdint>

namespace dh {

inline constexpr uint8_t kMouseFlagOwned = 0x02;    // owned by the screen update
inline constexpr uint8_t kMouseFlagMoved = 0x04;    // the last poll saw motion
inline constexpr uint8_t kMouseFlagButtons = 0x08;  // the last poll saw a change of the buttons
inline constexpr uint16_t kMouseButtonLeft = 0x01;
inline constexpr uint16_t kMouseButtonRight = 0x02;
inline constexpr int32_t kMouseNoAnchor = INT32_MIN;

struct MouseState {
    uint8_t present = 0;
    uint8_t flags = 0;
    uint16_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t xmin = 0;
    int32_t ymin = 0;
    int32_t xmax = 80;
    int32_t ymax = 24;
    int32_t anchorX = kMouseNoAnchor;
    int32_t anchorY = kMouseNoAnchor;
};

// The one MouseState of the program (the data of the "MAUS" record).
MouseState& MouseStateGet();
// Reads the device and updates the state; a failed read leaves the state unchanged.
void MousePoll();
// Sets the clip rectangle, bounds included; the position does not move.
void MouseClipSet(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);
// Puts the position at (x, y) without clamping or flags, and moves the system pointer there.
// Callers placing the pointer relative to an image add the image's screen position themselves.
void MouseSet(int32_t x, int32_t y);
// Back to the state of a fresh start (tests).
void MouseStateReset();

}  // namespace dh
