/*
 * Compares a screenshot with the expected scaled picture pixel by pixel. It skips the rows above a
 * scaled row 21 and a box around the resting pointer. It then samples the window outside the
 * picture for pixels that are not black. The counts it fills in feed Comparison::Good and
 * Describe.
 */
#include "tests/platform/scaled_compare.h"

#include <algorithm>
#include <cstdlib>

namespace dh::testing {

namespace {
// Rounds 255 * w / 8192 up: at w = 2880, (734400 + 8191) / 8192 gives 90.
int ToleranceOf(const ScreenRect& area) {
    return (255 * area.w + 8 * kModeW - 1) / (8 * kModeW);
}
}  // namespace

Comparison ScaledCompare(const std::vector<uint8_t>& shot, const std::string& expected,
                         ScreenSize screen, const Placement& p) {
    Comparison c;
    c.tolerance = ToleranceOf(p.area);
    // A size that does not match gives one wrong pixel and none compared, so Good() fails before
    // any pixel is read.
    if (shot.size() != size_t(screen.w) * size_t(screen.h) * 3 ||
        expected.size() != size_t(p.area.w) * size_t(p.area.h) * 3) {
        c.wrong = 1;
        return c;
    }
    const auto at = [&](int x, int y) {
        return reinterpret_cast<const uint8_t*>(&shot[(size_t(screen.w) * y + x) * 3]);
    };
    const int firstRow = ScreenOf(21, kModeH, static_cast<uint32_t>(p.area.h));
    const auto rest = p.ScreenOfFrame(kRestX, kRestY);
    // The 48-pixel pointer box scaled with the picture: 48 * 2880 / 1024 = 135.
    const int box = kCursorBox * p.area.w / kModeW;
    for (int y = 0; y < p.area.h; ++y) {
        for (int x = 0; x < p.area.w; ++x) {
            const int sx = p.x + p.area.x + x, sy = p.y + p.area.y + y;
            if (y < firstRow || (std::abs(sx - rest[0]) < box && std::abs(sy - rest[1]) < box))
                continue;
            const uint8_t* s = at(sx, sy);
            const auto* e =
                reinterpret_cast<const uint8_t*>(&expected[(size_t(p.area.w) * y + x) * 3]);
            int d = 0;
            for (int i = 0; i < 3; ++i)
                d = std::max(d, std::abs(s[i] - e[i]));
            c.largest = std::max(c.largest, d);
            ++c.compared;
            c.differenceSum += static_cast<uint64_t>(d);
            // Only the first pixel beyond the tolerance sets firstX and firstY.
            if (d > c.tolerance && c.wrong++ == 0) {
                c.firstX = x;
                c.firstY = y;
            }
        }
    }
    // Every fourth pixel in each direction of the window, outside the picture area, is sampled.
    for (int y = p.y; y < p.y + p.h; y += 4) {
        for (int x = p.x; x < p.x + p.w; x += 4) {
            if (x >= p.x + p.area.x && x < p.x + p.area.x + p.area.w && y >= p.y + p.area.y &&
                y < p.y + p.area.y + p.area.h)
                continue;
            const uint8_t* s = at(x, y);
            c.barsLit += s[0] + s[1] + s[2] > 0 ? 1 : 0;
        }
    }
    return c;
}

}  // namespace dh::testing
