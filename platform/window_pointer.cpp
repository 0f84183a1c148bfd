#include "platform/window_pointer.h"

#include "platform/area_scale.h"

namespace dh {

namespace {

// One axis: logical units to the pixel under the unit's centre, and back to the unit under the
// pixel's centre; the same numbers when the window's pixels are its units.
int32_t PixelOfUnit(int32_t unit, int32_t units, int32_t pixels) {
    if (units <= 0 || pixels <= 0 || units == pixels) return unit;
    return ScreenOf(unit, static_cast<uint32_t>(units), static_cast<uint32_t>(pixels));
}
int32_t UnitOfPixel(int32_t pixel, int32_t units, int32_t pixels) {
    if (units <= 0 || pixels <= 0 || units == pixels) return pixel;
    return FrameOf(pixel, static_cast<uint32_t>(units), static_cast<uint32_t>(pixels));
}

}  // namespace

WindowPointerPoint FrameOfLogical(const WindowPointerGeometry& g, int32_t x, int32_t y) {
    const int32_t px = PixelOfUnit(x, g.logicalW, g.pixelW);
    const int32_t py = PixelOfUnit(y, g.logicalH, g.pixelH);
    return {FrameOf(px - g.area.x, g.frameW, static_cast<uint32_t>(g.area.w)),
            FrameOf(py - g.area.y, g.frameH, static_cast<uint32_t>(g.area.h))};
}

WindowPointerPoint LogicalOfFrame(const WindowPointerGeometry& g, int32_t x, int32_t y) {
    const int32_t px = g.area.x + ScreenOf(x, g.frameW, static_cast<uint32_t>(g.area.w));
    const int32_t py = g.area.y + ScreenOf(y, g.frameH, static_cast<uint32_t>(g.area.h));
    return {UnitOfPixel(px, g.logicalW, g.pixelW), UnitOfPixel(py, g.logicalH, g.pixelH)};
}

}  // namespace dh
