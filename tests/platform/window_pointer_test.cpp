// The pointer on a window whose pixels outnumber its logical units (a desktop that scales
// windows): a warp to a frame pixel, read back, gives that frame pixel (or, where units and the
// picture's pixels cannot line up, its neighbour), at whole and fractional scales; a unit stands
// for the frame pixel under its centre; and where units and pixels are the same, the mapping is
// the one of the scaled area alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/area_scale.h"
#include "platform/window_pointer.h"

namespace dh {
namespace {

WindowPointerGeometry PointerGeometryOf(int32_t logicalW, int32_t logicalH, double scale) {
    WindowPointerGeometry g;
    g.logicalW = logicalW;
    g.logicalH = logicalH;
    g.pixelW = static_cast<int32_t>(logicalW * scale);
    g.pixelH = static_cast<int32_t>(logicalH * scale);
    g.area =
        ScaledAreaOf(1024, 768, static_cast<uint32_t>(g.pixelW), static_cast<uint32_t>(g.pixelH));
    g.frameW = 1024;
    g.frameH = 768;
    return g;
}

// The window at its first size shows the frame on exactly its units' worth of pixels: there every
// frame pixel has a unit of its own, and the warp finds it. Elsewhere (maximised at a fractional
// scale) the units and the picture's pixels do not line up, some frame pixels lie on pixels no
// unit's centre reaches, and a warp lands at most one frame pixel off.
TEST(WindowPointer, AWarpToAFramePixelReadsBackAsThatPixel) {
    struct Case {
        int32_t logicalW, logicalH;
        double scale;
        int32_t off;  // how far a warp may land from its frame pixel
    };
    const Case cases[] = {{1024, 768, 1.0, 0},  {1024, 768, 1.25, 0},  {1024, 768, 1.5, 0},
                          {1024, 768, 1.75, 0}, {1024, 768, 2.0, 0},   {1024, 768, 3.0, 0},
                          {1366, 768, 1.0, 0},  {1920, 1080, 1.25, 1}, {1536, 864, 1.25, 1},
                          {1280, 720, 1.5, 1},  {1280, 720, 1.75, 1}};
    for (const Case& c : cases) {
        const WindowPointerGeometry g = PointerGeometryOf(c.logicalW, c.logicalH, c.scale);
        SCOPED_TRACE(::testing::Message() << c.logicalW << "x" << c.logicalH << " at " << c.scale
                                          << ", picture " << g.area.w << "x" << g.area.h);
        for (int32_t s = 0; s < 1024; ++s) {
            const WindowPointerPoint logical = LogicalOfFrame(g, s, 0);
            ASSERT_LE(std::abs(FrameOfLogical(g, logical.x, logical.y).x - s), c.off)
                << "column " << s;
        }
        for (int32_t s = 0; s < 768; ++s) {
            const WindowPointerPoint logical = LogicalOfFrame(g, 0, s);
            ASSERT_LE(std::abs(FrameOfLogical(g, logical.x, logical.y).y - s), c.off)
                << "row " << s;
        }
    }
}

// At 1.25 the first units' centres lie on pixels 0, 1, 3, 4, 5, 6, which show frame pixels 0 to
// 5: at this size each unit stands for the frame pixel of its own number. (Their left edges lie on
// pixels 0, 1, 2, 3, 5, 6: unit 3 would stand for frame pixel 2, and frame pixel 3 for no unit.)
TEST(WindowPointer, AUnitStandsForTheFramePixelUnderItsCentre) {
    const WindowPointerGeometry g = PointerGeometryOf(1024, 768, 1.25);
    ASSERT_EQ(g.area, (ScreenRect{0, 0, 1280, 960}));
    for (int32_t unit = 0; unit <= 5; ++unit)
        EXPECT_EQ(FrameOfLogical(g, unit, unit), (WindowPointerPoint{unit, unit})) << unit;
}

// Units that are pixels: the scaled area's own mapping, the letterbox bars outside the frame.
TEST(WindowPointer, UnitsThatArePixelsMapThroughTheAreaAlone) {
    const WindowPointerGeometry g = PointerGeometryOf(1920, 1080, 1.0);
    ASSERT_EQ(g.area, (ScreenRect{240, 0, 1440, 1080}));
    for (const int32_t x : {0, 239, 240, 700, 1679, 1680, 1919}) {
        EXPECT_EQ(FrameOfLogical(g, x, 500).x, FrameOf(x - 240, 1024, 1440)) << x;
    }
    EXPECT_LT(FrameOfLogical(g, 239, 0).x, 0);
    EXPECT_GE(FrameOfLogical(g, 1680, 0).x, 1024);
    EXPECT_EQ(LogicalOfFrame(g, 0, 0), (WindowPointerPoint{240, 0}));
}

}  // namespace
}  // namespace dh
