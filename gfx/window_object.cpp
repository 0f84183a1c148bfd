// Creating windows and finding hot zones.
#include "gfx/window_object.h"

#include "gfx/draw_record.h"
#include "gfx/screen.h"

namespace dh {

std::unique_ptr<WindowObject> WindowCreate(uint32_t width, uint32_t height, uint8_t depth) {
    if (width == 0 || height == 0) return nullptr;
    auto window = std::make_unique<WindowObject>();
    window->width = window->maxWidth = width;
    window->height = window->maxHeight = height;
    window->widthLess1 = width - 1;
    window->heightLess1 = height - 1;
    window->depthLess1 = static_cast<uint8_t>(depth - 1);
    const uint32_t sw = ScreenWidth(), sh = ScreenHeight();
    // Centres the window on the current screen: a 200-wide window on a 640-wide screen gets x 220,
    // and a window at least as large as the screen sits at 0 on that axis.
    window->x = width < sw ? static_cast<int32_t>((sw - width) / 2) : 0;
    window->y = height < sh ? static_cast<int32_t>((sh - height) / 2) : 0;
    return window;
}

uint32_t HotZoneFind(const uint8_t* list, int32_t px, int32_t py) {
    if (list == nullptr) return 0;
    const uint32_t count = RecGet32(list, 0);
    const uint8_t* entry = list + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = RecGet32(entry, 0);
        // An entry shorter than the fixed 20-byte layout ends the search as malformed, which also
        // stops a zero length from looping on the same entry.
        if (length < kHotZoneEntryLength) return 0;
        const int32_t zx = RecGet16(entry, 4), zy = RecGet16(entry, 6);
        const int32_t zw = RecGet16(entry, 8), zh = RecGet16(entry, 10);
        // Both edges count, so a zone at x 10 with width 5 matches px 10 through 15.
        if (zx <= px && px <= zx + zw && zy <= py && py <= zy + zh) return i + 1;
        entry += length;
    }
    return 0;
}

}  // namespace dh
