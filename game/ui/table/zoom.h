// How lifted cards grow while zooming is on.
//
// The zoom state (game.h, LiftZoom) holds the extra width and height as 16.16 numbers and the
// time of the last step. One step adds one pixel of height and width x 1/height of width, so the
// cards keep their proportions; a step is due every 4 ms, and after a pause between two frames all
// the steps due are taken at once, the remainder carried over so that no time is lost. The cards
// stop growing at twice their size, in each direction on its own.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace dh {

inline constexpr uint32_t kZoomStepMs = 4;

// Takes the steps due at `nowMs` (the millisecond counter). The first call after a reset (both
// extras 0) takes one step and starts the clock. Nothing grows for a card size of 0.
void ZoomGrow(LiftZoom& zoom, uint32_t cardWidth, uint32_t cardHeight, uint32_t nowMs);

// The integer parts, as the drawing uses them.
constexpr uint32_t ZoomExtraWidth(const LiftZoom& zoom) {
    return zoom.extraWidth >> 16;
}
constexpr uint32_t ZoomExtraHeight(const LiftZoom& zoom) {
    return zoom.extraHeight >> 16;
}

}  // namespace dh
