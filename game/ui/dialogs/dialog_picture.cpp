/*
 * Finds the smallest rectangle holding every pixel with a non-zero colour byte, and uses it to
 * trim the pictures the boxes load. DialogPictureLoad loads a file, copies it to the screen's
 * depth, measures the ink on that copy and then copies out only that rectangle. It returns an
 * empty Image when any of these steps fails.
 */
#include "game/ui/dialogs/dialog_picture.h"

#include <algorithm>

#include "gfx/image_load.h"
#include "gfx/screen.h"

namespace dh {

namespace {

// Bytes of one pixel that carry colour (the fourth byte of a 32-bit pixel is padding or alpha and
// does not make a pixel visible on its own).
struct PixelBytes {
    uint32_t stride = 0;
    uint32_t colour = 0;
};

// Maps a bit depth to the step from one pixel to the next and the number of leading bytes tested
// for ink. 15- and 16-bit pixels both take two bytes. A 32-bit pixel is stepped by four but only
// its first three bytes are tested.
std::optional<PixelBytes> PixelBytesOf(uint32_t bits) {
    switch (bits) {
        case 8:
            return PixelBytes{1, 1};
        case 15:
        case 16:
            return PixelBytes{2, 2};
        case 24:
            return PixelBytes{3, 3};
        case 32:
            return PixelBytes{4, 3};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PictureArea> PictureInkArea(ImageView picture) {
    if (!picture) return std::nullopt;
    const std::optional<PixelBytes> pixel = PixelBytesOf(picture.Bits());
    if (!pixel) return std::nullopt;
    const uint32_t w = picture.Width(), h = picture.Height();
    // Left and top start past the last pixel and right and bottom at zero, so the first inked
    // pixel sets all four. With no ink, left stays greater than right, and the check below reports
    // nothing. Example: a 4x3 picture whose only ink is at (2,1) gives x 2, y 1, width 1, height
    // 1.
    uint32_t left = w, right = 0, top = h, bottom = 0;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = picture.Row(y);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * pixel->stride;
            bool ink = false;
            for (uint32_t b = 0; b < pixel->colour; ++b)
                ink = ink || p[b] != 0;
            if (!ink) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left > right || top > bottom) return std::nullopt;
    return PictureArea{static_cast<uint16_t>(left), static_cast<uint16_t>(top),
                       static_cast<uint16_t>(right - left + 1),
                       static_cast<uint16_t>(bottom - top + 1)};
}

Image DialogPictureLoad(const char* name) {
    const Image loaded = ImageLoad(name, 0);
    if (!loaded) return {};
    const auto depth = static_cast<uint8_t>(ScreenDepth());
    const Image converted =
        ImageCopyRect(loaded.View(), 0, 0, loaded.Width(), loaded.Height(), depth);
    if (!converted) return {};
    // The ink is measured on the converted copy, so the rectangle fits the pixels that are finally
    // copied.
    const std::optional<PictureArea> area = PictureInkArea(converted.View());
    if (!area) return {};
    return ImageCopyRect(converted.View(), area->x, area->y, area->width, area->height, 0);
}

}  // namespace dh
