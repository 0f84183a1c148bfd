// The headless backend's controls: an in-memory screen that tests can inspect, key and window
// events queued by the test, a pointer the test moves, and (through TickManualAdvance) a clock the
// test advances. Only tests and tools include this; the game never does.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend.h"

namespace dh {

// Queues a scan code (plus 128 for a release) for MessagePump.
void HeadlessKeyQueue(uint8_t code);
// Queues a press and a release of the key.
void HeadlessKeyTap(uint8_t code);
// Queues the window manager's close request.
void HeadlessCloseQueue();
// Events still queued.
uint32_t HeadlessEventCount();

// Puts the pointer device at a logical position and sets its buttons.
void HeadlessPointerSet(int32_t x, int32_t y, uint16_t buttons);
// Makes the next pointer reads fail (as a device that lost its owner does).
void HeadlessPointerFail(bool fail);
// Where MouseSet last warped the pointer.
struct HeadlessWarp {
    int32_t x;
    int32_t y;
    uint32_t count;
};
HeadlessWarp HeadlessLastWarp();

// Limits the depths the headless display offers (all of 8, 15, 16, 24, 32 by default).
void HeadlessDepthsOffer(std::vector<uint32_t> depths);
// Makes the next WindowCreate or InputStart fail, to exercise the start-up's failure path.
void HeadlessWindowFail(bool fail);
void HeadlessInputFail(bool fail);

// What the headless screen shows: the screen buffer as copied at each ScreenUnlock, but only in the
// rectangles that unlock named (black after a mode change until they are).
struct HeadlessFrame {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    uint32_t depth = 0;
    std::array<uint32_t, 256> palette{};  // 0x00RRGGBB per index, as shown with the frame
    uint32_t presents = 0;                // frames presented since the backend started
    std::vector<ScreenRect> changed;      // the rectangles the last present showed
};
const HeadlessFrame& HeadlessFrameLast();

}  // namespace dh
