// What the units of the screen share with each other, and nobody else uses:
//   display_mode.cpp     the mode, the platform binding, the descriptor, the 8-bit palette
//   window_registry.cpp  which windows make up the screen, in drawing order
//   pointer_routing.cpp  the pointer's effects on the windows and the owners' callbacks
//   frame_compile.cpp    the windows (title bars, content, records, zone pictures) into a frame
//   screen_update.cpp    ScreenUpdate: change detection, drawing what differs, the cursor
//   screenshot.cpp       the screen as a BMP file
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/frame_list.h"
#include "gfx/screen.h"
#include "platform/mouse.h"

namespace dh::screen {

// ---- display_mode.cpp ----
struct Mode {
    uint32_t width = 0, height = 0, depth = 0;  // all 0 before the first mode set
};
const Mode& ModeCurrent();
const ScreenPlatform& Platform();
// The standard palette, or all black when none is loaded.
const uint8_t* PaletteInUse();
// On an 8-bit screen, hands the platform the palette in use when it differs from what it has.
void PaletteHand();
// The colours last handed to an 8-bit screen (256 triples of 6-bit levels).
const uint8_t* PaletteHanded();
void DisplayModeReset();

// Mouse-state bit 1 is clear while the screen is being drawn or its mode changed.
struct DrawingInProgress {
    DrawingInProgress() { MouseStateGet().flags &= static_cast<uint8_t>(~kMouseFlagOwned); }
    ~DrawingInProgress() { MouseStateGet().flags |= kMouseFlagOwned; }
    DrawingInProgress(const DrawingInProgress&) = delete;
    DrawingInProgress& operator=(const DrawingInProgress&) = delete;
};

// ---- window_registry.cpp ----
uint32_t RegistryCount();
// The i-th window in drawing order (i below RegistryCount()).
WindowObject& RegistryWindow(uint32_t i);
bool RegistryHolds(const WindowObject* window);
// The topmost window taking input whose client area holds the point; null for none.
WindowObject* RegistryWindowAt(int32_t x, int32_t y);
// Registers the game's main window when one is set (a no-op once it is in).
void RegistryMainWindowAdd();
void RegistryReset();

// ---- pointer_routing.cpp ----
// One frame's pointer: the drag anchor, the arrow, then either the tracker or the windows.
void PointerRoute(MouseState& mouse);
// The callbacks of the events the last PointerRoute raised; called once the frame is shown.
void PointerEventsDeliver();
// A window leaving the registry: no more events for it, and it stops being the active one.
void PointerRoutingForget(const WindowObject* window);
void PointerRoutingReset();

// ---- frame_compile.cpp ----
// The frame of the registered windows over a black screen of the current mode.
void FrameCompile(FrameList& list, const Mode& mode);
// Everything FrameCompile reads, as one byte string: equal strings give equal frames.
void FrameInputsCollect(std::vector<uint8_t>& out);

// ---- screen_update.cpp ----
// A new mode: the next update draws everything and the cursor overlay starts afresh.
void UpdateModeChanged();

}  // namespace dh::screen
