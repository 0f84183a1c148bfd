// The scaling tests' comparison of a screenshot with the expected picture scaled, and the
// geometry it needs. It lives apart from the test source and is optimised in every build: it goes
// over a whole screen (up to 3840 x 2160) at every look while a test waits for the picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/area_scale.h"

namespace dh::testing {

inline constexpr int kModeW = 1024, kModeH = 768;
// Where the pointer rests on the table in the driver's picture, and the box around it that the
// comparison leaves out (the pointer is drawn there, and the system may place it a pixel off).
inline constexpr int kRestX = 700, kRestY = 600, kCursorBox = 48;

struct ScreenSize {
    int w, h;
};

// Where the picture lies on the screen, as a window geometry.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;  // the window on the screen
    ScreenRect area;                 // the picture inside it
    std::array<int, 2> ScreenOfFrame(int fx, int fy) const {
        return {x + area.x + ScreenOf(fx, kModeW, static_cast<uint32_t>(area.w)),
                y + area.y + ScreenOf(fy, kModeH, static_cast<uint32_t>(area.h))};
    }
};

struct Comparison {
    size_t compared = 0, wrong = 0, barsLit = 0;
    uint64_t differenceSum = 0;
    int tolerance = 0;
    bool Good() const {
        return compared > 0 && wrong == 0 && barsLit == 0 && differenceSum <= compared;
    }
    int largest = 0;
    int firstX = -1, firstY = -1;  // the first pixel beyond the tolerance, in the picture
    std::string Describe() const {
        return std::to_string(wrong) + " of " + std::to_string(compared) +
               " pixels beyond the tolerance " + std::to_string(tolerance) + " (average " +
               std::to_string(compared > 0 ? double(differenceSum) / double(compared) : 0.0) +
               ", largest difference " + std::to_string(largest) + ", the first at " +
               std::to_string(firstX) + ", " + std::to_string(firstY) + "), " +
               std::to_string(barsLit) + " bar pixels not black";
    }
};

// The screenshot against the expected picture: every pixel of the picture below the title bar
// (its clock runs) and away from the pointer within the tolerance, the pixels on average within
// one level, and every pixel around the picture black.
//
// The tolerance is the reference's own step: ImageMagick places every edge of a source pixel on
// the grid of its eightfold enlargement, up to 1/8 of a source pixel from where it lies, which at
// a factor f is f/8 of a screen pixel's width: a hard edge of full contrast may differ by up to
// 255 f / 8 there (32 at 1.40625, 90 at 2.8125). Everywhere else the two must agree closely,
// which the average holds them to.
Comparison ScaledCompare(const std::vector<uint8_t>& shot, const std::string& expected,
                         ScreenSize screen, const Placement& p);

}  // namespace dh::testing
