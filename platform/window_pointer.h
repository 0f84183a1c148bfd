// The pointer between the window's logical units and the frame's pixels.
//
// A desktop that scales windows (Wayland, or X with a scale factor) gives a window more pixels
// than its logical size: a window of 1024 x 768 units may have 1280 x 960 pixels (1.25), 1536 x
// 1152 (1.5) or 2048 x 1536 (2). The picture is scaled into the pixels (area_scale.h), while SDL
// reports the pointer, and takes a warp, in logical units. A pointer position stands for the
// centre of its unit, and the pixel under that centre is the one the pointer is on; a warp to a
// frame pixel goes to the unit under the centre of the pixel that shows it. Taking a unit's left
// edge instead (a plain x * pixels / units) misses frame pixels at fractional scales: at 1.25 the
// units' edges fall on pixels 0, 1, 2, 3, 5, 6, ..., and frame pixel 3, shown on pixel 4, could
// never be pointed at.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace dh {

struct WindowPointerGeometry {
    int32_t logicalW = 0, logicalH = 0;  // the window's size in logical units
    int32_t pixelW = 0, pixelH = 0;      // and in pixels
    ScreenRect area;                     // where the frame lies in the window's pixels
    uint32_t frameW = 0, frameH = 0;     // the frame's size
};

struct WindowPointerPoint {
    int32_t x = 0, y = 0;
    bool operator==(const WindowPointerPoint&) const = default;
};

// The frame pixel under the pointer at a logical position (outside the frame's range where the
// pointer is on the black border).
WindowPointerPoint FrameOfLogical(const WindowPointerGeometry& g, int32_t x, int32_t y);
// The logical position that puts the pointer on the frame pixel.
WindowPointerPoint LogicalOfFrame(const WindowPointerGeometry& g, int32_t x, int32_t y);

}  // namespace dh
