// Screenshots: the screen as a 24-bit BMP file.
//
// The surface is read as last drawn (the platform's peek), without showing the screen again, and
// converted row by row into an uncompressed bottom-up BMP with rows padded to 4 bytes. 15- and
// 16-bit pixels are widened by the destination format's own unpacking (low bits 0); an 8-bit
// screen goes through the palette it was last handed, each 6-bit level times 4, as the platform
// shows it.
#include "gfx/colour.h"
#include "gfx/draw_record.h"
#include "gfx/screen_internal.h"
#include "platform/file.h"

namespace dh {

std::vector<uint8_t> BmpFromPixels(const uint8_t* pixels, uint32_t pitch, uint32_t width,
                                   uint32_t height, uint32_t depth, const uint8_t* palette) {
    std::vector<uint8_t> out;
    const bool known = depth == 15 || depth == 16 || depth == 24 || depth == 32 ||
                       (depth == 8 && palette != nullptr);
    if (pixels == nullptr || !known) return out;
    const uint32_t row = (width * 3 + 3) & ~3u;
    const uint64_t size = 54 + static_cast<uint64_t>(row) * height;
    if (size > UINT32_MAX) return out;
    out.assign(static_cast<size_t>(size), 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    RecSet32(h, 2, static_cast<uint32_t>(size));
    RecSet32(h, 10, 54);
    RecSet32(h, 14, 40);
    RecSet32(h, 18, width);
    RecSet32(h, 22, height);
    RecSet16(h, 26, 1);
    RecSet16(h, 28, 24);
    RecSet32(h, 34, static_cast<uint32_t>(size - 54));
    const uint32_t bpp = PixelBytes(depth);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* dst = out.data() + 54 + static_cast<size_t>(height - 1 - y) * row;
        for (uint32_t x = 0; x < width; ++x, src += bpp, dst += 3) {
            if (depth == 8) {
                // As the platform shows them: each 6-bit level times 4.
                const uint8_t* levels = palette + 3 * src[0];
                dst[0] = static_cast<uint8_t>(levels[2] * 4);
                dst[1] = static_cast<uint8_t>(levels[1] * 4);
                dst[2] = static_cast<uint8_t>(levels[0] * 4);
                continue;
            }
            uint32_t v = src[0] | src[1] << 8 | (bpp >= 3 ? src[2] << 16 : 0);
            const uint32_t rgb = ColourUnpack(depth, v);
            dst[0] = static_cast<uint8_t>(rgb);
            dst[1] = static_cast<uint8_t>(rgb >> 8);
            dst[2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    return out;
}

std::vector<uint8_t> ScreenShotBmp() {
    const screen::Mode& mode = screen::ModeCurrent();
    if (mode.depth == 0) return {};
    const std::optional<ScreenSurface> surface = screen::Platform().peek();
    if (!surface) return {};
    return BmpFromPixels(surface->pixels, surface->pitch, mode.width, mode.height, mode.depth,
                         screen::PaletteHanded());
}

bool ScreenShotWrite(const char* name) {
    const std::vector<uint8_t> bmp = ScreenShotBmp();
    if (bmp.empty()) return false;
    const FileHandle file = FileCreate(name, 0);
    if (file == kNoFile) return false;
    const uint32_t written = FileWrite(file, bmp);
    FileClose(file);
    return written == bmp.size();
}

}  // namespace dh
