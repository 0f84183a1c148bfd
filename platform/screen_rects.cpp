#include "platform/screen_rects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace dh {

void ScreenRectsMerge(std::vector<ScreenRect>& rects) {
    const auto area = [](const ScreenRect& r) { return int64_t{r.w} * r.h; };
    // Each merge may let the grown rectangle take in one that it could not before: passes run
    // until one merges nothing.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                const ScreenRect& a = rects[i];
                const ScreenRect& b = rects[j];
                const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
                const int32_t x1 = std::max(a.x + a.w, b.x + b.w);
                const int32_t y1 = std::max(a.y + a.h, b.y + b.h);
                const ScreenRect around{x0, y0, x1 - x0, y1 - y0};
                if (area(around) > area(a) + area(b)) {
                    ++j;
                    continue;
                }
                rects[i] = around;
                rects[j] = rects.back();
                rects.pop_back();
                merged = true;
                j = i + 1;  // the grown rectangle against all the others again
            }
        }
    }
}

}  // namespace dh
