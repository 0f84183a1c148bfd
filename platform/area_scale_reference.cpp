// The slow reference of the area-weighted scaling: each target pixel's footprint integrated over
// the source in double precision, the way the scaling is defined, without weights tables.
#include <algorithm>

#include "platform/area_scale.h"

namespace dh {

// Computes each pixel of the target rectangle, clipped to the tw by th target, as the
// area-weighted mean of the source pixels its footprint covers. Each source pixel is weighted by
// its overlap width times its overlap height, and the sum is divided by the footprint's area.
void AreaScaleReference(PixelsConst source, uint32_t sw, uint32_t sh, PixelsMutable into,
                        uint32_t tw, uint32_t th, const ScreenRect& target) {
    const int32_t x0 = std::max<int32_t>(target.x, 0);
    const int32_t y0 = std::max<int32_t>(target.y, 0);
    // The sum is taken in 64 bits so that a large x plus w cannot overflow before clipping.
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{target.x} + target.w, tw));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{target.y} + target.h, th));
    // For example, with sw 3 and tw 2, fx is 1.5: target x 1 spans source 1.5 to 3, taking source
    // pixel 1 at weight 0.5 and source pixel 2 at weight 1.
    const double fx = static_cast<double>(sw) / tw;  // a target pixel's footprint in source pixels
    const double fy = static_cast<double>(sh) / th;
    for (int32_t y = y0; y < y1; ++y) {
        const double top = y * fy;
        const double bottom = (y + 1) * fy;
        for (int32_t x = x0; x < x1; ++x) {
            const double left = x * fx;
            const double right = (x + 1) * fx;
            double sum[3] = {0, 0, 0};
            // The sy < sh test keeps floating-point rounding from reading a row past the source's
            // edge.
            for (auto sy = static_cast<uint32_t>(top); sy < sh && sy < bottom; ++sy) {
                const double h = std::min<double>(bottom, sy + 1) - std::max<double>(top, sy);
                // A footprint edge that lands exactly on a pixel boundary gives zero overlap,
                // which is skipped.
                if (h <= 0) continue;
                for (auto sx = static_cast<uint32_t>(left); sx < sw && sx < right; ++sx) {
                    const double w = std::min<double>(right, sx + 1) - std::max<double>(left, sx);
                    if (w <= 0) continue;
                    const uint8_t* p = source.pixels + static_cast<size_t>(sy) * source.pitch +
                                       static_cast<size_t>(sx) * 4;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * w * h;
                }
            }
            // The result is rounded to nearest by adding 0.5, capped at 255, and the fourth byte
            // is set to 0.
            uint8_t* out =
                into.pixels + static_cast<size_t>(y) * into.pitch + static_cast<size_t>(x) * 4;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::min(255.0, sum[c] / (fx * fy) + 0.5));
            out[3] = 0;
        }
    }
}

}  // namespace dh
